/*
 * Builds a table of nine widgets, each in a state worth seeing: a typed password, a running code
 * countdown, a switch turned on, a partly filled star rating, and others. The table is handed to
 * WidgetRenderFixture, which renders each widget alone and then dumps all of them together. The
 * fixture resets the countdown label's shared state before and after each test. It settles the
 * screen by advancing one second of clock and running until idle. The dump test also requires that
 * the typed password digits never show up in the dump.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "shell/CountDownButton.h"
#include "support/Golden.h"
#include "support/TextInputDriver.h"
#include "widgets/CorePasswordView.h"
#include "widgets/QFStarRateView.h"
#include "widgets/QXTextField.h"
#include "widgets/RLKCircleCountDown.h"
#include "widgets/RLKCountdownLabel.h"
#include "widgets/RLKLabel.h"
#include "widgets/RLKSwitch.h"
#include "widgets/RLKTextFiled.h"

using namespace ui;
using qvtest::Golden;
using qvtest::TextInputDriver;

namespace {

using widgettest::PlacedWidget;

// Each main widget as a screen shows it, in a steady state worth looking at.
std::vector<PlacedWidget> sharedWidgetsOnAScreen() {
    return {
        {"password_entry",
         [](View& screen) {
             // The entry is laid out and put into input before the driver types "4711". The dump
             // test later expects that value to be absent from the dump.
             auto entry = widgets::CorePasswordView::make({20, 40, 300, 50});
             screen.addSubview(entry);
             entry->layoutIfNeeded();
             entry->beginInput();
             TextInputDriver::type(entry->tf(), "4711");
             return entry;
         }},
        {"code_button",
         [](View& screen) {
             auto button = widgets::CountDownButton::make({20, 110, 140, 40});
             button->setTitle("获取验证码");
             button->setTitleColor(Color::black());
             button->setTitleColor(Color::darkGray(), ControlState::Disabled);
             screen.addSubview(button);
             // The countdown starts only after the button is on the screen. The fixture's
             // one-second settle lets its first ticks run before rendering.
             button->startCountDownWithSecond(60);
             return button;
         }},
        {"switch",
         [](View& screen) {
             auto sw = widgets::RLKSwitch::make({180, 117, 50, 25});
             screen.addSubview(sw);
             sw->setOn(true, false);
             return sw;
         }},
        {"star_rating",
         [](View& screen) {
             auto stars = widgets::QFStarRateView::make({250, 120, 100, 20});
             stars->setScorePercent(0.6);
             screen.addSubview(stars);
             return stars;
         }},
        {"countdown_label",
         [](View&) -> std::shared_ptr<View> {
             // This widget is not added to the screen here. It comes from playWithNumber and has
             // to place itself on the visible screen's view, because the fixture then asserts that
             // its superview is the screen's view. Its shared state is why SetUp and TearDown call
             // resetShared.
             return widgets::RLKCountdownLabel::playWithNumber(3, std::string("开始"), {}, {});
         }},
        {"circle_countdown",
         [](View&) { return widgets::RLKCircleCountDown::make({135, 170, 105, 105}); }},
        {"six_cell_field",
         [](View& screen) {
             auto field = widgets::RLKTextFiled::make({20, 300, 125, 40});
             field->layer()->setBorderWidth(1);
             screen.addSubview(field);
             // Unhides the first three of the field's dots, which shows a partly entered code
             // without typing anything.
             for (int i = 0; i < 3; ++i) field->dot(i)->setHidden(false);
             return field;
         }},
        {"unit_field",
         [](View& screen) {
             auto field = widgets::QXTextField::make({170, 300, 180, 40});
             field->setPlaceholder("请输入金额");
             field->setRightViewWithTitle("元");
             screen.addSubview(field);
             return field;
         }},
        {"aligned_label",
         [](View& screen) {
             // The alignment is fixed when the label is created, and the frame is set afterwards.
             auto label = widgets::RLKLabel::labelWithAlignmentType(widgets::RLKLabel::BottomRight);
             label->setFrame({20, 360, 330, 60});
             label->setText("悬赏:100");
             label->setBackgroundColor(Color::groupTableViewBackground());
             screen.addSubview(label);
             return label;
         }},
    };
}

// Supplies the widget table and the settle step to the shared render fixture.
class WidgetRenderTest : public widgettest::WidgetRenderFixture {
protected:
    void SetUp() override {
        WidgetRenderFixture::SetUp();
        // resetShared is called both here and in TearDown, so a shared countdown label left by one
        // test does not reach the next one.
        widgets::RLKCountdownLabel::resetShared();
    }
    void TearDown() override {
        widgets::RLKCountdownLabel::resetShared();
        WidgetRenderFixture::TearDown();
    }
    std::vector<PlacedWidget> widgetsOnAScreen() override { return sharedWidgetsOnAScreen(); }
    // Layout, the first countdown ticks and every move done.
    void settle() override {
        // One second of clock first, then idling so that work queued by those ticks also runs
        // before the render.
        advance(1.0);
        runUntilIdle();
    }
};

TEST_F(WidgetRenderTest, EachMainWidgetRendersOnAPlainScreen) { expectEachRendersAlone(); }

TEST_F(WidgetRenderTest, AScreenOfWidgetsDumpsWithoutSecrets) {
    const std::string dump = dumpAllTogether("widgets_screen");
    // The typed password must not appear anywhere in the view-tree dump. On failure the whole dump
    // is printed.
    EXPECT_EQ(dump.find("4711"), std::string::npos) << dump;
    EXPECT_TRUE(Golden::matches("widgets/shared_widgets_screen", dump));
}

}  // namespace
