#include "foundation/LogScrubber.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "foundation/Json.h"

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

std::optional<std::string> scrubEmbedded(const std::string& text, int depth, bool realNames);
std::string scrubTextWith(std::string_view text, bool realNames);

// An object key as the log shows it: scanned as text when it could hold a pair.
std::string scrubbedKey(const std::string& key, bool realNames) {
    if (key.find_first_of("\"=:") == std::string::npos) return key;
    return scrubTextWith(key, realNames);
}

// Masks in place; true when anything changed.
// Whether a key's value is masked: a secret anywhere, a real name where the exchange carries one.
bool masksKey(std::string_view key, bool realNames) {
    return LogScrubber::isSecretKey(key) || (realNames && LogScrubber::isRealNameKey(key));
}

template <class J>
bool scrubInPlace(J& value, int depth, bool realNames) {
    if (depth > kMaxDepth) {
        value = std::string(LogScrubber::kMask);
        return true;
    }
    bool changed = false;
    if (value.is_object()) {
        bool keysChanged = false;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (masksKey(it.key(), realNames) && shouldMask(it.key(), it.value())) {
                it.value() = std::string(LogScrubber::kMask);
                changed = true;
            } else {
                changed = scrubInPlace(it.value(), depth + 1, realNames) || changed;
            }
            keysChanged = keysChanged || scrubbedKey(it.key(), realNames) != it.key();
        }
        if (keysChanged) {
            // A key that is itself text with a pair in it ("a token=..."): rebuilt in order.
            J rebuilt = J::object();
            for (auto it = value.begin(); it != value.end(); ++it)
                rebuilt[scrubbedKey(it.key(), realNames)] = std::move(it.value());
            value = std::move(rebuilt);
            changed = true;
        }
    } else if (value.is_array()) {
        for (auto& element : value) changed = scrubInPlace(element, depth + 1, realNames) || changed;
    } else if (value.is_string()) {
        if (auto scrubbed = scrubEmbedded(value.template get_ref<const std::string&>(), depth, realNames)) {
            value = std::move(*scrubbed);
            changed = true;
        }
    }
    return changed;
}

std::string dumpCompact(const nlohmann::ordered_json& value) {
    // Invalid UTF-8 in a string must not throw out of the log path.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A string value may itself hold JSON (a payload passed through as text) or a URL with a
// query: scrub those too. The embedded document counts toward the depth of the one holding
// it, and its nesting is checked before it is parsed. Nullopt when nothing had to change.
std::optional<std::string> scrubEmbedded(const std::string& text, int depth, bool realNames) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (text[first] == '{' || text[first] == '[')) {
        nlohmann::ordered_json inner;
        if (parseJson(text, inner)) {
            if (!scrubInPlace(inner, depth + 1, realNames)) return std::nullopt;
            return dumpCompact(inner);
        }
    }
    if (text.find_first_of("\"=:") == std::string::npos) return std::nullopt;
    std::string scrubbed = scrubTextWith(text, realNames);
    if (scrubbed == text) return std::nullopt;
    return scrubbed;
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

// A quote preceded by `level` backslashes opens a string quoted at that level (0: plain JSON,
// 1: JSON inside a JSON string, 3: one level further, ...). Inside it, each backslash of the
// inner text appears 2^level times after the level's own escaping, so a later quote closes the
// string when its run of backslashes is `level` plus an even multiple of 2^level.
constexpr std::size_t kMaxLevel = 15;

