/*
 * Tests the switch, made of a pill-shaped track (`bottomView`) and a round knob (`topView`) laid
 * over it. `setOn` and colour or tint setters change the state at once and then report the current
 * state to the delegate. Moves that animate report after about 0.2 s, and others report on the
 * next loop turn. A move cut short by removal from the window does not report. A new switch ends
 * off and reports that once it is in a window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shell/BaseViewController.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "widgets/RLKSwitch.h"

using namespace ui;
using widgets::RLKSwitch;
using widgets::RLKSwitchDelegate;

namespace {

class RLKSwitchTest : public UiTest {
protected:
    // `reports` is captured by reference, so the vector must outlive any report; each case keeps
    // it alive for its whole loop pass.
    std::shared_ptr<RLKSwitchDelegate> listener(std::vector<bool>& reports) {
        auto d = std::make_shared<RLKSwitchDelegate>();
        d->switchValueChange = [&reports](RLKSwitch&, bool on) { reports.push_back(on); };
        return d;
    }
};

TEST_F(RLKSwitchTest, EveryCompletedMoveReportsAndAMoveCutShortDoesNot) {
    struct Case {
        const char* name;
        std::function<void(RLKSwitch&)> act;  // on a switch in the window, at rest and off
        double reportsAfter;                  // no report before this time (0: a move that changes
                                              // nothing completes on the next turn)
        std::vector<bool> reports;
        bool on;
    };
    // Setting the off colour while off animates and reports at 0.2 s, whereas setting the on
    // colour reports on the next turn. Setting a colour while on reports on a second time.
    const Case cases[] = {
        {"on, animated", [](RLKSwitch& s) { s.setOn(true, true); }, 0.2, {true}, true},
        {"on, not animated", [](RLKSwitch& s) { s.setOn(true, false); }, 0, {true}, true},
        {"off again, unchanged", [](RLKSwitch& s) { s.setOn(false, true); }, 0, {false}, false},
        {"the on colour set while off", [](RLKSwitch& s) { s.setOnTintColor(Color::blue()); }, 0, {false}, false},
        {"the off colour set while off", [](RLKSwitch& s) { s.setOffTintColor(Color::blue()); }, 0.2, {false},
         false},
        {"a colour set while on",
         [](RLKSwitch& s) {
             s.setOn(true, false);
             s.setOffBackgroundColor(Color::green());
         },
         0, {true, true}, true},
        {"a tint", [](RLKSwitch& s) { s.setTintColor(Color::red()); }, 0, {false}, false},
        {"a tap", [](RLKSwitch& s) { qvtest::TouchDriver::tap(s); }, 0.2, {true}, true},
        {"cut short",
         [](RLKSwitch& s) {
             s.setOn(true, true);
             s.removeFromSuperview();
         },
         0.2, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sw = RLKSwitch::make({20, 100, 50, 25});
        window()->addSubview(sw);
        // This lets the creation report finish before the delegate is set, so it never shows up
        // among a case's reports.
        advance(1);
        std::vector<bool> reports;
        auto delegate = listener(reports);
        sw->setDelegate(delegate);
        c.act(*sw);
        EXPECT_EQ(sw->isOn(), c.on) << "the state changes at once";
        if (c.reportsAfter > 0) {
            // Checks just before the expected time that nothing has been reported yet.
            advance(c.reportsAfter - 0.01);
            EXPECT_TRUE(reports.empty());
        }
        // For immediate cases, 0.05 s covers the next turn; for animated ones, it carries the time
        // past 0.2 s.
        advance(0.05);
        EXPECT_EQ(reports, c.reports);
        sw->removeFromSuperview();
    }
}

TEST_F(RLKSwitchTest, CreationEndsOffAndTellsADelegateSetRightAfter) {
    std::vector<bool> reports;
    auto delegate = listener(reports);
    auto sw = RLKSwitch::make({0, 0, 50, 25});
    // A delegate set right after `make` still gets the creation report once the switch is in a
    // window and the loop runs.
    sw->setDelegate(delegate);
    EXPECT_FALSE(sw->isOn());
    window()->addSubview(sw);
    runUntilIdle();
    EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST_F(RLKSwitchTest, PartsOfA50By25SwitchAndTheirColours) {
    auto sw = RLKSwitch::make({20, 100, 50, 25});
    window()->addSubview(sw);
    // In a 50×25 frame the track is half the height, at y 6.25, with a corner radius of half its
    // own height. The knob is a 25-point square rounded into a circle.
    EXPECT_EQ(sw->bottomView()->frame(), (Rect{0, 6.25, 50, 12.5}));
    EXPECT_EQ(sw->bottomView()->layer()->cornerRadius(), 6.25);
    EXPECT_EQ(sw->topView()->frame(), (Rect{0, 0, 25, 25}));
    EXPECT_EQ(sw->topView()->layer()->cornerRadius(), 12.5);
    EXPECT_EQ(sw->subviews().back(), sw->topView()) << "the knob lies above the track";
    EXPECT_EQ(sw->topView()->backgroundColor(), Color::lightGray());
    EXPECT_EQ(sw->bottomView()->backgroundColor(), Color::lightGray());

    sw->setOn(true, true);
    // Turning on moves the knob to x 25, the right end (50 − 25), and both parts take the theme
    // colour.
    EXPECT_EQ(sw->topView()->frame(), (Rect{25, 0, 25, 25}));
    EXPECT_EQ(sw->topView()->backgroundColor(), shell::BaseViewController::themeColor());
    EXPECT_EQ(sw->bottomView()->backgroundColor(), shell::BaseViewController::themeColor());
    sw->setTintColor(Color::blue());
    // A tint draws a 0.5-point border of that colour around the knob.
    EXPECT_EQ(sw->topView()->layer()->borderWidth(), 0.5);
    EXPECT_EQ(sw->topView()->layer()->borderColor(), Color::blue());

    auto unsized = RLKSwitch::make();
    EXPECT_EQ(unsized->frame(), Rect{});
    // With no frame given, the parts are laid out as for a 100×50 switch, even though the frame
    // stays empty.
    EXPECT_EQ(unsized->bottomView()->frame(), (Rect{0, 12.5, 100, 25}));
    EXPECT_EQ(unsized->topView()->frame(), (Rect{0, 0, 50, 50}));
}

}  // namespace
