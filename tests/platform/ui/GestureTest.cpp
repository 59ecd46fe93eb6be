/*
 * Drives touches through the window with TouchDriver and checks how gesture recognizers and views
 * share them. TouchLog views append began, moved, ended and cancelled lines to the fixture's
 * events vector, recognizer callbacks write to vectors local to each test, and both logs are
 * compared. The tests cover tap recognition cancelling the view's touch, taps passing through
 * non-interactive children, shouldBegin declining, long-press states over advanced run-loop time,
 * pan translation, and the order and weak holding of targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/View.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {

// Logs the touches it receives and swallows them.
class TouchLog : public View {
public:
    // log_ points at the fixture's events vector, which outlives every view made by logView in the
    // same test.
    TouchLog(const Rect& frame, std::vector<std::string>* log) : View(frame), log_(log) {}
    void touchesBegan(const TouchSet& t) override { log_->push_back(name() + " began " + where(t)); }
    void touchesMoved(const TouchSet&) override { log_->push_back(name() + " moved"); }
    void touchesEnded(const TouchSet&) override { log_->push_back(name() + " ended"); }
    void touchesCancelled(const TouchSet&) override { log_->push_back(name() + " cancelled"); }

private:
    // The tag tells views apart in the shared log, so a view tagged 2 writes lines such as "view2
    // began".
    std::string name() const { return "view" + std::to_string(tag()); }
    // Only the first touch is reported, converted into this view's coordinates: a window touch at
    // (120,120) on a view placed at (100,100) logs (20 20).
    std::string where(const TouchSet& t) const { return DebugFormat::point(t.front()->locationInView(this)); }
    std::vector<std::string>* log_;
};

const char* stateName(GestureRecognizer::State s) {
    switch (s) {
        case GestureRecognizer::State::Possible: return "possible";
        case GestureRecognizer::State::Began: return "began";
        case GestureRecognizer::State::Changed: return "changed";
        case GestureRecognizer::State::Ended: return "ended";
        case GestureRecognizer::State::Cancelled: return "cancelled";
        case GestureRecognizer::State::Failed: return "failed";
    }
    return "?";
}

}  // namespace

class GestureTest : public UiTest {
protected:
    std::vector<std::string> events;
    // Every log view writes into the same events vector, so a test can check the interleaving
    // across views.
    std::shared_ptr<TouchLog> logView(const Rect& frame, long tag) {
        auto v = foundation::Object::create<TouchLog>(frame, &events);
        v->setTag(tag);
        return v;
    }
};

TEST_F(GestureTest, TapReachesTheRecogniserThroughHitTestingEvenOnNonInteractiveParentsChildren) {
    auto card = logView({20, 100, 200, 100}, 1);
    window()->addSubview(card);
    std::vector<std::string> taps;
    auto tap = TapGestureRecognizer::make([&](GestureRecognizer& g) {
        const Point p = g.locationInView(g.view().get());
        taps.push_back("tag " + std::to_string(g.view()->tag()) + " at " + DebugFormat::point(p));
    });
    card->addGestureRecognizer(tap);

    EXPECT_TRUE(TouchDriver::tap(*card));
    // The card sits at (20,100) and is 200x100, so a tap at its centre is reported at (100 50) in
    // the card's own coordinates.
    EXPECT_EQ(taps, (std::vector<std::string>{"tag 1 at (100 50)"}));
    // The recogniser took the touch: the view saw it begin, then cancelled.
    EXPECT_EQ(events, (std::vector<std::string>{"view1 began (100 50)", "view1 cancelled"}));
    EXPECT_EQ(tap->state(), GestureRecognizer::State::Possible) << "reset for the next tap";

    // A label-like view starts non-interactive: taps pass through it until enabled.
    auto label = View::make({0, 0, 50, 20});
    label->setTag(2);
    label->setUserInteractionEnabled(false);
    card->addSubview(label);
    label->addGestureRecognizer(TapGestureRecognizer::make([&](GestureRecognizer&) { taps.push_back("label"); }));
    // Window (30,110) is card-local (10,10), inside the label's 50x20 frame. While the label is
    // non-interactive the hit goes to the card and the card's tap fires, which is the second entry
    // in taps.
    EXPECT_EQ(TouchDriver::tapAt(window(), {30, 110}), card);
    label->setUserInteractionEnabled(true);
    EXPECT_EQ(TouchDriver::tapAt(window(), {30, 110}), label);
    EXPECT_EQ(taps.back(), "label") << "the nearest recogniser wins over the card's";
    // Three taps: the first direct tap, the card tap through the disabled label, and the label's
    // own.
    EXPECT_EQ(taps.size(), 3u);
}

TEST_F(GestureTest, MovingTooFarIsNotATapAndTheViewKeepsItsTouches) {
    auto v = logView({0, 0, 300, 300}, 1);
    window()->addSubview(v);
    int taps = 0;
    v->addGestureRecognizer(TapGestureRecognizer::make([&](GestureRecognizer&) { ++taps; }));
    // The 30-point move from (10,10) to (40,10) is expected to stop this being a tap, so no
    // callback runs and the view's touch ends normally instead of being cancelled.
    auto touch = TouchDriver::down(window(), {10, 10});
    TouchDriver::move(touch, {40, 10});
    TouchDriver::up(touch);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"view1 began (10 10)", "view1 moved", "view1 ended"}));
}

TEST_F(GestureTest, DeclinedRecogniserLetsTheTouchReachTheSubview) {
    auto backdrop = logView({0, 0, 375, 667}, 1);
    auto button = logView({100, 100, 80, 40}, 2);
    backdrop->addSubview(button);
    window()->addSubview(backdrop);
    int dismissals = 0;
    auto tap = TapGestureRecognizer::make([&](GestureRecognizer&) { ++dismissals; });
    // The backdrop is hit-tested at the touch location. A touch on the button hits the button
    // rather than the backdrop, so the recognizer declines and the button keeps its touch
    // uncancelled.
    tap->setShouldBegin([](GestureRecognizer& g) {
        const auto hit = g.view()->hitTest(g.locationInView(g.view().get()));
        return hit == g.view();  // only taps on the backdrop itself
    });
    backdrop->addGestureRecognizer(tap);

    TouchDriver::tapAt(window(), {120, 120});
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"view2 began (20 20)", "view2 ended"}));
    events.clear();
    TouchDriver::tapAt(window(), {10, 10});
    EXPECT_EQ(dismissals, 1);
}

TEST_F(GestureTest, LongPressStatesAndResetByTogglingEnabled) {
    auto v = logView({0, 0, 200, 200}, 1);
    window()->addSubview(v);
    std::vector<std::string> states;
    auto press = LongPressGestureRecognizer::make([&](GestureRecognizer& g) {
        states.push_back(std::string(stateName(g.state())) + "@" + DebugFormat::number(loop().now()));
    });
    // The minimum is 0.05 seconds; the 0.04-second press below ends before it and produces no
    // callbacks.
    press->setMinimumPressDuration(0.05);
    press->setCancelsTouchesInView(false);
    v->addGestureRecognizer(press);

    // Too short: fails quietly.
    TouchDriver::longPress(window(), {50, 50}, 0.04);
    EXPECT_TRUE(states.empty());

    const double t0 = loop().now();
    auto touch = TouchDriver::down(window(), {50, 50});
    // Run-loop time moves by exactly 0.05, so the began entry's timestamp must equal t0 + 0.05.
    advance(0.05);
    TouchDriver::move(touch, {55, 50});
    TouchDriver::up(touch);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0], "began@" + DebugFormat::number(t0 + 0.05));
    EXPECT_EQ(states[1].substr(0, 7), "changed");
    EXPECT_EQ(states[2].substr(0, 5), "ended");
    EXPECT_EQ(events.back(), "view1 ended") << "touches not cancelled in the view";

    // Switching it off mid-press cancels; switching it on again gives a fresh recogniser.
    states.clear();
    touch = TouchDriver::down(window(), {50, 50});
    advance(0.1);
    // Turning the recognizer off mid-press reports cancelled after began, and turning it back on
    // leaves it in Possible, so lifting the finger adds nothing more.
    press->setEnabled(false);
    press->setEnabled(true);
    EXPECT_EQ(press->state(), GestureRecognizer::State::Possible);
    TouchDriver::up(touch);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].substr(0, 9), "cancelled");
}

TEST_F(GestureTest, PanReportsTranslationFromTheTouchDown) {
    auto v = logView({0, 0, 375, 667}, 1);
    window()->addSubview(v);
    std::vector<Point> translations;
    GestureRecognizer::State last = GestureRecognizer::State::Possible;
    auto pan = PanGestureRecognizer::make([&](GestureRecognizer& g) {
        translations.push_back(static_cast<PanGestureRecognizer&>(g).translationInView(v.get()));
        last = g.state();
    });
    v->addGestureRecognizer(pan);
    // The last translation reported is the full 100-point drop from the touch-down, not the
    // distance of the last step.
    TouchDriver::drag(window(), {100, 100}, {100, 200}, 0.5, 5);
    ASSERT_FALSE(translations.empty());
    EXPECT_EQ(translations.back(), Point(0, 100));
    EXPECT_EQ(last, GestureRecognizer::State::Ended);
    EXPECT_EQ(events.front(), "view1 began (100 100)");
    // As with taps, recognising the pan ends the view's touch with cancelled.
    EXPECT_EQ(events.back(), "view1 cancelled");
}

TEST_F(GestureTest, TargetsAreWeakAndRunInRegistrationOrder) {
    struct Screen {
        std::vector<std::string>* log;
        void onTap(TapGestureRecognizer&) { log->push_back("screen"); }
    };
    auto v = View::make({0, 0, 100, 100});
    window()->addSubview(v);
    std::vector<std::string> calls;
    auto tap = TapGestureRecognizer::make([&](GestureRecognizer&) { calls.push_back("first"); });
    auto screen = std::make_shared<Screen>(Screen{&calls});
    // This target is held through a shared_ptr; after screen.reset() it is no longer called, while
    // the other callbacks still run in the order they were added.
    tap->addTarget(screen, &Screen::onTap);
    tap->addTarget([&](GestureRecognizer&) { calls.push_back("last"); });
    v->addGestureRecognizer(tap);
    TouchDriver::tap(*v);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "screen", "last"}));
    screen.reset();
    calls.clear();
    TouchDriver::tap(*v);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}
