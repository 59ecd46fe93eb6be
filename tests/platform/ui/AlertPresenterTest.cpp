/*
 * Tests for AlertPresenter, which shows a content view over a backdrop on top of a root
 * controller. Alert style centres the content over a dimmed backdrop, and ActionSheet pins it full
 * width to the bottom. A backdrop tap closes the presenter only when the third make argument is
 * true. The tests also check that content which sizes itself keeps its own size and stays centred,
 * and that no touch reaches the dialog or the screen beneath while a dismissal animates.
 * Completions and removals are checked after TransitionDriver::finishAll or runUntilIdle has let
 * the animations end.
 */
#include <gtest/gtest.h>

#include "support/ControllerTest.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"

using namespace ui;
using qvtest::TouchDriver;
using qvtest::TransitionDriver;
using qvtest::WidgetFinder;

namespace {
class AlertPresenterTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        root = showRoot("root");
    }
    std::shared_ptr<qvtest::ControllerProbe> root;
};

// A card that keeps its own size whatever frame it is given, as some dialogs do.
class SelfSizingCard : public View {
public:
    explicit SelfSizingCard(const Rect& frame) : View(frame) {}
    // The given origin is kept but the size is always forced to 200 by 120, so the presenter
    // cannot resize this view.
    void setFrame(const Rect& frame) override { View::setFrame({frame.origin, {200, 120}}); }
};
}  // namespace

TEST_F(AlertPresenterTest, AlertIsCentredSheetSitsAtTheBottomAndThePresenterSeesNoAppearanceCallbacks) {
    const Rect wb = appWindow()->bounds();
    auto card = View::make({{0, 0}, {270, 167}});
    auto alert = AlertPresenter::make(card, AlertPresenter::Style::Alert);
    bool shown = false;
    alert->present(root, true, [&] { shown = true; });
    EXPECT_EQ(WidgetFinder::presentedAlert(*appWindow()), alert);
    EXPECT_EQ(WidgetFinder::presentedSheet(*appWindow()), nullptr);
    // The card is already placed and the presentation reported as animated before the transition
    // ends; the completion waits for finishAll.
    EXPECT_TRUE(alert->presentedAnimated());
    EXPECT_EQ(card->center(), Point(wb.midX(), wb.midY()));
    EXPECT_EQ(alert->view()->backgroundColor(), Color::black().withAlpha(AlertPresenter::kDimmedAlpha));
    TransitionDriver::finishAll();
    EXPECT_TRUE(shown);

    bool closed = false;
    alert->dismiss(true, [&] { closed = true; });
    TransitionDriver::finishAll();
    EXPECT_TRUE(closed);
    EXPECT_EQ(WidgetFinder::presentedCard(*appWindow()), nullptr);
    // After dismissal the content is detached from the window, not just hidden.
    EXPECT_EQ(card->window(), nullptr);

    auto sheetContent = View::make({{0, 0}, {wb.size.width, 161}});
    auto sheet = AlertPresenter::make(sheetContent, AlertPresenter::Style::ActionSheet, true,
                                      AlertPresenter::Backdrop::Clear);
    sheet->present(root, false);
    runUntilIdle();
    EXPECT_EQ(WidgetFinder::presentedSheet(*appWindow()), sheet);
    // Full width and flush with the bottom: y is the window's maxY less the content's height of
    // 161.
    EXPECT_EQ(sheetContent->frame(), Rect(0, wb.maxY() - 161, wb.size.width, 161));
    EXPECT_EQ(sheet->view()->backgroundColor(), Color::clear());
    sheet->dismiss(false);
    runUntilIdle();

    for (const auto& e : events()) EXPECT_NE(e.rfind("root.", 0), 0u) << e;
}

