#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/UiTest.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/NavigationController.h"
#include "ui/ToastView.h"

using namespace ui;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

namespace {
class ToastViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        host = View::make({{0, 0}, {320, 480}});
        window()->addSubview(host);
    }
    std::shared_ptr<View> host;
};
class WindowToastTest : public ControllerTest {};
}  // namespace

TEST_F(ToastViewTest, DefaultIsThreeSecondsAtTheBottomRunOnTheClockEvenWhileTracking) {
    auto toast = ToastView::makeToast(host, "已保存");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->position(), ToastView::Position::Bottom);
    EXPECT_DOUBLE_EQ(toast->duration(), 3.0);
    EXPECT_EQ(toast->superview(), host);
    EXPECT_EQ(WidgetFinder::toastTexts(*host), (std::vector<std::string>{"已保存"}));
    EXPECT_DOUBLE_EQ(toast->frame().maxY(), 480 - ToastView::kEdgeMargin);
    EXPECT_DOUBLE_EQ(toast->center().x, 160);
    EXPECT_GT(toast->frame().size.height, 0);
    EXPECT_DOUBLE_EQ(toast->remainingTime(), 3.0);

    // Toasts take no touches: a tap on one reaches the host behind it.
    EXPECT_EQ(TouchDriver::tapAt(window(), toast->center()), host);

    advance(1.0);
    EXPECT_DOUBLE_EQ(toast->remainingTime(), 2.0);
    loop().setTracking(true);  // a scroll does not hold it up
    advance(1.99);
    EXPECT_TRUE(toast->isShowing());
    advance(0.01);
    loop().setTracking(false);
    EXPECT_FALSE(toast->isShowing());
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_DOUBLE_EQ(toast->remainingTime(), 0);
    EXPECT_TRUE(WidgetFinder::toasts(*host).empty());
}

TEST_F(ToastViewTest, PositionsAndDurations) {
    struct Case {
        ToastView::Position position;
        double duration;
    };
    for (const Case& c : {Case{ToastView::Position::Top, 2.0}, Case{ToastView::Position::Center, 2.0},
                          Case{ToastView::Position::Bottom, 0.5}}) {
        SCOPED_TRACE(ToastView::positionName(c.position));
        auto toast = ToastView::makeToast(host, "网络不给力", c.duration, c.position);
        const Rect f = toast->frame();
        switch (c.position) {
            case ToastView::Position::Top: EXPECT_DOUBLE_EQ(f.origin.y, ToastView::kEdgeMargin); break;
            case ToastView::Position::Center: EXPECT_DOUBLE_EQ(toast->center().y, 240); break;
            case ToastView::Position::Bottom: EXPECT_DOUBLE_EQ(f.maxY(), 480 - ToastView::kEdgeMargin); break;
        }
        EXPECT_LE(f.size.width, 320 * 0.8 + 1e-9);
        EXPECT_DOUBLE_EQ(toast->remainingTime(), c.duration);
        advance(c.duration);
        EXPECT_FALSE(toast->isShowing());
    }
}

TEST_F(ToastViewTest, LongTextWrapsInsideTheBox) {
    std::string text;
    for (char c : {'x', 'y', 'z'}) text.append(text.empty() ? 0 : 1, ' ').append(30, c);
    auto toast = ToastView::makeToast(host, text);
    const Rect f = toast->frame();
    EXPECT_LE(f.size.width, 320 * 0.8 + 1e-9);
    EXPECT_GT(toast->messageLabel()->frame().size.height, toast->messageLabel()->font().lineHeight() * 1.5);
    EXPECT_TRUE(Rect({}, f.size).contains(toast->messageLabel()->frame()));
}

