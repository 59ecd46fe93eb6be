// One row of the task hall: what it shows of an order, where its tag chips go, and what its
// parts report.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TaskHallFixture.h"
#include "shell/AppImageLoader.h"
#include "shell/ToolMethod.h"
#include "support/DirectSubviews.h"
#include "support/TouchDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutRegistry.h"
#include "webimage/WebImageLoader.h"
#include "widgets/TagLabel.h"

using qvtest::TouchDriver;
using tasks::TaskHallCell;

namespace {

// Shows a bare base screen and hangs one TaskHallCell on its view, loaded from the layout registry
// at a width of 375, so that taps can reach the cell's parts.
class TaskHallCellTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The layout must be registered before it is loaded; TearDown drops the cell and the
        // screen before unregistering it.
        TaskHallCell::registerLayout();
        screen = show(shell::BaseViewController::make());
        cell = ui::LayoutRegistry::shared().load<TaskHallCell>(TaskHallCell::kLayoutName);
        ASSERT_TRUE(cell);
        cell->setFrame({0, 0, 375, TaskHallCell::kRowHeight});
        screen->view()->addSubview(cell);
        // Every report appends its action code, so tests can compare the codes in the order of the
        // taps.
        cell->cellAction = [this](int action) { actions.push_back(action); };
    }
    void TearDown() override {
        cell.reset();
        screen.reset();
        TaskHallCell::unregisterLayout();
        ScreenTest::TearDown();
    }
    // Lays the cell out straight after filling it, so chip frames and label texts can be read at
    // once.
    void fill(const tasks::TaskInfo& order) {
        cell->setTaskInfo(order);
        cell->layoutIfNeeded();
    }
    // Chip geometry is derived from this 13-point text width. A chip is that width plus 10 wide,
    // and the next chip starts that width plus 20 further along, which leaves a 10-point gap.
    static double nameWidth(const std::string& name) {
        return shell::ToolMethod::getLabelWidthWithString(name, 13);
    }

    std::shared_ptr<shell::BaseViewController> screen;
    std::shared_ptr<TaskHallCell> cell;
    std::vector<int> actions;
};

}  // namespace

TEST_F(TaskHallCellTest, ShowsTheOrderAndPutsOneChipPerTagAfterThePrevious) {
    struct Case {
        const char* what;
        std::vector<std::string> tags;
        bool wanted;
        std::string amount;
    };
    // The cases run one after another on the same cell, so the empty case proves that the chips of
    // the order before are removed. The last case feeds format-like strings to show they are
    // displayed as typed.
    const Case cases[] = {
        {"two tags, not wanted", {"音乐", "户外"}, false, "50"},
        {"one tag, wanted", {"夜景"}, true, "12.5"},
        {"none, after two", {}, false, "0"},
        {"three: each after the one before", {"美食", "生活", "四川"}, false, "80"},
        {"server texts are shown as typed", {"%@"}, false, "%@%d%n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses hallOrder 1 with a count of 42, so the count label reads 42人想看; reward
        // and ticket both take the case's amount.
        tasks::TaskInfo order = halltest::hallOrder(1, c.wanted, 42);
        order.quenvoxAmt = c.amount;
        order.ticketAmt = c.amount;
        order.tags.clear();
        for (const auto& name : c.tags) order.tags.push_back(tasktest::tag("1", name));
        fill(order);

        EXPECT_EQ(cell->rewardLabel()->text(), "奖励:" + c.amount);
        EXPECT_EQ(cell->ticketLabel()->text(), "门票:" + c.amount);
        EXPECT_EQ(cell->channelLabel()->text(), "音乐");
        EXPECT_EQ(cell->timeLabel()->text(), "点播时间：2026-12-20 20:00");
        EXPECT_EQ(cell->countLabel()->text(), "42人想看");
        EXPECT_EQ(cell->wantImageView()->image()->name(), c.wanted ? "wantSee-select" : "wantSee");
        EXPECT_EQ(shell::AppImageLoader::shared()->lastUrl(cell->channelImageView().get()),
                  "http://127.0.0.1/images/avatar-host1.png");
        EXPECT_FALSE(cell->channelImageView()->layer()->cornerRadius() > 0) << "a square picture";

        const auto& chips = cell->tagLabels();
        ASSERT_EQ(chips.size(), c.tags.size());
        EXPECT_EQ(qvtest::directSubviews<widgets::TagLabel>(*cell->contentView()).size(),
                  c.tags.size())
            << "the chips of the order before are gone";
        // Chips start at the channel label's left edge, just below its bottom. With tags A then B,
        // B's x is channel.minX plus width(A) plus 20.
        const ui::Rect channel = cell->channelLabel()->frame();
        double x = channel.minX();
        for (std::size_t i = 0; i < chips.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(chips[i]->text(), c.tags[i]);
            EXPECT_DOUBLE_EQ(chips[i]->frame().minX(), x);
            EXPECT_DOUBLE_EQ(chips[i]->frame().minY(), channel.maxY());
            EXPECT_DOUBLE_EQ(chips[i]->frame().width(), nameWidth(c.tags[i]) + 10);
            EXPECT_DOUBLE_EQ(chips[i]->frame().height(), 18);
            x += nameWidth(c.tags[i]) + 20;
        }
    }
    // The cell's fixed styling: no selection highlight, and a grab button with 5-point corners and
    // no border.
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
    EXPECT_EQ(cell->grabButton()->layer()->cornerRadius(), 5);
    EXPECT_EQ(cell->grabButton()->layer()->borderWidth(), 0);
}

// Taps on share, want and grab report kShare, kWant and kGrab in tap order. A tap at the centre of
// the time label, converted to window coordinates, reports nothing.
TEST_F(TaskHallCellTest, TheSharePictureTheWantMarkAndTheGrabButtonEachReportTheirAction) {
    fill(halltest::hallOrder(1));
    ASSERT_TRUE(TouchDriver::tap(cell->shareImageView()));
    ASSERT_TRUE(TouchDriver::tap(cell->wantImageView()));
    ASSERT_TRUE(TouchDriver::tap(cell->grabButton()));
    // Elsewhere on the row: nothing.
    const ui::Rect time = cell->timeLabel()->convertRect(cell->timeLabel()->bounds(), appWindow().get());
    TouchDriver::tapAt(appWindow(), {time.midX(), time.midY()});
    runUntilIdle();
    EXPECT_EQ(actions,
              (std::vector<int>{TaskHallCell::kShare, TaskHallCell::kWant, TaskHallCell::kGrab}));

    // With cellAction cleared, a grab tap must run without a block and add no action.
    cell->cellAction = nullptr;
    ASSERT_TRUE(TouchDriver::tap(cell->grabButton()));
    EXPECT_EQ(actions.size(), 3u) << "without a block nothing happens";
}
