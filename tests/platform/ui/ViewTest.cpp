#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "support/UiTest.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/ViewDelegate.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// Records what the toolkit tells it.
class ProbeView : public View {
    QV_VIEW_CLASS(ProbeView, View)
public:
    explicit ProbeView(const Rect& frame = {}, std::vector<std::string>* log = nullptr) : View(frame), log_(log) {}
    void removeFromSuperview() override {
        if (log_) log_->push_back("remove " + std::to_string(tag()));
        View::removeFromSuperview();
    }
    void didMoveToWindow() override {
        if (log_) log_->push_back(std::string(window() ? "in window " : "out of window ") + std::to_string(tag()));
    }
    void layoutSubviews() override {
        if (log_) log_->push_back("layout " + std::to_string(tag()));
    }

private:
    std::vector<std::string>* log_;
};

class BadgeView : public ProbeView {
    QV_VIEW_CLASS(BadgeView, ProbeView)
public:
    using ProbeView::ProbeView;
};

class ViewOwner : public Responder, public ViewDelegate {
public:
    int didLayout = 0;
    void viewDidLayoutSubviews(View&) override { ++didLayout; }
};

class Focusable : public View {
public:
    using View::View;
    bool canBecomeFirstResponder() const override { return true; }
};

std::vector<View*> raw(const std::vector<std::shared_ptr<View>>& views) {
    std::vector<View*> out;
    for (auto& v : views) out.push_back(v.get());
    return out;
}

}  // namespace

class ViewTest : public UiTest {
protected:
    // A fixture member: views released at the end of the turn may still log
    // after a test body has ended.
    std::vector<std::string> events;
};

TEST_F(ViewTest, FrameBoundsAndCenterStayConsistent) {
    auto v = View::make({10, 20, 100, 50});
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    EXPECT_EQ(v->center(), Point(60, 45));
    v->setCenter({0, 0});
    EXPECT_EQ(v->frame(), Rect(-50, -25, 100, 50));
    v->setBounds({5, 5, 40, 20});  // size changes around the centre; origin scrolls the content
    EXPECT_EQ(v->frame(), Rect(-20, -10, 40, 20));
    v->setTransform(AffineTransform::makeScale(2, 2));
    EXPECT_EQ(v->frame(), Rect(-40, -20, 80, 40));
    EXPECT_EQ(v->bounds().size, Size(40, 20));  // the transform leaves bounds alone
    // The layer's anchor moves the frame, as a corrected position does.
    auto w = View::make({0, 0, 100, 100});
    w->layer()->setAnchorPoint({0.5, 1});
    EXPECT_EQ(w->frame(), Rect(0, -50, 100, 100));
    w->layer()->setPosition({50, 100});
    EXPECT_EQ(w->frame(), Rect(0, 0, 100, 100));
}

TEST_F(ViewTest, HierarchyMovesReorderAndReparent) {
    auto parent = View::make();
    auto other = View::make();
    auto a = View::make(), b = View::make(), c = View::make(), d = View::make();
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    EXPECT_EQ(raw(parent->subviews()), (std::vector<View*>{c.get(), a.get(), b.get()}));
    parent->insertSubviewBelow(d, b.get());
    EXPECT_EQ(raw(parent->subviews()), (std::vector<View*>{c.get(), a.get(), d.get(), b.get()}));
    parent->bringSubviewToFront(c.get());
    EXPECT_EQ(raw(parent->subviews()), (std::vector<View*>{a.get(), d.get(), b.get(), c.get()}));
    parent->insertSubview(b, 99);  // past the end appends
    EXPECT_EQ(raw(parent->subviews()), (std::vector<View*>{a.get(), d.get(), c.get(), b.get()}));
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(raw(parent->subviews()), (std::vector<View*>{b.get(), a.get(), d.get(), c.get()}));
    // Layers follow the view order.
    ASSERT_EQ(parent->layer()->sublayers().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(parent->layer()->sublayers()[i], parent->subviews()[i]->layer());

    // Re-parenting moves the view.
    other->addSubview(a);
    EXPECT_EQ(a->superview(), other);
    EXPECT_EQ(parent->subviews().size(), 3u);
    EXPECT_EQ(a->layer()->superlayer(), other->layer());

    // A view cannot contain itself.
    a->addSubview(other);
    EXPECT_EQ(other->superview(), nullptr);
    a->addSubview(a);
    EXPECT_TRUE(a->subviews().empty());
}

TEST_F(ViewTest, StandaloneLayersKeepTheirPlaceAmongSubviewLayers) {
    auto parent = View::make();
    auto line = Layer::make();
    auto a = View::make(), b = View::make();
    parent->addSubview(a);
    parent->layer()->addSublayer(line);
    parent->insertSubview(b, 0);
    EXPECT_EQ(parent->layer()->sublayers(), (std::vector<std::shared_ptr<Layer>>{b->layer(), a->layer(), line}));
}

TEST_F(ViewTest, DestroyingAParentDetachesChildrenThroughRemoveFromSuperview) {
    auto child = foundation::Object::create<ProbeView>(Rect{}, &events);
    child->setTag(7);
    {
        auto parent = View::make();
        parent->addSubview(child);
        ASSERT_EQ(child->superview(), parent);
    }
    runUntilIdle();  // removal keeps the parent's view alive to the end of the turn only
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->layer()->superlayer(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"remove 7"}));
}