TEST_F(AlertPresenterTest, ABackgroundTapClosesOnlyWhenAllowedAndTapsInTheContentStayThere) {
    const Rect wb = appWindow()->bounds();
    int buttonTaps = 0;
    auto content = View::make({{0, 0}, {wb.size.width, 200}});
    auto row = Button::make(Button::Type::Custom, {{0, 0}, {wb.size.width, 40}});
    row->addTarget([&](Control&) { ++buttonTaps; }, ControlEvent::TouchUpInside);
    content->addSubview(row);

    // The false third argument turns off closing by a backdrop tap.
    auto fixed = AlertPresenter::make(View::make({{0, 0}, {100, 100}}), AlertPresenter::Style::Alert, false);
    fixed->present(root, false);
    runUntilIdle();
    // (5, 5) lies outside the centred card, on the backdrop.
    TouchDriver::tapAt(appWindow(), {5, 5});
    TransitionDriver::finishAll();
    EXPECT_EQ(WidgetFinder::presentedCard(*appWindow()), fixed);  // only its buttons close it
    fixed->dismiss(false);
    runUntilIdle();

    auto sheet = AlertPresenter::make(content, AlertPresenter::Style::ActionSheet, true);
    sheet->present(root, true);
    TransitionDriver::finishAll();
    EXPECT_TRUE(TouchDriver::tap(*row));
    // convertPoint with nullptr gives window coordinates; y 150 in the 200-high content lies below
    // the 40-high row, on blank content that must not close the sheet.
    TouchDriver::tapAt(appWindow(), content->convertPoint({wb.size.width / 2, 150}, nullptr));  // blank content
    TransitionDriver::finishAll();
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(WidgetFinder::presentedSheet(*appWindow()), sheet);

    // This sheet was made with true, so a backdrop tap outside its content closes it.
    TouchDriver::tapAt(appWindow(), {5, 5});
    TransitionDriver::finishAll();
    EXPECT_EQ(WidgetFinder::presentedCard(*appWindow()), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AlertPresenterTest, ContentThatSetsItsOwnFrameIsPlacedByItsOwnSize) {
    // Created at 50 by 50, but setFrame forces 200 by 120 whenever the presenter places it.
    auto card = foundation::Object::create<SelfSizingCard>(Rect{0, 0, 50, 50});
    auto alert = AlertPresenter::make(card);
    alert->present(root, false);
    runUntilIdle();
    // A forced layout pass makes the presenter place the card again after presentation.
    alert->view()->setNeedsLayout();
    alert->view()->layoutIfNeeded();
    const Rect wb = appWindow()->bounds();
    EXPECT_EQ(card->frame().size, Size(200, 120));
    EXPECT_EQ(card->center(), Point(wb.midX(), wb.midY()));
}

TEST_F(AlertPresenterTest, APresenterOnItsWayOutTakesNoTouchesNorLetsThemThrough) {
    // A button in the dialog and one in the screen beneath, at the same place.
    int dialogTaps = 0;
    int beneathTaps = 0;
    const Rect place{{60, 300}, {200, 40}};
    auto beneath = Button::make(Button::Type::Custom, place);
    beneath->addTarget([&](Control&) { ++beneathTaps; }, ControlEvent::TouchUpInside);
    root->view()->addSubview(beneath);
    auto content = View::make(appWindow()->bounds());
    auto button = Button::make(Button::Type::Custom, place);
    content->addSubview(button);
    auto alert = AlertPresenter::make(content, AlertPresenter::Style::Alert);
    button->addTarget(
        [&](Control&) {
            ++dialogTaps;
            alert->dismiss(true);
        },
        ControlEvent::TouchUpInside);
    alert->present(root, false);
    runUntilIdle();
    // The button's centre converted to window coordinates for TouchDriver.
    const Point middle = button->convertPoint(button->bounds().center(), nullptr);

    // A second tap 150 ms after the first, while the dialog closes.
    EXPECT_TRUE(TouchDriver::tapAt(appWindow(), middle));
    // At 0.15 s into the animated dismissal the presenter is still on screen but leaving.
    advance(0.15);
    EXPECT_TRUE(alert->isOnItsWayOut());
    // A null hit means the touch went to no view at all, neither the dialog button nor the one
    // beneath.
    EXPECT_EQ(TouchDriver::tapAt(appWindow(), middle), nullptr);
    EXPECT_EQ(dialogTaps, 1);
    EXPECT_EQ(beneathTaps, 0);
    TransitionDriver::finishAll();
    EXPECT_TRUE(TouchDriver::tapAt(appWindow(), middle));
    EXPECT_EQ(beneathTaps, 1) << "once it has gone the screen beneath takes touches again";

    // A finger down before the dismissal and lifted during it taps nothing.
    alert->present(root, false);
    runUntilIdle();
    auto touch = TouchDriver::down(appWindow(), middle);
    EXPECT_TRUE(button->isHighlighted());
    alert->dismiss(true);
    // The dismissal began between the finger going down and coming up, so lifting clears the
    // highlight and fires no TouchUpInside.
    TouchDriver::up(touch);
    EXPECT_FALSE(button->isHighlighted());
    TransitionDriver::finishAll();
    EXPECT_EQ(dialogTaps, 1);
    EXPECT_EQ(beneathTaps, 1);
}
