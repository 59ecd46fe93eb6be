#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

// Regular expressions over UTF-8 text, matched code point by code point (PCRE2 in UTF mode,
// compiled to machine code where the JIT is available).
//
//   Regex::fullMatch("^1[3-9]\\d{9}$", phone)
//   Regex::fullMatch("[\\u4E00-\\u9FA5]{2,8}", name)       // ranges are code points
//
// The dialect is the one our validators are written in:
// - "\d", "\w" and "\s" are ASCII only ([0-9], [A-Za-z0-9_], white space).
// - "\uhhhh" is the code point U+hhhh ("\u005B" is a literal '['); "\xhh" takes two digits.
// - Possessive quantifiers ("{8,16}+", "*+", "++") are honoured.
// - "$" matches at the very end of the text only, never before a final newline.
// - Bytes that are not valid UTF-8 in a text never match any character (no error, no throw).
// Any length of text is matched: the matcher keeps its backtracking state on the heap, within
// a fixed match limit; a pattern that would backtrack past that limit does not match.
// An invalid pattern never throws: it matches nothing and isValid() says false. Compiled
// patterns are cached, so the static helpers may be called with a literal each time.
// Safe to use from several threads at once.
class Regex {
public:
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

    struct Compiled;  // the compiled PCRE2 code (implementation detail)

private:
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace foundation
