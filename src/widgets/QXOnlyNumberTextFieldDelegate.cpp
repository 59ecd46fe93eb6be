/*
 * Decides whether a text field may take an edit by building the text the edit would produce and
 * checking it against integerDigits_ and decimalDigits_. Lengths are counted in UTF-16 code units,
 * like the edit range. textFieldShouldChangeCharacters only forwards the field's current text to
 * shouldChange.
 */
#include "widgets/QXOnlyNumberTextFieldDelegate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Utf16.h"
#include "ui/TextField.h"

namespace widgets {

namespace {

bool isNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.'; }

std::vector<std::string_view> splitAtPoints(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Collects the pieces between points; a text with k points gives k + 1 pieces, so "1.2.3"
    // gives three.
    for (size_t dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

int64_t units(std::string_view text) { return static_cast<int64_t>(foundation::Utf16::length(text)); }

}  // namespace

bool QXOnlyNumberTextFieldDelegate::shouldChange(std::string_view text, foundation::Utf16Range range,
                                                 std::string_view replacement) const {
    // The checks run in this order on purpose: a point is refused outright
    // when no decimals are allowed, and a deletion always passes.
    if (replacement == "." && decimalDigits_ == 0) return false;
    if (replacement.empty()) return true;
    // Only the inserted characters are tested for digits and points; the text already there is
    // taken as it is.
    const bool onlyNumberCharacters = std::all_of(replacement.begin(), replacement.end(), isNumberCharacter);
    const size_t length = foundation::Utf16::length(text);
    // The check is written as a subtraction so that location plus length cannot overflow, and
    // location is checked first so that the subtraction cannot wrap.
    if (range.location > length || range.length > length - range.location) return false;

    const std::string candidate = foundation::Utf16::replace(text, range, replacement);
    const auto parts = splitAtPoints(candidate);
    if (parts.size() == 1) return units(parts[0]) <= integerDigits_ && onlyNumberCharacters;
    if (parts.size() == 2) {
        // With no decimals allowed a point may not arrive inside a longer text either ("12." pasted).
        if (decimalDigits_ <= 0) return false;
        // With 3 integer and 2 decimal digits, "12.34" passes and "12.345" fails on its three
        // decimals.
        if (units(parts[0]) > integerDigits_ || units(parts[1]) > decimalDigits_) return false;
        return onlyNumberCharacters;
    }
    return false;
}

bool QXOnlyNumberTextFieldDelegate::textFieldShouldChangeCharacters(ui::TextField& field,
                                                                    foundation::Utf16Range range,
                                                                    std::string_view replacement) {
    return shouldChange(field.text(), range, replacement);
}

}  // namespace widgets
