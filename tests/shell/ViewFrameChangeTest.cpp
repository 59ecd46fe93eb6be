/*
 * Tests the ViewFrameChange helpers. It covers frame setters that each change one value, checks of
 * direct subviews by exact class and by subclass, the walk from a view up to the controller that
 * shows it, building a view from a layout registered under its class name, and small geometry and
 * transition helpers. The fixture empties the shared LayoutRegistry after each test, so a layout
 * added in one test is not seen by the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/ViewFrameChange.h"
#include "support/UiTest.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutRegistry.h"
#include "ui/TransitionAnimation.h"
#include "ui/ViewController.h"

namespace {

using shell::ViewFrameChange;
using ui::Rect;
using ui::View;

// A Label subclass used to tell exact-class matches from subclass matches; no layout is registered
// under its name.
class FrameBadgeLabel : public ui::Label {};

// A View subclass whose class name is the layout key in the layout test.
class ProfileCard : public View {};

class ViewFrameChangeTest : public UiTest {
protected:
    void TearDown() override {
        ui::LayoutRegistry::shared().clear();
        UiTest::TearDown();
    }
};

TEST_F(ViewFrameChangeTest, EachSetterChangesOnlyItsOwnValue) {
    struct Case {
        const char* name;
        std::function<void(View&)> set;
        Rect expected;
    };
    // Every case starts from the frame (10, 20, 30, 40): centre (25, 40), right 40, bottom 60.
    const std::vector<Case> cases = {
        {"x", [](View& v) { ViewFrameChange::setX(v, 5); }, {5, 20, 30, 40}},
        {"y", [](View& v) { ViewFrameChange::setY(v, -7); }, {10, -7, 30, 40}},
        {"width", [](View& v) { ViewFrameChange::setWidth(v, 50); }, {10, 20, 50, 40}},
        {"height", [](View& v) { ViewFrameChange::setHeight(v, 1); }, {10, 20, 30, 1}},
        {"size",
         [](View& v) {
             // setSize keeps the origin (10, 20).
             ViewFrameChange::setSize(v, {3, 4});
         },
         {10, 20, 3, 4}},
        {"origin",
         [](View& v) {
             ViewFrameChange::setOrigin(v, {0, 0});
         },
         {0, 0, 30, 40}},
        {"centerX", [](View& v) { ViewFrameChange::setCenterX(v, 0); }, {-15, 20, 30, 40}},
        {"centerY", [](View& v) { ViewFrameChange::setCenterY(v, 100); }, {10, 80, 30, 40}},
        {"right moves, keeps the width",
         [](View& v) { ViewFrameChange::setRight(v, 100); },
         {70, 20, 30, 40}},
        {"bottom moves, keeps the height",
         [](View& v) { ViewFrameChange::setBottom(v, 100); },
         {10, 60, 30, 40}},
    };
    // Each case gets a fresh view, so one setter cannot leak into the next. Worked numbers: the
    // width is 30, so centerX 0 puts x at -15; the height is 40, so centerY 100 gives y 80; right
    // 100 gives x 70; bottom 100 gives y 60.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = View::make({10, 20, 30, 40});
        c.set(*view);
        EXPECT_EQ(view->frame(), c.expected);
    }

    auto view = View::make({10, 20, 30, 40});
    // right is x + width = 10 + 30, bottom is y + height = 20 + 40, and the centre is (10 + 15, 20
    // + 20).
    EXPECT_EQ(ViewFrameChange::right(*view), 40);
    EXPECT_EQ(ViewFrameChange::bottom(*view), 60);
    EXPECT_EQ(ViewFrameChange::centerX(*view), 25);
    EXPECT_EQ(ViewFrameChange::centerY(*view), 40);
}

TEST_F(ViewFrameChangeTest, ClassTestsTellExactClassesFromSubclasses) {
    auto parent = View::make({0, 0, 100, 100});
    auto plain = ui::Label::make();
    auto badge = foundation::Object::create<FrameBadgeLabel>();
    auto image = ui::ImageView::make();
    auto nested = ui::Label::make();
    // The nested label sits inside image, so it shows whether the checks look only at direct
    // subviews.
    image->addSubview(nested);  // not a direct subview of parent

    parent->addSubview(badge);
    parent->addSubview(image);
    // Only a subclass of Label sits directly in parent so far.
    EXPECT_FALSE(ViewFrameChange::containsSubViewOfClassType<ui::Label>(*parent));
    EXPECT_TRUE(ViewFrameChange::containsSubViewOfClassType<FrameBadgeLabel>(*parent));
    parent->addSubview(plain);
    EXPECT_TRUE(ViewFrameChange::containsSubViewOfClassType<ui::Label>(*parent));

    // Removing by class takes the subclass too, and nothing else.
    ViewFrameChange::removeSubviewsWithSubviewClass<ui::Label>(*parent);
    ASSERT_EQ(parent->subviews().size(), 1u);
    EXPECT_EQ(parent->subviews()[0], image);
    // Removal does not descend into subviews, so the label nested in image stays attached.
    EXPECT_EQ(nested->superview(), image);

    ViewFrameChange::removeAllSubViews(*parent);
    EXPECT_TRUE(parent->subviews().empty());
    // Each removed subview is detached, so its superview becomes null.
    EXPECT_EQ(image->superview(), nullptr);
}

TEST_F(ViewFrameChangeTest, BelongViewControllerFindsTheScreenShowingTheView) {
    auto screen = ui::ViewController::make();
    auto cell = View::make({0, 0, 320, 44});
    auto button = View::make({0, 0, 10, 10});
    cell->addSubview(button);
    screen->view()->addSubview(cell);

    // The walk goes from button through cell up to the screen's root view.
    EXPECT_EQ(ViewFrameChange::belongViewController(*button), screen);
    EXPECT_EQ(ViewFrameChange::belongViewController(*cell), screen);

    // A child screen's views belong to the child; the child's root view itself (the walk
    // starts at its superview) belongs to the parent.
    auto child = ui::ViewController::make();
    screen->addChildViewController(child);
    cell->addSubview(child->view());
    auto inChild = View::make();
    child->view()->addSubview(inChild);
    EXPECT_EQ(ViewFrameChange::belongViewController(*inChild), child);
    EXPECT_EQ(ViewFrameChange::belongViewController(*child->view()), screen);

    // The root view has no screen above it; a loose view has none at all.
    EXPECT_EQ(ViewFrameChange::belongViewController(*screen->view()), nullptr);
    EXPECT_EQ(ViewFrameChange::belongViewController(*View::make()), nullptr);
}

TEST_F(ViewFrameChangeTest, ViewFromXibAnswersTheLastTopLevelObjectOfTheLayoutNamedLikeTheClass) {
    std::shared_ptr<ProfileCard> built;
    // Two top-level objects are registered, so viewFromXib must answer the last one, the
    // ProfileCard, and not the plain View that comes first.
    ui::LayoutRegistry::shared().add("ProfileCard", [&](ui::LayoutBuilder& b) {
        b.topLevel(View::make());
        built = b.topLevel(foundation::Object::create<ProfileCard>());
    });
    EXPECT_EQ(ViewFrameChange::nib<ProfileCard>(), "ProfileCard");
    auto card = ViewFrameChange::viewFromXib<ProfileCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card, built);

    // No layout of that name: nothing.
    EXPECT_EQ(ViewFrameChange::viewFromXib<FrameBadgeLabel>(), nullptr);
}

TEST_F(ViewFrameChangeTest, SmallGeometryHelpersAndTheTransition) {
    auto parent = View::make({0, 0, 320, 480});
    auto child = View::make({0, 400, 100, 50});
    parent->addSubview(child);
    // The superview's height of 480 minus the child's bottom of 400 + 50 gives 30.
    EXPECT_EQ(ViewFrameChange::bottomFromSuperView(*child), 30);
    // The 200-wide result is centred in the 320-wide parent, so x = (320 - 200) / 2 = 60, and its
    // height is the 80 given.
    EXPECT_EQ(ViewFrameChange::midFrameWithHeight(*parent, 80, 200), (Rect{60, 200, 200, 80}));

    // Exactly one transition is added to the child's layer, carrying the given type and duration
    // and an ease-in-ease-out timing.
    ViewFrameChange::simpleTransitionWithDuration(*child, 0.3, "fade");
    const auto animations = child->layer()->animations();
    ASSERT_EQ(animations.size(), 1u);
    auto transition =
        std::dynamic_pointer_cast<const ui::TransitionAnimation>(animations[0].animation);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->type(), "fade");
    EXPECT_DOUBLE_EQ(transition->duration(), 0.3);
    EXPECT_EQ(transition->timingFunction(), ui::TimingFunction::easeInEaseOut());
}

}  // namespace
