/*
 * Keeps the input's UTF-8 text in step with its UTF-16 length, selection and marked range, and
 * sends every user edit through performEdit. boundaryAt turns unit offsets into byte offsets by
 * walking code points forward from anchor_, the end of the last edit. Typing at the caret
 * therefore scans almost nothing, and recount drops that shortcut whenever the whole text must be
 * counted again. clamp puts every incoming range on code-point boundaries before any byte is
 * touched.
 */
#include "ui/TextInput.h"

#include <algorithm>

namespace ui {

using foundation::Utf16;
using foundation::Utf16Range;

TextInput::Boundary TextInput::boundaryAt(std::size_t units) const {
    // The anchor is a usable start only when it lies at or before the wanted offset and still
    // inside the text; otherwise the scan restarts at offset 0.
    Boundary at = anchor_.units <= units && anchor_.bytes <= text_.size() ? anchor_ : Boundary{};
    while (at.bytes < text_.size()) {
        std::size_t next = at.bytes;
        const char32_t cp = Utf16::decode(text_, next);
        // As Utf16::length counts: a valid four-byte sequence is a pair, anything else one unit.
        const std::size_t n = (next - at.bytes == 4 && cp > 0xFFFF) ? 2 : 1;
        // Stops before a code point that would pass `units`, so an offset inside a pair snaps
        // back: in 'a', one four-byte character, 'b', boundaryAt(2) answers {1 unit, 1 byte}.
        if (at.units + n > units) break;
        at.units += n;
        at.bytes = next;
    }
    return at;
}

void TextInput::recount() {
    length_ = Utf16::length(text_);
    validUtf8_ = Utf16::isValidUtf8(text_);
    // Cleared because the old anchor's offsets no longer describe the new text.
    anchor_ = {};
}

Utf16Range TextInput::clamp(Utf16Range range) const {
    const std::size_t length = length_;
    const std::size_t location = std::min(range.location, length);
    // Snap both ends to code-point boundaries so an edit never splits a pair.
    const std::size_t start = boundaryAt(location).units;
    // Caps the length against what remains after location before adding, so a huge range.length
    // cannot overflow; {0, 100} on a four-unit text gives an end of 4.
    const std::size_t endWanted = std::min(length, location + std::min(range.length, length - location));
    std::size_t end = boundaryAt(endWanted).units;
    // Example: with 'a', a pair and 'b', {2, 0} gives start 1 and end 1 < 2, so end becomes 3 and
    // the result {1, 2} covers the whole pair.
    if (end < endWanted) end = std::min(length, end + 2);  // a cut pair goes whole
    return {start, end - start};
}

void TextInput::setText(std::string text) {
    text_ = std::move(text);
    recount();
    selection_ = {length_, 0};
    marked_.reset();
    textDidChangeInCode();
}

void TextInput::setSelectedRange(Utf16Range range) { selection_ = clamp(range); }

bool TextInput::replace(Utf16Range range, std::string_view text) { return performEdit(range, text, false); }

bool TextInput::setMarkedText(std::string_view text) {
    const Utf16Range range = marked_ ? *marked_ : selection_;
    // Empty text passes mark false, so the marked text is deleted and the marked range dropped.
    return performEdit(range, text, !text.empty());
}

bool TextInput::performEdit(Utf16Range range, std::string_view text, bool mark) {
    if (!isEditable()) return false;
    range = clamp(range);
    if (!shouldChangeText(range, text)) return false;
    // The delegate may have changed the text in code while deciding.
    range = clamp(range);
    // clamp already put range.location on a boundary, so begin.units equals range.location.
    const Boundary begin = boundaryAt(range.location);
    const Boundary end = boundaryAt(range.location + range.length);
    text_.replace(begin.bytes, end.bytes - begin.bytes, text);
    const std::size_t inserted = Utf16::length(text);
    // With both texts valid, the length is updated by difference and the anchor moved to where the
    // caret lands: typing "x" at caret 5 of an ASCII text adds 1 to the length and sets the anchor
    // to {6, 6}.
    if (validUtf8_ && Utf16::isValidUtf8(text)) {
        length_ = length_ - (end.units - begin.units) + inserted;
        anchor_ = {begin.units + inserted, begin.bytes + text.size()};
    } else {
        // Bytes that are no UTF-8 may join their neighbours into other characters.
        recount();
    }
    selection_ = {range.location + inserted, 0};
    if (mark) {
        // Set before textDidChangeByUser, so the edit's observers already see the new composition.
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
            // A secret input never offers cut or copy, so its text is never offered for copying.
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
    // Reached only for a value outside the enumerators.
    return "";
}

}  // namespace ui
