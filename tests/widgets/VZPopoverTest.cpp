/*
 * Tests VZPopover, a balloon with an arrow tip that shows either a title menu of rows or a given
 * content view inside a container, over an overlay. The fixture gives each test a plain screen in
 * the test window. showMenu shows the two search types below a point and then runs until idle, so
 * the frames are laid out. Tests tap with TouchDriver and the widgettest helpers, then advance the
 * animation clock to step through fading, reporting and dismissing. Others read frames, anchor
 * points, the animation log, or the drawing recorded in a RecordingContext. One test changes a
 * shared setting and restores it with a scope guard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "foundation/Settings.h"
#include "support/ControllerTest.h"
#include "support/TestWindow.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/AnimationEngine.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/RecordingContext.h"
#include "ui/SpringAnimation.h"
#include "ui/TextMeasurer.h"
#include "widgets/VZPopover.h"

using namespace ui;
using qvtest::TouchDriver;
using widgets::VZPopover;

namespace {

// Two rows, so the menu tests expect two rows and tap indices 0 and 1.
const std::vector<std::string> kSearchTypes = {"主播", "直播间"};

// The expected menu width: the second search type measured in the 14-pt system font, plus 50.
double menuWidth() { return TextMeasurer::width("直播间", Font::systemFont(14)) + 50; }

class VZPopoverTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = widgettest::addPlainScreen(window());
    }
    // The title menu below `point`, laid out.
    std::shared_ptr<VZPopover> showMenu(Point point, VZPopover::SelectedBlock block) {
        auto popover = VZPopover::popover();
        popover->showAtPoint(point, kSearchTypes, screen, std::move(block));
        // Callers get a popover whose table and frames are already laid out.
        runUntilIdle();
        return popover;
    }
    // A bare view of the given size at the origin, used as the balloon's body.
    std::shared_ptr<View> content(double w, double h) { return View::make({0, 0, w, h}); }

    std::shared_ptr<View> screen;
    // Block and dismiss callbacks append here in order, so tests can check their sequence.
    std::vector<std::string> events;
};

}  // namespace

// The arrow is 9 high, so the table starts at y 9 and the balloon is 76 + 9 high. Its x is 100 -
// w/2, which centres the tip on the point, and the anchor at the top middle makes it grow from the
// tip.
TEST_F(VZPopoverTest, TitleMenuHangsBelowThePointWithEveryRowAndTheTipOnThePoint) {
    auto popover = showMenu({100, 80}, nullptr);
    const double w = menuWidth();
    auto table = popover->tableView();
    EXPECT_EQ(table->frame(), (Rect{0, 9, w, 76}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_DOUBLE_EQ(table->layer()->cornerRadius(), 5);
    EXPECT_TRUE(table->clipsToBounds());
    EXPECT_FALSE(table->isScrollEnabled());
    EXPECT_EQ(popover->frame(), (Rect{100 - w / 2, 80, w, 76 + 9}));
    EXPECT_DOUBLE_EQ(popover->arrowTipX(), w / 2);
    EXPECT_EQ(popover->layer()->anchorPoint(), (Point{0.5, 0}));
    EXPECT_EQ(popover->superview(), screen);
    // The overlay covers the container under the balloon, dimmed.
    auto overlay = popover->blackOverlay();
    EXPECT_EQ(overlay->superview(), screen);
    EXPECT_EQ(overlay->frame(), screen->bounds());
    EXPECT_EQ(overlay->backgroundColor(), Color::black().withAlpha(0.1));
    // Cells exist only after layout, so the table is laid out before row 1 is read.
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(1, 0))->textLabel()->text(), "直播间");
}

// The container is 375 wide. The balloon is centred on the point, then pulled 10 pt inside
// whichever edge it crosses. When it is as wide as the container or wider, its right edge sits on
// the container's right edge.
TEST_F(VZPopoverTest, TheBalloonStaysInsideTheContainerWhileTheTipStaysOnThePoint) {
    struct Case {
        const char* name;
        double pointX;
        double contentWidth;
        double x;
    };
    // For example, point 360 with width 100 would start at 310 and end at 410, past 375, so it
    // moves to 265 and the tip sits at 95.
    const std::vector<Case> cases = {
        {"centred", 200, 100, 150},
        {"right edge: 10 pt inside", 360, 100, 375 - 100 - 10},
        {"left edge: 10 pt inside", 5, 100, 10},
        {"as wide as the container: no margin", 300, 375, 0},
        {"wider: from the right edge leftwards", 300, 400, 375 - 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popover = VZPopover::popover();
        popover->showAtPoint({c.pointX, 50}, VZPopover::kPositionDown, content(c.contentWidth, 40), screen);
        runUntilIdle();
        EXPECT_DOUBLE_EQ(popover->frame().origin.x, c.x);
        EXPECT_DOUBLE_EQ(popover->frame().width(), c.contentWidth);
        // Whatever the clamping, origin plus tip x stays on the point. The anchor x is the tip's
        // share of the width, for example 95 / 100 = 0.95.
        EXPECT_DOUBLE_EQ(popover->frame().origin.x + popover->arrowTipX(), c.pointX);
        EXPECT_DOUBLE_EQ(popover->layer()->anchorPoint().x, popover->arrowTipX() / c.contentWidth);
    }
}

// The inset is read as top 2, left 3, bottom 4, right 5. The balloon body is 100 + 3 + 5 = 108
// wide and 40 + 2 + 4 = 46 high, and the frame y is 300 - 46 - 9 = 245. The tip is at the bottom
// centre, 54,55, and the anchor point is at the bottom middle.
TEST_F(VZPopoverTest, UpHangsTheBalloonAboveThePointAndDrawsTheTipAtItsBottom) {
    auto popover = VZPopover::popover();
    popover->setContentInset({2, 3, 4, 5});
    auto body = content(100, 40);
    popover->showAtPoint({200, 300}, VZPopover::kPositionUp, body, screen);
    runUntilIdle();
    // The inset grows the balloon; the arrow adds its height at the bottom.
    EXPECT_EQ(popover->contentViewFrame(), (Rect{0, 0, 108, 46}));
    EXPECT_EQ(popover->frame(), (Rect{146, 300 - 46 - 9, 108, 55}));
    EXPECT_EQ(body->frame(), (Rect{3, 2, 100, 40}));
    EXPECT_DOUBLE_EQ(body->layer()->cornerRadius(), 0);
    EXPECT_EQ(popover->layer()->anchorPoint(), (Point{0.5, 1}));

    // Drawing into a recorder shows that the balloon paints as a single white fill covering its
    // whole bounds.
    RecordingContext cx;
    GraphicsContext::push(&cx);
    popover->drawRect(popover->bounds());
    GraphicsContext::pop();
    ASSERT_EQ(cx.operations().size(), 1u);
    const auto& fill = cx.operations()[0];
    EXPECT_EQ(fill.state.fillColor, Color::white());
    const Rect box = fill.path.boundingBox();
    EXPECT_EQ(box, popover->bounds());  // rounded body above, tip reaching the bottom edge
    bool tipAtBottom = false;
    for (const auto& e : fill.path.elements()) {
        for (const auto& p : e.points) tipAtBottom |= p == Point{54, 55};
    }
    EXPECT_TRUE(tipAtBottom);
}

// With zero width the tip's share would be 0/0, yet the anchor stays centred and the origin stays
// a number.
TEST_F(VZPopoverTest, ContentWithoutWidthKeepsTheAnchorInTheMiddle) {
    auto popover = VZPopover::popover();
    popover->showAtPoint({100, 100}, VZPopover::kPositionDown, content(0, 30), screen);
    runUntilIdle();
    EXPECT_EQ(popover->layer()->anchorPoint(), (Point{0.5, 0}));
    EXPECT_FALSE(std::isnan(popover->frame().origin.x));
}

// A row tap sets alpha to 0 at once. The block runs 0.05 later while the balloon is still in the
// container, and after 0.15 more the dismiss handler runs and the balloon, overlay and table are
// all removed.
TEST_F(VZPopoverTest, ARowTapFadesThenReportsThenDismisses) {
    std::shared_ptr<VZPopover> popover = showMenu({100, 80}, [this](long index) {
        events.push_back("block " + std::to_string(index));
    });
    popover->setDidDismissHandler([this] { events.push_back("dismissed"); });
    // A weak pointer keeps no ownership of the table while its removal is checked.
    std::weak_ptr<View> table = popover->tableView();
    ASSERT_TRUE(widgettest::tapRow(window(), *popover->tableView(), 1));
    EXPECT_DOUBLE_EQ(popover->alpha(), 0);
    EXPECT_TRUE(events.empty());
    advance(0.05);
    EXPECT_EQ(events, (std::vector<std::string>{"block 1"}));
    EXPECT_EQ(popover->superview(), screen);  // shrinking away
    advance(0.15);
    EXPECT_EQ(events, (std::vector<std::string>{"block 1", "dismissed"}));
    EXPECT_EQ(popover->superview(), nullptr);
    EXPECT_EQ(popover->blackOverlay()->superview(), nullptr);
    EXPECT_EQ(table.lock()->superview(), nullptr);
}

// The row block shows the menu again with a new block. The log must show that the first block
// finished and was released only after it ended.
TEST_F(VZPopoverTest, ARowBlockThatShowsTheMenuAgainWithANewBlockRunsToItsEnd) {
    widgettest::blockLog().clear();
    auto popover = VZPopover::popover();
    std::weak_ptr<VZPopover> weak = popover;
    popover->showAtPoint({100, 80}, kSearchTypes, screen,
                         widgettest::reshowingRowBlock("first", [weak, container = screen](widgettest::RowBlock next) {
                             if (auto menu = weak.lock()) menu->showAtPoint({100, 80}, {"新"}, container, std::move(next));
                         }));
    runUntilIdle();
    ASSERT_TRUE(widgettest::tapRow(window(), *popover->tableView(), 1));
    advance(0.25);
    EXPECT_EQ(widgettest::blockLog(), (std::vector<std::string>{"first 1", "first ends", "first released"}));
}

// A tap at 300,500 lands on the overlay outside the balloon. It closes the popover without running
// the row block.
TEST_F(VZPopoverTest, TheOverlayDismissesWithoutReporting) {
    auto popover = showMenu({100, 80}, [this](long index) { events.push_back("block " + std::to_string(index)); });
    TouchDriver::tapAt(window(), {300, 500});
    advance(0.2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(popover->superview(), nullptr);
    // Dismissing what is not shown does nothing.
    popover->dismiss();
    advance(0.2);
    EXPECT_EQ(popover->superview(), nullptr);
}

// Passing a null block keeps the block stored by the earlier show, so the second tap still reports
// "first 0". A new popover shown with null reports nothing but still closes after a tap.
TEST_F(VZPopoverTest, ANullBlockKeepsTheOneStoredBeforeAndAFreshPopoverReportsNothing) {
    auto popover = showMenu({100, 80}, [this](long index) { events.push_back("first " + std::to_string(index)); });
    popover->dismiss();
    advance(0.2);
    popover->showAtPoint({100, 80}, kSearchTypes, screen, nullptr);
    runUntilIdle();
    ASSERT_TRUE(widgettest::tapRow(window(), *popover->tableView(), 0));
    advance(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"first 0"}));
    EXPECT_EQ(popover->superview(), nullptr);

    auto fresh = showMenu({100, 80}, nullptr);
    ASSERT_TRUE(widgettest::tapRow(window(), *fresh->tableView(), 1));
    advance(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"first 0"}));
    EXPECT_EQ(fresh->superview(), nullptr);
}

// With the clear mask the overlay is transparent and lets the tap reach the button at 250,400. The
// popover stays shown even 0.3 later.
TEST_F(VZPopoverTest, AClearMaskLetsTapsThroughAndKeepsThePopover) {
    int pressed = 0;
    auto button = Button::make(Button::Type::Custom, {250, 400, 80, 40});
    button->addTarget([&](Control&) { ++pressed; }, ControlEvent::TouchUpInside);
    screen->addSubview(button);
    auto popover = VZPopover::popover();
    popover->setMaskType(VZPopover::kMaskClear);
    popover->showAtPoint({100, 80}, kSearchTypes, screen, nullptr);
    runUntilIdle();
    EXPECT_EQ(popover->blackOverlay()->backgroundColor(), Color::clear());
    EXPECT_TRUE(TouchDriver::tap(*button));
    advance(0.3);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(popover->superview(), screen);
}

// An unknown mask type leaves the overlay without any background colour, yet a tap on it still
// dismisses.
TEST_F(VZPopoverTest, OtherMasksHaveNoColourButStillClose) {
    auto popover = VZPopover::popover();
    popover->setMaskType(7);
    popover->showAtPoint({100, 80}, kSearchTypes, screen, nullptr);
    runUntilIdle();
    EXPECT_EQ(popover->blackOverlay()->backgroundColor(), std::nullopt);
    TouchDriver::tapAt(window(), {300, 500});
    advance(0.2);
    EXPECT_EQ(popover->superview(), nullptr);
}

// The grow spring lasts 0.4 with damping 0.7 and initial velocity 3. The model values are already
// final, with identity transform and alpha 1, and the did-show handler fires only once 0.4 has
// passed: not at 0.39, but at 0.41.
TEST_F(VZPopoverTest, ItGrowsWithASpringFromNothingAndTheMenuFadesIn) {
    AnimationEngine::shared().clearLog();
    bool shown = false;
    auto popover = VZPopover::popover();
    popover->setDidShowHandler([&] { shown = true; });
    popover->showAtPoint({100, 80}, kSearchTypes, screen, nullptr);
    std::shared_ptr<const SpringAnimation> spring;
    bool fades = false;
    // Only entries for this popover's layer count. Any animation whose description mentions
    // opacity counts as the fade.
    for (const auto& r : AnimationEngine::shared().log()) {
        if (r.layer.lock() != popover->layer()) continue;
        if (auto s = std::dynamic_pointer_cast<const SpringAnimation>(r.animation)) spring = s;
        fades |= r.animation->describe().find("opacity") != std::string::npos;
    }
    ASSERT_TRUE(spring);
    EXPECT_DOUBLE_EQ(spring->duration(), 0.4);
    EXPECT_DOUBLE_EQ(spring->dampingRatio(), 0.7);
    EXPECT_DOUBLE_EQ(spring->initialVelocity(), 3);
    EXPECT_TRUE(fades);
    EXPECT_TRUE(popover->transform().isIdentity());
    EXPECT_DOUBLE_EQ(popover->alpha(), 1);
    advance(0.39);
    EXPECT_FALSE(shown);
    advance(0.02);
    EXPECT_TRUE(shown);
}

// Versions below 7 still grow over 0.4 but without a spring. Each case dismisses its popover so
// the next case starts alone in the screen.
TEST_F(VZPopoverTest, SystemsBeforeVersion7GrowTheBalloonWithoutTheSpring) {
    struct Case {
        const char* systemVersion;
        bool spring;
    };
    const std::vector<Case> cases = {
        {"6.1.3", false}, {"6", false}, {"7.0", true}, {"7", true}, {"10.3.1", true},
    };
    auto& settings = foundation::Settings::shared();
    // Put back even when an assertion ends the test early.
    struct Restore {
        ~Restore() { foundation::Settings::shared().unset("device.systemVersion"); }
    } restore;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemVersion);
        settings.set("device.systemVersion", c.systemVersion);
        AnimationEngine::shared().clearLog();
        bool shown = false;
        auto popover = VZPopover::popover();
        popover->setDidShowHandler([&] { shown = true; });
        popover->showAtPoint({100, 80}, kSearchTypes, screen, nullptr);
        std::shared_ptr<const Animation> growth;
        for (const auto& r : AnimationEngine::shared().log()) {
            if (r.layer.lock() == popover->layer() && r.animation->animatesKeyPath("transform")) growth = r.animation;
        }
        ASSERT_TRUE(growth);
        EXPECT_EQ(std::dynamic_pointer_cast<const SpringAnimation>(growth) != nullptr, c.spring) << growth->describe();
        EXPECT_DOUBLE_EQ(growth->duration(), 0.4);
        advance(0.41);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(popover->transform().isIdentity());
        popover->dismiss();
        advance(0.2);
    }
}

// Anchors span x 40 to 100, so the tip x is 70. For an anchor at y 50, the room above is 50 - 4 =
// 46, under the 100 needed, so the balloon goes down. Automatic placement at y 400 compares 396
// above with 667 - 430 - 4 = 233 below and picks up.
TEST_F(VZPopoverTest, AnchoredToAViewItTakesTheSideWithRoom) {
    struct Case {
        const char* name;
        double anchorY;
        unsigned requested;
        unsigned side;
    };
    // Content 100 high, gap 4; the screen is 667 high; anchors are 30 high.
    const std::vector<Case> cases = {
        {"no room above", 50, VZPopover::kPositionUp, VZPopover::kPositionDown},
        {"no room below", 600, VZPopover::kPositionDown, VZPopover::kPositionUp},
        {"room both sides, up asked", 300, VZPopover::kPositionUp, VZPopover::kPositionUp},
        {"room both sides, down asked", 300, VZPopover::kPositionDown, VZPopover::kPositionDown},
        {"automatic, more room above", 400, 0, VZPopover::kPositionUp},
        {"automatic, more room below", 200, 0, VZPopover::kPositionDown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto anchor = View::make({40, c.anchorY, 60, 30});
        screen->addSubview(anchor);
        auto popover = VZPopover::popover();
        popover->showAtView(anchor, c.requested, content(120, 100), screen);
        runUntilIdle();
        EXPECT_EQ(popover->popoverPosition(), c.side);
        const bool down = c.side == VZPopover::kPositionDown;
        // Below the anchor the point sits 4 under its bottom edge; above it, 4 over its top edge.
        EXPECT_EQ(popover->arrowShowPoint(), (Point{70, down ? c.anchorY + 30 + 4 : c.anchorY - 4}));
        popover->dismiss();
        anchor->removeFromSuperview();
        advance(0.2);
    }
}

// A background colour becomes the balloon's fill colour while the view's own background turns
// clear. Switching the shadow off clears its colour, opacity and radius.
TEST_F(VZPopoverTest, AColourGivenAsBackgroundFillsTheBalloonAndTheShadowCanBeSwitchedOff) {
    auto popover = VZPopover::popover();
    EXPECT_EQ(popover->layer()->shadowColor(), Color::rgb(51 / 255.0, 51 / 255.0, 51 / 255.0, 0.9));
    EXPECT_EQ(popover->layer()->shadowOffset(), (Size{0, 2}));
    EXPECT_DOUBLE_EQ(popover->layer()->shadowOpacity(), 0.5);
    EXPECT_DOUBLE_EQ(popover->layer()->shadowRadius(), 2);
    popover->setBackgroundColor(Color::red());
    EXPECT_EQ(popover->backgroundColor(), Color::clear());
    EXPECT_EQ(popover->contentColor(), Color::red());
    popover->setApplyShadow(false);
    EXPECT_EQ(popover->layer()->shadowColor(), std::nullopt);
    EXPECT_DOUBLE_EQ(popover->layer()->shadowOpacity(), 0);
    EXPECT_DOUBLE_EQ(popover->layer()->shadowRadius(), 0);
}

namespace {
// ControllerTest supplies a key window with a root controller through showRoot.
class VZPopoverKeyWindowTest : public ControllerTest {};
}  // namespace

// Given text and no container, the popover goes into the root view of the key window. It wraps the
// text in a clear label with a 3-pt inset on each side, so the content frame is the label plus 6
// each way.
TEST_F(VZPopoverKeyWindowTest, TextBalloonsShowInTheKeyWindowsRootScreen) {
    auto root = showRoot("root");
    auto anchor = View::make({100, 300, 80, 30});
    root->view()->addSubview(anchor);
    auto popover = VZPopover::popover();
    popover->showAtView(anchor, AttributedString("提示"));
    runUntilIdle();
    EXPECT_EQ(popover->superview(), root->view());
    EXPECT_EQ(popover->contentInset(), (EdgeInsets{3, 3, 3, 3}));
    auto label = std::dynamic_pointer_cast<Label>(popover->contentView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "提示");
    EXPECT_EQ(label->backgroundColor(), Color::clear());
    EXPECT_EQ(popover->contentViewFrame().size,
              (Size{label->frame().width() + 6, label->frame().height() + 6}));
}
