/*
 * Tests the circular countdown. playWithFrame adds it to the visible screen's view, and a label
 * counts down from "60s" once a second on a default-mode timer. At zero it calls the success
 * block, then the delegate, while the timer is still valid, and then drops the timer. stop and
 * removal invalidate the timer, and play restarts from sixty. Scrolling holds ticks back. A circle
 * whose screen closes without a stop counts on to zero, held by its timer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Timer.h"
#include "shell/BaseViewController.h"
#include "support/ControllerTest.h"
#include "widgets/RLKCircleCountDown.h"

using namespace ui;
using widgets::RLKCircleCountDown;
using widgets::RLKCircleCountDownDelegate;

namespace {

class RLKCircleCountDownTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        screen_ = showRoot("matching");
    }
    static std::string text(const RLKCircleCountDown& c) { return c.contentLabel()->text(); }

    const Rect frame_{135, 30, 105, 105};
    std::shared_ptr<qvtest::ControllerProbe> screen_;
};

TEST_F(RLKCircleCountDownTest, CountsFromSixtyOnTheVisibleScreenAndEndsWithSuccessThenDelegateThenTimer) {
    std::vector<std::string> order;
    auto delegate = std::make_shared<RLKCircleCountDownDelegate>();
    delegate->countDownSuccess = [&](RLKCircleCountDown& c) {
        order.push_back("delegate " + text(c));
        EXPECT_TRUE(c.runningTimer() && c.runningTimer()->isValid());
    };
    auto circle = RLKCircleCountDown::playWithFrame(frame_, delegate);
    circle->setSuccess([&](RLKCircleCountDown& c) {
        order.push_back("success " + text(c));
        EXPECT_TRUE(c.runningTimer() && c.runningTimer()->isValid());
    });

    EXPECT_EQ(circle->superview(), screen_->view());
    EXPECT_EQ(circle->frame(), frame_);
    // The frame is 105 square, so a radius of half that makes a circle.
    EXPECT_EQ(circle->layer()->cornerRadius(), 52.5);
    EXPECT_EQ(circle->layer()->borderWidth(), 1.5);
    EXPECT_EQ(circle->layer()->borderColor(), shell::BaseViewController::themeColor());
    EXPECT_EQ(circle->contentLabel()->textColor(), shell::BaseViewController::themeColor());
    EXPECT_EQ(circle->runningTimer()->mode(), foundation::RunLoopMode::Default);

    struct Moment {
        double at;
        const char* text;
        bool counting;
    };
    // The first second shows "60s" without counting; from 1 s each second takes one off, and at 60
    // s "0s" ends the count.
    const Moment timeline[] = {{0, "60s", false},  {0.99, "60s", false}, {1, "59s", true},
                               {2, "58s", true},   {59, "1s", true},     {60, "0s", false}};
    double now = 0;
    for (const auto& m : timeline) {
        // Advances only by the gap since the previous moment, so the moments are cumulative times.
        advance(m.at - now);
        now = m.at;
        EXPECT_EQ(text(*circle), m.text) << m.at;
        EXPECT_EQ(circle->isCountDowning(), m.counting) << m.at;
    }
    // The success block runs before the delegate, and both see "0s".
    EXPECT_EQ(order, (std::vector<std::string>{"success 0s", "delegate 0s"}));
    EXPECT_EQ(circle->runningTimer(), nullptr);
    // Five more seconds bring no further callback.
    advance(5);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(circle->superview(), screen_->view()) << "it stays on the screen";
}

TEST_F(RLKCircleCountDownTest, StopKeepsTheTextAndPlayStartsAgainFromSixty) {
    int successes = 0;
    auto circle = RLKCircleCountDown::playWithFrame(frame_, [&](RLKCircleCountDown&) { ++successes; });
    advance(5);
    auto timer = circle->runningTimer();
    // Stopping after 5 s invalidates that timer, and ten more seconds leave "55s" unchanged.
    circle->stop();
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(circle->isCountDowning());
    advance(10);
    EXPECT_EQ(text(*circle), "55s");
    EXPECT_EQ(circle->superview(), screen_->view());

    // play resets the text to "60s" at once, and a full minute then calls success once.
    circle->play();
    EXPECT_EQ(text(*circle), "60s");
    EXPECT_TRUE(circle->isCountDowning());
    advance(60);
    EXPECT_EQ(successes, 1);
}

TEST_F(RLKCircleCountDownTest, RemovalStopsItAndTheTimerNoLongerHoldsIt) {
    int successes = 0;
    auto circle = RLKCircleCountDown::playWithFrame(frame_, [&](RLKCircleCountDown&) { ++successes; });
    advance(3);
    auto timer = circle->runningTimer();
    std::weak_ptr<RLKCircleCountDown> weak = circle;
    // Removal invalidates the timer; once the test drops its pointer nothing holds the circle, so
    // it is freed and never succeeds.
    circle->removeFromSuperview();
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(circle->isCountDowning());
    circle.reset();
    advance(70);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(successes, 0);
}

TEST_F(RLKCircleCountDownTest, WaitsWhileTheUserScrolls) {
    auto circle = RLKCircleCountDown::make(frame_);
    advance(2);
    // While the loop tracks, the default-mode timer does not fire: after 2 s at "58s", three
    // seconds of scrolling leave it there.
    loop().setTracking(true);
    advance(3);
    EXPECT_EQ(text(*circle), "58s");
    loop().setTracking(false);
    // When tracking ends the missed ticks come as one, giving "57s" rather than "55s".
    runUntilIdle();
    EXPECT_EQ(text(*circle), "57s") << "one tick for the time it waited";
    advance(1);
    EXPECT_EQ(text(*circle), "56s");
}

TEST_F(RLKCircleCountDownTest, ACircleWhoseScreenClosesWithoutStopCountsOnToZeroAndCallsBackOnce) {
    const struct {
        const char* name;
        bool released;  // the screen and its view go, not only leave the window
    } closings[] = {{"the screen's view leaves the window", false}, {"the screen is released", true}};
    for (const auto& c : closings) {
        SCOPED_TRACE(c.name);
        // Shown again for each case, since the released case drops screen_.
        screen_ = showRoot("matching");
        std::vector<std::string> calls;
        std::weak_ptr<RLKCircleCountDown> weak;
        {
            auto circle = RLKCircleCountDown::playWithFrame(
                frame_, [&](RLKCircleCountDown& shown) { calls.push_back("success " + text(shown)); });
            weak = circle;
        }
        advance(10);
        std::weak_ptr<View> screenView = screen_->view();
        if (c.released) {
            appWindow()->setRootViewController(nullptr);
            screen_.reset();
            runUntilIdle();
            ASSERT_TRUE(screenView.expired());
        } else {
            screen_->view()->removeFromSuperview();
        }
        ASSERT_FALSE(weak.expired()) << "its timer holds it";
        EXPECT_TRUE(weak.lock()->isCountDowning());
        // 10 + 49 = 59 s gives no call yet; the sixtieth second brings exactly one, and ten more
        // bring none.
        advance(49);
        EXPECT_TRUE(calls.empty());
        advance(1);
        EXPECT_EQ(calls, std::vector<std::string>{"success 0s"});
        advance(10);
        EXPECT_EQ(calls.size(), 1u);
        // Done, the circle lives on only while a live view holds it.
        EXPECT_EQ(weak.expired(), c.released);
        if (auto circle = weak.lock()) {
            EXPECT_FALSE(circle->isCountDowning());
        }
    }
}

}  // namespace
