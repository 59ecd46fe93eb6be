#include "foundation/Regex.h"

#include <locale>
#include <map>
#include <mutex>
#include <regex>

#include "foundation/Utf16.h"

namespace foundation {

struct Regex::Compiled {
    bool valid = false;
    std::wregex regex;
};

namespace {

int hexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Whether pattern[open..] is a "{m}", "{m,}" or "{m,n}" quantifier; `close` gets the '}'.
bool isBraceQuantifier(const std::u32string& p, std::size_t open, std::size_t& close) {
    std::size_t i = open + 1;
    const std::size_t digitsStart = i;
    while (i < p.size() && isDigit(p[i])) ++i;
    if (i == digitsStart) return false;
    if (i < p.size() && p[i] == ',') {
        ++i;
        while (i < p.size() && isDigit(p[i])) ++i;
    }
    if (i >= p.size() || p[i] != '}') return false;
    close = i;
    return true;
}

// Rewrites the pattern as described in the header, working on code points.
std::u32string translate(std::u32string_view in) {
    const std::u32string p(in);
    std::u32string out;
    out.reserve(p.size() + 16);
    bool inClass = false;
    bool afterQuantifier = false;  // the previous token was a quantifier
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == '\\' && i + 1 < p.size()) {
            const char32_t e = p[i + 1];
            afterQuantifier = false;
            if (e == 'u' && i + 5 < p.size()) {
                int v = 0;
                bool ok = true;
                for (std::size_t k = 2; k <= 5; ++k) {
                    const int h = hexValue(p[i + k]);
                    if (h < 0) ok = false;
                    v = v * 16 + (h < 0 ? 0 : h);
                }
                // Non-ASCII code points become literal characters; ASCII ones stay escaped so
                // "\u005B" keeps meaning a literal '['.
                if (ok && v >= 0x80) {
                    out.push_back(static_cast<char32_t>(v));
                    i += 5;
                    continue;
                }
            }
            const char32_t* replacement = nullptr;
            if (e == 'd') replacement = inClass ? U"0-9" : U"[0-9]";
            if (e == 'D' && !inClass) replacement = U"[^0-9]";
            if (e == 'w') replacement = inClass ? U"A-Za-z0-9_" : U"[A-Za-z0-9_]";
            if (e == 'W' && !inClass) replacement = U"[^A-Za-z0-9_]";
            if (e == 's') replacement = inClass ? U" \\t\\n\\r\\f\\v" : U"[ \\t\\n\\r\\f\\v]";
            if (e == 'S' && !inClass) replacement = U"[^ \\t\\n\\r\\f\\v]";
            if (replacement != nullptr) {
                out.append(replacement);
            } else {
                out.push_back(c);
                out.push_back(e);
            }
            ++i;
            continue;
        }
        if (inClass) {
            if (c == ']') inClass = false;
            out.push_back(c);
            continue;
        }
        if (c == '[') {
            inClass = true;
            afterQuantifier = false;
            out.push_back(c);
            // A ']' right after '[' or '[^' is a literal member.
            if (i + 1 < p.size() && p[i + 1] == '^') {
                out.push_back(p[++i]);
            }
            if (i + 1 < p.size() && p[i + 1] == ']') {
                out.push_back(p[++i]);
            }
            continue;
        }
        if (c == '+' && afterQuantifier) {
            // Possessive form of the quantifier just written: read as greedy.
            afterQuantifier = false;
            continue;
        }
        if (c == '*' || c == '+' || c == '?') {
            const bool groupStart = c == '?' && !out.empty() && out.back() == '(';
            out.push_back(c);
            afterQuantifier = !groupStart;
            continue;
        }
        std::size_t close = 0;
        if (c == '{' && isBraceQuantifier(p, i, close)) {
            out.append(p, i, close - i + 1);
            i = close;
            afterQuantifier = true;
            continue;
        }
        afterQuantifier = false;
        out.push_back(c);
    }
    return out;
}

std::wstring toWide(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) out.push_back(static_cast<wchar_t>(Utf16::decode(utf8, pos)));
    return out;
}

std::shared_ptr<const Regex::Compiled> compile(std::string_view pattern) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Regex::Compiled>, std::less<>> cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = cache.find(pattern);
        if (it != cache.end()) return it->second;
    }
    auto compiled = std::make_shared<Regex::Compiled>();
    const std::u32string translated = translate(Utf16::toUtf32(pattern));
    std::wstring wide(translated.begin(), translated.end());
    try {
        compiled->regex.imbue(std::locale::classic());
        compiled->regex.assign(wide, std::regex::ECMAScript);
        compiled->valid = true;
    } catch (const std::regex_error&) {
        compiled->valid = false;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (cache.size() >= 512) cache.clear();  // patterns are literals; this never grows in practice
    cache.emplace(std::string(pattern), compiled);
    return compiled;
}

}  // namespace

Regex::Regex(std::string_view pattern) : compiled_(compile(pattern)) {}
Regex::~Regex() = default;
Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;

bool Regex::isValid() const {
    return compiled_->valid;
}

bool Regex::fullMatch(std::string_view text) const {
    if (!compiled_->valid) return false;
    const std::wstring wide = toWide(text);
    if (wide.size() > kMaxTextLength) return false;
    try {
        return std::regex_match(wide, compiled_->regex);
    } catch (const std::regex_error&) {
        return false;  // complexity limits
    }
}

bool Regex::search(std::string_view text) const {
    if (!compiled_->valid) return false;
    const std::wstring wide = toWide(text);
    if (wide.size() > kMaxTextLength) return false;
    try {
        return std::regex_search(wide, compiled_->regex);
    } catch (const std::regex_error&) {
        return false;
    }
}

bool Regex::fullMatch(std::string_view pattern, std::string_view text) {
    return Regex(pattern).fullMatch(text);
}

bool Regex::search(std::string_view pattern, std::string_view text) {
    return Regex(pattern).search(text);
}

std::string Regex::translatePattern(std::string_view pattern) {
    return Utf16::fromUtf32(translate(Utf16::toUtf32(pattern)));
}

}  // namespace foundation
