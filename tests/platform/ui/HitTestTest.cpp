/*
 * Checks View::hitTest on small hand-built view trees. It covers which views are skipped together
 * with their subtrees, front-to-back order among siblings, half-open bounds, pointInside overrides
 * that shrink or grow the touch area and gate children, children's own hitTest overrides, and
 * transforms. Each local View subclass overrides a single hook to make one of these cases visible.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/UiTest.h"
#include "ui/View.h"

using namespace ui;

namespace {

// Accepts touches only in its left half; subviews outside that half are
// unreachable.
class LeftHalfView : public View {
public:
    using View::View;
    // Points arrive in bounds coordinates; on a 100-wide view every x from 50 upward is refused.
    bool pointInside(Point p) const override { return p.x >= 0 && p.x < bounds().size.width / 2 && p.y >= 0 && p.y < bounds().size.height; }
};

// Grows its touch area by 20 points all round.
class GrownView : public View {
public:
    using View::View;
    // On 10x10 bounds, an inset of -20 gives -20...30 on each axis.
    bool pointInside(Point p) const override { return bounds().insetBy(-20, -20).contains(p); }
};

// A custom hitTest that hands every hit to a designated view.
class Redirecting : public View {
public:
    using View::View;
    std::shared_ptr<View> target;
    std::shared_ptr<View> hitTest(Point p) override {
        auto hit = View::hitTest(p);
        // Any hit inside this view, including on the view itself, is replaced by target, while a
        // miss stays null so that views behind it can be tried.
        return hit ? target : nullptr;
    }
};

}  // namespace

class HitTestTest : public UiTest {};

// Semantics: hidden, non-interactive and alpha < 0.01 views (with their
// subtrees) are transparent to touches; pointInside gates the subviews.
TEST_F(HitTestTest, WhatMakesAViewTransparentToTouches) {
    struct Case {
        const char* what;
        std::function<void(View& overlay)> setup;
        bool overlayTakesTouch;
    };
    // The alpha cut-off lies between 0.009, which lets touches through, and 0.01, which takes
    // them. A clear background does not make a view transparent to touches.
    const Case cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"not interactive", [](View& v) { v.setUserInteractionEnabled(false); }, false},
        {"alpha 0", [](View& v) { v.setAlpha(0); }, false},
        {"alpha 0.009", [](View& v) { v.setAlpha(0.009); }, false},
        {"alpha 0.01", [](View& v) { v.setAlpha(0.01); }, true},
        {"clear background", [](View& v) { v.setBackgroundColor(Color::clear()); }, true},
    };
    for (const auto& c : cases) {
        auto root = View::make({0, 0, 100, 100});
        auto below = View::make({0, 0, 100, 100});
        auto overlay = View::make({0, 0, 100, 100});
        // (15,15) lands on the child, which covers 10...30, while (50,50) lands on the overlay
        // itself.
        auto overlayChild = View::make({10, 10, 20, 20});
        overlay->addSubview(overlayChild);
        root->addSubview(below);
        root->addSubview(overlay);
        c.setup(*overlay);
        const auto hitPlain = root->hitTest({50, 50});
        const auto hitChild = root->hitTest({15, 15});
        if (c.overlayTakesTouch) {
            EXPECT_EQ(hitPlain, overlay) << c.what;
            EXPECT_EQ(hitChild, overlayChild) << c.what;
        } else {
            EXPECT_EQ(hitPlain, below) << c.what;
            EXPECT_EQ(hitChild, below) << c.what << ": the subtree goes with it";
        }
    }
}

TEST_F(HitTestTest, FrontmostChildWinsAndOutsideBoundsMisses) {
    auto root = View::make({0, 0, 100, 100});
    auto back = View::make({0, 0, 60, 60});
    auto front = View::make({40, 40, 60, 60});
    root->addSubview(back);
    root->addSubview(front);
    EXPECT_EQ(root->hitTest({50, 50}), front);
    EXPECT_EQ(root->hitTest({10, 10}), back);
    // (90,10) is in neither child, so the root takes it; (100,10) is on the root's max edge and
    // nothing is hit.
    EXPECT_EQ(root->hitTest({90, 10}), root);
    EXPECT_EQ(root->hitTest({100, 10}), nullptr);  // the max edge is outside
    root->bringSubviewToFront(back.get());
    EXPECT_EQ(root->hitTest({50, 50}), back);
}

TEST_F(HitTestTest, PointInsideGatesChildrenAndCanGrowTheArea) {
    auto root = View::make({0, 0, 200, 200});
    auto half = foundation::Object::create<LeftHalfView>(Rect{0, 0, 100, 100});
    auto inRightHalf = View::make({60, 0, 40, 40});
    half->addSubview(inRightHalf);
    root->addSubview(half);
    // (70,10) is inside the child's frame, 60...100, but the parent refuses x of 50 or more, so
    // its children are never asked and the root takes the touch.
    EXPECT_EQ(root->hitTest({70, 10}), root) << "the child lies where its parent refuses touches";
    EXPECT_EQ(root->hitTest({10, 10}), half);

    auto small = foundation::Object::create<GrownView>(Rect{150, 150, 10, 10});
    root->addSubview(small);
    // In root coordinates the grown area is 130...180, so (140,140) reaches the small view and
    // (120,120) does not.
    EXPECT_EQ(root->hitTest({140, 140}), small);
    EXPECT_EQ(root->hitTest({120, 120}), root);
    // A child sticking out of its parent is not reachable there.
    auto parent = View::make({0, 150, 20, 20});
    auto sticking = View::make({0, 0, 100, 20});
    parent->addSubview(sticking);
    root->addSubview(parent);
    EXPECT_EQ(root->hitTest({10, 155}), sticking);
    // The child spans 0...100 but its parent is only 20 wide, so at x 50 the parent refuses and
    // the root is hit.
    EXPECT_EQ(root->hitTest({50, 155}), root);
}

TEST_F(HitTestTest, ChildrenAreAskedThroughTheirVirtualHitTestWithTransforms) {
    auto root = View::make({0, 0, 200, 200});
    auto redirect = foundation::Object::create<Redirecting>(Rect{0, 0, 50, 50});
    auto elsewhere = View::make({150, 150, 10, 10});
    redirect->target = elsewhere;
    root->addSubview(elsewhere);
    root->addSubview(redirect);
    // The redirecting view is frontmost and covers (10,10), and its override returns elsewhere, a
    // view that is not under the point at all.
    EXPECT_EQ(root->hitTest({10, 10}), elsewhere);

    // A scaled view takes touches where it is drawn.
    auto scaled = View::make({100, 0, 20, 20});  // centre (110, 10)
    // The scale is about the centre (110,10): 20 * 3 = 60 wide gives x 80...140 and y -20...40, so
    // (85,5) is inside.
    scaled->setTransform(AffineTransform::makeScale(3, 3));  // spans 80...140
    root->addSubview(scaled);
    EXPECT_EQ(root->hitTest({85, 5}), scaled);
    // Scale 0 takes no touches.
    scaled->setTransform(AffineTransform::makeScale(0, 0));
    EXPECT_NE(root->hitTest({85, 5}), scaled);
}
