/*
 * Tests the constraint builder. Each make call receives a view and a block, the block states
 * constraints relative to the superview, to siblings or to constants, and the returned constraints
 * are installed so that a layout pass of the container (layoutIfNeeded, or the window's pass
 * during runUntilIdle) solves them into frames. The fixture gives a 320×480 container in the
 * window, an unconstrained sibling anchor at (20, 30, 100, 40), and a view to constrain. The tests
 * cover exact frames for each kind of constraint, independence from installation order,
 * inequalities against intrinsic sizes, constant changes, animation, conflicts reported through
 * the captured log, views with no superview, and labels and buttons whose text changes their size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "support/UiTest.h"
#include "ui/BasicAnimation.h"
#include "ui/Button.h"
#include "ui/ConstraintSolver.h"
#include "ui/Label.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

using namespace ui;

namespace {

// Stands in for a label: a view whose content asks for a size.
class IntrinsicView : public View {
public:
    // Reports a fixed intrinsic size so that the inequality cases can choose how wide the content
    // wants to be.
    explicit IntrinsicView(Size intrinsic) : intrinsic_(intrinsic) {}
    Size intrinsicContentSize() const override { return intrinsic_; }

private:
    Size intrinsic_;
};

class LayoutConstraintMakerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fixed 320×480 container makes every expected frame computable by hand.
        container = foundation::Object::create<View>(Rect{0, 0, 320, 480});
        window()->addSubview(container);
        anchor = foundation::Object::create<View>(Rect{20, 30, 100, 40});
        container->addSubview(anchor);
        view = foundation::Object::create<View>(Rect{1, 2, 3, 4});
        container->addSubview(view);
    }

    std::shared_ptr<View> container;
    std::shared_ptr<View> anchor;  // an unconstrained sibling
    std::shared_ptr<View> view;
};

TEST_F(LayoutConstraintMakerTest, KindsSolveToExactFrames) {
    using M = LayoutConstraintMaker;
    struct Case {
        const char* name;
        std::function<void(M&, const std::shared_ptr<View>& self, const std::shared_ptr<View>& anchor)> build;
        Rect expected;
    };
    // Expected frames are worked from the 320×480 container; for example, edges inset 10 gives 320
    // − 20 = 300 by 480 − 20 = 460.
    const std::vector<Case> cases = {
        {"edges inset", [](M& m, auto&, auto&) { m.edges().equalToSuperview().inset(10); }, {10, 10, 300, 460}},
        {"horizontal edges inset, a height and a top",
         [](M& m, auto&, auto&) {
             // Width 320 − 2 × 12 = 296.
             m.horizontalEdges().equalToSuperview().inset(12);
             m.top().equalTo(30);
             m.height().equalTo(44);
         },
         {12, 30, 296, 44}},
        {"vertical edges inset, a width and a left",
         [](M& m, auto&, auto&) {
             // Height 480 − 2 × 5 = 470.
             m.verticalEdges().equalToSuperview().inset(5);
             m.left().equalTo(7);
             m.width().equalTo(20);
         },
         {7, 5, 20, 470}},
        {"superview offsets and fixed size",
         [](M& m, auto&, auto&) {
             m.left().equalTo(15);
             m.top().equalToSuperview().offset(20);
             m.size().equalTo(40);
         },
         {15, 20, 40, 40}},
        {"right and bottom only keep the size",
         [](M& m, auto&, auto&) {
             // Right at 310 minus a width of 50 gives x 260; bottom at 460 minus a height of 60
             // gives y 400.
             m.right().equalToSuperview().offset(-10);
             m.bottom().equalToSuperview().offset(-20);
             m.width().equalTo(50);
             m.height().equalTo(60);
         },
         {260, 400, 50, 60}},
        {"centred in the superview",
         [](M& m, auto&, auto&) {
             // (320 − 100)/2 = 110 and (480 − 100)/2 = 190.
             m.center().equalToSuperview();
             m.size().equalTo(100);
         },
         {110, 190, 100, 100}},
        {"below a sibling with its left and width",
         [](M& m, auto&, auto& a) {
             // Below the anchor's bottom at 30 + 40 with a gap of 8 gives y 78.
             m.below(a, 8);
             m.left().equalTo(a);
             m.width().equalTo(a);
             m.height().equalTo(20);
         },
         {20, 78, 100, 20}},
        {"right of a sibling, stretched to the superview, centred on it",
         [](M& m, auto&, auto& a) {
             // The anchor's right edge at 120 plus 5 gives x 125, the right edge at 310 gives a
             // width of 185, and the anchor's centre y of 50 minus half of 10 gives y 45.
             m.left().equalTo(a, LayoutAttribute::Right).offset(5);
             m.right().equalToSuperview().offset(-10);
             m.centerY().equalTo(a);
             m.height().equalTo(10);
         },
         {125, 45, 185, 10}},
        {"above a sibling",
         [](M& m, auto&, auto& a) {
             // The anchor's top at 30 minus 4 puts the bottom at 26, so a height of 10 gives y 16.
             m.bottom().equalTo(a, LayoutAttribute::Top).offset(-4);
             m.left().equalTo(0);
             m.size().equalTo(10);
         },
         {0, 16, 10, 10}},
        {"width = height",
         [](M& m, auto& self, auto&) {
             m.left().equalTo(5);
             m.top().equalTo(6);
             m.height().equalTo(30);
             // The width is tied to the view's own height of 30.
             m.width().equalTo(self, LayoutAttribute::Height);
         },
         {5, 6, 30, 30}},
        {"leading and trailing are left and right",
         [](M& m, auto&, auto&) {
             // Leading and trailing solve as left and right here: 320 − 24 = 296.
             m.leading().equalToSuperview().offset(12);
             m.trailing().equalToSuperview().offset(-12);
             m.top().equalTo(0);
             m.height().equalTo(1);
         },
         {12, 0, 296, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = foundation::Object::create<View>(Rect{1, 2, 3, 4});
        container->addSubview(v);
        // make returns the installed constraints, so an empty result would mean nothing took hold.
        auto made = M::make(v, [&](M& m) { c.build(m, v, anchor); });
        EXPECT_FALSE(made.empty());
        container->layoutIfNeeded();
        EXPECT_EQ(v->frame(), c.expected);
        // Constraining against the anchor never moves the anchor.
        EXPECT_EQ(anchor->frame(), (Rect{20, 30, 100, 40}));
        v->removeFromSuperview();
    }
}

TEST_F(LayoutConstraintMakerTest, ChainsSolveWhateverTheInstallationOrder) {
    auto middle = foundation::Object::create<View>();
    container->addSubview(middle);
    // The bottom view depends on the middle one, whose constraints come later.
    LayoutConstraintMaker::make(view, [&](auto& m) {
        m.below(middle, 10);
        m.left().equalTo(middle);
        m.right().equalTo(middle);
        m.bottom().equalToSuperview().offset(-10);
    });
    LayoutConstraintMaker::make(middle, [&](auto& m) {
        m.below(anchor, 5);
        m.left().equalToSuperview().offset(20);
        m.right().equalToSuperview().offset(-20);
        m.height().equalTo(50);
    });
    container->layoutIfNeeded();
    // Middle sits 5 below the anchor's bottom at 70, giving y 75, with x 20 and width 320 − 40 =
    // 280.
    EXPECT_EQ(middle->frame(), (Rect{20, 75, 280, 50}));
    // View starts at 75 + 50 + 10 = 135 and ends at 480 − 10, so its height is 335.
    EXPECT_EQ(view->frame(), (Rect{20, 135, 280, 335}));

    // A resized superview lays the chain out again.
    container->setFrame({0, 0, 200, 300});
    container->layoutIfNeeded();
    // In the 200×300 container the width is 160 and the height is 290 − 135 = 155.
    EXPECT_EQ(middle->frame(), (Rect{20, 75, 160, 50}));
    EXPECT_EQ(view->frame(), (Rect{20, 135, 160, 155}));
}

TEST_F(LayoutConstraintMakerTest, InequalitiesHoldOnlyWhenViolated) {
    struct Case {
        const char* name;
        Size intrinsic;
        bool lessThan;  // right <= button's left - 5, else left >= anchor's left
        Rect expected;
    };
    // The button's left is at 250, so the cap on the right edge is 245: 60 fits from 10, while 400
    // is cut to 235. With the right edge at 310, 100 starts at 210, while 400 is held back at the
    // anchor's left of 20, leaving 290.
    const std::vector<Case> cases = {
        {"short label keeps its intrinsic width", {60, 20}, true, {10, 0, 60, 20}},
        {"long label stops before the button", {400, 20}, true, {10, 0, 235, 20}},
        {"narrow image keeps its width right-aligned", {100, 20}, false, {210, 0, 100, 20}},
        {"wide image starts at the title's left", {400, 20}, false, {20, 0, 290, 20}},
    };
    auto button = foundation::Object::create<View>(Rect{250, 0, 60, 20});
    container->addSubview(button);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = foundation::Object::create<IntrinsicView>(c.intrinsic);
        container->addSubview(v);
        LayoutConstraintMaker::make(v, [&](auto& m) {
            m.top().equalTo(0);
            if (c.lessThan) {
                m.left().equalTo(10);
                m.right().lessThanOrEqualTo(button, LayoutAttribute::Left).offset(-5);
            } else {
                m.right().equalToSuperview().offset(-10);
                m.left().greaterThanOrEqualTo(anchor, LayoutAttribute::Left);
            }
        });
        container->layoutIfNeeded();
        EXPECT_EQ(v->frame(), c.expected);
        v->removeFromSuperview();
    }
}

TEST_F(LayoutConstraintMakerTest, ChangedConstantTakesEffectOnTheNextLayoutPass) {
    std::shared_ptr<LayoutConstraint> top;
    LayoutConstraintMaker::make(view, [&](auto& m) {
        // constraint() hands back the installed constraint so that it can be changed or removed
        // later.
        top = m.top().equalToSuperview().offset(10).constraint();
        m.left().equalTo(0);
        m.size().equalTo(20);
    });
    ASSERT_TRUE(top);
    runUntilIdle();
    EXPECT_EQ(view->frame(), (Rect{0, 10, 20, 20}));

    // Changing the constant only marks the container for layout; the frame moves on the next pass.
    top->setConstant(50);
    EXPECT_TRUE(container->needsLayout());
    EXPECT_EQ(view->frame().minY(), 10);  // not before the pass
    runUntilIdle();                       // the window's own pass
    EXPECT_EQ(view->frame(), (Rect{0, 50, 20, 20}));

    // Removed constraints no longer hold the view.
    LayoutConstraintMaker::remove({top});
    view->setFrame({0, 99, 20, 20});
    container->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (Rect{0, 99, 20, 20}));
    top->setConstant(0);
    EXPECT_FALSE(container->needsLayout());
}

TEST_F(LayoutConstraintMakerTest, ConstantChangedInAnAnimationBlockAnimatesTheFrame) {
    std::shared_ptr<LayoutConstraint> top;
    LayoutConstraintMaker::make(view, [&](auto& m) {
        top = m.top().equalTo(0).constraint();
        m.left().equalTo(0);
        m.size().equalTo(20);
    });
    container->layoutIfNeeded();
    ASSERT_EQ(view->frame(), (Rect{0, 0, 20, 20}));

    bool finished = false;
    // Calling layoutIfNeeded inside the block turns the frame change into a position animation
    // lasting the block's duration.
    ViewAnimation::animate(
        0.4,
        [&] {
            top->setConstant(100);
            container->layoutIfNeeded();
        },
        [&](bool f) { finished = f; });
    EXPECT_EQ(view->frame(), (Rect{0, 100, 20, 20}));  // the model is final at once
    auto pos = std::dynamic_pointer_cast<const BasicAnimation>(view->layer()->animationForKey("position"));
    ASSERT_TRUE(pos);
    // The position is the layer's centre: (10, 10) moves to (10, 110).
    EXPECT_EQ(pos->fromValue(), AnimationValue(Point{10, 10}));
    EXPECT_EQ(pos->toValue(), AnimationValue(Point{10, 110}));
    const Point mid = view->layer()->presentationValueAt("position", 0.2).as<Point>();
    EXPECT_GT(mid.y, 10);
    EXPECT_LT(mid.y, 110);
    // Slightly past 0.4 so that the end falls inside the advance.
    advance(0.41);
    EXPECT_TRUE(finished);
}

TEST_F(LayoutConstraintMakerTest, ConflictIsADebugLineAndTheEarlierConstraintWins) {
    std::vector<std::string> lines;
    foundation::Log::setCapture([&](const std::string& line) { lines.push_back(line); });
    // Edges come first and hold; the width of 200 and the top at the anchor's bottom each conflict
    // with them and are dropped, giving two logged lines.
    LayoutConstraintMaker::make(view, [&](auto& m) {
        m.edges().equalToSuperview();
        m.width().equalTo(200);  // contradicts left and right
        m.below(anchor, 0);      // contradicts top
    });
    container->layoutIfNeeded();
    // Capture is reset before the assertions.
    foundation::Log::setCapture({});
    EXPECT_EQ(view->frame(), (Rect{0, 0, 320, 480}));
    EXPECT_EQ(ConstraintSolver::of(*container)->lastConflictCount(), 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Unable to satisfy constraint View.width == 200"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("View.top == View.bottom"), std::string::npos) << lines[1];
}

TEST_F(LayoutConstraintMakerTest, ViewsWithoutOrOutOfTheirSuperviewAreLeftAlone) {
    std::vector<std::string> lines;
    foundation::Log::setCapture([&](const std::string& line) { lines.push_back(line); });
    auto loose = foundation::Object::create<View>(Rect{1, 2, 3, 4});
    // A view with no superview gets no constraints, and one log line explains why.
    EXPECT_TRUE(LayoutConstraintMaker::make(loose, [](auto& m) { m.edges().equalTo(0); }).empty());
    foundation::Log::setCapture({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("without a superview"), std::string::npos);

    LayoutConstraintMaker::make(view, [&](auto& m) { m.edges().equalTo(anchor); });
    container->layoutIfNeeded();
    EXPECT_EQ(view->frame(), anchor->frame());
    view->removeFromSuperview();
    anchor->removeFromSuperview();
    container->setFrame({0, 0, 10, 10});
    container->layoutIfNeeded();  // nothing left to solve, nothing breaks
    // With both views out of the container, the view keeps its last solved frame, the anchor's
    // frame, through the resize.
    EXPECT_EQ(view->frame(), (Rect{20, 30, 100, 40}));
}

TEST_F(LayoutConstraintMakerTest, LabelInACellContentViewUsesItsTextSize) {
    auto cell = TableViewCell::make();
    cell->setFrame({0, 0, 320, 60});
    container->addSubview(cell);
    auto label = Label::make();
    label->setText("Followers");
    cell->contentView()->addSubview(label);
    auto accessory = foundation::Object::create<View>(Rect{280, 0, 30, 60});
    cell->contentView()->addSubview(accessory);
    // The label takes its width from its text; only the right edge is capped, at the accessory's
    // left of 280 minus 5 = 275.
    LayoutConstraintMaker::make(label, [&](auto& m) {
        m.left().equalToSuperview().offset(15);
        m.centerY().equalToSuperview();
        m.right().lessThanOrEqualTo(accessory, LayoutAttribute::Left).offset(-5);
    });
    container->layoutIfNeeded();
    const Size text = label->intrinsicContentSize();
    ASSERT_GT(text.width, 0);
    // Centred in the 60-high content view at y = (60 − h)/2.
    EXPECT_EQ(label->frame(), (Rect{15, (60 - text.height) / 2, text.width, text.height}));

    // A text of another size schedules the content view's pass by itself.
    label->setText("Followers and friends");
    EXPECT_TRUE(cell->contentView()->needsLayout());
    runUntilIdle();
    EXPECT_EQ(label->frame().width(), label->intrinsicContentSize().width);
    EXPECT_GT(label->frame().width(), text.width);
    EXPECT_FALSE(label->isTruncated());

    label->setText(std::string(200, 'W'));  // far wider than the room left
    runUntilIdle();
    // Text far too wide is stopped at the cap of 275 and keeps its left edge at 15.
    EXPECT_EQ(label->frame().maxX(), 275);
    EXPECT_EQ(label->frame().minX(), 15);

    // A change that keeps the size asks for no pass of the container.
    const int passes = cell->contentView()->layoutCount();
    label->setTextColor(Color::red());
    label->setText(std::string(200, 'W'));
    runUntilIdle();
    EXPECT_EQ(cell->contentView()->layoutCount(), passes);
}

TEST_F(LayoutConstraintMakerTest, AButtonWhoseTitleChangesItsSizeIsPlacedAgain) {
    auto button = Button::make(Button::Type::System);
    button->setTitle("Follow");
    container->addSubview(button);
    LayoutConstraintMaker::make(button, [&](auto& m) {
        // Only the right and top are constrained, so the size comes from the title and the right
        // edge stays at 320 − 10 = 310.
        m.right().equalToSuperview().offset(-10);
        m.top().equalToSuperview().offset(10);
    });
    runUntilIdle();
    const double narrow = button->frame().width();
    button->setTitle("Following everyone");
    runUntilIdle();
    EXPECT_EQ(button->frame().width(), button->intrinsicContentSize().width);
    EXPECT_GT(button->frame().width(), narrow);
    EXPECT_EQ(button->frame().maxX(), 310);
}

}  // namespace
