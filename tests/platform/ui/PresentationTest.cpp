/*
 * Tests modal presentation between ControllerProbe screens, which record appearance events by name
 * into events(). The fixture makes root the window's root and clears events, so each test sees
 * only what it causes. The tests follow a present or dismiss through its start inside the call,
 * the timed animation driven by advance or TransitionDriver::finishAll, and the completion. They
 * cover refused and deferred presentations, dismissal through a container, and the presentWhenFree
 * queue that waits for the presenter to become free.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/ScreenFinder.h"
#include "support/TransitionDriver.h"
#include "ui/NavigationController.h"

using namespace ui;
using qvtest::ScreenFinder;
using qvtest::TransitionDriver;

namespace {
class PresentationTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        root = probe("root");
        appWindow()->setRootViewController(root);
        events().clear();
    }
    std::shared_ptr<qvtest::ControllerProbe> root;
};
}  // namespace

TEST_F(PresentationTest, FullScreenPresentationMakesThePresenterDisappearAndReappear) {
    auto m = probe("m");
    bool presentedDone = false;
    root->presentViewController(m, true, [&] { presentedDone = true; });
    EXPECT_EQ(root->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), root);
    EXPECT_TRUE(m->isBeingPresented());
    // The new screen loads and starts appearing before the presenter starts disappearing, all
    // within the present call.
    EXPECT_EQ(events(), (std::vector<std::string>{"m.load", "m.willAppear", "root.willDisappear"}));
    // The animated presentation takes 0.3 seconds: its completion has not run at 0.29 and has run
    // at 0.3.
    advance(0.29);
    EXPECT_FALSE(presentedDone);
    advance(0.01);
    EXPECT_TRUE(presentedDone);
    EXPECT_EQ(events().back(), "root.didDisappear");
    EXPECT_EQ(ScreenFinder::presented(*appWindow()), m);
    EXPECT_EQ(root->view()->window(), nullptr);  // covered: out of the window

    events().clear();
    std::weak_ptr<ViewController> weakM = m;
    // Only the presentation keeps m alive from here on.
    m.reset();
    bool dismissed = false;
    // lock() gives a temporary strong reference for the call itself.
    weakM.lock()->dismissViewController(true, [&] {
        dismissed = true;
        EXPECT_FALSE(weakM.expired());  // still alive during this turn
    });
    TransitionDriver::finishAll();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(events(), (std::vector<std::string>{"m.willDisappear", "root.willAppear", "m.didDisappear(dismissed)",
                                                  "root.didAppear"}));
    // Once the dismissal finishes, nothing holds m any more.
    EXPECT_TRUE(weakM.expired());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(root->view()->window(), appWindow());
}

TEST_F(PresentationTest, OverFullScreenPresentationLeavesThePresenterAlone) {
    auto m = probe("m");
    m->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
    root->presentViewController(m, true);
    TransitionDriver::finishAll();
    m->dismissViewController(false);
    TransitionDriver::finishAll();
    // OverFullScreen leaves root on screen, so root gets no willDisappear or willAppear and only
    // m's own events are logged.
    EXPECT_EQ(events(), (std::vector<std::string>{"m.load", "m.willAppear", "m.didAppear", "m.willDisappear",
                                                  "m.didDisappear(dismissed)"}));
}

TEST_F(PresentationTest, PresentingOverALivePresentationIsRefusedWithADebugLine) {
    auto nav = NavigationController::make(probe("inner"));
    root->presentViewController(nav, false);
    TransitionDriver::finishAll();
    auto other = probe("other");
    bool ran = false;
    // root is already presenting nav, so this request is refused: the completion never runs, other
    // is never loaded, and a debug line names both classes.
    root->presentViewController(other, false, [&] { ran = true; });
    TransitionDriver::finishAll();
    EXPECT_FALSE(ran);
    EXPECT_EQ(root->presentedViewController(), nav);
    EXPECT_EQ(other->loadCount(), 0);
    EXPECT_TRUE(logged("Attempt to present ControllerProbe on ControllerProbe which is already presenting "
                       "NavigationController"));
    // The presented container can present on top of itself; a screen inside
    // it presents through its container.
    auto inner = nav->topViewController();
    // inner sits inside nav, so its request is carried out by nav.
    inner->presentViewController(other, false);
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->presentedViewController(), other);
    EXPECT_EQ(ScreenFinder::presented(*appWindow()), other);
    // Dismissing the middle one takes everything above it.
    root->dismissViewController(false);
    TransitionDriver::finishAll();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(other->view()->window(), nullptr);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, APresentDuringADismissalWaitsForItToComplete) {
    auto first = probe("first");
    root->presentViewController(first, false);
    TransitionDriver::finishAll();
    std::vector<std::string> order;
    first->dismissViewController(true, [&] { order.push_back("dismissed"); });
    auto second = probe("second");
    // This request comes while first's animated dismissal is running, so it is held back: first
    // stays presented and second is not loaded.
    root->presentViewController(second, true, [&] { order.push_back("presented"); });
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->loadCount(), 0);
    // After 0.3 seconds the dismissal completes and second is presented at once, with its own
    // animation finishing later.
    advance(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"dismissed"}));
    EXPECT_EQ(root->presentedViewController(), second);
    TransitionDriver::finishAll();
    EXPECT_EQ(order, (std::vector<std::string>{"dismissed", "presented"}));
    // A held-back request is not a refusal, so no debug line is logged.
    EXPECT_FALSE(logged("Attempt to present"));
}

TEST_F(PresentationTest, ScreensInsideADismissedContainerSeeTheDismissal) {
    auto inner = probe("inner");
    auto nav = NavigationController::make(inner);
    root->presentViewController(nav, false);
    TransitionDriver::finishAll();
    events().clear();
    // The root of the presented container asks to go: its container is dismissed.
    inner->dismissViewController(false);
    // inner reports being dismissed while its container's dismissal runs, and stops once that
    // dismissal ends.
    EXPECT_TRUE(inner->isBeingDismissed());
    TransitionDriver::finishAll();
    EXPECT_EQ(events(), (std::vector<std::string>{"inner.willDisappear", "root.willAppear",
                                                  "inner.didDisappear(dismissed)", "root.didAppear"}));
    EXPECT_FALSE(inner->isBeingDismissed());
}

TEST_F(PresentationTest, PresentationFromAScreenNotInAWindowCompletesWithoutAppearance) {
    auto offscreen = probe("off");
    auto m = probe("m");
    bool done = false;
    offscreen->presentViewController(m, true, [&] { done = true; });
    // The completion does not run within the call, only once pending work runs.
    EXPECT_FALSE(done);
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(m->loadCount(), 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(PresentationTest, APresentationThatWaitsForAFreeHostComesWhenWhatIsUpHasGoneAndNeverBefore) {
    auto up = probe("up");
    up->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
    root->presentViewController(up, false);
    TransitionDriver::finishAll();

    // Two raised while `up` shows wait, in order; a plain present is still refused.
    std::vector<std::string> order;
    auto first = probe("first");
    auto second = probe("second");
    root->presentWhenFree(first, true, [&] { order.push_back("first"); });
    root->presentWhenFree(second, true, [&] { order.push_back("second"); });
    auto plain = probe("plain");
    root->presentViewController(plain, false);
    TransitionDriver::finishAll();
    EXPECT_TRUE(logged("Attempt to present ControllerProbe on ControllerProbe which is already presenting"));
    EXPECT_EQ(root->presentedViewController(), up);
    EXPECT_TRUE(first->isWaitingToBePresented());
    EXPECT_TRUE(second->isWaitingToBePresented());
    EXPECT_EQ(first->loadCount(), 0);
    root->presentWhenFree(first, false);  // asked again while waiting: still one entry
    // A second request for first is refused with a debug line rather than queued twice.
    EXPECT_TRUE(logged("which is already presented, waiting to be or contained in another screen"));

    // Each comes when the one before it has gone.
    up->dismissViewController(true);
    TransitionDriver::finishAll();
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_FALSE(first->isWaitingToBePresented());
    EXPECT_TRUE(second->isWaitingToBePresented());
    first->dismissViewController(true);
    TransitionDriver::finishAll();
    EXPECT_EQ(root->presentedViewController(), second);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    // Dismissed while waiting: dropped unseen, its completion still runs.
    auto dropped = probe("dropped");
    std::weak_ptr<ViewController> weakDropped = dropped;
    root->presentWhenFree(dropped, true, [&] { order.push_back("dropped shown"); });
    bool dismissed = false;
    // dropped waits behind second, which is still up. Dismissing it removes it from the queue, so
    // its dismissal completion runs but its presentation completion never does.
    dropped->dismissViewController(true, [&] { dismissed = true; });
    dropped.reset();
    runUntilIdle();
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(weakDropped.expired());
    second->dismissViewController(false);
    TransitionDriver::finishAll();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // second's dismissal leaves root free, and dropped, being gone from the queue, does not
    // appear.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    // With nothing up it presents at once.
    auto free = probe("free");
    root->presentWhenFree(free, false);
    // Non-animated and with nothing presented, the presentation takes effect within the call.
    EXPECT_EQ(root->presentedViewController(), free);
}