bool closesAtLevel(std::string_view s, std::size_t pos, std::size_t level) {
    const std::size_t run = backslashRunBefore(s, pos);
    if (run < level) return false;
    const std::size_t rest = run - level;
    const std::size_t unit = std::size_t{1} << level;
    if (rest % unit != 0) return false;
    return (rest / unit) % 2 == 0;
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

// A bare value ends at a delimiter, or where a run of three or more '=' starts: a value's own
// '=' come one or two at a time (base64 padding), a longer run is a divider of the message.
std::size_t bareValueEnd(std::string_view s, std::size_t from) {
    std::size_t p = from;
    while (p < s.size() && !isBareDelimiter(s[p])) {
        if (s[p] == '=' && s.substr(p, 3) == "===") break;
        ++p;
    }
    return p;
}

// Position of the first quote at or after `from` that closes a string quoted at `level`; npos
// when none does. A quote that opens a string also closes the one before it at the same level,
// so the strings a scan walks through never overlap and the whole scan stays linear.
std::size_t closingQuote(std::string_view s, std::size_t from, std::size_t level) {
    for (std::size_t p = s.find('"', from); p != std::string_view::npos; p = s.find('"', p + 1)) {
        if (closesAtLevel(s, p, level)) return p;
    }
    return std::string_view::npos;
}

class Scanner {
public:
    Scanner(std::string_view text, bool realNames) : s_(text), realNames_(realNames) {
        out_.reserve(text.size());
    }

    std::string run() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '"' && quotedKey()) continue;
            if (isKeyChar(c) && (pos_ == 0 || !isKeyChar(s_[pos_ - 1])) && bareKey()) continue;
            // As it is, up to the next place a key could start.
            std::size_t next = pos_ + 1;
            while (next < s_.size() && s_[next] != '"' &&
                   !(isKeyChar(s_[next]) && !isKeyChar(s_[next - 1]))) {
                ++next;
            }
            copyTo(next);
        }
        return std::move(out_);
    }

private:
    void copyTo(std::size_t end) {
        out_.append(s_.substr(pos_, end - pos_));
        pos_ = end;
    }

    void mask() { out_.append(LogScrubber::kMask); }

    // At a quote: "key" (or \"key\", ...) followed by ':' and a value. The key runs to the
    // quote that closes it at its level, escaped quotes and backslashes included.
    bool quotedKey() {
        const std::size_t level = backslashRunBefore(s_, pos_);
        if (level > kMaxLevel) return false;
        const std::size_t keyStart = pos_ + 1;
        const std::size_t closeQuote = closingQuote(s_, keyStart, level);
        if (closeQuote == std::string_view::npos) return false;
        const std::size_t keyEnd = closeQuote - level;
        if (keyEnd <= keyStart) return false;
        std::size_t p = skipBlanks(closeQuote + 1);
        if (p >= s_.size() || s_[p] != ':') return false;
        // Escapes are dropped for matching: "pass\"word" and "pass\\word" read as secret.
        std::string key;
        for (char ch : s_.substr(keyStart, keyEnd - keyStart)) {
            if (ch != '\\') key.push_back(ch);
        }
        if (!masksKey(key, realNames_)) return false;
        p = skipBlanks(p + 1);
        // The key's own text is scanned too: in free text a quoted "key" can span a pair. Its
        // text holds no quote of its own level, so this nests at most once per level.
        copyTo(keyStart);
        out_.append(Scanner(s_.substr(keyStart, keyEnd - keyStart), realNames_).run());
        pos_ = keyEnd;
        copyTo(p);  // the closing quote, the colon and the space as they were
        maskJsonValue(level, isCodeKey(key));
        return true;
    }

    // Past blanks and line breaks from `p`.
    std::size_t skipBlanks(std::size_t p) const {
        while (p < s_.size() && (isSpace(s_[p]) || s_[p] == '\r' || s_[p] == '\n')) ++p;
        return p;
    }

    void maskJsonValue(std::size_t level, bool stringsOnly) {
        // In broken text a masked "value" may be a key itself ("ticket": "token": "abc", or a
        // bare "token:"): what follows its separator is masked too, along the whole chain.
        while (maskOneJsonValue(level, stringsOnly)) stringsOnly = false;
    }

    // Masks the value at pos_. True when it turned out to be followed by a separator of its
    // own; pos_ is then at the next value.
    bool maskOneJsonValue(std::size_t level, bool stringsOnly) {
        if (pos_ >= s_.size()) return false;
        // A quoted value at the same level as its key.
        bool quoted = pos_ + level < s_.size() && s_[pos_ + level] == '"';
        for (std::size_t i = 0; quoted && i < level; ++i) quoted = s_[pos_ + i] == '\\';
        if (quoted) {
            const std::size_t contentStart = pos_ + level + 1;
            copyTo(contentStart);
            const std::size_t close = closingQuote(s_, contentStart, level);
            mask();
            if (close == std::string_view::npos) {
                pos_ = s_.size();
                return false;
            }
            pos_ = close - level;
            const std::size_t colon = skipBlanks(close + 1);
            if (colon >= s_.size() || s_[colon] != ':') return false;
            copyTo(skipBlanks(colon + 1));
            return true;
        }
        if (stringsOnly) return false;
        const char c = s_[pos_];
        if (c == '{' || c == '[') {
            mask();
            pos_ = containerEnd(s_, pos_);
            return false;
        }
        const std::size_t end = bareValueEnd(s_, pos_);
        const std::string_view token = s_.substr(pos_, end - pos_);
        if (token.empty() || token == "true" || token == "false" || token == "null") return false;
        mask();
        pos_ = end;
        // (A trailing '=' is base64 padding, not a separator.)
        if (token.back() != ':') return false;
        copyTo(skipBlanks(pos_));
        return true;
    }

    // At the start of a word: key=value or key: value. A doubled separator ("==", "::") or a
    // run of them is not a pair.
    bool bareKey() {
        std::size_t keyEnd = pos_;
        while (keyEnd < s_.size() && isKeyChar(s_[keyEnd])) ++keyEnd;
        std::size_t p = keyEnd;
        while (p < s_.size() && isSpace(s_[p])) ++p;
        if (p >= s_.size() || (s_[p] != '=' && s_[p] != ':')) return false;
        if (p + 1 < s_.size() && s_[p + 1] == s_[p]) return false;
        const std::string_view key = s_.substr(pos_, keyEnd - pos_);
        if (!masksKey(key, realNames_)) return false;
        if (isCodeKey(key)) {
            const bool inQuery =
                s_[p] == '=' && pos_ > 0 && (s_[pos_ - 1] == '?' || s_[pos_ - 1] == '&');
            if (!inQuery) return false;
        }
        ++p;
        while (p < s_.size() && isSpace(s_[p])) ++p;
        copyTo(p);
        if (pos_ >= s_.size()) return true;
        if (s_[pos_] == '\'') {
            const std::size_t close = s_.find('\'', pos_ + 1);
            copyTo(pos_ + 1);
            mask();
            pos_ = close == std::string_view::npos ? s_.size() : close;
            return true;
        }
        maskJsonValue(0, false);
        return true;
    }

    std::string_view s_;
    bool realNames_;
    std::size_t pos_ = 0;
    std::string out_;
};

