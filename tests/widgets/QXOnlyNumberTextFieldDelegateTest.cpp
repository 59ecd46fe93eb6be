#include <gtest/gtest.h>

#include <string>

#include "support/TextInputDriver.h"
#include "support/UiTest.h"
#include "ui/TextField.h"
#include "widgets/QXOnlyNumberTextFieldDelegate.h"

using namespace ui;
using qvtest::TextInputDriver;
using widgets::QXOnlyNumberTextFieldDelegate;

namespace {

class QXOnlyNumberTextFieldDelegateTest : public UiTest {};

TEST_F(QXOnlyNumberTextFieldDelegateTest, ChecksDigitsPointsAndLimitsInTheirOrder) {
    struct Case {
        const char* name;
        int64_t integers;
        int64_t decimals;
        const char* text;
        foundation::Utf16Range range;
        const char* replacement;
        bool accepted;
    };
    const std::string nineteen = "1234567890123456789";
    const Case cases[] = {
        {"a digit", 10, 0, "12", {2, 0}, "3", true},
        {"a point without decimals", 10, 0, "123", {3, 0}, ".", false},
        {"an eleventh digit", 10, 0, "1234567890", {10, 0}, "1", false},
        {"a digit over a selected one in a full field", 19, 0, nineteen.c_str(), {5, 1}, "7", true},
        {"a twentieth digit", 19, 0, nineteen.c_str(), {19, 0}, "0", false},
        {"a point pasted inside a text without decimals", 10, 0, "12", {2, 0}, "3.", false},
        {"a second decimal", 5, 2, "12.3", {4, 0}, "4", true},
        {"a third decimal", 5, 2, "12.34", {5, 0}, "5", false},
        {"a second point", 5, 2, "12.3", {4, 0}, ".", false},
        {"a sixth integer digit", 5, 2, "12345", {5, 0}, "6", false},
        {"an integer digit before the point", 5, 2, "1234.5", {0, 0}, "9", true},
        {"a sixth integer digit before the point", 5, 2, "12345.5", {0, 0}, "9", false},
        {"a point after five digits", 5, 2, "12345", {5, 0}, ".", true},
        {"a point and a digit with nothing before", 5, 2, "", {0, 0}, ".5", true},
        {"a pasted text with a letter", 5, 2, "", {0, 0}, "1a", false},
        {"a letter alone", 10, 0, "1", {1, 0}, "a", false},
        {"a full-width digit", 10, 0, "1", {1, 0}, "\xEF\xBC\x92", false},
        {"a range past the end", 10, 0, "12", {3, 0}, "1", false},
        {"a range running past the end", 10, 0, "12", {1, 5}, "1", false},
        {"a deletion, even past the end", 10, 0, "12", {1, 5}, "", true},
        {"a deletion", 5, 2, "12.34", {4, 1}, "", true},
    };
    for (const auto& c : cases) {
        QXOnlyNumberTextFieldDelegate filter(c.integers, c.decimals);
        EXPECT_EQ(filter.shouldChange(c.text, c.range, c.replacement), c.accepted) << c.name;
    }
}

TEST_F(QXOnlyNumberTextFieldDelegateTest, AFieldTypesOnlyWhatTheFilterAdmits) {
    auto field = TextField::make({10, 100, 200, 40});
    window()->addSubview(field);
    auto filter = QXOnlyNumberTextFieldDelegate::delegateWithIntegerDigits(5, 2);
    field->setDelegate(filter);
    TextInputDriver::type(field, "12.3.45x6");
    EXPECT_EQ(field->text(), "12.34");
    EXPECT_FALSE(TextInputDriver::paste(field, "9a"));
    TextInputDriver::deleteBackward(field, 3);
    EXPECT_TRUE(TextInputDriver::paste(field, "99"));
    EXPECT_EQ(field->text(), "1299");

    auto integers = QXOnlyNumberTextFieldDelegate::delegateWithIntegerDigits(10, 0);
    field->setDelegate(integers);
    field->setText("");
    TextInputDriver::type(field, "123.45678901234");
    EXPECT_EQ(field->text(), "1234567890");
}

}  // namespace
