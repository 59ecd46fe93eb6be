/*
 * Limits a text field's edits with a regular expression, using two compiled regexes. One is the
 * full pattern. The other, built only for simple one-class patterns, is a derived pattern that
 * accepts every prefix of a match. setPattern builds both, and shouldChangeText works out the text
 * an edit would leave and passes it to acceptsText.
 */
#include "ui/PatternTextField.h"

#include <regex>

namespace ui {

namespace {

// "^?" atom quantifier "$?", where atom is one character class. Gives the
// pattern that accepts every prefix of a match, or "" when the pattern has
// another shape.
std::string prefixPatternFor(const std::string& pattern) {
    static const std::regex shape(
        R"(^\^?(\\[dDwWsS]|\[(?:\\.|[^\]\\])+\]|\.|[A-Za-z0-9 ])(\{(\d+)(,(\d*))?\}|\*|\+)\$?$)");
    std::smatch m;
    if (!std::regex_match(pattern, m, shape)) return {};
    const std::string atom = m[1].str();
    std::string upper;  // "" = unbounded
    if (m[3].matched) {
        if (!m[4].matched) upper = m[3].str();  // {n}
        else upper = m[5].str();               // {m,n} or {m,}
    }
    // The lower bound is dropped because a prefix can be shorter: ^\d{6}$ gives ^\d{0,6}$, while
    // [a-z]{2,} and \d+ both give an unbounded *.
    return "^" + atom + (upper.empty() ? std::string("*") : "{0," + upper + "}") + "$";
}

}  // namespace

PatternTextField::PatternTextField(const Rect& frame) : TextField(frame) {}

void PatternTextField::setPattern(std::string pattern) {
    pattern_ = std::move(pattern);
    // Both regexes are dropped first so an empty or invalid pattern keeps no limit from the
    // previous one. The prefix regex is built only after the full one compiled.
    full_.reset();
    prefix_.reset();
    if (pattern_.empty()) return;
    auto full = std::make_unique<foundation::Regex>(pattern_);
    if (!full->isValid()) return;
    full_ = std::move(full);
    const std::string prefix = prefixPatternFor(pattern_);
    if (prefix.empty()) return;
    auto p = std::make_unique<foundation::Regex>(prefix);
    if (p->isValid()) prefix_ = std::move(p);
}

bool PatternTextField::textMatchesPattern() const { return !full_ || full_->fullMatch(text()); }

bool PatternTextField::acceptsText(std::string_view text) const {
    if (!full_ || full_->fullMatch(text)) return true;
    return !prefix_ || prefix_->fullMatch(text);
}

bool PatternTextField::shouldChangeText(foundation::Utf16Range range, std::string_view replacement) {
    if (!TextField::shouldChangeText(range, replacement)) return false;
    if (replacement.empty()) return true;
    // The range is in UTF-16 units, so the candidate text is built with Utf16::replace before it
    // is checked.
    return acceptsText(foundation::Utf16::replace(text(), range, replacement));
}

void PatternTextField::setFrame(const Rect& frame) { TextField::setFrame(frame); }

bool PatternTextField::canPerformAction(EditAction action) { return TextField::canPerformAction(action); }

}  // namespace ui
