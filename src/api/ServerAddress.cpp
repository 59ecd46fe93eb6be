#include "api/ServerAddress.h"

#include "foundation/Settings.h"

namespace api {

namespace {
constexpr const char* kContextPath = "/quenvox-web";
}  // namespace

std::string kServerHost() {
    return foundation::Settings::shared().get("server.host") + kContextPath;
}

std::string serverScheme() {
    std::string scheme = foundation::Settings::shared().get("server.scheme");
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme.empty() ? std::string("http") : scheme;
}

std::string serverUrl(const std::string& path) {
    // WebClient keeps the start with a request's other fixed parts, rebuilt when a setting
    // changes; this reads the settings each time.
    return serverScheme() + "://" + kServerHost() + path;
}

}  // namespace api