std::string scrubTextWith(std::string_view text, bool realNames) {
    return Scanner(text, realNames || LogScrubber::carriesRealNames(text)).run();
}

// A key in words as its writer spelled it: "userPhone" -> user, phone; "TEL_NO" -> tel, no;
// "IDCard2" -> id, card, 2. Lower case.
std::vector<std::string> wordParts(std::string_view key) {
    std::vector<std::string> parts;
    std::string part;
    auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto flush = [&] {
        if (!part.empty()) parts.push_back(std::move(part));
        part.clear();
    };
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (!isUpper(c) && !isLower(c) && !isDigit(c)) {
            flush();
            continue;
        }
        if (i > 0 && !part.empty()) {
            const char prev = key[i - 1];
            const bool next = i + 1 < key.size() && isLower(key[i + 1]);
            if ((isUpper(c) && (isLower(prev) || isDigit(prev))) ||  // userPhone, id2Card
                (isUpper(c) && isUpper(prev) && next) ||               // IDCard: ID | Card
                (isDigit(c) != isDigit(prev))) {                      // tel2, card2no
                flush();
            }
        }
        part.push_back(isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c);
    }
    flush();
    return parts;
}

// "phone" or "mobile" in a key names a phone number, except inside the words that only
// look like one (a microphone switch, a car).
bool namesPhoneNumber(const std::string& normalized) {
    static constexpr std::string_view kNotPhones[] = {"microphone", "headphone", "earphone",
                                                      "megaphone", "iphone", "automobile"};
    for (std::string_view word : {std::string_view("phone"), std::string_view("mobile")}) {
        for (std::size_t at = normalized.find(word); at != std::string::npos;
             at = normalized.find(word, at + 1)) {
            const std::string_view upTo = std::string_view(normalized).substr(0, at + word.size());
            bool lookalike = false;
            for (std::string_view notPhone : kNotPhones) lookalike = lookalike || upTo.ends_with(notPhone);
            if (!lookalike) return true;
        }
    }
    return false;
}

