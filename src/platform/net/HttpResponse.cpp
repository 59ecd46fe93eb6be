/*
 * Derives the media type from Content-Type: the text before the first ';', trimmed of blanks and
 * lower-cased, so " Text/HTML ; charset=x" gives "text/html".
 */
#include "net/HttpResponse.h"

namespace net {

std::string HttpResponse::mimeType() const {
    const std::string value = contentType();
    std::string type = value.substr(0, value.find(';'));
    const auto first = type.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = type.find_last_not_of(" \t");
    type = type.substr(first, last - first + 1);
    for (char& c : type) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return type;
}

}  // namespace net
