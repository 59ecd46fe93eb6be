// One row of the host's in-room task list: its three types, the buttons' sizes and places from
// the screen's right edge, and the detail kept clear of them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TaskListAlertFixture.h"
#include "foundation/Settings.h"
#include "shell/ColorHex.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutRegistry.h"

using listtest::hostOrder;
using tasks::TaskListAlertCell;

namespace {

class TaskListAlertCellTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The layout must be registered before row() loads a cell by kLayoutName. It is
        // unregistered in TearDown so the next test starts without it.
        TaskListAlertCell::registerLayout();
        screen = show(shell::BaseViewController::make());
    }
    void TearDown() override {
        // This undoes SetUp in reverse: the screen is released before the layout is unregistered.
        screen.reset();
        TaskListAlertCell::unregisterLayout();
        ScreenTest::TearDown();
    }
    // A row `width` wide showing `order` as `type`, laid out.
    std::shared_ptr<TaskListAlertCell> row(double width, const tasks::HroomTaskOutroom& order,
                                           int type) {
        // The cell gets its frame and superview before setTaskInfo and setCellType. layoutIfNeeded
        // then runs last, so the frames the tests read already reflect the type just set.
        auto cell =
            ui::LayoutRegistry::shared().load<TaskListAlertCell>(TaskListAlertCell::kLayoutName);
        EXPECT_TRUE(cell);
        cell->setFrame({0, 0, width, TaskListAlertCell::kRowHeight});
        screen->view()->addSubview(cell);
        cell->setTaskInfo(order);
        cell->setCellType(type);
        cell->layoutIfNeeded();
        return cell;
    }

    std::shared_ptr<shell::BaseViewController> screen;
};

}  // namespace

// Five cases run at two screen widths, ten rows in all. The type picks the button's width, colour
// and whether it is enabled. For the accepted type, oStatus picks the title: "1" and "3" each have
// one, "2" has none. Only the waiting type adds the sub button.
TEST_F(TaskListAlertCellTest, ButtonsStandFromTheScreensRightEdgeAndTheDetailEndsAtTheLeftmost) {
    const ui::Color theme = shell::BaseViewController::themeColor();
    const ui::Color dark = shell::ColorHex::hexStringToColor("282828");
    struct Case {
        const char* what;
        int type;
        std::string oStatus;
        double rightWidth;
        std::optional<std::string> rightTitle;
        ui::Color rightColor;
        bool enabled;
        bool sub;
    };
    const Case cases[] = {
        {.what = "accepted and live", .type = 0, .oStatus = "1", .rightWidth = 65, .rightTitle = "直播中",
         .rightColor = theme, .enabled = false, .sub = false},
        {.what = "accepted and done", .type = 0, .oStatus = "3", .rightWidth = 65, .rightTitle = "已完成",
         .rightColor = theme, .enabled = false, .sub = false},
        {.what = "accepted, any other state: no title", .type = 0, .oStatus = "2", .rightWidth = 65,
         .rightTitle = std::nullopt, .rightColor = theme, .enabled = false, .sub = false},
        {.what = "waiting", .type = 1, .oStatus = "0", .rightWidth = 50, .rightTitle = "接受", .rightColor = theme,
         .enabled = true, .sub = true},
        {.what = "the hall", .type = 2, .oStatus = "", .rightWidth = 50, .rightTitle = "抢单", .rightColor = dark,
         .enabled = true, .sub = false},
    };
    for (const double width : {375.0, 320.0}) {
        // The screen.width setting is kept equal to the row's width, so the cell measures its
        // buttons from the same right edge the expectations use.
        foundation::Settings::shared().set("screen.width", std::to_string(static_cast<int>(width)));
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << width << " " << c.what);
            auto cell = row(width, hostOrder(1, c.oStatus), c.type);
            const auto& right = cell->rightButton();
            // The button sits 10 from the right edge and is centred vertically. At 375 wide with
            // an accepted row: x = 375 - 10 - 65 = 300, y = (60 - 25) / 2 = 17.5.
            EXPECT_EQ(right->frame(),
                      (ui::Rect{width - 10 - c.rightWidth, (60 - 25) / 2.0, c.rightWidth, 25}));
            EXPECT_EQ(right->currentTitle(), c.rightTitle);
            EXPECT_EQ(right->currentTitleColor(), c.rightColor);
            EXPECT_EQ(right->isEnabled(), c.enabled);
            EXPECT_EQ(right->layer()->cornerRadius(), 5);
            EXPECT_EQ(right->layer()->borderWidth(), 0.5);
            EXPECT_EQ(right->layer()->borderColor(), theme);
            // leftmost starts at the right button's left edge. It moves to the sub button when one
            // shows, since the detail must stop at whichever button is further left.
            double leftmost = right->frame().minX();
            if (c.sub) {
                const auto& sub = cell->subRightButton();
                EXPECT_FALSE(sub->isHidden());
                // The sub button is placed 10 left of the right button. At 375 wide with a waiting
                // row: the right button is at 375 - 10 - 50 = 315, so the sub button is at 315 -
                // 10 - 50 = 255.
                EXPECT_EQ(sub->frame(),
                          (ui::Rect{right->frame().minX() - 10 - 50, (60 - 25) / 2.0, 50, 25}));
                EXPECT_EQ(sub->currentTitle(), "拒绝");
                EXPECT_TRUE(sub->isEnabled());
                leftmost = sub->frame().minX();
            }
            // At 375 wide, a waiting row gives 375 - 255 = 120 and an accepted row gives 375 - 300
            // = 75.
            EXPECT_DOUBLE_EQ(cell->detailLabelRightDistance(), width - leftmost);
            EXPECT_DOUBLE_EQ(cell->detailLabel()->frame().maxX(), leftmost)
                << "the detail keeps clear";
            EXPECT_EQ(cell->detailLabel()->text(), "音乐  唱一首晴天");
            EXPECT_EQ(cell->nameLabel()->text(), "用户1");
            EXPECT_EQ(cell->QValueLabel()->text(), "50");
            // Each case's row is removed so the next case does not stack a second row on the
            // screen.
            cell->removeFromSuperview();
        }
    }
}

// The buttons report (row type, button number) only through the block set by setCellAction. The
// right button is number 1 and the sub button is number 2.
TEST_F(TaskListAlertCellTest, TheButtonsReportTheirNumberWithTheRowsTypeOnlyToABlock) {
    auto cell = row(375, hostOrder(1, "0"), TaskListAlertCell::kWaitingType);
    std::vector<std::pair<int, int>> reported;
    // This tap comes before any block is set, so it must report nothing and must not fail. That is
    // why only two entries are expected.
    cell->rightButtonAction();
    cell->setCellAction([&](int type, int button) { reported.emplace_back(type, button); });
    cell->rightButtonAction();
    cell->subRightButtonAction();
    // The waiting type appears here as 1 in each pair.
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
}
