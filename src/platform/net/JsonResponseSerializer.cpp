/*
 * Checks a finished HTTP reply in a fixed order (transport error, status, content type, empty
 * body) and only then parses the body, filling a Result with either the JSON or a failure kind and
 * a text for the user. parse() and read() share acceptsBody for those checks, so both report the
 * same failures and status. They differ only in the parsed form: parse() builds a shared
 * nlohmann::json, while read() fills a foundation::JsonValue. Whether null keys are removed
 * follows the flag given at construction.
 */
#include "net/JsonResponseSerializer.h"

#include "foundation/Json.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "net/HttpResponse.h"

namespace net {

namespace {

// Reduces a whole Content-Type value to its lower-cased media type, so " Application/JSON ;
// charset=utf-8" becomes "application/json". With no ';', find gives npos and substr(0, npos)
// keeps the whole value. Lower-casing covers ASCII letters only.
std::string mediaType(std::string_view contentType) {
    std::string_view type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
    std::string lowered(type);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// The phone platform's Chinese names of the statuses, as its users read them.
std::string reasonPhrase(int status) {
    // Exact codes are matched first. Any other code falls to a phrase for its hundred: 418 gets
    // the client-error phrase, and 0, 200 to 299 or 600 get the last one.
    static constexpr std::pair<int, const char*> kPhrases[] = {
        {300, "多种选择"},
        {301, "永久移动"},
        {302, "已找到"},
        {303, "参见其他"},
        {304, "未修改"},
        {307, "临时重定向"},
        {308, "永久重定向"},
        {400, "错误请求"},
        {401, "未授权"},
        {403, "禁止访问"},
        {404, "未找到"},
        {405, "不允许的方法"},
        {408, "请求超时"},
        {409, "冲突"},
        {413, "请求太大"},
        {429, "请求过多"},
        {500, "内部服务器错误"},
        {501, "未实现"},
        {502, "错误网关"},
        {503, "服务不可用"},
        {504, "网关超时"},
    };
    for (const auto& [code, phrase] : kPhrases) {
        if (code == status) return phrase;
    }
    if (status >= 100 && status < 200) return "信息";
    if (status >= 300 && status < 400) return "已重定向";
    if (status >= 400 && status < 500) return "客户端错误";
    return "服务器错误";
}

}  // namespace

std::string JsonResponseSerializer::statusFailureText(int status) {
    return "请求失败：" + reasonPhrase(status) + " (" + std::to_string(status) + ")";
}

std::string JsonResponseSerializer::contentTypeFailureText(std::string_view type) {
    // An empty media type shows a placeholder in parentheses instead of nothing after the colon.
    return "请求失败：不可接受的内容类型：" + (type.empty() ? std::string("(无)") : std::string(type));
}

bool JsonResponseSerializer::isAcceptableContentType(std::string_view contentType) {
    const std::string type = mediaType(contentType);
    return type == "application/json" || type == "text/json" || type == "text/javascript";
}

bool JsonResponseSerializer::acceptsBody(const HttpResponse& response, Result& result) const {
    // Set before any check, so every failure still carries the code received (0 when there was no
    // reply).
    result.status = response.statusCode;

    // The transport error goes first: a failed or cancelled exchange usually has status 0, which
    // would otherwise be reported as a Status failure.
    if (response.error.isError()) {
        result.failure = response.error.isCancelled() ? Failure::Cancelled : Failure::Transport;
        result.error = response.error.description;
        return false;
    }
    if (!isAcceptableStatus(response.statusCode)) {
        result.failure = Failure::Status;
        result.error = statusFailureText(response.statusCode);
        return false;
    }
    if (!isAcceptableContentType(response.contentType())) {
        result.failure = Failure::ContentType;
        // Names the reduced media type, not the raw header, so parameters never appear in the
        // text.
        result.error = contentTypeFailureText(mediaType(response.contentType()));
        return false;
    }
    // Returns false with ok already true, so the caller hands back a success with no json and an
    // empty value.
    if (isEmptyBody(response.body)) {
        result.ok = true;
        return false;
    }
    return true;
}

namespace {

void refuseBody(JsonResponseSerializer::Result& result) {
    result.failure = JsonResponseSerializer::Failure::Parse;
    result.error = JsonResponseSerializer::kUnreadableText;
}

}  // namespace

JsonResponseSerializer::Result JsonResponseSerializer::parse(const HttpResponse& response) const {
    Result result;
    // False means `result` is already complete, either a failure or the empty-body success.
    if (!acceptsBody(response, result)) return result;
    // The app's parser refuses text nested past its limit, so the walks below (null removal,
    // mapping, the debug line) never recurse that deep.
    nlohmann::json parsed;
    if (!foundation::parseJson(response.body, parsed)) {
        refuseBody(result);
        return result;
    }
    result.ok = true;
    // Null keys are removed before the value is moved into the shared pointer, so the caller gets
    // the finished tree.
    if (removesNullKeys_) parsed = foundation::removingNullKeys(std::move(parsed));
    result.json = std::make_shared<nlohmann::json>(std::move(parsed));
    return result;
}

JsonResponseSerializer::Result JsonResponseSerializer::read(const HttpResponse& response) const {
    Result result;
    if (!acceptsBody(response, result)) return result;
    using NullKeys = foundation::JsonValue::NullKeys;
    // The parser removes null keys itself when asked, so no separate pass over the document
    // follows.
    if (!foundation::JsonValue::parse(response.body, result.value,
                                      removesNullKeys_ ? NullKeys::Remove : NullKeys::Keep)) {
        refuseBody(result);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace net
