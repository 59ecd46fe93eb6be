#include "net/JsonResponseSerializer.h"

#include "foundation/Json.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "net/HttpResponse.h"

namespace net {

namespace {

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

std::string reasonPhrase(int status) {
    static constexpr std::pair<int, const char*> kPhrases[] = {
        {300, "multiple choices"},
        {301, "moved permanently"},
        {302, "found"},
        {303, "see other"},
        {304, "not modified"},
        {307, "temporary redirect"},
        {308, "permanent redirect"},
        {400, "bad request"},
        {401, "unauthorized"},
        {403, "forbidden"},
        {404, "not found"},
        {405, "method not allowed"},
        {408, "request timed out"},
        {409, "conflict"},
        {413, "request too large"},
        {429, "too many requests"},
        {500, "internal server error"},
        {501, "unimplemented"},
        {502, "bad gateway"},
        {503, "service unavailable"},
        {504, "gateway timed out"},
    };
    for (const auto& [code, phrase] : kPhrases) {
        if (code == status) return phrase;
    }
    if (status >= 100 && status < 200) return "informational";
    if (status >= 300 && status < 400) return "redirected";
    if (status >= 400 && status < 500) return "client error";
    return "server error";
}

}  // namespace

bool JsonResponseSerializer::isAcceptableContentType(std::string_view contentType) {
    const std::string type = mediaType(contentType);
    return type == "application/json" || type == "text/json" || type == "text/javascript";
}

bool JsonResponseSerializer::acceptsBody(const HttpResponse& response, Result& result) const {
    result.status = response.statusCode;

    if (response.error.isError()) {
        result.failure = response.error.isCancelled() ? Failure::Cancelled : Failure::Transport;
        result.error = response.error.description;
        return false;
    }
    if (!isAcceptableStatus(response.statusCode)) {
        result.failure = Failure::Status;
        result.error = "Request failed: " + reasonPhrase(response.statusCode) + " (" +
                       std::to_string(response.statusCode) + ")";
        return false;
    }
    if (!isAcceptableContentType(response.contentType())) {
        const std::string type = mediaType(response.contentType());
        result.failure = Failure::ContentType;
        result.error =
            "Request failed: unacceptable content-type: " + (type.empty() ? "(none)" : type);
        return false;
    }
    if (isEmptyBody(response.body)) {
        result.ok = true;
        return false;
    }
    return true;
}

namespace {

void refuseBody(JsonResponseSerializer::Result& result) {
    result.failure = JsonResponseSerializer::Failure::Parse;
    result.error = "The data couldn't be read because it isn't in the correct format.";
}

}  // namespace

JsonResponseSerializer::Result JsonResponseSerializer::parse(const HttpResponse& response) const {
    Result result;
    if (!acceptsBody(response, result)) return result;
    // The app's parser refuses text nested past its limit, so the walks below (null removal,
    // mapping, the debug line) never recurse that deep.
    nlohmann::json parsed;
    if (!foundation::parseJson(response.body, parsed)) {
        refuseBody(result);
        return result;
    }
    result.ok = true;
    if (removesNullKeys_) parsed = foundation::removingNullKeys(std::move(parsed));
    result.json = std::make_shared<nlohmann::json>(std::move(parsed));
    return result;
}

JsonResponseSerializer::Result JsonResponseSerializer::read(const HttpResponse& response) const {
    Result result;
    if (!acceptsBody(response, result)) return result;
    using NullKeys = foundation::JsonValue::NullKeys;
    if (!foundation::JsonValue::parse(response.body, result.value,
                                      removesNullKeys_ ? NullKeys::Remove : NullKeys::Keep)) {
        refuseBody(result);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace net
