#include "net/JsonResponseSerializer.h"

#include <nlohmann/json.hpp>

#include <string>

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
    switch (status) {
        case 300: return "multiple choices";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 307: return "temporary redirect";
        case 308: return "permanent redirect";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 408: return "request timed out";
        case 409: return "conflict";
        case 413: return "request too large";
        case 429: return "too many requests";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        default: break;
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

nlohmann::json JsonResponseSerializer::removingNullKeys(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.value().is_null()) continue;
            out[it.key()] = removingNullKeys(it.value());
        }
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value) out.push_back(removingNullKeys(element));
        return out;
    }
    return value;
}

JsonResponseSerializer::Result JsonResponseSerializer::parse(const HttpResponse& response) const {
    Result result;
    result.status = response.statusCode;

    if (response.error.isError()) {
        result.failure = response.error.isCancelled() ? Failure::Cancelled : Failure::Transport;
        result.error = response.error.description;
        return result;
    }
    if (!isAcceptableStatus(response.statusCode)) {
        result.failure = Failure::Status;
        result.error = "Request failed: " + reasonPhrase(response.statusCode) + " (" +
                       std::to_string(response.statusCode) + ")";
        return result;
    }
    if (!isAcceptableContentType(response.contentType())) {
        const std::string type = mediaType(response.contentType());
        result.failure = Failure::ContentType;
        result.error = "Request failed: unacceptable content-type: " + (type.empty() ? "(none)" : type);
        return result;
    }
    if (response.body.empty() || response.body == " ") {
        result.ok = true;
        return result;
    }
    nlohmann::json parsed = nlohmann::json::parse(response.body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        result.failure = Failure::Parse;
        result.error = "The data couldn't be read because it isn't in the correct format.";
        return result;
    }
    result.ok = true;
    result.json = std::make_shared<const nlohmann::json>(removesNullKeys_ ? removingNullKeys(parsed)
                                                                           : std::move(parsed));
    return result;
}

}  // namespace net