TEST_F(ToastViewTest, QueueWaitsPerViewAndTheSwitchOffShowsEveryToastAtOnce) {
    auto other = View::make({{0, 0}, {100, 100}});
    window()->addSubview(other);

    auto first = ToastView::makeToast(host, "一", 2.0);
    auto second = ToastView::makeToast(host, "二", 2.0);
    auto elsewhere = ToastView::makeToast(other, "别处", 2.0);
    EXPECT_TRUE(first->isShowing());
    EXPECT_TRUE(second->isQueued());
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_DOUBLE_EQ(second->remainingTime(), 2.0);  // its time has not started
    EXPECT_TRUE(elsewhere->isShowing());               // the queue is per view
    EXPECT_EQ(ToastView::queuedToasts(*host), (std::vector<std::shared_ptr<ToastView>>{second}));

    advance(2.0);
    EXPECT_FALSE(first->isShowing());
    EXPECT_TRUE(second->isShowing());
    EXPECT_DOUBLE_EQ(second->remainingTime(), 2.0);
    advance(2.0);
    EXPECT_TRUE(WidgetFinder::toasts(*host).empty());

    ToastView::setQueueEnabled(false);
    auto a = ToastView::makeToast(host, "甲", 2.0);
    advance(1.0);
    auto b = ToastView::makeToast(host, "乙", 2.0);
    EXPECT_EQ(WidgetFinder::toastTexts(*host), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(ToastView::queuedToasts(*host).empty());
    advance(1.0);
    EXPECT_EQ(WidgetFinder::toastTexts(*host), (std::vector<std::string>{"乙"}));
    EXPECT_DOUBLE_EQ(b->remainingTime(), 1.0);
}

TEST_F(ToastViewTest, CancelAllToastDropsTheQueuedOnesAndLeavesTheShownOneToRunOut) {
    ToastView::cancelAllToast(*host);  // no toasts yet: nothing happens
    auto shown = ToastView::makeToast(host, "shown", 2.0);
    auto q1 = ToastView::makeToast(host, "q1", 2.0);
    auto q2 = ToastView::makeToast(host, "q2", 2.0);
    advance(0.5);
    ToastView::cancelAllToast(*host);
    EXPECT_TRUE(ToastView::queuedToasts(*host).empty());
    EXPECT_FALSE(q1->isQueued());
    EXPECT_DOUBLE_EQ(q1->remainingTime(), 0);
    EXPECT_TRUE(shown->isShowing());
    EXPECT_DOUBLE_EQ(shown->remainingTime(), 1.5);
    advance(1.5);
    EXPECT_FALSE(shown->isShowing());
    advance(5);
    EXPECT_FALSE(q1->isShowing());
    EXPECT_FALSE(q2->isShowing());
    EXPECT_TRUE(host->subviews().empty());

    // With the queue off nothing ever waits, so cancelling touches nothing.
    ToastView::setQueueEnabled(false);
    auto x = ToastView::makeToast(host, "x", 2.0);
    auto y = ToastView::makeToast(host, "y", 2.0);
    ToastView::cancelAllToast(*host);
    EXPECT_EQ(WidgetFinder::toastTexts(*host), (std::vector<std::string>{"x", "y"}));
}

TEST_F(ToastViewTest, AFreedHostTakesItsToastsAlong) {
    std::weak_ptr<ToastView> weakToast = ToastView::makeToast(host, "bye", 2.0);
    std::weak_ptr<ToastView> weakQueued = ToastView::makeToast(host, "later", 2.0);
    std::weak_ptr<View> weakHost = host;
    host->removeFromSuperview();
    host.reset();
    runUntilIdle();  // pending layout passes let go of the host
    ASSERT_TRUE(weakHost.expired());
    EXPECT_TRUE(weakToast.expired());
    EXPECT_TRUE(weakQueued.expired());
    advance(5);  // the pending end finds nothing
    EXPECT_EQ(ToastView::makeToast(nullptr, "none"), nullptr);
}

TEST_F(WindowToastTest, AWindowToastOutlivesThePoppedScreen) {
    auto root = probe("root");
    auto nav = NavigationController::make(root);
    appWindow()->setRootViewController(nav);
    auto screen = probe("screen");
    nav->pushViewController(screen, false);
    runUntilIdle();

    ToastView::setQueueEnabled(false);
    auto onScreen = ToastView::makeToast(screen->view(), "屏幕", 2.0, ToastView::Position::Center);
    auto onWindow = ToastView::makeWindowToast("重置密码成功");
    ASSERT_TRUE(onWindow);
    EXPECT_EQ(onWindow->superview(), appWindow());
    EXPECT_DOUBLE_EQ(onWindow->duration(), 2.0);
    EXPECT_EQ(onWindow->position(), ToastView::Position::Bottom);
    EXPECT_DOUBLE_EQ(onWindow->frame().maxY(), appWindow()->bounds().maxY() - ToastView::kEdgeMargin);

    nav->popViewController(true);
    qvtest::TransitionDriver::finishAll();
    EXPECT_EQ(screen->view()->window(), nullptr);
    ASSERT_EQ(WidgetFinder::windowToasts().size(), 1u);
    EXPECT_EQ(WidgetFinder::windowToasts()[0]->text(), "重置密码成功");
    EXPECT_TRUE(qvtest::ViewFinder::isVisible(*onWindow));
    EXPECT_GT(onWindow->remainingTime(), 0);
    // The popped screen's own toast still runs its time out.
    EXPECT_TRUE(onScreen->isShowing());
    advance(2.0);
    EXPECT_TRUE(WidgetFinder::windowToasts().empty());
    EXPECT_FALSE(onScreen->isShowing());
}
