/*
 * Splits URL text into its parts and converts percent escapes for query strings. parse cuts the
 * text in a fixed order: it rejects bad bytes, then takes off the scheme, the fragment, the query
 * and the authority (user, host, port), and keeps what is left as the path. queryItems splits the
 * stored raw query on '&' and decodes each name and value with percentDecode. queryValue searches
 * those items, and queryString builds a query from pairs with percentEncode. The character helpers
 * test ASCII ranges directly, so the locale has no effect.
 */
#include "foundation/Url.h"

#include "foundation/Text.h"

namespace foundation {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for a non-hex character so callers can reject it with a single sign test.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    // Any byte up to space, or DEL, rejects the whole text; bytes from 0x80 up pass through
    // unchanged.
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return std::nullopt;
    }
    Url url;
    url.text_ = std::string(text);
    std::string_view rest = text;

    // scheme ":" — only when the part before the first ':' looks like a scheme.
    const std::size_t colon = rest.find(':');
    // A colon after the first '/', '?' or '#' belongs to a path or query, so "a/b:c" has no scheme
    // and parses as a relative reference.
    const std::size_t firstDelimiter = rest.find_first_of("/?#");
    if (colon != std::string_view::npos && colon > 0 &&
        (firstDelimiter == std::string_view::npos || colon < firstDelimiter)) {
        const std::string_view scheme = rest.substr(0, colon);
        // scheme[0] exists because colon > 0. A scheme-shaped prefix with a bad character, such as
        // "1a:x", fails the whole parse instead of falling back to a relative reference.
        bool valid = isAlpha(scheme[0]);
        for (char c : scheme) {
            valid = valid && (isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.');
        }
        if (!valid) return std::nullopt;
        url.scheme_ = Text::asciiLower(scheme);
        rest.remove_prefix(colon + 1);
    }

    // The fragment is cut before the query, so in "x?a#b?c" the query is "a" and the fragment is
    // "b?c".
    const std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    const std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }

    // The query and fragment are already removed, so the authority runs to the first '/' or to the
    // end.
    if (rest.substr(0, 2) == "//") {
        url.hasAuthority_ = true;
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // The last '@' ends the user part, so "a@b@host" gives user "a@b".
        const std::size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            url.user_ = std::string(authority.substr(0, at));
            authority.remove_prefix(at + 1);
        }
        std::string_view portText;
        bool hasPort = false;
        // Everything after ']' must be ":port"; "[::1]x" fails.
        if (!authority.empty() && authority.front() == '[') {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            url.host_ = Text::asciiLower(authority.substr(1, close - 1));
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                portText = after.substr(1);
                hasPort = true;
            }
        } else {
            const std::size_t portColon = authority.rfind(':');
            if (portColon != std::string_view::npos) {
                portText = authority.substr(portColon + 1);
                hasPort = true;
                authority = authority.substr(0, portColon);
            }
            if (authority.find_first_of("[]") != std::string_view::npos) return std::nullopt;
            url.host_ = Text::asciiLower(authority);
        }
        // "host:" leaves the port unset rather than failing. The five-digit cap keeps the int
        // small, so "99999" reaches the 65535 check and is refused.
        if (hasPort && !portText.empty()) {
            if (portText.size() > 5) return std::nullopt;
            int port = 0;
            for (char c : portText) {
                if (!isDigit(c)) return std::nullopt;
                port = port * 10 + (c - '0');
            }
            if (port > 65535) return std::nullopt;
            url.port_ = port;
        }
    }
    url.path_ = std::string(rest);
    return url;
}

std::vector<std::pair<std::string, std::optional<std::string>>> Url::queryItems() const {
    std::vector<std::pair<std::string, std::optional<std::string>>> items;
    if (!query_) return items;
    for (const std::string& piece : Text::split(*query_, "&")) {
        // Empty pieces, as between "&&", are skipped. With no '=', substr(0, npos) makes the whole
        // piece the name.
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        const std::string rawName = piece.substr(0, eq);
        // A malformed escape keeps the raw text, so "%zz" stays "%zz".
        std::string name = percentDecode(rawName).value_or(rawName);
        std::optional<std::string> value;
        if (eq != std::string::npos) {
            const std::string rawValue = piece.substr(eq + 1);
            value = percentDecode(rawValue).value_or(rawValue);
        }
        items.emplace_back(std::move(name), std::move(value));
    }
    return items;
}

std::optional<std::string> Url::queryValue(std::string_view name) const {
    // The first item with the name wins, even if it has no '=' and a later one does.
    for (auto& item : queryItems()) {
        if (item.first == name) return item.second;
    }
    return std::nullopt;
}

std::string Url::percentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Reserves for the worst case of three output bytes per input byte.
    out.reserve(text.size() * 3);
    for (char c : text) {
        if (isAlpha(c) || isDigit(c) || keep.find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            const auto b = static_cast<unsigned char>(c);
            out.push_back('%');
            // High nibble first: a space (0x20) becomes "%20".
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> Url::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // "%4" at the end of the text fails, because two characters must follow the '%'.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexValue(text[i + 1]);
        const int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>((hi << 4) | lo));
        i += 2;
    }
    return out;
}

std::string Url::queryString(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string out;
    for (const auto& [key, value] : items) {
        // The separator goes only between items, so an empty list gives an empty string; '=' and
        // '&' inside keys or values are escaped because the default keep set excludes them.
        if (!out.empty()) out.push_back('&');
        out.append(percentEncode(key));
        out.push_back('=');
        out.append(percentEncode(value));
    }
    return out;
}

}  // namespace foundation