TEST_F(ViewTest, RemovedViewLivesUntilTheEndOfTheTurn) {
    std::weak_ptr<View> weak;
    {
        auto v = View::make();
        weak = v;
        window()->addSubview(v);
    }
    loop().post([weak] {
        auto v = weak.lock();
        ASSERT_TRUE(v);
        View* raw = v.get();
        v.reset();
        raw->removeFromSuperview();
        // Still alive inside the turn that removed it.
        EXPECT_FALSE(weak.expired());
    });
    runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ViewTest, LiveCountCoversEveryClassUntilTheLastReferenceGoes) {
    const int baseline = View::liveCount();
    {
        auto parent = View::make();
        parent->addSubview(foundation::Object::create<BadgeView>());
        parent->addSubview(foundation::Object::create<ProbeView>());
        EXPECT_EQ(View::liveCount(), baseline + 3);
        window()->addSubview(parent);
    }
    EXPECT_EQ(View::liveCount(), baseline + 3) << "the window keeps the tree";
    window()->subviews().back()->removeFromSuperview();
    EXPECT_EQ(View::liveCount(), baseline + 3) << "until the end of the turn that removed it";
    runUntilIdle();
    EXPECT_EQ(View::liveCount(), baseline);
}

TEST_F(ViewTest, ATreeRemovedInATestsLastTurnIsGoneOnceTheNextTestsLoopIsSetUp) {
    const int baseline = View::liveCount();
    // Six levels, as a table's cell, its content view and what they hold: releasing a view
    // defers its subviews to the turn after, so each level dies a turn later than the one above.
    auto root = View::make();
    std::weak_ptr<View> deepest = root;
    for (int level = 2; level <= 6; ++level) {
        auto child = View::make();
        deepest.lock()->addSubview(child);
        deepest = child;
    }
    window()->addSubview(root);
    loop().post([weak = std::weak_ptr<View>(root)] {
        if (auto tree = weak.lock()) tree->removeFromSuperview();
    });
    root.reset();
    runUntilIdle();  // the test's last turn
    EXPECT_FALSE(deepest.expired()) << "the lower levels wait for turns to come";

    // What the fixture does between this test and the next.
    UiTest::TearDown();
    UiTest::SetUp();
    EXPECT_TRUE(deepest.expired());
    EXPECT_EQ(View::liveCount(), baseline);
    EXPECT_EQ(loop().deferredCount(), 0u);
}

TEST_F(ViewTest, WindowIsTheRootThatDeclaresItself) {
    auto container = View::make();
    auto leaf = foundation::Object::create<ProbeView>(Rect{}, &events);
    leaf->setTag(1);
    container->addSubview(leaf);
    EXPECT_EQ(leaf->window(), nullptr);
    window()->addSubview(container);
    EXPECT_EQ(leaf->window(), window());
    container->removeFromSuperview();
    EXPECT_EQ(leaf->window(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"in window 1", "out of window 1"}));
}

TEST_F(ViewTest, ViewWithTagSearchesDepthFirstIncludingSelf) {
    auto root = View::make();
    root->setTag(1);
    auto a = View::make(), b = View::make(), deep = View::make();
    a->setTag(2);
    b->setTag(3);
    deep->setTag(3);
    a->addSubview(deep);
    root->addSubview(a);
    root->addSubview(b);
    EXPECT_EQ(root->viewWithTag(1), root);
    EXPECT_EQ(root->viewWithTag(3), deep);  // a's subtree comes before b
    EXPECT_EQ(root->viewWithTag(9), nullptr);
}