// Words that name a phone number or a payment signature. "tel" only as a word of its own, so a
// hotel or a telescope are not phones; "sign" only as the last word (sign, paySign, order_sign),
// so signIn, signType or a user's signLine pass.
bool wordsNameSecret(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        if (w == "tel" || w.starts_with("telno") || w.starts_with("telnum")) return true;
    }
    return !words.empty() && words.back() == "sign";
}

template <class Pair>
std::string scrubHeaderValue(const Pair& header) {
    if (LogScrubber::isSecretKey(header.first)) return std::string(LogScrubber::kMask);
    return LogScrubber::scrubText(header.second);
}

}  // namespace

bool LogScrubber::isSecretKey(std::string_view key) {
    const std::string k = normalizedKey(key);
    if (k.empty()) return false;
    // "psw" covers the server's own spellings of passwords: psw, oldPsw, dealPsw. "signstr" and
    // "orderstr" are the signed order strings of the third-party payments.
    static constexpr std::array<std::string_view, 20> kContains = {
        "password", "passwd",   "pwd",      "psw",     "secret",   "ticket",  "usersig",
        "token",    "cardno",   "cardnum",  "idcard",  "receipt",  "cookie",  "authorization",
        "captcha",  "realname", "truename", "signstr", "orderstr", "cardholder"};
    for (std::string_view part : kContains) {
        if (k.find(part) != std::string::npos) return true;
    }
    // "card" is the full bank card number of the card forms; "base64" and "jsonstr" carry the
    // store's purchase receipt to the server.
    static constexpr std::array<std::string_view, 18> kExact = {
        "code",      "verifycode",     "smscode",      "vcode",       "checkcode",   "authcode",
        "validcode", "validatecode",   "sig",          "bankcard",    "idno",        "identityno",
        "idnumber",  "identitynumber", "identitycard", "card",        "base64",      "jsonstr"};
    for (std::string_view exact : kExact) {
        if (k == exact) return true;
    }
    return namesPhoneNumber(k) || wordsNameSecret(wordParts(key));
}

bool LogScrubber::isRealNameKey(std::string_view key) {
    return normalizedKey(key) == "name";
}

bool LogScrubber::carriesRealNames(std::string_view text) {
    // The bank card's holder: the card reply and the binding request.
    static constexpr std::string_view kPaths[] = {"/confined/myBankCard", "/confined/bindingBankCard"};
    for (std::string_view path : kPaths) {
        for (std::size_t at = text.find(path); at != std::string_view::npos; at = text.find(path, at + 1)) {
            const std::size_t end = at + path.size();
            const char next = end < text.size() ? text[end] : ' ';
            if (!std::isalnum(static_cast<unsigned char>(next)) && next != '_') return true;
        }
    }
    return false;
}

std::string LogScrubber::scrubJsonText(std::string_view jsonText, bool realNames) {
    nlohmann::ordered_json value;
    // Malformed, truncated or too deeply nested text: the scanner never recurses.
    if (!parseJson(jsonText, value)) return scrubTextWith(jsonText, realNames);
    scrubInPlace(value, 0, realNames);
    return dumpCompact(value);
}

nlohmann::json LogScrubber::scrubJson(const nlohmann::json& value, bool realNames) {
    nlohmann::json copy = value;
    scrubInPlace(copy, 0, realNames);
    return copy;
}

std::string LogScrubber::scrubText(std::string_view text) {
    return scrubTextWith(text, false);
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
