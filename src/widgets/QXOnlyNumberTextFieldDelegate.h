#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/TextFieldDelegate.h"

namespace widgets {

// A text-field delegate that admits only digits and, when decimals are
// allowed, one decimal point, with at most integerDigits before the point and
// decimalDigits after it (0: no point at all). Deleting always passes. A
// replacement holding any other character (a pasted "1a") is refused whole,
// never filtered. The field holds its delegate weakly: the owner keeps it.
class QXOnlyNumberTextFieldDelegate : public ui::TextFieldDelegate {
public:
    static std::shared_ptr<QXOnlyNumberTextFieldDelegate> delegateWithIntegerDigits(int64_t integerDigits,
                                                                                    int64_t decimalDigits) {
        return std::make_shared<QXOnlyNumberTextFieldDelegate>(integerDigits, decimalDigits);
    }
    QXOnlyNumberTextFieldDelegate(int64_t integerDigits, int64_t decimalDigits)
        : integerDigits_(integerDigits), decimalDigits_(decimalDigits) {}

    int64_t integerDigits() const { return integerDigits_; }
    int64_t decimalDigits() const { return decimalDigits_; }

    // Whether the field's text may change by replacing the UTF-16 `range` with `replacement`.
    bool shouldChange(std::string_view text, foundation::Utf16Range range, std::string_view replacement) const;

    bool textFieldShouldChangeCharacters(ui::TextField& field, foundation::Utf16Range range,
                                         std::string_view replacement) override;

private:
    int64_t integerDigits_;
    int64_t decimalDigits_;
};

}  // namespace widgets
