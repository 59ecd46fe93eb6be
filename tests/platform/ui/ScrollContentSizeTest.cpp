/*
 * Checks that a scroll view sizes its content from a content view pinned to its edges by
 * constraints. The content view keeps the height its constraints give it and is not squeezed into
 * the visible bounds. Each case fills the content view and returns one height constraint. The loop
 * lays out, checks the sizes, raises that constraint's constant by 100, lays out again and checks
 * that the content size followed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/UiTest.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

using namespace ui;

namespace {

class ScrollContentSizeTest : public UiTest {};

// A content view pinned to a scroll view's edges keeps its own size and the
// scroll view's content size follows it, rather than the content view being
// squeezed into the visible bounds.
TEST_F(ScrollContentSizeTest, ContentViewPinnedToTheEdgesSetsTheContentSize) {
    using M = LayoutConstraintMaker;
    // One scenario: a trace label, a builder that fills the content view, and the content height
    // the first layout should produce.
    struct Case {
        const char* name;
        // Fills the content view; returns the constraint whose constant is
        // then raised by 100 (it must grow the content height by 100).
        std::function<std::shared_ptr<LayoutConstraint>(const std::shared_ptr<View>& content)> fill;
        // Expected content height after the first layout; after the bump the test expects this
        // plus 100.
        double height;
    };
    const std::vector<Case> cases = {
        {"fixed height",
         [](const std::shared_ptr<View>& content) {
             std::shared_ptr<LayoutConstraint> h;
             M::make(content, [&](M& m) { h = m.height().equalTo(1500).constraint(); });
             return h;
         },
         1500},
        {"stacked subviews pinned to its bottom",
         [](const std::shared_ptr<View>& content) {
             auto first = View::make(Rect{0, 0, 10, 10});
             auto second = View::make(Rect{0, 0, 10, 10});
             content->addSubview(first);
             content->addSubview(second);
             std::shared_ptr<LayoutConstraint> h;
             M::make(first, [&](M& m) {
                 m.top().equalToSuperview().offset(10);
                 m.left().equalToSuperview().offset(15);
                 m.right().equalToSuperview().offset(-15);
                 // Returning the first subview's height lets the bump travel through the whole
                 // stack: 340 becomes 440.
                 h = m.height().equalTo(100).constraint();
             });
             M::make(second, [&](M& m) {
                 m.below(first, 20);
                 m.left().equalToSuperview();
                 m.right().equalToSuperview();
                 m.height().equalTo(200);
                 // Pinning the last subview's bottom is what sizes the content view: 10 top gap +
                 // 100 + 20 gap + 200 + 10 bottom gap = 340.
                 m.bottom().equalToSuperview().offset(-10);
             });
             return h;
         },
         340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scroll view and removes it at the end, so no constraints or
        // layout carry over between cases.
        auto scroll = ScrollView::make(Rect{0, 0, 375, 667});
        window()->addSubview(scroll);
        auto content = View::make(Rect{0, 0, 50, 50});
        scroll->addSubview(content);
        // Pinning the width to the superview as well as the edges fixes the content width at 375.
        // The 50×50 starting frame is therefore replaced on layout.
        M::make(content, [](M& m) {
            m.edges().equalToSuperview();
            m.width().equalToSuperview();
        });
        auto grow = c.fill(content);
        scroll->layoutIfNeeded();

        EXPECT_EQ(scroll->contentSize(), (Size{375, c.height}));
        EXPECT_EQ(content->frame(), (Rect{0, 0, 375, c.height}));
        // The bounds staying 375×667 while the content is 1500 or 340 tall shows the content did
        // not take on the visible height.
        EXPECT_EQ(scroll->bounds().size, (Size{375, 667}));

        // Growing a constant needs another layoutIfNeeded before the content size and frame
        // reflect it.
        grow->setConstant(grow->constant() + 100);
        scroll->layoutIfNeeded();
        EXPECT_EQ(scroll->contentSize(), (Size{375, c.height + 100}));
        EXPECT_EQ(content->frame(), (Rect{0, 0, 375, c.height + 100}));
        scroll->removeFromSuperview();
    }
}

}  // namespace
