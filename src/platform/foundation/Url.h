#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

// A parsed URL (RFC 3986 shape): scheme://user@host:port/path?query#fragment.
//
//   auto url = Url::parse("safepay://safepay/?result=ok");
//   url->scheme() == "safepay", url->host() == "safepay", url->queryValue("result") == "ok"
//
// parse() refuses text with spaces or control characters, a bad scheme, an unclosed IPv6
// bracket or a port that is not a number up to 65535; it is otherwise lenient (non-ASCII
// bytes are kept). Text without a scheme parses as a relative reference (scheme() empty).
// Components are kept as written (still percent-encoded) except the scheme and host, which
// are lower-cased; queryItems() and queryValue() decode.
class Url {
public:
    static std::optional<Url> parse(std::string_view text);

    const std::string& text() const { return text_; }
    const std::string& scheme() const { return scheme_; }
    bool hasAuthority() const { return hasAuthority_; }
    const std::string& user() const { return user_; }
    const std::string& host() const { return host_; }  // without the brackets of an IPv6 host
    std::optional<int> port() const { return port_; }
    const std::string& path() const { return path_; }
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    // Query "a=1&b&c=%E4%B8%AD" -> ("a","1"), ("b", nullopt), ("c","中"). '+' stays '+'.
    // An item whose escapes are malformed keeps its raw text.
    std::vector<std::pair<std::string, std::optional<std::string>>> queryItems() const;
    // Value of the first item with this name; nullopt when absent or without '='.
    std::optional<std::string> queryValue(std::string_view name) const;

    // Percent-encodes every byte except ASCII letters, digits and the characters in `keep`
    // (default: the RFC 3986 unreserved marks), upper-case hex.
    static std::string percentEncode(std::string_view text, std::string_view keep = "-._~");
    // nullopt when a '%' is not followed by two hex digits.
    static std::optional<std::string> percentDecode(std::string_view text);
    // "k1=v1&k2=v2" with keys and values percent-encoded.
    static std::string queryString(const std::vector<std::pair<std::string, std::string>>& items);

private:
    std::string text_;
    std::string scheme_;
    bool hasAuthority_ = false;
    std::string user_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace foundation
