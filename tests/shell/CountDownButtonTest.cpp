/*
 * Drives the countdown button on the virtual clock. Starting a countdown disables the button and
 * starts a timer that ticks once a second. On each tick the changing block is asked for a title
 * for both the normal and the disabled state. At the end the finished block runs, the starting
 * second count and the theme colour come back, the button is enabled again and the timer is
 * invalidated. The tests cover the default titles, ticking while a scroll is tracked, catching up
 * after a stall, replacing a running timer, the timer keeping a released button alive, and tap
 * handling.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Timer.h"
#include "shell/BaseViewController.h"
#include "shell/CountDownButton.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"

using namespace ui;
using widgets::CountDownButton;

namespace {

class CountDownButtonTest : public UiTest {
protected:
    std::shared_ptr<CountDownButton> addButton() {
        auto button = CountDownButton::make({20, 100, 120, 40});
        button->setTitle("获取验证码");
        window()->addSubview(button);
        return button;
    }
    // Both states are read because each tick sets a title for each of them; a state with no title
    // reads as empty.
    static std::pair<std::string, std::string> titles(const CountDownButton& b) {
        return {b.titleForState(ControlState::Normal).value_or(""),
                b.titleForState(ControlState::Disabled).value_or("")};
    }
};

TEST_F(CountDownButtonTest, FiveSecondsWithTitleBlocksTickThenFinishAndEnable) {
    auto button = addButton();
    std::vector<long long> changing;
    std::vector<unsigned long long> finished;
    // Both blocks are called once per control state on each tick, which is why every value appears
    // twice in the expectations below.
    button->countDownChanging([&](CountDownButton&, int64_t left) {
        changing.push_back(left);
        return foundation::Format::format("还剩%zd", left);
    });
    button->countDownFinished([&](CountDownButton&, uint64_t total) {
        finished.push_back(total);
        return std::string("重新获取");
    });

    button->startCountDownWithSecond(5);
    EXPECT_FALSE(button->isEnabled());
    // Starting only disables the button; the title is first set at the one-second tick.
    EXPECT_EQ(titles(*button).first, "获取验证码") << "the title waits for the first tick";
    for (long long left : {4, 3, 2, 1, 0}) {
        advance(1.0);
        EXPECT_EQ(titles(*button), std::make_pair(foundation::Format::format("还剩%zd", left),
                                                  foundation::Format::format("还剩%zd", left)));
        EXPECT_FALSE(button->isEnabled());
    }
    EXPECT_EQ(changing, (std::vector<long long>{4, 4, 3, 3, 2, 2, 1, 1, 0, 0}));
    EXPECT_TRUE(finished.empty());

    // The sixth second ends the countdown, one tick after zero was shown: the finished block gets
    // the starting total 5, once per state.
    advance(1.0);
    EXPECT_EQ(finished, (std::vector<unsigned long long>{5, 5}));
    EXPECT_EQ(titles(*button), std::make_pair(std::string("重新获取"), std::string("重新获取")));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->second(), 5);
    EXPECT_EQ(button->backgroundColor(), shell::BaseViewController::themeColor());
    EXPECT_FALSE(button->timer()->isValid());

    // The timer was invalidated at the end, so more time brings no more ticks.
    advance(3.0);
    EXPECT_EQ(changing.size(), 10u) << "no tick after the end";
}

TEST_F(CountDownButtonTest, DefaultTitlesKeepTickingWhileTheUserScrolls) {
    auto button = addButton();
    button->startCountDownWithSecond(60);
    // Common mode keeps the timer firing while the loop is tracking, as it does during a scroll.
    EXPECT_EQ(button->timer()->mode(), foundation::RunLoopMode::Common);
    loop().setTracking(true);
    advance(1.0);
    EXPECT_EQ(titles(*button), std::make_pair(std::string("59秒后再获取"), std::string("59秒后再获取")));
    advance(2.0);
    EXPECT_EQ(*button->titleForState(ControlState::Disabled), "57秒后再获取");
    loop().setTracking(false);
    // 1 + 2 + 58 is 61 seconds, one past the 60-second countdown, so the default finished title is
    // shown.
    advance(58.0);
    EXPECT_EQ(*button->titleForState(ControlState::Normal), "发送验证码");
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(CountDownButtonTest, AStalledLoopShowsTheTrueRemainderAtTheNextTick) {
    auto button = addButton();
    button->startCountDownWithSecond(60);
    advance(1.0);
    EXPECT_EQ(button->second(), 59);
    // A stall moves the clock without running the loop. The next tick works the remainder out from
    // the elapsed time, not from the number of ticks: 1 + 10.4 = 11.4 s rounds to 11, and 60 - 11
    // = 49.
    stall(10.4);  // the app in the background: nothing runs
    runUntilIdle();
    EXPECT_EQ(button->second(), 49) << "11.4 s elapsed, rounded";
    EXPECT_EQ(*button->currentTitle(), "49秒后再获取");
    // 0.6 s more makes 12 s since the start, so the next tick lands on the whole-second grid and
    // shows 48.
    advance(0.6);
    EXPECT_EQ(button->second(), 48) << "back on the one-second grid";

    // A stall longer than the whole countdown ends it at the next tick, just as a normal finish
    // would.
    stall(120);
    runUntilIdle();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(*button->currentTitle(), "发送验证码");
    EXPECT_FALSE(button->timer()->isValid());
}

TEST_F(CountDownButtonTest, ARestartReplacesTheRunningTimer) {
    auto button = addButton();
    int ticks = 0;
    button->countDownChanging([&](CountDownButton&, int64_t left) {
        ++ticks;
        return foundation::Format::format("%zd", left);
    });
    const int timersBefore = foundation::Timer::liveCount();
    button->startCountDownWithSecond(60);
    advance(2.5);
    auto replaced = button->timer();
    // Restarting invalidates the running timer before making a new one; the test then drops its
    // own reference so the live-timer count can show that only one timer remains.
    button->startCountDownWithSecond(5);
    EXPECT_FALSE(replaced->isValid());
    replaced.reset();
    runUntilIdle();
    EXPECT_EQ(foundation::Timer::liveCount(), timersBefore + 1) << "the replaced timer is gone, one runs";
    ASSERT_TRUE(button->timer()->isValid());
    EXPECT_NE(button->timer(), replaced);

    ticks = 0;
    // With only the new timer ticking, one second gives one tick and the block runs once for each
    // state; 5 - 1 = 4.
    advance(1.0);
    EXPECT_EQ(ticks, 2) << "one timer ticks: the block runs once per state";
    EXPECT_EQ(*button->currentTitle(), "4");
    // Five more seconds reach the end of the 5-second countdown: the ticks for 4, 3, 2, 1 and 0
    // make five ticks, which is ten block runs.
    advance(5.0);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(*button->currentTitle(), "发送验证码");
    EXPECT_EQ(ticks, 10);
}

TEST_F(CountDownButtonTest, TheTimerKeepsAReleasedButtonUntilTheEnd) {
    auto button = addButton();
    button->startCountDownWithSecond(3);
    // Only a weak reference is kept. Once the button is out of the view tree and the local pointer
    // is reset, whatever still holds it must be the timer.
    std::weak_ptr<CountDownButton> weak = button;
    button->removeFromSuperview();
    button.reset();
    advance(3.0);
    ASSERT_FALSE(weak.expired());
    // After 3 seconds the zero tick has run but the finish has not, so the timer still holds the
    // button.
    EXPECT_EQ(*weak.lock()->currentTitle(), "0秒后再获取");
    advance(1.0);
    // The finish invalidates the timer, and the button goes away once the pending work has run.
    runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(CountDownButtonTest, TapsReachTheHandlerOnlyWhileEnabledAndStopWithoutACountdownOnlyEnables) {
    auto button = addButton();
    button->setTag(7);
    std::vector<long> taps;
    button->countDownButtonHandler([&](CountDownButton& b, long tag) {
        EXPECT_EQ(&b, button.get());
        taps.push_back(tag);
    });
    // A second handler replaces the first, so the tap reaches only this one, with the tag 7 times
    // 10.
    button->countDownButtonHandler([&](CountDownButton&, long tag) { taps.push_back(tag * 10); });
    EXPECT_TRUE(qvtest::TouchDriver::tap(*button));
    EXPECT_EQ(taps, std::vector<long>{70}) << "the latest handler, once";

    button->startCountDownWithSecond(60);
    // During the countdown the button is disabled, so the tap is not delivered and no handler
    // runs.
    EXPECT_FALSE(qvtest::TouchDriver::tap(*button));
    EXPECT_EQ(taps.size(), 1u);
    button->stopCountDown();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(*button->currentTitle(), "发送验证码");

    button->setTitle("获取验证码");
    button->setEnabled(false);
    // Stopping with no countdown running only enables the button; the custom title set just before
    // stays.
    button->stopCountDown();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(*button->currentTitle(), "获取验证码") << "no countdown: titles stay";
}

}  // namespace
