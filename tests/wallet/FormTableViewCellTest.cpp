// The form row: where the title, the note and the screen's control land for titles and notes
// of several widths (the texts' widths from the measurer), the control's own height centred,
// a control of an earlier configuration leaving a reused row, and the title font that outlives
// every configuration.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/UiTest.h"
#include "ui/Font.h"
#include "ui/TextMeasurer.h"
#include "wallet/FormTableViewCell.h"

namespace {

using wallet::FormTableViewCell;

// The row's fixed size: every expected frame below is derived from these two values.
constexpr double kRowWidth = 375;
constexpr double kRowHeight = 44;

class FormTableViewCellTest : public UiTest {
protected:
    // Each call gives a new cell, framed at 375 by 44, placed in the window and laid out, so that
    // each case starts from a row that has never been configured.
    std::shared_ptr<FormTableViewCell> row() {
        auto cell = FormTableViewCell::make();
        cell->setFrame({0, 0, kRowWidth, kRowHeight});
        window()->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }
    // The measurer's width is rounded up with ceil, so the label frames are expected to have
    // whole-point widths.
    static double measured(const std::string& text, double size) {
        return std::ceil(ui::TextMeasurer::width(text, ui::Font::systemFont(size)));
    }
};

TEST_F(FormTableViewCellTest, TheControlRunsFromTenAfterTheNoteToFifteenBeforeTheEdge) {
    struct Case {
        const char* name;
        std::string title;
        std::string des;
    };
    // The cases cover a title with a note, an empty note, a long title with a long note, and an
    // empty title.
    const std::vector<Case> cases = {
        {"title and note", "开户银行", "(必填)"},
        {"no note: after the title", "持卡人", ""},
        {"a long title", "您绑定的手机号码：138****8000", "(用于找回交易密码)"},
        {"no title", "", "(选填)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = row();
        auto control = ui::View::make({0, 0, 80, 30});
        cell->configContentView(c.title, c.des, control);
        cell->layoutIfNeeded();

        const double titleWidth = measured(c.title, FormTableViewCell::kTitleFontSize);
        // An empty note is expected to be zero wide, so the control starts 10 points after the
        // title.
        const double desWidth = c.des.empty() ? 0 : measured(c.des, FormTableViewCell::kDescriptionFontSize);
        EXPECT_EQ(cell->titleLabel()->frame(), (ui::Rect{15, 0, titleWidth, kRowHeight}));
        EXPECT_EQ(cell->desLabel()->frame(), (ui::Rect{15 + titleWidth, 0, desWidth, kRowHeight}));
        // Worked example: a title 48 wide and a note 40 wide give x = 15 + 48 + 40 + 10 = 113, and
        // the control is then 375 - 15 - 113 = 247 wide.
        const double x = 15 + titleWidth + desWidth + 10;
        EXPECT_EQ(control->superview(), cell->contentView());
        // The control keeps its own height of 30, and 7 = (44 - 30) / 2 centres it vertically.
        EXPECT_EQ(control->frame(), (ui::Rect{x, 7, kRowWidth - 15 - x, 30}));
        EXPECT_EQ(cell->desLabel()->textColor(), ui::Color::lightGray());
        // Taking the row out of the window keeps the rows of earlier cases from staying in it.
        cell->removeFromSuperview();
    }
}

TEST_F(FormTableViewCellTest, AWiderRowMovesTheControlsRightEdgeAndAReusedRowDropsTheEarlierControl) {
    auto cell = row();
    EXPECT_EQ(FormTableViewCell::cellWithReuseIdentifier(), "FormTableViewCellId");
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCell::SelectionStyle::None);

    auto field = ui::View::make({0, 0, 10, 20});
    cell->configContentView("卡号", "", field);
    // The width changes after configuring, so the next layout has to move the field's right edge
    // to 414 - 15 = 399 while it keeps its height of 20.
    cell->setFrame({0, 0, 414, kRowHeight});
    cell->layoutIfNeeded();
    EXPECT_EQ(field->frame().maxX(), 414 - 15);
    EXPECT_EQ(field->frame().height(), 20);

    // The row serves another line of the form: the field is not left behind in it.
    auto button = ui::View::make({0, 0, 10, 36});
    // Reconfiguring detaches the earlier control, and passing nullptr leaves the row with no right
    // view.
    cell->configContentView("银行", "", button);
    EXPECT_EQ(field->superview(), nullptr);
    EXPECT_EQ(cell->rightView(), button);
    cell->configContentView("备注", "", nullptr);
    EXPECT_EQ(button->superview(), nullptr);
    EXPECT_EQ(cell->rightView(), nullptr);
}

TEST_F(FormTableViewCellTest, TheTitleFontAppliesAtOnceAndAfterEveryConfiguration) {
    const auto big = ui::Font::systemFont(15);
    {
        SCOPED_TRACE("set before configuring");
        auto cell = row();
        cell->setTitleFont(big);
        auto control = ui::View::make({0, 0, 10, 30});
        // One control is reused for two titles, so the title and the control must be fitted again
        // each time with the font that was set earlier.
        for (const char* title : {"您绑定的手机号码：", "开户银行"}) {
            cell->configContentView(title, "", control);
            EXPECT_EQ(cell->titleLabel()->font(), big) << title;
            EXPECT_EQ(cell->titleLabel()->frame().width(), measured(title, 15)) << title;
            EXPECT_EQ(control->frame().minX(), 15 + measured(title, 15) + 10) << title;
        }
    }
    {
        SCOPED_TRACE("set after configuring: the title is fitted again");
        auto cell = row();
        cell->configContentView("开户银行", "", nullptr);
        // Before any font is set, the title uses the 12-point system font.
        EXPECT_EQ(cell->titleLabel()->font(), ui::Font::systemFont(12));
        // Setting the font after configuring has to refit the title's width without another call
        // to configContentView.
        cell->setTitleFont(big);
        EXPECT_EQ(cell->titleLabel()->frame().width(), measured("开户银行", 15));
    }
}

}  // namespace
