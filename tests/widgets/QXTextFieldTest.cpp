/*
 * Checks the text field's right-side title. It is a 12-point right-aligned label that is always
 * shown, sized to its text plus 5 points and placed against the field's right edge. A long title
 * is held to a bounded width. The field also offers no edit menu and refuses pastes.
 */
#include <gtest/gtest.h>

#include "support/TextInputDriver.h"
#include "support/UiTest.h"
#include "ui/EditMenu.h"
#include "ui/Label.h"
#include "ui/TextMeasurer.h"
#include "widgets/QXTextField.h"

using namespace ui;
using qvtest::TextInputDriver;
using widgets::QXTextField;

namespace {

class QXTextFieldTest : public UiTest {};

TEST_F(QXTextFieldTest, TheTitleOnTheRightSitsOnePointHigherAndNoEditMenuShows) {
    auto field = QXTextField::make({10, 100, 200, 40});
    window()->addSubview(field);
    field->setRightViewWithTitle("元");
    auto label = std::dynamic_pointer_cast<Label>(field->rightView());
    ASSERT_TRUE(label);
    // The label is 5 points wider than its measured text.
    const double width = TextMeasurer::width("元", Font::systemFont(12)) + 5;
    EXPECT_EQ(label->font(), Font::systemFont(12));
    EXPECT_EQ(label->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(field->rightViewMode(), TextField::ViewMode::Always);
    runUntilIdle();
    // A centred 14-point label in the 40-point field would sit at y 13, so 12 is one point higher;
    // x puts its right edge at 200, the field's width.
    EXPECT_EQ(label->frame(), (Rect{200 - width, 12, width, 14}));
    EXPECT_FALSE(label->isHidden());

    // A long title wraps by character inside 99 points.
    field->setRightViewWithTitle("一二三四五六七八九十一二三四五六七八九十");
    EXPECT_LE(field->rightView()->frame().width(), 99 + 5);

    TextInputDriver::type(field, "12");
    EXPECT_FALSE(TextInputDriver::showEditMenu(field));
    EXPECT_FALSE(TextInputDriver::paste(field, "3"));
    EXPECT_EQ(field->text(), "12");
}

}  // namespace
