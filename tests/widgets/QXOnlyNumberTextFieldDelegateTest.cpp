/*
 * Tests the number-only text filter built from an integer-digit limit and a decimal-digit limit. A
 * table of single edits calls shouldChange with a text, a UTF-16 range and a replacement and
 * compares the answer. A field with the filter as its delegate then shows which typed characters
 * and pastes get through. The cases show that an empty replacement passes even with a range past
 * the end, while a non-empty one there fails, and that a decimal limit of zero refuses any point.
 */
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
        // Location then length: {5, 1} selects the sixth character, and {1, 5} in "12" ends four
        // past the text.
        foundation::Utf16Range range;
        const char* replacement;
        bool accepted;
    };
    // With a 19-digit limit, replacing one selected digit keeps the count at 19 and is accepted,
    // while appending a twentieth digit is not.
    const std::string nineteen = "1234567890123456789";
    // Worked rows with limits 5 and 2: inserting "9" at 0 in "1234.5" gives five integer digits
    // and passes, but the same edit on "12345.5" gives six and fails. ".5" into an empty text has
    // no integer digit and one decimal, which passes.
    const Case cases[] = {
        {.name = "a digit", .integers = 10, .decimals = 0, .text = "12", .range = {2, 0}, .replacement = "3",
         .accepted = true},
        {.name = "a point without decimals", .integers = 10, .decimals = 0, .text = "123", .range = {3, 0},
         .replacement = ".", .accepted = false},
        {.name = "an eleventh digit", .integers = 10, .decimals = 0, .text = "1234567890", .range = {10, 0},
         .replacement = "1", .accepted = false},
        {.name = "a digit over a selected one in a full field", .integers = 19, .decimals = 0, .text = nineteen.c_str(),
         .range = {5, 1}, .replacement = "7", .accepted = true},
        {.name = "a twentieth digit", .integers = 19, .decimals = 0, .text = nineteen.c_str(), .range = {19, 0},
         .replacement = "0", .accepted = false},
        {.name = "a point pasted inside a text without decimals", .integers = 10, .decimals = 0, .text = "12",
         .range = {2, 0}, .replacement = "3.", .accepted = false},
        {.name = "a second decimal", .integers = 5, .decimals = 2, .text = "12.3", .range = {4, 0}, .replacement = "4",
         .accepted = true},
        {.name = "a third decimal", .integers = 5, .decimals = 2, .text = "12.34", .range = {5, 0}, .replacement = "5",
         .accepted = false},
        {.name = "a second point", .integers = 5, .decimals = 2, .text = "12.3", .range = {4, 0}, .replacement = ".",
         .accepted = false},
        {.name = "a sixth integer digit", .integers = 5, .decimals = 2, .text = "12345", .range = {5, 0},
         .replacement = "6", .accepted = false},
        {.name = "an integer digit before the point", .integers = 5, .decimals = 2, .text = "1234.5", .range = {0, 0},
         .replacement = "9", .accepted = true},
        {.name = "a sixth integer digit before the point", .integers = 5, .decimals = 2, .text = "12345.5",
         .range = {0, 0}, .replacement = "9", .accepted = false},
        {.name = "a point after five digits", .integers = 5, .decimals = 2, .text = "12345", .range = {5, 0},
         .replacement = ".", .accepted = true},
        {.name = "a point and a digit with nothing before", .integers = 5, .decimals = 2, .text = "", .range = {0, 0},
         .replacement = ".5", .accepted = true},
        {.name = "a pasted text with a letter", .integers = 5, .decimals = 2, .text = "", .range = {0, 0},
         .replacement = "1a", .accepted = false},
        {.name = "a letter alone", .integers = 10, .decimals = 0, .text = "1", .range = {1, 0}, .replacement = "a",
         .accepted = false},
        {.name = "a full-width digit", .integers = 10, .decimals = 0, .text = "1", .range = {1, 0},
         .replacement = "\xEF\xBC\x92", .accepted = false},
        {.name = "a range past the end", .integers = 10, .decimals = 0, .text = "12", .range = {3, 0},
         .replacement = "1", .accepted = false},
        {.name = "a range running past the end", .integers = 10, .decimals = 0, .text = "12", .range = {1, 5},
         .replacement = "1", .accepted = false},
        {.name = "a deletion, even past the end", .integers = 10, .decimals = 0, .text = "12", .range = {1, 5},
         .replacement = "", .accepted = true},
        {.name = "a deletion", .integers = 5, .decimals = 2, .text = "12.34", .range = {4, 1}, .replacement = "",
         .accepted = true},
    };
    for (const auto& c : cases) {
        // A fresh filter per case, so no case sees another's limits.
        QXOnlyNumberTextFieldDelegate filter(c.integers, c.decimals);
        // The name labels which row failed.
        EXPECT_EQ(filter.shouldChange(c.text, c.range, c.replacement), c.accepted) << c.name;
    }
}

TEST_F(QXOnlyNumberTextFieldDelegateTest, AFieldTypesOnlyWhatTheFilterAdmits) {
    auto field = TextField::make({10, 100, 200, 40});
    window()->addSubview(field);
    auto filter = QXOnlyNumberTextFieldDelegate::delegateWithIntegerDigits(5, 2);
    field->setDelegate(filter);
    // Typed one character at a time with limits 5 and 2: "1", "2", ".", "3" and "4" get in, while
    // the second point, "5" as a third decimal, "x" and "6" are refused, leaving "12.34".
    TextInputDriver::type(field, "12.3.45x6");
    EXPECT_EQ(field->text(), "12.34");
    // A paste is judged whole: the letter refuses all of "9a" and the text stays "12.34".
    EXPECT_FALSE(TextInputDriver::paste(field, "9a"));
    // Three backspaces drop "4", "3" and the point, leaving "12", so pasting "99" makes four
    // integer digits, within five.
    TextInputDriver::deleteBackward(field, 3);
    EXPECT_TRUE(TextInputDriver::paste(field, "99"));
    EXPECT_EQ(field->text(), "1299");

    auto integers = QXOnlyNumberTextFieldDelegate::delegateWithIntegerDigits(10, 0);
    field->setDelegate(integers);
    field->setText("");
    // With no decimals the point is refused and digits stop at the tenth, leaving "1234567890".
    TextInputDriver::type(field, "123.45678901234");
    EXPECT_EQ(field->text(), "1234567890");
}

}  // namespace