TEST_F(ViewTest, RuntimeTypeByTypeAndByName) {
    auto badge = foundation::Object::create<BadgeView>();
    std::shared_ptr<View> asView = badge;
    EXPECT_EQ(asView->className(), "BadgeView");
    EXPECT_TRUE(asView->isMemberOf<BadgeView>());
    EXPECT_FALSE(asView->isMemberOf<ProbeView>());
    EXPECT_TRUE(asView->isKindOf<ProbeView>());
    EXPECT_TRUE(asView->isKindOfClassNamed("BadgeView"));
    EXPECT_TRUE(asView->isKindOfClassNamed("ProbeView"));
    EXPECT_TRUE(asView->isKindOfClassNamed("View"));
    EXPECT_FALSE(asView->isKindOfClassNamed("Label"));
    EXPECT_EQ(View::make()->className(), "View");
}

TEST_F(ViewTest, FailureMessagesNameEveryKindOfViewByClassFrameAndId) {
    // Whatever the static type, a view prints as its class, its frame and
    // its id (not as its bytes), also behind a shared_ptr.
    const Rect frame{10, 20, 100, 50};
    auto label = Label::make(frame);
    label->setAccessibilityIdentifier("name");
    auto badge = foundation::Object::create<BadgeView>(frame);
    const std::vector<std::pair<std::string, std::string>> printed = {
        {::testing::PrintToString(*View::make(frame)), "View (10 20; 100 50)"},
        {::testing::PrintToString(*Window::make(frame)), "Window (10 20; 100 50)"},
        {::testing::PrintToString(*qvtest::TestWindow::make(frame)), "TestWindow (10 20; 100 50)"},
        {::testing::PrintToString(*badge), "BadgeView (10 20; 100 50)"},
        {::testing::PrintToString(*label), "Label (10 20; 100 50) id=name"},
    };
    for (const auto& [text, expected] : printed) EXPECT_EQ(text, expected);
    EXPECT_NE(::testing::PrintToString(label).find("value = Label (10 20; 100 50) id=name"), std::string::npos)
        << ::testing::PrintToString(label);
}

TEST_F(ViewTest, AssociatedValues) {
    auto v = View::make();
    v->setAssociatedValue("placeholder", std::string("说点什么"));
    v->setAssociatedValue("hitInset", 22.0);
    ASSERT_NE(v->associated<std::string>("placeholder"), nullptr);
    EXPECT_EQ(*v->associated<std::string>("placeholder"), "说点什么");
    EXPECT_EQ(v->associated<int>("hitInset"), nullptr);  // wrong type reads as absent
    v->setAssociatedValue("placeholder", std::any{});
    EXPECT_EQ(v->associatedValue("placeholder"), nullptr);
}

