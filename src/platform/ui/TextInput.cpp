#include "ui/TextInput.h"

#include <algorithm>

namespace ui {

using foundation::Utf16;
using foundation::Utf16Range;

Utf16Range TextInput::clamp(Utf16Range range) const {
    const std::size_t length = Utf16::length(text_);
    const std::size_t location = std::min(range.location, length);
    // Snap both ends to code-point boundaries so an edit never splits a pair.
    const std::size_t start = Utf16::utf16Offset(text_, Utf16::byteOffset(text_, location));
    const std::size_t endWanted = std::min(length, location + std::min(range.length, length - location));
    std::size_t end = Utf16::utf16Offset(text_, Utf16::byteOffset(text_, endWanted));
    if (end < endWanted) end = std::min(length, end + 2);  // a cut pair goes whole
    return {start, end - start};
}

void TextInput::setText(std::string text) {
    text_ = std::move(text);
    selection_ = {Utf16::length(text_), 0};
    marked_.reset();
    textDidChangeInCode();
}

void TextInput::setSelectedRange(Utf16Range range) { selection_ = clamp(range); }

bool TextInput::replace(Utf16Range range, std::string_view text) { return performEdit(range, text, false); }

bool TextInput::setMarkedText(std::string_view text) {
    const Utf16Range range = marked_ ? *marked_ : selection_;
    return performEdit(range, text, !text.empty());
}

bool TextInput::performEdit(Utf16Range range, std::string_view text, bool mark) {
    if (!isEditable()) return false;
    range = clamp(range);
    if (!shouldChangeText(range, text)) return false;
    // The delegate may have changed the text in code while deciding.
    range = clamp(range);
    text_ = Utf16::replace(text_, range, text);
    const std::size_t inserted = Utf16::length(text);
    selection_ = {range.location + inserted, 0};
    if (mark) {
        marked_ = Utf16Range{range.location, inserted};
    } else {
        marked_.reset();
    }
    textDidChangeByUser();
    return true;
}

bool TextInput::canPerformAction(EditAction action) {
    switch (action) {
        case EditAction::Cut:
            return isEditable() && selection_.length > 0 && !isSecret();
        case EditAction::Copy:
            return selection_.length > 0 && !isSecret();
        case EditAction::Paste:
            return isEditable();
        case EditAction::Delete:
            return isEditable() && selection_.length > 0;
        case EditAction::Select:
        case EditAction::SelectAll:
            return !text_.empty();
    }
    return false;
}

const char* TextInput::editActionName(EditAction action) {
    switch (action) {
        case EditAction::Cut: return "cut";
        case EditAction::Copy: return "copy";
        case EditAction::Paste: return "paste";
        case EditAction::Select: return "select";
        case EditAction::SelectAll: return "selectAll";
        case EditAction::Delete: return "delete";
    }
    return "";
}

}  // namespace ui
