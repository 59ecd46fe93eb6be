#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

// Regular expressions over UTF-8 text, matched code point by code point (ECMAScript syntax of
// std::regex on wide characters, where wchar_t holds a whole code point on this platform).
//
//   Regex::fullMatch("^1[3-9]\\d{9}$", phone)
//   Regex::fullMatch("[\\u4E00-\\u9FA5]{2,8}", name)       // ranges are code points
//
// Differences from the plain std::regex reading, chosen to match how our validators are
// written:
// - "\d" is ASCII [0-9] only (so are "\w" and "\s" in their ASCII sense).
// - A possessive quantifier ("{8,16}+", "*+", "++", "?+") is read as the greedy one; for a
//   whole-text match the result is the same for every pattern we use.
// - Texts longer than kMaxTextLength code points never match: the standard matcher recurses
//   per character and would exhaust the stack on very long input. Validators only see short
//   fields.
// An invalid pattern never throws: it matches nothing and isValid() says false. Compiled
// patterns are cached, so the static helpers may be called with a literal each time.
class Regex {
public:
    static constexpr std::size_t kMaxTextLength = 4096;

    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(const Regex&);
    Regex& operator=(const Regex&);

    bool isValid() const;
    // The whole text matches (anchors in the pattern are allowed but not needed).
    bool fullMatch(std::string_view text) const;
    // Some part of the text matches.
    bool search(std::string_view text) const;

    static bool fullMatch(std::string_view pattern, std::string_view text);
    static bool search(std::string_view pattern, std::string_view text);

    // The pattern as given to std::wregex after the rewrites above (tests).
    static std::string translatePattern(std::string_view pattern);

    struct Compiled;  // the compiled std::wregex (implementation detail)

private:
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace foundation
