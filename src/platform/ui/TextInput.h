#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Utf16.h"

namespace ui {

// The editing core shared by TextField and TextView: the text, the
// selection and the marked (still composing) range, all in UTF-16 units, and
// the one path every user edit takes.
//
// User edits go through replace(range, text): the range is clamped to the
// text; the view's delegate may refuse the change (then nothing happens and
// nothing is sent); otherwise the text changes, the caret goes after the
// inserted text, and the view reports the edit (a field: editingChanged,
// then the text-did-change notification; a text view: the placeholder,
// textViewDidChange, then the notification). Typing, deleting and pasting
// are all replace calls. A text set in code (setText) reports nothing.
//
// An edit costs the text it touches, not the whole text: the UTF-16 length is
// kept, and offsets are found from the end of the last edit onwards, so
// typing key by key at the caret stays linear in the text's length.
//
// Secret inputs (setSecret, and every secure-entry field) never show their
// text in view dumps, descriptions or log lines.
class TextInput {
public:
    enum class EditAction { Cut, Copy, Paste, Select, SelectAll, Delete };
    enum class KeyboardType { Default, AsciiCapable, NumbersAndPunctuation, Url, NumberPad, PhonePad, EmailAddress, DecimalPad };
    enum class ReturnKeyType { Default, Go, Search, Send, Next, Done };

    virtual ~TextInput() = default;

    // "" when empty.
    const std::string& text() const { return text_; }
    // Sets the text in code: no delegate question, no event, no notification.
    // The caret goes to the end; a marked range is dropped.
    void setText(std::string text);
    std::size_t textLength() const { return length_; }

    foundation::Utf16Range selectedRange() const { return selection_; }
    // Clamped to the text.
    void setSelectedRange(foundation::Utf16Range range);

    // The user edit path described above. Answers whether the change was made.
    bool replace(foundation::Utf16Range range, std::string_view text);
    // Input-method composition: replaces the marked range (or, with none,
    // the selection) through replace() and marks the inserted text; the
    // marked range is already set when the edit is reported. Empty text ends
    // the composition by deleting it.
    bool setMarkedText(std::string_view text);
    // Ends the composition keeping its text (no edit).
    void unmarkText() { marked_.reset(); }
    const std::optional<foundation::Utf16Range>& markedTextRange() const { return marked_; }

    // Whether the edit menu may offer an action now. The default: cut and copy
    // need a selection and a non-secret input, paste and delete an editable
    // input (delete also a selection), select and select-all some text.
    // Overrides may refuse (a field that offers no menu) or act (hide the menu).
    virtual bool canPerformAction(EditAction action);

    virtual bool isEditable() const { return true; }
    bool isSecret() const { return secret_ || secureContent(); }
    // A secret input keeps its text out of dumps and logs even when it is not
    // masked on screen (a hidden field behind drawn boxes).
    void setSecret(bool secret) { secret_ = secret; }

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }

    // The text as dumps and logs may show it: "" for secret inputs.
    std::string safeText() const { return isSecret() ? std::string() : text_; }
    static const char* editActionName(EditAction action);

protected:
    // Asked before a user edit; false refuses it.
    virtual bool shouldChangeText(foundation::Utf16Range range, std::string_view replacement) = 0;
    // After a user edit was applied.
    virtual void textDidChangeByUser() = 0;
    // After setText.
    virtual void textDidChangeInCode() {}
    // True when the content is masked (secure entry).
    virtual bool secureContent() const { return false; }

private:
    // A code point boundary of the text: its offset in UTF-16 units and in bytes.
    struct Boundary {
        std::size_t units = 0;
        std::size_t bytes = 0;
    };

    foundation::Utf16Range clamp(foundation::Utf16Range range) const;
    bool performEdit(foundation::Utf16Range range, std::string_view text, bool mark);
    // The last boundary at or before `units`, scanned from the last edit's end when that lies
    // before it, else from the start.
    Boundary boundaryAt(std::size_t units) const;
    // Length, validity and the scan's start, counted again over the whole text.
    void recount();

    std::string text_;
    std::size_t length_ = 0;  // UTF-16 units of text_
    bool validUtf8_ = true;   // edits of valid text keep it valid, so the counts stay exact
    Boundary anchor_;
    foundation::Utf16Range selection_;
    std::optional<foundation::Utf16Range> marked_;
    bool secret_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
};

}  // namespace ui
