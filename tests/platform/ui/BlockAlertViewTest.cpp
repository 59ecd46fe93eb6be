/*
 * Tests for BlockAlertView, an alert built from a title, an optional message, an optional cancel
 * title, other titles and an index handler, and shown on the app window. The tests pin the index
 * scheme and how a message that is absent or empty is treated. They check that an alert survives
 * the pop of the screen that showed it. They check that several alerts stack, with the top one
 * current and able to open another from its handler. They also check that two buttons share a row
 * only when both titles fit. Buttons are tapped with real touches through WidgetFinder, so hit
 * testing is part of each check.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/BlockAlertView.h"
#include "ui/NavigationController.h"
#include "ui/TextMeasurer.h"

using namespace ui;
using qvtest::TouchDriver;
using qvtest::ViewFinder;
using qvtest::WidgetFinder;

namespace {
class BlockAlertViewTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        appWindow()->setRootViewController(probe("root"));
    }
};
}  // namespace

TEST_F(BlockAlertViewTest, ButtonIndicesStartAtCancelOrAtTheFirstOtherButton) {
    struct Case {
        const char* name;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::vector<std::string> titlesByIndex;
        long cancelIndex;
        long firstOther;
    };
    // A cancel title, when given, takes index 0 and the others follow it; without one the others
    // start at 0. With no other titles firstOtherButtonIndex is -1, and cancelButtonIndex is -1
    // when there is no cancel.
    const std::vector<Case> cases = {
        {.name = "cancel and one", .cancel = "取消", .others = {"登录"}, .titlesByIndex = {"取消", "登录"}, .cancelIndex = 0,
         .firstOther = 1},
        {.name = "cancel and two", .cancel = "先不更新", .others = {"去更新", "稍后"}, .titlesByIndex = {"先不更新", "去更新", "稍后"},
         .cancelIndex = 0, .firstOther = 1},
        {.name = "no cancel", .cancel = std::nullopt, .others = {"去更新"}, .titlesByIndex = {"去更新"}, .cancelIndex = -1,
         .firstOther = 0},
        {.name = "cancel only", .cancel = "好的", .others = {}, .titlesByIndex = {"好的"}, .cancelIndex = 0,
         .firstOther = -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh alert is made for each tapped index, because a tapped alert closes and leaves
        // its superview.
        for (long tapped = 0; tapped < static_cast<long>(c.titlesByIndex.size()); ++tapped) {
            std::vector<long> got;
            auto alert = BlockAlertView::make("提示", std::nullopt, c.cancel, c.others,
                                              [&](long index) { got.push_back(index); });
            EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
            EXPECT_EQ(alert->firstOtherButtonIndex(), c.firstOther);
            ASSERT_EQ(alert->numberOfButtons(), static_cast<long>(c.titlesByIndex.size()));
            for (size_t i = 0; i < c.titlesByIndex.size(); ++i) {
                EXPECT_EQ(alert->buttonTitleAtIndex(static_cast<long>(i)), c.titlesByIndex[i]);
            }
            alert->show();
            ASSERT_TRUE(WidgetFinder::tapAlertButton(tapped));  // a real touch on the button
            // The handler got exactly the tapped index, and only once.
            EXPECT_EQ(got, std::vector<long>{tapped});
            EXPECT_FALSE(alert->isVisible());
            EXPECT_EQ(alert->superview(), nullptr);
        }
    }
}

TEST_F(BlockAlertViewTest, TitleAndMessageMayBeMissingOrEmpty) {
    auto noMessage = BlockAlertView::make("您还未登录,是否登录?", std::nullopt, "取消", {"登录"});
    auto emptyMessage = BlockAlertView::make("提示", "", "取消", {});
    auto both = BlockAlertView::make("提示", "有新版本了：2.0,修复问题", std::nullopt, {"去更新"});
    EXPECT_EQ(noMessage->message(), std::nullopt);
    // An empty message reads back as no message, the same as one never given.
    EXPECT_EQ(emptyMessage->message(), std::nullopt);
    EXPECT_EQ(both->message(), "有新版本了：2.0,修复问题");
    both->show();
    both->layoutIfNeeded();
    EXPECT_EQ(ViewFinder::byText(both, "有新版本了：2.0,修复问题").size(), 1u);
    EXPECT_EQ(both->cardView()->frame().size.width, BlockAlertView::kWidth);
    // The alert view itself spans the window bounds, while its card has the fixed width kWidth.
    EXPECT_EQ(both->frame(), appWindow()->bounds());
    // Index 5 lies beyond the single button of the one alert shown, so nothing is tapped.
    EXPECT_EQ(WidgetFinder::tapAlertButton(5), false);
    // tapButtonAtIndex refuses on an alert that was never shown, even for a valid index.
    EXPECT_FALSE(emptyMessage->tapButtonAtIndex(0));  // never shown
}

TEST_F(BlockAlertViewTest, AnAlertLivesOnTheWindowAndSurvivesThePopOfItsScreen) {
    auto nav = NavigationController::make(probe("list"));
    appWindow()->setRootViewController(nav);
    runUntilIdle();
    long tapped = -1;
    {
        auto screen = probe("detail");
        nav->pushViewController(screen, false);
        runUntilIdle();
        BlockAlertView::make("提示", "主播已经接受了您的订单，尽情欣赏吧", std::nullopt, {"好的"},
                             [&](long i) { tapped = i; })
            ->show();
        nav->popViewController(true);
        qvtest::TransitionDriver::finishAll();
    }
    runUntilIdle();
    auto alert = WidgetFinder::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->superview(), appWindow());
    EXPECT_TRUE(ViewFinder::isVisible(*alert));
    // It covers the window: the screen below takes no touches meanwhile.
    EXPECT_TRUE(TouchDriver::tapAt(appWindow(), {5, 5})->isDescendantOf(alert.get()));
    // With no cancel, index 0 is the single other button.
    EXPECT_TRUE(WidgetFinder::tapAlertButton(0));
    EXPECT_EQ(tapped, 0);
    EXPECT_EQ(WidgetFinder::currentAlert(), nullptr);
}

TEST_F(BlockAlertViewTest, SeveralAlertsStackAndAHandlerMayOpenTheNext) {
    std::vector<std::string> log;
    auto first = BlockAlertView::make("一", std::nullopt, "取消", {"进入直播间"}, [&](long i) {
        log.push_back("first " + std::to_string(i));
    });
    auto second = BlockAlertView::make("二", std::nullopt, std::nullopt, {"好的"}, [&](long i) {
        log.push_back("second " + std::to_string(i));
        // The closing alert is already gone when its handler opens the next.
        EXPECT_NE(WidgetFinder::currentAlert() ? WidgetFinder::currentAlert()->title() : std::nullopt,
                  std::optional<std::string>("二"));
        BlockAlertView::make("三", std::nullopt, "好的", {}, [&](long j) { log.push_back("third " + std::to_string(j)); })
            ->show();
    });
    first->show();
    second->show();
    // Shown alerts are listed in the order they were shown, and the last one shown is current and
    // topmost on the window.
    EXPECT_EQ(BlockAlertView::visibleAlerts(), (std::vector<std::shared_ptr<BlockAlertView>>{first, second}));
    EXPECT_EQ(WidgetFinder::currentAlert(), second);
    EXPECT_EQ(appWindow()->subviews().back(), second);

    // The second alert has no cancel, so index 0 is its only button; its handler logs and then
    // shows the third.
    EXPECT_TRUE(WidgetFinder::tapAlertButton(0));
    ASSERT_TRUE(WidgetFinder::currentAlert());
    EXPECT_EQ(WidgetFinder::currentAlert()->title(), "三");
    EXPECT_TRUE(first->isVisible());  // untouched below
    // The third has only a cancel, at index 0, and closing it leaves first current again.
    EXPECT_TRUE(WidgetFinder::tapAlertButton(0));
    EXPECT_EQ(WidgetFinder::currentAlert(), first);
    // Index 1 on first is its only other button, since its cancel holds 0.
    EXPECT_TRUE(WidgetFinder::tapAlertButton(1));
    EXPECT_EQ(log, (std::vector<std::string>{"second 0", "third 0", "first 1"}));
    EXPECT_TRUE(BlockAlertView::visibleAlerts().empty());

    // dismiss closes without the handler; a second show of a shown alert is ignored.
    auto quiet = BlockAlertView::make("静", std::nullopt, "取消", {}, [&](long) { log.push_back("quiet"); });
    quiet->show();
    quiet->show();
    EXPECT_EQ(BlockAlertView::visibleAlerts().size(), 1u);
    quiet->dismiss();
    // dismiss ran no handler, so the log still holds only the three earlier entries.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(quiet->superview(), nullptr);
}

TEST_F(BlockAlertViewTest, TwoButtonsShareARowOnlyWhileBothTitlesFit) {
    struct Case {
        std::vector<std::string> titles;
        bool sideBySide;
    };
    // sideBySide is whether the titles share a row; a lone button always spans the card.
    const std::vector<Case> cases = {
        {{"取消", "登录"}, true},
        {{"发布到Quenvox大厅", "取消订单"}, false},
        {{"返回首页", "重新发起订单"}, true},
        {{"好的"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.front());
        auto alert = BlockAlertView::make("匹配结果", "很遗憾，没有匹配到适合您的主播", std::nullopt, c.titles);
        alert->show();
        alert->layoutIfNeeded();
        const double card = BlockAlertView::kWidth;
        for (long i = 0; i < alert->numberOfButtons(); ++i) {
            const auto button = alert->buttonAtIndex(i);
            const Rect frame = button->frame();
            EXPECT_EQ(frame.width(), c.sideBySide ? card / 2 : card);
            // Side by side, button i starts at i times half the card width, so at 0 and at kWidth
            // / 2; otherwise every button starts at x 0.
            EXPECT_EQ(frame.minX(), c.sideBySide ? card / 2 * static_cast<double>(i) : 0);
            // The whole title shows: no button cuts its title short.
            const auto& title = button->titleLabel();
            // The 1e-9 slack only absorbs floating-point error between measuring and laying out.
            EXPECT_LE(TextMeasurer::size(alert->buttonTitleAtIndex(i), title->font()).width, title->frame().width() + 1e-9)
                << alert->buttonTitleAtIndex(i);
            EXPECT_LE(frame.maxY(), alert->cardView()->bounds().maxY());
        }
        if (c.titles.size() == 2 && !c.sideBySide) {
            // Stacked buttons touch: the second's top is the first's bottom.
            EXPECT_EQ(alert->buttonAtIndex(1)->frame().minY(), alert->buttonAtIndex(0)->frame().maxY()) << "stacked";
        }
        alert->dismiss();
    }
}
