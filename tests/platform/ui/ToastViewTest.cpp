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

TEST_F(ToastViewTest, ANewToastReplacesTheOneShownAnywhereInTheWindowAndGetsItsWholeTime) {
    auto sibling = View::make({{0, 0}, {100, 100}});
    window()->addSubview(sibling);
    auto detached = View::make({{0, 0}, {200, 200}});  // in no window: a window of its own

    // The queue switch changes nothing: a toast never waits for another.
    for (bool queue : {true, false}) {
        SCOPED_TRACE(queue ? "queue on" : "queue off");
        ToastView::setQueueEnabled(queue);
        auto first = ToastView::makeToast(host, "请选择反馈类别", 2.0);
        auto apart = ToastView::makeToast(detached, "别处", 5.0);
        advance(0.5);
        auto second = ToastView::makeToast(host, "反馈成功", 2.0);
        EXPECT_FALSE(first->isShowing());
        EXPECT_EQ(first->superview(), nullptr);
        EXPECT_DOUBLE_EQ(first->remainingTime(), 0);
        EXPECT_TRUE(second->isShowing());
        EXPECT_DOUBLE_EQ(second->remainingTime(), 2.0);
        EXPECT_EQ(WidgetFinder::toastTexts(*host), (std::vector<std::string>{"反馈成功"}));

        // The replaced toast's own end, when it comes, leaves the new one alone.
        advance(1.5);
        EXPECT_TRUE(second->isShowing());
        EXPECT_DOUBLE_EQ(second->remainingTime(), 0.5);

        // Another view of the same window, then the window itself: each takes the place.
        auto onSibling = ToastView::makeToast(sibling, "已拉黑", 2.0);
        EXPECT_FALSE(second->isShowing());
        auto onWindow = ToastView::makeToast(window(), "已开启开播提醒", 2.0);
        EXPECT_FALSE(onSibling->isShowing());
        EXPECT_TRUE(WidgetFinder::toasts(*host).empty());
        EXPECT_TRUE(WidgetFinder::toasts(*sibling).empty());
        EXPECT_EQ(WidgetFinder::toastTexts(window()), (std::vector<std::string>{"已开启开播提醒"}));

        // A view outside the window keeps its own toast meanwhile.
        EXPECT_TRUE(apart->isShowing());
        advance(5.0);
        EXPECT_FALSE(onWindow->isShowing());
        EXPECT_FALSE(apart->isShowing());
    }
}

TEST_F(ToastViewTest, CancelAllToastLeavesTheShownToastToRunOut) {
    ToastView::cancelAllToast(*host);  // no toasts yet: nothing happens
    auto shown = ToastView::makeToast(host, "shown", 2.0);
    advance(0.5);
    ToastView::cancelAllToast(*host);
    EXPECT_TRUE(shown->isShowing());
    EXPECT_DOUBLE_EQ(shown->remainingTime(), 1.5);
    advance(1.5);
    EXPECT_FALSE(shown->isShowing());
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(ToastViewTest, AFreedHostTakesItsToastsAlong) {
    std::weak_ptr<ToastView> weakToast = ToastView::makeToast(host, "bye", 2.0);
    std::weak_ptr<View> weakHost = host;
    host->removeFromSuperview();
    host.reset();
    runUntilIdle();  // pending layout passes let go of the host
    ASSERT_TRUE(weakHost.expired());
    EXPECT_TRUE(weakToast.expired());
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

    auto onScreen = ToastView::makeToast(screen->view(), "屏幕", 2.0, ToastView::Position::Center);
    auto onWindow = ToastView::makeWindowToast("重置密码成功");
    EXPECT_FALSE(onScreen->isShowing()) << "one toast per window";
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
    advance(2.0);
    EXPECT_TRUE(WidgetFinder::windowToasts().empty());
}
