#include "foundation/LogScrubber.h"

#include <array>
#include <nlohmann/json.hpp>

namespace foundation {

namespace {

// Lower case without '-', '_', '.' and spaces: "receipt-data", "Receipt_Data" -> "receiptdata".
std::string normalizedKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '-' || c == '_' || c == '.' || c == ' ') continue;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out.push_back(c);
    }
    return out;
}

bool isCodeKey(std::string_view key) {
    return normalizedKey(key) == "code";
}

// Deeper than this a JSON value is masked whole rather than walked.
constexpr int kMaxDepth = 128;

template <class J>
bool shouldMask(std::string_view key, const J& value) {
    if (value.is_null() || value.is_boolean()) return false;
    if (isCodeKey(key)) return value.is_string();
    return true;
}

std::string scrubEmbedded(const std::string& text);

template <class J>
void scrubInPlace(J& value, int depth) {
    if (depth > kMaxDepth) {
        value = std::string(LogScrubber::kMask);
        return;
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (LogScrubber::isSecretKey(it.key()) && shouldMask(it.key(), it.value())) {
                it.value() = std::string(LogScrubber::kMask);
            } else {
                scrubInPlace(it.value(), depth + 1);
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) scrubInPlace(element, depth + 1);
    } else if (value.is_string()) {
        const auto& text = value.template get_ref<const std::string&>();
        std::string scrubbed = scrubEmbedded(text);
        if (scrubbed != text) value = std::move(scrubbed);
    }
}

std::string dumpCompact(const nlohmann::ordered_json& value) {
    // Invalid UTF-8 in a string must not throw out of the log path.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A string value may itself hold JSON (a payload passed through as text) or a URL with a
// query: scrub those too.
std::string scrubEmbedded(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (text[first] == '{' || text[first] == '[')) {
        auto inner = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!inner.is_discarded()) {
            const std::string before = dumpCompact(inner);
            scrubInPlace(inner, 1);
            const std::string after = dumpCompact(inner);
            return after == before ? text : after;
        }
    }
    if (text.find_first_of("\"=:") == std::string::npos) return text;
    return LogScrubber::scrubText(text);
}

// --- the text scanner --------------------------------------------------------------------

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::size_t backslashRunBefore(std::string_view s, std::size_t pos) {
    std::size_t run = 0;
    while (pos > run && s[pos - run - 1] == '\\') ++run;
    return run;
}

// Whether the quote at `pos` closes a string quoted at `level` (0: plain JSON, 1: JSON inside
// a JSON string, ...). At level k every backslash of the inner text appears 2^k times and the
// delimiter itself is preceded by k backslashes, so the quote closes when the inner backslash
// count (run - k) / 2^k is even.
bool closesAtLevel(std::string_view s, std::size_t pos, std::size_t level) {
    const std::size_t run = backslashRunBefore(s, pos);
    if (run < level) return false;
    const std::size_t rest = run - level;
    const std::size_t unit = std::size_t{1} << level;
    if (rest % unit != 0) return false;
    return (rest / unit) % 2 == 0;
}

// End (exclusive, pointing at the closing quote's first backslash) of the string whose
// content starts at `from`; npos when the string is not closed.
std::size_t stringContentEnd(std::string_view s, std::size_t from, std::size_t level) {
    for (std::size_t p = from; p < s.size(); ++p) {
        if (s[p] == '"' && closesAtLevel(s, p, level)) return p - level;
    }
    return std::string_view::npos;
}

// End (exclusive) of a JSON object or array starting at `from`; the text end when it is not
// closed (a truncated body).
std::size_t containerEnd(std::string_view s, std::size_t from) {
    int depth = 0;
    bool inString = false;
    for (std::size_t p = from; p < s.size(); ++p) {
        const char c = s[p];
        if (inString) {
            if (c == '\\') {
                ++p;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0) return p + 1;
        }
    }
    return s.size();
}

bool isBareDelimiter(char c) {
    switch (c) {
        case ',':
        case '}':
        case ']':
        case '&':
        case ';':
        case '#':
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '"':
        case '\'':
        case '<':
        case '>':
        case ')':
        case '\\':
            return true;
        default:
            return false;
    }
}

std::size_t bareValueEnd(std::string_view s, std::size_t from) {
    std::size_t p = from;
    while (p < s.size() && !isBareDelimiter(s[p])) ++p;
    return p;
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : s_(text) { out_.reserve(text.size()); }

    std::string run() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '"' && quotedKey()) continue;
            if (isKeyChar(c) && (pos_ == 0 || !isKeyChar(s_[pos_ - 1])) && bareKey()) continue;
            out_.push_back(c);
            ++pos_;
        }
        return std::move(out_);
    }

