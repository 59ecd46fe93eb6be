/*
 * Tests for ToastView timing, placement and the rule of one toast per window. advance moves the
 * test clock that ends toasts, and a new toast anywhere in a window removes the toast already
 * shown there. ToastViewTest puts a 320 by 480 host in the test window. ToastUnderPresentationTest
 * presents sheets, cards and full-screen screens over a root screen. It checks that the host's
 * toast is drawn in front of a presentation and clear of it, yet still belongs to its host and
 * ends with it.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/UiTest.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/NavigationController.h"
#include "ui/ToastView.h"

using namespace ui;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

namespace {
class ToastViewTest : public UiTest {
protected:
    // Each test gets a fresh 320 by 480 host, so a bottom toast ends at 480 minus kEdgeMargin and
    // a centred one sits at x 160, y 240.
    void SetUp() override {
        UiTest::SetUp();
        host = View::make({{0, 0}, {320, 480}});
        window()->addSubview(host);
    }
    std::shared_ptr<View> host;
};
class WindowToastTest : public ControllerTest {};

// A screen in the window with something presented over it.
class ToastUnderPresentationTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The root screen's view serves as the host, and wb keeps the window bounds for sizing
        // presentations.
        root = showRoot("root");
        host = root->view();
        host->setBackgroundColor(Color::white());
        wb = appWindow()->bounds();
    }
    std::shared_ptr<AlertPresenter> present(const Size& size, AlertPresenter::Style style,
                                            AlertPresenter::Backdrop backdrop = AlertPresenter::Backdrop::Dimmed) {
        // The black content is presented without animation, and runUntilIdle lets the presentation
        // settle before the caller makes toasts.
        auto content = View::make({{0, 0}, size});
        content->setBackgroundColor(Color::black());
        auto presenter = AlertPresenter::make(content, style, true, backdrop);
        presenter->present(root, false);
        runUntilIdle();
        return presenter;
    }
    // Whether the toast is what a person sees at the middle of its frame.
    bool seenInFront(const ToastView& toast) {
        // Looks up the frontmost view at the toast's centre in window coordinates; a view inside
        // the toast counts as the toast.
        auto front = qvtest::ViewFinder::frontmostAt(appWindow(), toast.convertRect(toast.bounds(), nullptr).center());
        return front && front->isDescendantOf(&toast);
    }
    static Rect inWindow(const View& view) { return view.convertRect(view.bounds(), nullptr); }

    std::shared_ptr<qvtest::ControllerProbe> root;
    std::shared_ptr<View> host;
    Rect wb;
};
}  // namespace

TEST_F(ToastViewTest, DefaultIsThreeSecondsAtTheBottomRunOnTheClockEvenWhileTracking) {
    auto toast = ToastView::makeToast(host, "已保存");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->position(), ToastView::Position::Bottom);
    EXPECT_DOUBLE_EQ(toast->duration(), 3.0);
    EXPECT_EQ(toast->superview(), host);
    EXPECT_EQ(WidgetFinder::toastTexts(*host), (std::vector<std::string>{"已保存"}));
    // A bottom toast ends kEdgeMargin above the host's bottom edge and is centred across the host.
    EXPECT_DOUBLE_EQ(toast->frame().maxY(), 480 - ToastView::kEdgeMargin);
    EXPECT_DOUBLE_EQ(toast->center().x, 160);
    EXPECT_GT(toast->frame().size.height, 0);
    EXPECT_DOUBLE_EQ(toast->remainingTime(), 3.0);

    // Toasts take no touches: a tap on one reaches the host behind it.
    EXPECT_EQ(TouchDriver::tapAt(window(), toast->center()), host);

    advance(1.0);
    EXPECT_DOUBLE_EQ(toast->remainingTime(), 2.0);
    loop().setTracking(true);  // a scroll does not hold it up
    // After 1 + 1.99 seconds, 0.01 is left. The next step reaches 3 seconds, so the toast ends
    // while tracking is still on.
    advance(1.99);
    EXPECT_TRUE(toast->isShowing());
    advance(0.01);
    loop().setTracking(false);
    // An ended toast is removed from its host and reports no time left.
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
        // Each toast ends by advancing exactly its duration, so the next case starts with no toast
        // shown.
        auto toast = ToastView::makeToast(host, "网络不给力", c.duration, c.position);
        const Rect f = toast->frame();
        switch (c.position) {
            case ToastView::Position::Top: EXPECT_DOUBLE_EQ(f.origin.y, ToastView::kEdgeMargin); break;
            case ToastView::Position::Center: EXPECT_DOUBLE_EQ(toast->center().y, 240); break;
            case ToastView::Position::Bottom: EXPECT_DOUBLE_EQ(f.maxY(), 480 - ToastView::kEdgeMargin); break;
        }
        // Toast width is capped at 80% of the host, which is 256 of 320.
        EXPECT_LE(f.size.width, 320 * 0.8 + 1e-9);
        EXPECT_DOUBLE_EQ(toast->remainingTime(), c.duration);
        advance(c.duration);
        EXPECT_FALSE(toast->isShowing());
    }
}

TEST_F(ToastViewTest, LongTextWrapsInsideTheBox) {
    std::string text;
    // Builds three 30-letter words joined by single spaces, 92 characters in all, too wide for a
    // 256-point box.
    for (char c : {'x', 'y', 'z'}) text.append(text.empty() ? 0 : 1, ' ').append(30, c);
    auto toast = ToastView::makeToast(host, text);
    const Rect f = toast->frame();
    EXPECT_LE(f.size.width, 320 * 0.8 + 1e-9);
    // A label taller than 1.5 line heights holds at least two lines.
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
        // The detached view's toast starts at time 0 with 5 seconds; it shows that a replacement
        // does not reach other windows.
        auto apart = ToastView::makeToast(detached, "别处", 5.0);
        advance(0.5);
        // Half a second in, the new toast removes the first at once and starts its own full 2
        // seconds.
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
        // At 2 seconds the first toast's end would have come, and the second toast still has 0.5
        // left.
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
        // By this point 2 seconds have passed. Five more end both the window toast and the
        // detached one, leaving nothing for the loop's next pass.
        advance(5.0);
        EXPECT_FALSE(onWindow->isShowing());
        EXPECT_FALSE(apart->isShowing());
    }
}

TEST_F(ToastViewTest, CancelAllToastLeavesTheShownToastToRunOut) {
    ToastView::cancelAllToast(*host);  // no toasts yet: nothing happens
    auto shown = ToastView::makeToast(host, "shown", 2.0);
    advance(0.5);
    // Half a second in, cancelAllToast leaves the shown toast running with its 1.5 seconds.
    ToastView::cancelAllToast(*host);
    EXPECT_TRUE(shown->isShowing());
    EXPECT_DOUBLE_EQ(shown->remainingTime(), 1.5);
    advance(1.5);
    EXPECT_FALSE(shown->isShowing());
    // The ended toast leaves no view behind in the host.
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(ToastViewTest, AFreedHostTakesItsToastsAlong) {
    // Only a weak pointer is kept, so the toast lives only while something else, here the host,
    // holds it.
    std::weak_ptr<ToastView> weakToast = ToastView::makeToast(host, "bye", 2.0);
    std::weak_ptr<View> weakHost = host;
    host->removeFromSuperview();
    host.reset();
    runUntilIdle();  // pending layout passes let go of the host
    ASSERT_TRUE(weakHost.expired());
    EXPECT_TRUE(weakToast.expired());
    advance(5);  // the pending end finds nothing
    // With no host there is no toast, and makeToast returns nullptr.
    EXPECT_EQ(ToastView::makeToast(nullptr, "none"), nullptr);
}

TEST_F(WindowToastTest, AWindowToastOutlivesThePoppedScreen) {
    auto root = probe("root");
    auto nav = NavigationController::make(root);
    appWindow()->setRootViewController(nav);
    auto screen = probe("screen");
    nav->pushViewController(screen, false);
    runUntilIdle();

    // The window toast replaces the screen's toast, since both are in one window.
    auto onScreen = ToastView::makeToast(screen->view(), "屏幕", 2.0, ToastView::Position::Center);
    auto onWindow = ToastView::makeWindowToast("重置密码成功");
    EXPECT_FALSE(onScreen->isShowing()) << "one toast per window";
    ASSERT_TRUE(onWindow);
    EXPECT_EQ(onWindow->superview(), appWindow());
    // A window toast runs 2 seconds by default, rather than the 3 of a host toast, and sits at the
    // bottom of the window.
    EXPECT_DOUBLE_EQ(onWindow->duration(), 2.0);
    EXPECT_EQ(onWindow->position(), ToastView::Position::Bottom);
    EXPECT_DOUBLE_EQ(onWindow->frame().maxY(), appWindow()->bounds().maxY() - ToastView::kEdgeMargin);

    // TransitionDriver finishes the animated pop. The window toast stays visible, with time left,
    // after the screen has left the window.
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

// A bottom sheet over the screen: the screen's toast is drawn in front of everything, at its
// usual place when that is clear of the sheet, else just above the sheet; it is still the
// screen's toast and takes no touches.
TEST_F(ToastUnderPresentationTest, AToastUnderASheetIsDrawnInFrontAndClearOfIt) {
    struct Case {
        ToastView::Position position;
        bool aboveSheet;  // moved to just above the sheet; else at its usual place
    };
    for (auto backdrop : {AlertPresenter::Backdrop::Clear, AlertPresenter::Backdrop::Dimmed}) {
        SCOPED_TRACE(backdrop == AlertPresenter::Backdrop::Clear ? "clear" : "dimmed");
        // Over the lower 60% of the screen: the centre of the screen is under it too.
        auto sheet = present({wb.width(), wb.height() * 0.6}, AlertPresenter::Style::ActionSheet, backdrop);
        const Rect sheetRect = inWindow(*sheet->contentView());
        // Top stays kEdgeMargin from the top, clear of the sheet. Center and Bottom would overlap
        // the sheet, so they end kEdgeMargin above its top edge.
        for (const Case& c : {Case{ToastView::Position::Top, false}, Case{ToastView::Position::Center, true},
                              Case{ToastView::Position::Bottom, true}}) {
            SCOPED_TRACE(ToastView::positionName(c.position));
            // Each new toast replaces the previous one, so a single 2-second wait ends the last of
            // them after the inner loop.
            auto toast = ToastView::makeToast(host, "余额不足，请充值", 2.0, c.position);
            const Rect f = inWindow(*toast);
            EXPECT_TRUE(seenInFront(*toast));
            EXPECT_FALSE(f.intersects(sheetRect));
            EXPECT_TRUE(inWindow(*host).contains(f));
            EXPECT_DOUBLE_EQ(f.midX(), wb.midX());
            if (c.aboveSheet) {
                EXPECT_DOUBLE_EQ(f.maxY(), sheetRect.minY() - ToastView::kEdgeMargin);
            } else {
                EXPECT_DOUBLE_EQ(f.minY(), ToastView::kEdgeMargin);
            }
            // The toast is drawn in the window yet remains the host's toast: it is listed under
            // the host, not among window toasts, and hit-testing passes it over.
            EXPECT_EQ(toast->hostView(), host);
            EXPECT_EQ(WidgetFinder::toastTexts(*host), (std::vector<std::string>{"余额不足，请充值"}));
            EXPECT_TRUE(WidgetFinder::windowToasts().empty()) << "not a window toast";
            EXPECT_NE(appWindow()->hitTest(f.center()), toast) << "toasts take no touches";
            EXPECT_DOUBLE_EQ(toast->remainingTime(), 2.0);
        }
        advance(2.0);
        EXPECT_TRUE(WidgetFinder::toasts(*host).empty());
        EXPECT_TRUE(qvtest::ViewFinder::ofType<ToastView>(appWindow()).empty());
        // The sheet is dismissed without animation so the next backdrop starts with no
        // presentation.
        sheet->dismiss(false);
        runUntilIdle();
    }
}

// What else may lie over the screen: a centred card leaves a bottom toast where it was but in
// front; a sheet with no room above it for the toast leaves it at its usual place, in front; an
// opaque screen over the whole screen hides it, and the toast stays on the screen as before.
TEST_F(ToastUnderPresentationTest, ACardLeavesTheToastInPlaceInFrontAndAnOpaqueScreenLeavesItInItsHost) {
    struct Case {
        const char* name;
        Size size;
        AlertPresenter::Style style;
    };
    // A 270 by 167 card leaves the bottom of the window clear. A sheet 20 short of the window
    // leaves no room above it. In both cases the toast keeps its usual bottom place while drawn in
    // front.
    for (const Case& c : {Case{"card", {270, 167}, AlertPresenter::Style::Alert},
                          Case{"sheet with no room above", {wb.width(), wb.height() - 20},
                               AlertPresenter::Style::ActionSheet}}) {
        SCOPED_TRACE(c.name);
        auto presented = present(c.size, c.style);
        auto toast = ToastView::makeToast(host, "已复制");
        EXPECT_TRUE(seenInFront(*toast));
        EXPECT_DOUBLE_EQ(inWindow(*toast).maxY(), wb.maxY() - ToastView::kEdgeMargin);
        presented->dismiss(false);
        runUntilIdle();
        // Ending each toast before the next case keeps the cases apart.
        advance(3);
    }
    auto screen = probe("screen");
    screen->view()->setBackgroundColor(Color::white());
    // An opaque screen is presented over the whole window. The toast stays a subview of the host
    // at its bottom and is hidden behind the screen's view.
    screen->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
    root->presentViewController(screen, false);
    runUntilIdle();
    ASSERT_TRUE(host->window());
    auto toast = ToastView::makeToast(host, "已复制");
    EXPECT_EQ(toast->superview(), host);
    EXPECT_DOUBLE_EQ(toast->frame().maxY(), host->bounds().maxY() - ToastView::kEdgeMargin);
    EXPECT_EQ(qvtest::ViewFinder::frontmostAt(appWindow(), inWindow(*toast).center()), screen->view());
    advance(3);
}

TEST_F(ToastUnderPresentationTest, OneToastPerWindowHoldsAcrossTheHostAndTheWindow) {
    auto sheet = present({wb.width(), 200}, AlertPresenter::Style::ActionSheet);
    // Counting the host's subviews first lets the final check show that nothing of the toasts is
    // left behind.
    const auto hostViews = host->subviews().size();
    auto first = ToastView::makeToast(host, "first");
    auto second = ToastView::makeToast(host, "second");
    EXPECT_FALSE(first->isShowing());
    EXPECT_EQ(first->superview(), nullptr);
    auto onWindow = ToastView::makeWindowToast("window");
    EXPECT_FALSE(second->isShowing());
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(WidgetFinder::windowToastTexts(), (std::vector<std::string>{"window"}));
    // The host toast replaces the window toast as well and becomes the only ToastView in the
    // window.
    auto third = ToastView::makeToast(host, "third");
    EXPECT_FALSE(onWindow->isShowing());
    EXPECT_TRUE(seenInFront(*third));
    EXPECT_EQ(qvtest::ViewFinder::ofType<ToastView>(appWindow()), (std::vector<std::shared_ptr<ToastView>>{third}));
    EXPECT_EQ(WidgetFinder::toastTexts(*host), (std::vector<std::string>{"third"}));
    advance(3);
    EXPECT_FALSE(third->isShowing());
    EXPECT_EQ(third->superview(), nullptr);
    EXPECT_EQ(host->subviews().size(), hostViews) << "nothing of the toasts is left on the screen";
    sheet->dismiss(false);
    runUntilIdle();
}

// A toast drawn in the window for its host goes with the host: when the host leaves the window
// and when it is freed.
TEST_F(ToastUnderPresentationTest, AHostThatLeavesTheWindowOrIsFreedTakesItsToastAlong) {
    auto sheet = present({wb.width(), 200}, AlertPresenter::Style::ActionSheet);
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "freed" : "removed");
        auto inner = View::make(host->bounds());
        host->addSubview(inner);
        std::weak_ptr<ToastView> weakToast = ToastView::makeToast(inner, "bye", 2.0);
        // While the sheet is up, the inner view's toast is a subview of the window, not of the
        // inner view.
        ASSERT_TRUE(weakToast.lock() && weakToast.lock()->superview() == appWindow());
        std::weak_ptr<View> weakInner = inner;
        inner->removeFromSuperview();
        // If the inner view is freed, its toast goes with it. If it is only removed, the toast
        // ends at once and no toast is left under the view.
        if (freed) {
            inner.reset();
            runUntilIdle();
            ASSERT_TRUE(weakInner.expired());
            EXPECT_TRUE(weakToast.expired());
        } else {
            auto toast = weakToast.lock();
            ASSERT_TRUE(toast);
            EXPECT_FALSE(toast->isShowing());
            EXPECT_EQ(toast->superview(), nullptr);
            EXPECT_TRUE(WidgetFinder::toasts(*inner).empty());
        }
        EXPECT_TRUE(qvtest::ViewFinder::ofType<ToastView>(appWindow()).empty());
        advance(3);  // the pending end finds nothing
    }
    sheet->dismiss(false);
    runUntilIdle();
}
