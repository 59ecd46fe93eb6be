#include "live/LiveUrl.h"

#include <cctype>
#include <regex>

namespace livevideo {

namespace {

constexpr size_t kMaxLength = 4096;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The path of a file address, or "" when it is not a local absolute path.
std::string_view filePath(std::string_view url) {
    std::string_view rest = url.substr(5);  // after "file:"
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        if (startsWithNoCase(rest, "localhost")) rest.remove_prefix(9);
        // Anything before the next slash is a host other than this machine.
        if (rest.empty() || rest.front() != '/') return {};
    }
    if (rest.empty() || rest.front() != '/') return {};
    return rest;
}

// The length of the "scheme:" that starts `text` (a letter, then letters, digits, '+', '-' and
// '.'), or 0 when it starts with none.
size_t schemeLength(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ':') return i + 1;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

// `text` with its scheme in lower case.
std::string withLowerScheme(std::string_view text) {
    std::string result(text);
    const size_t length = schemeLength(text);
    for (size_t i = 0; i < length; ++i) result[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(result[i])));
    return result;
}

// True when something other than the authority's end follows "scheme://".
bool hasHost(std::string_view url, size_t schemeLength) {
    std::string_view rest = url.substr(schemeLength);
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#' &&
           rest.front() != ':';
}

}  // namespace

LiveUrl::Scheme LiveUrl::parse(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return Scheme::None;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return Scheme::None;
    }
    if (startsWithNoCase(url, "rtmp://")) return hasHost(url, 7) ? Scheme::Rtmp : Scheme::None;
    if (startsWithNoCase(url, "http://")) return hasHost(url, 7) ? Scheme::Http : Scheme::None;
    if (startsWithNoCase(url, "https://")) return hasHost(url, 8) ? Scheme::Https : Scheme::None;
    if (startsWithNoCase(url, "file:")) return filePath(url).empty() ? Scheme::None : Scheme::File;
    return Scheme::None;
}

std::string LiveUrl::mediaAddress(std::string_view url) {
    if (parse(url) == Scheme::File) return "file:" + std::string(filePath(url));
    return withLowerScheme(url);
}

std::string LiveUrl::shown(std::string_view url) {
    const size_t scheme = schemeLength(url);
    std::string text = withLowerScheme(url.substr(0, scheme));
    std::string_view rest = url.substr(scheme);
    if (scheme > 0 && rest.substr(0, 2) == "//") {
        text += "//";
        rest.remove_prefix(2);
        // The login ends at the last '@' before the path. '?' and '#' do not end the search: a
        // password written with them unescaped is still a password.
        const size_t at = rest.substr(0, rest.find('/')).rfind('@');
        if (at != std::string_view::npos) rest.remove_prefix(at + 1);
    }
    text += rest.substr(0, rest.find_first_of("?#"));
    return text;
}

std::string LiveUrl::withoutQuery(std::string_view url) {
    const size_t cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

std::string LiveUrl::scrubAddresses(const std::string& text) {
    // scheme://user:password@host -> scheme://host, as in shown()
    static const std::regex login(R"(([A-Za-z][A-Za-z0-9+.-]*://)[^\s/'"]*@)");
    // scheme://anything-without-blanks?query -> scheme://anything-without-blanks
    static const std::regex query(R"(([A-Za-z][A-Za-z0-9+.-]*:[^\s?#'"]*)[?#][^\s'"]*)");
    return std::regex_replace(std::regex_replace(text, login, "$1"), query, "$1");
}

const char* LiveUrl::protocolWhitelist(Scheme scheme) {
    switch (scheme) {
        case Scheme::Rtmp: return "rtmp,tcp";
        case Scheme::Http:
        case Scheme::Https: return "http,https,tls,tcp";
        case Scheme::File: return "file";
        case Scheme::None: break;
    }
    return "";
}

}  // namespace livevideo