TEST_F(ViewTest, ConversionsThroughTransformsAndToTheWindow) {
    auto outer = View::make({100, 100, 200, 200});
    auto inner = View::make({10, 20, 50, 50});
    outer->addSubview(inner);
    window()->addSubview(outer);
    EXPECT_EQ(inner->convertPoint(Point{0, 0}, nullptr), Point(110, 120));
    EXPECT_EQ(inner->convertPoint(Point{5, 5}, outer.get()), Point(15, 25));
    EXPECT_EQ(outer->convertPointFrom(Point{110, 120}, nullptr), Point(10, 20));
    EXPECT_EQ(inner->convertRect(inner->bounds(), nullptr), Rect(110, 120, 50, 50));

    // Scrolling the outer bounds shifts what is inside.
    outer->setBounds({0, 30, 200, 200});
    EXPECT_EQ(inner->convertPoint(Point{0, 0}, nullptr), Point(110, 90));
    outer->setBounds({0, 0, 200, 200});

    // A half turn about the outer centre (200, 200 in the window).
    outer->setTransform(AffineTransform::makeRotation(std::numbers::pi));
    const Point p = inner->convertPoint(Point{0, 0}, nullptr);
    EXPECT_NEAR(p.x, 290, 1e-9);
    EXPECT_NEAR(p.y, 280, 1e-9);
    const Point back = inner->convertPointFrom(p, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // Sibling trees convert through the window.
    auto sibling = View::make({0, 0, 10, 10});
    window()->addSubview(sibling);
    const Point viaSibling = inner->convertPoint(Point{0, 0}, sibling.get());
    EXPECT_NEAR(viaSibling.x, 290, 1e-9);
}

// Semantics: layout runs on first display, on a size change and on
// setNeedsLayout, never on a pure origin change.
TEST_F(ViewTest, LayoutTriggers) {
    auto v = foundation::Object::create<ProbeView>(Rect{0, 0, 100, 100}, &events);
    v->setTag(1);
    runUntilIdle();
    EXPECT_EQ(v->layoutCount(), 0) << "not in a window: no pass of its own";

    window()->addSubview(v);
    EXPECT_EQ(v->layoutCount(), 0) << "the pass comes on a later turn";
    runUntilIdle();
    EXPECT_EQ(v->layoutCount(), 1) << "first display";

    struct Case {
        const char* what;
        std::function<void()> change;
        int passes;
    };
    const Case cases[] = {
        {"origin change", [&] { v->setFrame({30, 40, 100, 100}); }, 0},
        {"center change", [&] { v->setCenter({10, 10}); }, 0},
        {"size change", [&] { v->setFrame({30, 40, 120, 100}); }, 1},
        {"bounds size change", [&] { v->setBounds({0, 0, 50, 50}); }, 1},
        {"bounds origin only", [&] { v->setBounds({5, 5, 50, 50}); }, 0},
        {"setNeedsLayout twice", [&] { v->setNeedsLayout(); v->setNeedsLayout(); }, 1},
        {"subview added", [&] { v->addSubview(View::make()); }, 1},
        {"same frame again", [&] { v->setFrame(v->frame()); }, 0},
    };
    for (const auto& c : cases) {
        const int before = v->layoutCount();
        c.change();
        runUntilIdle();
        EXPECT_EQ(v->layoutCount() - before, c.passes) << c.what;
    }

    // layoutIfNeeded runs the pass now, and only when needed.
    auto loose = foundation::Object::create<ProbeView>(Rect{0, 0, 10, 10});
    loose->layoutIfNeeded();
    EXPECT_EQ(loose->layoutCount(), 1);
    loose->layoutIfNeeded();
    EXPECT_EQ(loose->layoutCount(), 1);
    loose->setNeedsLayout();
    loose->layoutIfNeeded();
    EXPECT_EQ(loose->layoutCount(), 2);
}

TEST_F(ViewTest, LayoutReachesNestedViewsAndTheOwner) {
    auto owner = foundation::Object::create<ViewOwner>();
    auto root = View::make({0, 0, 100, 100});
    root->setOwner(owner);
    auto child = View::make({0, 0, 10, 10});
    root->addSubview(child);
    window()->addSubview(root);
    runUntilIdle();
    EXPECT_EQ(root->layoutCount(), 1);
    EXPECT_EQ(child->layoutCount(), 1);
    EXPECT_EQ(owner->didLayout, 1);
    child->setNeedsLayout();
    runUntilIdle();
    EXPECT_EQ(child->layoutCount(), 2);
    EXPECT_EQ(root->layoutCount(), 1);
    // The owner is the root view's next responder; other views go to their superview.
    EXPECT_EQ(root->nextResponder(), owner);
    EXPECT_EQ(child->nextResponder(), root);
}

TEST_F(ViewTest, AutoresizingDistributesTheSizeChange) {
    auto parent = View::make({0, 0, 100, 100});
    struct Case {
        unsigned mask;
        Rect start;
        Rect expected;
    };
    const Case cases[] = {
        {View::None, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {View::FlexibleWidth, {10, 10, 20, 20}, {10, 10, 120, 20}},
        {View::FlexibleLeftMargin, {10, 10, 20, 20}, {110, 10, 20, 20}},
        {View::FlexibleWidth | View::FlexibleHeight, {0, 0, 100, 100}, {0, 0, 200, 150}},
        {View::FlexibleTopMargin | View::FlexibleBottomMargin, {0, 20, 10, 20}, {0, 32.5, 10, 20}},  // 50 shared 20:60
        {View::FlexibleLeftMargin | View::FlexibleRightMargin, {25, 0, 50, 10}, {75, 0, 50, 10}},
    };
    std::vector<std::shared_ptr<View>> children;
    for (const auto& c : cases) {
        auto child = View::make(c.start);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        children.push_back(child);
    }
    parent->setFrame({0, 0, 200, 150});
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->frame(), cases[i].expected) << "case " << i;
}

TEST_F(ViewTest, SizeToFitKeepsTheOrigin) {
    class Fixed : public View {
    public:
        using View::View;
        Size sizeThatFits(Size) const override { return {42, 17.5}; }
    };
    auto v = foundation::Object::create<Fixed>(Rect{5, 6, 1, 1});
    v->sizeToFit();
    EXPECT_EQ(v->frame(), Rect(5, 6, 42, 17.5));
}

TEST_F(ViewTest, DisplayPassDrawsViewsThatAskedForIt) {
    auto v = View::make({0, 0, 10, 10});
    window()->addSubview(v);
    v->setNeedsDisplay();
    EXPECT_TRUE(v->needsDisplay());
    runUntilIdle();
    EXPECT_FALSE(v->needsDisplay());
    EXPECT_EQ(v->drawCount(), 1);
    runUntilIdle();
    EXPECT_EQ(v->drawCount(), 1);
}

// A pass walks only the branches above views that asked to be drawn; whatever order the asking,
// the moving and the passes come in, every view that asked is drawn once and no other is.
TEST_F(ViewTest, DisplayPassReachesEveryViewThatAskedWhereverItHung) {
    // window > a > b > c, and window > d
    auto a = View::make({0, 0, 50, 50});
    auto b = View::make({0, 0, 40, 40});
    auto c = View::make({0, 0, 30, 30});
    auto d = View::make({0, 0, 20, 20});
    a->addSubview(b);
    b->addSubview(c);
    window()->addSubview(a);
    window()->addSubview(d);
    runUntilIdle();
    auto draws = [&] {
        return std::vector<int>{a->drawCount(), b->drawCount(), c->drawCount(), d->drawCount()};
    };
    const auto start = draws();
    auto drawnSince = [&](const std::vector<int>& before) {
        std::vector<int> now = draws();
        for (size_t i = 0; i < now.size(); ++i) now[i] -= before[i];
        return now;
    };

    // Deep in one branch: drawn, and nothing else.
    c->setNeedsDisplay();
    runUntilIdle();
    EXPECT_EQ(drawnSince(start), (std::vector<int>{0, 0, 1, 0}));

    // Two branches at once, one of them twice before the pass.
    auto before = draws();
    d->setNeedsDisplay();
    b->setNeedsDisplay();
    c->setNeedsDisplay();
    runUntilIdle();
    EXPECT_EQ(drawnSince(before), (std::vector<int>{0, 1, 1, 1}));

    // Asked while out of any window, drawn once it hangs in one again.
    before = draws();
    b->removeFromSuperview();
    c->setNeedsDisplay();
    runUntilIdle();
    EXPECT_EQ(drawnSince(before), (std::vector<int>{0, 0, 0, 0}));
    d->addSubview(b);
    runUntilIdle();
    EXPECT_EQ(drawnSince(before), (std::vector<int>{0, 0, 1, 0}));

    // Asked under one parent, moved under another before the pass.
    before = draws();
    c->setNeedsDisplay();
    a->addSubview(c);
    runUntilIdle();
    EXPECT_EQ(drawnSince(before), (std::vector<int>{0, 0, 1, 0}));

    // A view that asks for a subview's drawing while it draws: the subview is drawn in the
    // same pass.
    class Parent : public View {
    public:
        using View::View;
        std::shared_ptr<View> child;
        void drawRect(const Rect&) override { child->setNeedsDisplay(); }
    };
    auto parent = foundation::Object::create<Parent>(Rect{0, 0, 10, 10});
    parent->child = View::make({0, 0, 5, 5});
    parent->addSubview(parent->child);
    window()->addSubview(parent);
    runUntilIdle();
    const int childDraws = parent->child->drawCount();
    parent->setNeedsDisplay();
    runUntilIdle();
    EXPECT_EQ(parent->child->drawCount(), childDraws + 1);
}

TEST_F(ViewTest, EndEditingResignsAFirstResponderInsideTheSubtree) {
    auto form = View::make();
    auto field = foundation::Object::create<Focusable>();
    auto outside = foundation::Object::create<Focusable>();
    form->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(outside->endEditing(false));  // not inside: nothing to do
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(form->endEditing(false));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
}
