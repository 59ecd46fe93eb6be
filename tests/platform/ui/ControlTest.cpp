/*
 * Tests target and action handling through buttons and the touch driver. It covers the numeric
 * event values, firing order, object targets that the control does not keep alive, and
 * registrations changed during a send. It also covers tracking a touch inside or outside, disabled
 * controls passing touches through, winning over an ancestor's tap recogniser, and enlarged hit
 * areas. The fixture gathers notes in log; note() makes a closure target that appends its label,
 * and addButton puts a titled custom button in the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/TapGestureRecognizer.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {

// An object target called through member functions; log must be set before any send, because onTap
// and onAny write through it.
class FakeScreen : public foundation::Object {
public:
    std::vector<std::string>* log = nullptr;
    // Logs the sender's title, or an empty string if it has none, so a button titled OK gives
    // screen:OK.
    void onTap(Button& sender) { log->push_back("screen:" + sender.currentTitle().value_or("")); }
    void onAny() { log->push_back("screen:any"); }
};

// Touches that reach a plain view behind the controls.
class Backdrop : public View {
public:
    using View::View;
    int touches = 0;
    void touchesBegan(const TouchSet&) override { ++touches; }
};

}  // namespace

class ControlTest : public UiTest {
protected:
    std::vector<std::string> log;

    void TearDown() override {
        // The minimum hit size applies to the whole app, so it is reset here; otherwise a test
        // that sets it would change hit tests in later tests.
        Button::setDefaultMinimumHitSize({0, 0});
        UiTest::TearDown();
    }

    std::shared_ptr<Button> addButton(const Rect& frame, const std::string& title = "OK") {
        auto b = Button::make(Button::Type::Custom, frame);
        b->setTitle(title);
        window()->addSubview(b);
        return b;
    }
    Control::Action note(std::string what) {
        // The closure captures this, so it must not outlive the fixture.
        return [this, what](Control&) { log.push_back(what); };
    }
};

TEST_F(ControlTest, EventValuesAreThePlatformsOnes) {
    // Pins the raw values; the tracking test depends on them because it logs events by number.
    EXPECT_EQ(ControlEvent::TouchUpInside, 64u);
    EXPECT_EQ(ControlEvent::TouchDown, 1u);
    EXPECT_EQ(ControlEvent::ValueChanged, 4096u);
    EXPECT_EQ(ControlEvent::EditingChanged, 131072u);
    EXPECT_EQ(ControlState::Disabled, 2u);
}

TEST_F(ControlTest, TargetsFireInRegistrationOrderAndOnlyOnTouchesOrSendActions) {
    auto b = addButton({50, 100, 100, 40});
    auto screen = foundation::Object::create<FakeScreen>();
    screen->log = &log;
    b->addTarget(note("first"), ControlEvent::TouchUpInside);
    b->addTarget(screen, &FakeScreen::onTap, ControlEvent::TouchUpInside);
    b->addTarget(note("down"), ControlEvent::TouchDown);
    // One target registered for two events through a bit mask.
    b->addTarget(note("third"), ControlEvent::TouchUpInside | ControlEvent::ValueChanged);

    // Code changing states sends nothing.
    b->setSelected(true);
    b->setHighlighted(true);
    b->setHighlighted(false);
    b->setEnabled(false);
    b->setEnabled(true);
    b->setSelected(false);
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(TouchDriver::tap(*b));
    // Touch down reports first. The touch-up-inside targets then run in registration order,
    // closures and the object alike.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "first", "screen:OK", "third"}));

    log.clear();
    b->sendActionsForControlEvents(ControlEvent::ValueChanged);
    // Only third listens for ValueChanged.
    EXPECT_EQ(log, std::vector<std::string>{"third"});

    // Enumerate and remove.
    EXPECT_EQ(b->allTargets().size(), 1u);
    EXPECT_EQ(b->allTargets()[0].get(), screen.get());
    EXPECT_EQ(b->allControlEvents(), ControlEvent::TouchUpInside | ControlEvent::TouchDown | ControlEvent::ValueChanged);
    // first, screen and third.
    EXPECT_EQ(b->actionCount(ControlEvent::TouchUpInside), 3u);
    b->removeTarget(screen.get(), ControlEvent::TouchUpInside);
    EXPECT_TRUE(b->allTargets().empty());
    log.clear();
    b->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // Removing the object for this one event leaves the closures firing in their order.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

TEST_F(ControlTest, TargetsAreWeakAndRegistrationsChangedDuringASendWaitForTheNext) {
    auto b = addButton({50, 100, 100, 40});
    auto screen = foundation::Object::create<FakeScreen>();
    screen->log = &log;
    b->addTarget(screen, &FakeScreen::onAny, ControlEvent::TouchUpInside);
    // Captured by reference and set after the closure is registered, so at send time it holds the
    // id of the removed note.
    uint64_t second = 0;
    b->addTarget(
        [&](Control& c) {
            log.push_back("adder");
            c.addTarget(note("late"), ControlEvent::TouchUpInside);
            c.removeTarget(second);
        },
        ControlEvent::TouchUpInside);
    second = b->addTarget(note("removed"), ControlEvent::TouchUpInside);
    std::weak_ptr<FakeScreen> weak = screen;
    screen.reset();
    EXPECT_TRUE(weak.expired()) << "the control does not keep its target";
    b->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // Only adder runs. The freed object's target does not fire, late was added during the send and
    // does not run in it, and removed was dropped during the send and does not run either.
    EXPECT_EQ(log, std::vector<std::string>{"adder"});
}

TEST_F(ControlTest, TrackingDecidesInsideOrOutsideAtLiftAndCancelsCleanly) {
    auto b = addButton({100, 100, 100, 40});
    for (unsigned e : {ControlEvent::TouchUpInside, ControlEvent::TouchUpOutside, ControlEvent::TouchDragExit,
                       ControlEvent::TouchDragEnter, ControlEvent::TouchCancel}) {
        // Each note is the event's number as text, so the log shows which events fired and in what
        // order; 64 is TouchUpInside per the values test.
        b->addTarget(note(std::to_string(e)), e);
    }
    // Down inside, out, back in, up: inside.
    auto t = TouchDriver::down(window(), {150, 120});
    EXPECT_TRUE(b->isHighlighted());
    TouchDriver::move(t, {150, 300});
    EXPECT_FALSE(b->isHighlighted());
    TouchDriver::move(t, {150, 125});
    TouchDriver::up(t);
    // Leaving and coming back in reports 32 and then 16, before the 64 from lifting inside.
    EXPECT_EQ(log, (std::vector<std::string>{"32", "16", "64"}));
    EXPECT_FALSE(b->isHighlighted());

    log.clear();
    t = TouchDriver::down(window(), {150, 120});
    TouchDriver::move(t, {150, 300});
    TouchDriver::up(t);
    // Lifting after leaving gives 32 and then 128, with no 64.
    EXPECT_EQ(log, (std::vector<std::string>{"32", "128"}));

    log.clear();
    t = TouchDriver::down(window(), {150, 120});
    TouchDriver::cancel(t);
    // Cancelling reports only 256 and clears the highlight.
    EXPECT_EQ(log, std::vector<std::string>{"256"});
    EXPECT_FALSE(b->isHighlighted());
}

TEST_F(ControlTest, DisabledControlsPassTouchesToTheViewsBehind) {
    auto backdrop = foundation::Object::create<Backdrop>(Rect{0, 0, 375, 667});
    window()->addSubview(backdrop);
    auto b = Button::make(Button::Type::Custom, {100, 100, 100, 40});
    backdrop->addSubview(b);
    b->addTarget(note("tap"), ControlEvent::TouchUpInside);
    b->setEnabled(false);
    // tapAt returns the view that took the touch.
    EXPECT_EQ(TouchDriver::tapAt(window(), {150, 120}), backdrop);
    EXPECT_EQ(backdrop->touches, 1);
    EXPECT_TRUE(log.empty());
    b->setEnabled(true);
    EXPECT_EQ(TouchDriver::tapAt(window(), {150, 120}), b);
    EXPECT_EQ(backdrop->touches, 1) << "an enabled control swallows its touches";
    EXPECT_EQ(log, std::vector<std::string>{"tap"});
}

TEST_F(ControlTest, AnAncestorsTapRecogniserDoesNotTakeAControlsTouch) {
    auto card = View::make({0, 0, 375, 300});
    window()->addSubview(card);
    int cardTaps = 0;
    card->addGestureRecognizer(TapGestureRecognizer::make([&](GestureRecognizer&) { ++cardTaps; }));
    auto b = Button::make(Button::Type::Custom, {100, 100, 100, 40});
    card->addSubview(b);
    b->addTarget(note("button"), ControlEvent::TouchUpInside);
    ASSERT_TRUE(TouchDriver::tap(*b));
    EXPECT_EQ(log, std::vector<std::string>{"button"});
    // The card's recogniser did not fire for the button's touch.
    EXPECT_EQ(cardTaps, 0);
    TouchDriver::tapAt(window(), {20, 20});
    EXPECT_EQ(cardTaps, 1) << "outside the button the card's tap works";
}

TEST_F(ControlTest, ButtonsAnswerInTheAppWideMinimumAreaOrTheirStoredEnlargement) {
    auto small = addButton({100, 100, 20, 20});
    small->addTarget(note("small"), ControlEvent::TouchUpInside);
    // 12 points above the button's centre: outside its bounds.
    const Point above{110, 98};
    EXPECT_NE(TouchDriver::tapAt(window(), above), small) << "no growth by default";

    Button::setDefaultMinimumHitSize({44, 44});
    // Each side grows by (44 - 20) / 2 = 12, in the button's own coordinates.
    EXPECT_EQ(small->hitRect(), (Rect{-12, -12, 44, 44}));
    EXPECT_EQ(TouchDriver::tapAt(window(), above), small);
    EXPECT_EQ(log, std::vector<std::string>{"small"}) << "touch-up-inside counts the grown area";
    // y 87 is 13 above the top at 100, one point past the 12 added.
    EXPECT_NE(TouchDriver::tapAt(window(), {110, 87}), small) << "just outside 44 x 44";

    auto wide = addButton({0, 300, 200, 30});
    // The width of 200 is kept, and the height grows by (44 - 30) / 2 = 7 on each side.
    EXPECT_EQ(wide->hitRect(), (Rect{0, -7, 200, 44})) << "a side already 44 or longer is not grown";

    small->setHitTestEnlargement(EdgeInsets{30, 0, 0, 0});
    // The top grows by 30, and the other sides keep the button's own 20 because the 44 minimum no
    // longer applies.
    EXPECT_EQ(small->hitRect(), (Rect{0, -30, 20, 50}));
    // y 75 lies within the 30 points added above the top at 100.
    EXPECT_EQ(TouchDriver::tapAt(window(), {110, 75}), small);
    // x 125 is 5 points right of the button; under the 44 minimum it would have been inside.
    EXPECT_NE(TouchDriver::tapAt(window(), {125, 110}), small) << "the enlargement replaces the minimum size";

    small->setHidden(true);
    EXPECT_NE(TouchDriver::tapAt(window(), {110, 110}), small) << "a hidden button takes no touches however grown";
}
