/*
 * Checks the six-digit code field. Its five one-point grey separators and six round dots start
 * hidden, are made once and are laid out again on every frame change. Typing keeps only digits, up
 * to six. The digits stay out of the view dump, and no edit menu opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TextInputDriver.h"
#include "support/UiTest.h"
#include "support/ViewDump.h"
#include "ui/EditMenu.h"
#include "widgets/RLKTextFiled.h"

using namespace ui;
using qvtest::TextInputDriver;
using widgets::RLKTextFiled;

namespace {

class RLKTextFiledTest : public UiTest {};

TEST_F(RLKTextFiledTest, SixCellsAreMadeOnceAndPlacedAgainOnEveryFrameChange) {
    auto field = RLKTextFiled::make({10, 100, 125, 40});
    window()->addSubview(field);
    // At 125 pt wide, the five 1 pt separators leave (125 - 5) / 6 = 20 pt per cell. Separator i
    // sits at 20 + 21i, and dot i is centred in its cell at 21i + 5, with y = (40 - 10) / 2 = 15.
    const double separators[] = {20, 41, 62, 83, 104};
    const double dots[] = {5, 26, 47, 68, 89, 110};
    std::vector<std::shared_ptr<View>> cells;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(field->separator(i));
        EXPECT_EQ(field->separator(i)->frame(), (Rect{separators[i], 0, 1, 40}));
        EXPECT_EQ(field->separator(i)->backgroundColor(), Color::gray());
        cells.push_back(field->separator(i));
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(field->dot(i));
        EXPECT_EQ(field->dot(i)->frame(), (Rect{dots[i], 15, 10, 10}));
        EXPECT_TRUE(field->dot(i)->isHidden());
        EXPECT_EQ(field->dot(i)->layer()->cornerRadius(), 5);
        EXPECT_TRUE(field->dot(i)->clipsToBounds());
        cells.push_back(field->dot(i));
    }
    const size_t subviews = field->subviews().size();

    field->dot(0)->setHidden(false);  // the owner shows a typed digit
    // At 251 x 50 each cell is (251 - 5) / 6 = 41 pt, giving separators at 41 + 42i and dots at
    // 42i + 15.5, y = 20. The shown dot 0 must keep its state through the relayout.
    field->setFrame({10, 100, 251, 50});
    EXPECT_EQ(field->subviews().size(), subviews) << "no second set of cells";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(field->separator(i), cells[i]);
        EXPECT_EQ(field->separator(i)->frame(), (Rect{41 + 42.0 * i, 0, 1, 50}));
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(field->dot(i), cells[5 + i]);
        EXPECT_EQ(field->dot(i)->frame(), (Rect{15.5 + 42.0 * i, 20, 10, 10}));
    }
    EXPECT_FALSE(field->dot(0)->isHidden());
}

TEST_F(RLKTextFiledTest, DigitsStaySecretAndNoEditMenuShows) {
    auto field = RLKTextFiled::make({10, 100, 125, 40});
    field->setTag(1000);  // a tag of its own does not confuse the cells
    field->setPattern(R"(^\d{6}$)");
    window()->addSubview(field);
    // The letter is dropped, and digits after the sixth are not taken.
    TextInputDriver::type(field, "4815x162342");
    EXPECT_EQ(field->text(), "481516");
    EXPECT_TRUE(field->textMatchesPattern());
    // The separator carries the field's tag, yet the accessor still returns the cell rather than
    // the field.
    EXPECT_EQ(field->separator(0)->tag(), 1000);
    EXPECT_NE(static_cast<View*>(field->separator(0).get()), static_cast<View*>(field.get()));

    EXPECT_FALSE(TextInputDriver::showEditMenu(field));
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());
    const std::string dump = qvtest::ViewDump::dump(*field);
    EXPECT_EQ(dump.find("481516"), std::string::npos) << dump;
    EXPECT_NE(dump.find("secret=1"), std::string::npos) << dump;
}

}  // namespace
