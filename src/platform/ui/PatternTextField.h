#pragma once

#include <memory>
#include <string>

#include "foundation/Regex.h"
#include "ui/TextField.h"

namespace ui {

// A text field whose input is limited by a regular expression (foundation
// Regex syntax, e.g. "^\\d{6}$").
//
// Partly typed text: a user edit is accepted only when the text it would
// leave can still grow into a full match. For a pattern that is one
// repeated character class (an escape such as \d, a [...] set, a literal or
// "." with {n}, {m,n}, {m,}, * or +, optionally anchored) that is exact: any
// text of at most the upper bound of characters all in the class is
// accepted ("12" for "^\d{6}$", but not "12a" nor "1234567"). For any other
// pattern the field cannot tell a promising prefix, so it accepts every edit
// and only textMatchesPattern() judges the final text. Deleting is always
// accepted. The delegate is asked first and may refuse too; setText is not
// checked. No pattern (or an invalid one) limits nothing.
//
// setFrame and canPerformAction are virtual for subclasses that draw their
// own cells or refuse the edit menu.
class PatternTextField : public TextField {
    QV_VIEW_CLASS(PatternTextField, TextField)
public:
    static std::shared_ptr<PatternTextField> make(const Rect& frame = {}) {
        return foundation::Object::create<PatternTextField>(frame);
    }
    explicit PatternTextField(const Rect& frame = {});

    const std::string& pattern() const { return pattern_; }
    void setPattern(std::string pattern);
    // Whether edits are checked as they are typed (see above).
    bool checksPartialText() const { return prefix_ != nullptr; }

    // The whole current text matches the pattern (true with no pattern).
    bool textMatchesPattern() const;
    // Whether `text` may stand in the field (the rule above).
    bool acceptsText(std::string_view text) const;

    void setFrame(const Rect& frame) override;
    bool canPerformAction(EditAction action) override;

protected:
    bool shouldChangeText(foundation::Utf16Range range, std::string_view replacement) override;

private:
    std::string pattern_;
    std::unique_ptr<foundation::Regex> full_;
    std::unique_ptr<foundation::Regex> prefix_;
};

}  // namespace ui
