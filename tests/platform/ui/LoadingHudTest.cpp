/*
 * Tests a loading HUD overlay: its default text and animation type, how showOnView sizes and
 * stacks it on a host view, and how the style setters reach its message label and indicator. While
 * it is showing it takes every touch, so nothing beneath it sees a tap or a drag.
 * WidgetFinder::hud finds the HUD in the window, and the tests use it to confirm that hide removes
 * the HUD.
 */
#include <gtest/gtest.h>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "support/WidgetFinder.h"
#include "ui/Button.h"
#include "ui/LoadingHud.h"
#include "ui/TapGestureRecognizer.h"

using namespace ui;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

namespace {
class LoadingHudTest : public UiTest {};
}  // namespace

TEST_F(LoadingHudTest, CarriesItsLookAndShowsOnAViewUntilHidden) {
    auto screen = View::make({{0, 0}, {320, 480}});
    window()->addSubview(screen);

    auto defaults = LoadingHud::make();
    EXPECT_EQ(defaults->text(), "加载中");
    EXPECT_EQ(defaults->animationType(), 0);
    defaults->showOnView(screen);
    EXPECT_EQ(defaults->frame(), screen->bounds());  // no frame of its own: covers the view

    defaults->hide();
    EXPECT_EQ(WidgetFinder::hud(window()), nullptr);
    defaults->hide();  // hiding twice is harmless

    const Color brand = Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0);
    // A HUD made with its own frame keeps that frame, 320 by 416, instead of covering the host
    // view.
    auto hud = LoadingHud::make({{0, 0}, {320, 416}}, "提交中");
    hud->setBackgroundColor(Color::clear());
    hud->setTextColor(brand);
    hud->setIndicatorColor(brand);
    // The tag lets viewWithTag on the host find the HUD once it is shown.
    hud->setTag(99901010);
    auto later = View::make({{0, 0}, {10, 10}});
    screen->addSubview(later);
    hud->showOnView(screen);
    EXPECT_EQ(screen->subviews().back(), hud);  // on top of what was there
    EXPECT_EQ(hud->frame(), Rect(0, 0, 320, 416));
    EXPECT_EQ(WidgetFinder::hud(window()), hud);
    EXPECT_EQ(screen->viewWithTag(99901010), hud);
    EXPECT_EQ(hud->messageLabel()->text(), "提交中");
    EXPECT_EQ(hud->messageLabel()->textColor(), brand);
    EXPECT_EQ(hud->indicatorView()->tintColor(), brand);
    hud->setText("加载中");
    // Lays the HUD out so the label's frame reflects the new text before the geometry checks.
    hud->layoutIfNeeded();
    EXPECT_EQ(hud->messageLabel()->text(), "加载中");
    EXPECT_TRUE(hud->bounds().contains(hud->messageLabel()->frame()));
    // The message label sits wholly below the indicator.
    EXPECT_GT(hud->messageLabel()->frame().minY(), hud->indicatorView()->frame().maxY());

    hud->hide();
    EXPECT_FALSE(hud->isShowing());
    EXPECT_EQ(WidgetFinder::hud(window()), nullptr);
}

TEST_F(LoadingHudTest, SwallowsTouchesBeneathIt) {
    auto screen = View::make({{0, 0}, {320, 480}});
    window()->addSubview(screen);
    int buttonTaps = 0, screenTaps = 0, windowTaps = 0;
    auto button = Button::make(Button::Type::System, {{20, 20}, {100, 44}});
    button->addTarget([&](Control&) { ++buttonTaps; }, ControlEvent::TouchUpInside);
    screen->addSubview(button);
    screen->addGestureRecognizer(TapGestureRecognizer::make([&](GestureRecognizer&) { ++screenTaps; }));
    window()->addGestureRecognizer(TapGestureRecognizer::make([&](GestureRecognizer&) { ++windowTaps; }));

    auto hud = LoadingHud::make();
    hud->showOnView(screen);
    // tapAt returns the view that hit testing chose. At the button's centre and at an empty spot,
    // the HUD is chosen both times.
    EXPECT_EQ(TouchDriver::tapAt(window(), button->center()), hud);
    EXPECT_EQ(TouchDriver::tapAt(window(), {300, 400}), hud);
    TouchDriver::drag(window(), {50, 300}, {250, 300});
    // Draining the run loop lets any gesture callbacks fire before the counters are read. All
    // three counters stay zero.
    runUntilIdle();
    EXPECT_EQ(buttonTaps, 0);
    EXPECT_EQ(screenTaps, 0);
    EXPECT_EQ(windowTaps, 0);

    hud->hide();
    // Once the HUD is hidden, the button is reachable again and its action runs.
    EXPECT_TRUE(TouchDriver::tap(*button));
    runUntilIdle();
    EXPECT_EQ(buttonTaps, 1);
}
