#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "foundation/JsonValue.h"

namespace net {

struct HttpResponse;

// Turns a finished HTTP exchange into JSON or a failure.
//
// Success needs all of: no transport error, a status from 200 to 299, a
// content type of "application/json", "text/json" or "text/javascript"
// (parameters such as "; charset=utf-8" ignored, case ignored), and a body
// that is empty, a single blank, or JSON nested at most foundation::kMaxJsonDepth
// levels deep (deeper text is a Parse failure). An empty or single-blank body
// is a success with no JSON. Keys whose value is null are removed at every
// level (objects nested in objects or in arrays); null array elements stay.
class JsonResponseSerializer {
public:
    enum class Failure { None, Transport, Cancelled, Status, ContentType, Parse };

    struct Result {
        bool ok = false;
        // HTTP status of the reply, 0 when there was none.
        int status = 0;
        // The parsed reply (parse()); null for an empty or single-blank body and
        // on failure. Not shared with anyone else: the caller may move out of it.
        std::shared_ptr<nlohmann::json> json;
        // The parsed reply (read()): the parser's own document, read as parse()
        // would have made it; empty for an empty or single-blank body and on
        // failure.
        foundation::JsonValue value;
        Failure failure = Failure::None;
        // Reason for the user, in the device's language; empty on success.
        std::string error;
    };

    JsonResponseSerializer() = default;
    explicit JsonResponseSerializer(bool removesNullKeys) : removesNullKeys_(removesNullKeys) {}

    Result parse(const HttpResponse& response) const;
    // The same checks and answers, the reply kept as the parser read it
    // (Result::value): no generic JSON is built unless someone asks for it.
    Result read(const HttpResponse& response) const;

    // The failure texts (the transport's own are HttpError's descriptions).
    static constexpr const char* kUnreadableText = "未能读取数据，因为它的格式不正确。";
    // "请求失败：内部服务器错误 (500)"
    static std::string statusFailureText(int status);
    // For a refused media type, lower case without parameters ("" when the reply named none).
    static std::string contentTypeFailureText(std::string_view type);

    static bool isAcceptableStatus(int status) { return status >= 200 && status <= 299; }
    // An empty or single-blank body: a success with no JSON.
    static bool isEmptyBody(std::string_view body) { return body.empty() || body == " "; }
    // Takes a whole Content-Type value, parameters allowed.
    static bool isAcceptableContentType(std::string_view contentType);

private:
    // The checks before the body is read; false (and `result` filled) when
    // the exchange failed or the body is empty.
    bool acceptsBody(const HttpResponse& response, Result& result) const;

    bool removesNullKeys_ = true;
};

}  // namespace net