private:
    void copyTo(std::size_t end) {
        out_.append(s_.substr(pos_, end - pos_));
        pos_ = end;
    }

    void mask() { out_.append(LogScrubber::kMask); }

    // At a quote: "key" (or \"key\") followed by ':' and a value.
    bool quotedKey() {
        const std::size_t level = std::min<std::size_t>(backslashRunBefore(s_, pos_), 4);
        const std::size_t keyStart = pos_ + 1;
        std::size_t keyEnd = keyStart;
        while (keyEnd < s_.size() && keyEnd - keyStart <= 64 && s_[keyEnd] != '"' &&
               s_[keyEnd] != '\\') {
            ++keyEnd;
        }
        if (keyEnd == keyStart || keyEnd + level >= s_.size()) return false;
        for (std::size_t i = 0; i < level; ++i) {
            if (s_[keyEnd + i] != '\\') return false;
        }
        const std::size_t closeQuote = keyEnd + level;
        if (s_[closeQuote] != '"') return false;
        const std::string_view key = s_.substr(keyStart, keyEnd - keyStart);
        std::size_t p = closeQuote + 1;
        while (p < s_.size() && (isSpace(s_[p]) || s_[p] == '\r' || s_[p] == '\n')) ++p;
        if (p >= s_.size() || s_[p] != ':') return false;
        if (!LogScrubber::isSecretKey(key)) return false;
        ++p;
        while (p < s_.size() && (isSpace(s_[p]) || s_[p] == '\r' || s_[p] == '\n')) ++p;
        copyTo(p);  // the key, the colon and the space as they were
        maskJsonValue(level, isCodeKey(key));
        return true;
    }

    void maskJsonValue(std::size_t level, bool stringsOnly) {
        if (pos_ >= s_.size()) return;
        // A quoted value at the same level as its key.
        bool quoted = pos_ + level < s_.size() && s_[pos_ + level] == '"';
        for (std::size_t i = 0; quoted && i < level; ++i) quoted = s_[pos_ + i] == '\\';
        if (quoted) {
            const std::size_t contentStart = pos_ + level + 1;
            copyTo(contentStart);
            const std::size_t end = stringContentEnd(s_, contentStart, level);
            mask();
            pos_ = end == std::string_view::npos ? s_.size() : end;
            return;
        }
        if (stringsOnly) return;
        const char c = s_[pos_];
        if (c == '{' || c == '[') {
            mask();
            pos_ = containerEnd(s_, pos_);
            return;
        }
        const std::size_t end = bareValueEnd(s_, pos_);
        const std::string_view token = s_.substr(pos_, end - pos_);
        if (token.empty() || token == "true" || token == "false" || token == "null") return;
        mask();
        pos_ = end;
    }

    // At the start of a word: key=value or key: value.
    bool bareKey() {
        std::size_t keyEnd = pos_;
        while (keyEnd < s_.size() && isKeyChar(s_[keyEnd])) ++keyEnd;
        std::size_t p = keyEnd;
        while (p < s_.size() && isSpace(s_[p])) ++p;
        if (p >= s_.size() || (s_[p] != '=' && s_[p] != ':')) return false;
        const std::string_view key = s_.substr(pos_, keyEnd - pos_);
        if (!LogScrubber::isSecretKey(key)) return false;
        if (isCodeKey(key)) {
            const bool inQuery =
                s_[p] == '=' && pos_ > 0 && (s_[pos_ - 1] == '?' || s_[pos_ - 1] == '&');
            if (!inQuery) return false;
        }
        ++p;
        while (p < s_.size() && isSpace(s_[p])) ++p;
        copyTo(p);
        if (pos_ >= s_.size()) return true;
        const char q = s_[pos_];
        if (q == '"' || q == '\'') {
            const std::size_t close = s_.find(q, pos_ + 1);
            copyTo(pos_ + 1);
            mask();
            pos_ = close == std::string_view::npos ? s_.size() : close;
            return true;
        }
        const std::size_t end = bareValueEnd(s_, pos_);
        if (end > pos_) {
            mask();
            pos_ = end;
        }
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string out_;
};

template <class Pair>
std::string scrubHeaderValue(const Pair& header) {
    if (LogScrubber::isSecretKey(header.first)) return std::string(LogScrubber::kMask);
    return LogScrubber::scrubText(header.second);
}

}  // namespace

bool LogScrubber::isSecretKey(std::string_view key) {
    const std::string k = normalizedKey(key);
    if (k.empty()) return false;
    // "psw" covers the server's own spellings of passwords: psw, oldPsw, dealPsw.
    static constexpr std::array<std::string_view, 15> kContains = {
        "password", "passwd",  "pwd",    "psw",     "secret", "ticket",        "usersig", "token",
        "cardno",   "cardnum", "idcard", "receipt", "cookie", "authorization", "captcha"};
    for (std::string_view part : kContains) {
        if (k.find(part) != std::string::npos) return true;
    }
    // "card" is the full bank card number of the card forms; "base64" and "jsonstr" carry the
    // store's purchase receipt to the server.
    static constexpr std::array<std::string_view, 18> kExact = {
        "code",      "verifycode",     "smscode",      "vcode",    "checkcode", "authcode",
        "validcode", "validatecode",   "sig",          "bankcard", "idno",      "identityno",
        "idnumber",  "identitynumber", "identitycard", "card",     "base64",    "jsonstr"};
    for (std::string_view exact : kExact) {
        if (k == exact) return true;
    }
    return false;
}

std::string LogScrubber::scrubJsonText(std::string_view jsonText) {
    auto value = nlohmann::ordered_json::parse(jsonText, nullptr, false);
    if (value.is_discarded()) return scrubText(jsonText);
    scrubInPlace(value, 0);
    return dumpCompact(value);
}

nlohmann::json LogScrubber::scrubJson(const nlohmann::json& value) {
    nlohmann::json copy = value;
    scrubInPlace(copy, 0);
    return copy;
}

std::string LogScrubber::scrubText(std::string_view text) {
    return Scanner(text).run();
}

std::map<std::string, std::string> LogScrubber::scrubHeaders(
    const std::map<std::string, std::string>& headers) {
    std::map<std::string, std::string> out;
    for (const auto& header : headers) out.emplace(header.first, scrubHeaderValue(header));
    return out;
}

std::vector<std::pair<std::string, std::string>> LogScrubber::scrubHeaders(
    const std::vector<std::pair<std::string, std::string>>& headers) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(headers.size());
    for (const auto& header : headers) out.emplace_back(header.first, scrubHeaderValue(header));
    return out;
}

}  // namespace foundation
