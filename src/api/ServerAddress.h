#pragma once

// Where the application's own server lives. Host and port come from the setting "server.host"
// and the scheme from "server.scheme" ("http" unless configured, "https" supported), so a
// deployment points the app elsewhere without a rebuild.

#include <string>

namespace api {

// The server's host and port followed by the context path: "<server.host>/quenvox-web".
// Also the base of the server-relative image paths that screens show.
std::string kServerHost();

// The scheme requests use: the setting "server.scheme" in lower case, "http" when empty.
std::string serverScheme();

// The absolute address of an operation path ("/open/getFlag"):
// scheme + "://" + kServerHost() + path.
std::string serverUrl(const std::string& path);

}  // namespace api
