/*
 * Tests the cover flow: the perspective layout around the middle item, moves that wrap around,
 * snapping to the nearest page, touch handling with its report and selection callbacks, the
 * automatic advance timer, and flows with few or no items. The fixture builds flows of named items
 * and records the delegate's scroll and select callbacks in the order they arrive. positions reads
 * each item's x translation, which is where the flow places it, since every item shares one
 * centre. The last reported index is static and shared by all flows, so it is reset before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/AnimationGroup.h"
#include "ui/BasicAnimation.h"
#include "ui/Touch.h"
#include "widgets/JVCoverFlowView.h"

using namespace ui;
using qvtest::TouchDriver;
using widgets::JVCoverFlowView;
using widgets::JVCoverFlowViewDelegate;

namespace {

constexpr double kCoverPi = std::numbers::pi;

std::vector<std::string> names(size_t n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) out.push_back("movie" + std::to_string(i));
    return out;
}

class JVCoverFlowViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        JVCoverFlowView::resetLastReportedIndex();
        delegate_ = std::make_shared<JVCoverFlowViewDelegate>();
        // The callbacks append to fixture vectors, so a test can compare the whole sequence of
        // reported indices.
        delegate_->didScrollPageItemToIndex = [this](JVCoverFlowView&, long i) { scrolled_.push_back(i); };
        delegate_->didSelectPageItemAtIndex = [this](JVCoverFlowView&, long i) { selected_.push_back(i); };
    }
    void TearDown() override {
        JVCoverFlowView::resetLastReportedIndex();
        UiTest::TearDown();
    }

    // A flow 375 x 200 at y 100 with items 120 wide under a 20-pt cover: one space is 100.
    std::shared_ptr<JVCoverFlowView> flow(size_t count, double itemWidth = 120, double coverWidth = 20) {
        // The items are given last, after the sizes, the delegate and the window are in place.
        auto view = JVCoverFlowView::make({0, 100, 375, 200});
        view->setPageItemWidth(itemWidth);
        view->setPageItemCoverWidth(coverWidth);
        view->setDelegate(delegate_);
        window()->addSubview(view);
        view->setPageItemsWithImageNames(names(count));
        return view;
    }
    // Returned in views() order, not screen order, so a wrapped item shows as a negative x at its
    // own index.
    static std::vector<double> positions(const JVCoverFlowView& view) {
        std::vector<double> xs;
        for (const auto& item : view.views()) xs.push_back(item->layer()->transform().translationX());
        return xs;
    }
    static double x(const View& view) { return view.layer()->transform().translationX(); }

    std::shared_ptr<JVCoverFlowViewDelegate> delegate_;
    std::vector<long> scrolled_;
    std::vector<long> selected_;
};

TEST_F(JVCoverFlowViewTest, DefaultsPerspectiveAndTheShortestAutomaticInterval) {
    auto view = JVCoverFlowView::make({0, 0, 300, 180});
    // An m34 of -0.001 gives the sublayers their perspective.
    EXPECT_EQ(view->layer()->sublayerTransform().m34, -0.001);
    EXPECT_TRUE(view->clipsToBounds());
    EXPECT_FALSE(view->isMultipleTouchEnabled());
    // Unset, an item is half the 300 width and the full 180 height.
    EXPECT_EQ(view->pageItemWidth(), 150);
    EXPECT_EQ(view->pageItemHeight(), 180);
    EXPECT_EQ(view->pageItemCornerRadius(), 0);
    EXPECT_EQ(view->pageItemCoverWidth(), 0);
    EXPECT_EQ(view->animationDuration(), 5);
    const struct {
        double set, stored;
    } durations[] = {{1, 3}, {2.99, 3}, {3, 3}, {-4, 3}, {7.5, 7.5}};
    for (const auto& d : durations) {
        view->setAnimationDuration(d.set);
        EXPECT_EQ(view->animationDuration(), d.stored) << d.set;
    }
}

TEST_F(JVCoverFlowViewTest, ItemsStandInPerspectiveAroundTheMiddleWithShadowsBeside) {
    auto view = flow(5);
    // Space is item width less cover: 120 - 20 = 100.
    EXPECT_EQ(view->pageItemSpace(), 100);
    EXPECT_EQ(view->pageItemCount(), 5);
    ASSERT_EQ(view->views().size(), 5u);
    // Item i sits i spaces from the middle, except that with five items the last wraps to -100, so
    // the row runs from -100 to 300.
    EXPECT_EQ(positions(*view), (std::vector<double>{0, 100, 200, 300, -100})) << "the last item wraps to the left";
    for (size_t i = 0; i < 5; ++i) {
        const auto& item = view->views()[i];
        EXPECT_EQ(item->tag(), static_cast<long>(i));
        EXPECT_EQ(item->bounds().size, (Size{120, 200}));
        // All items share the centre of the flow's own 375 x 200 bounds; only their transforms set
        // them apart.
        EXPECT_EQ(item->center(), (Point{187.5, 100}));
        EXPECT_TRUE(item->layer()->shouldRasterize());
        ASSERT_EQ(item->gestureRecognizers().size(), 1u);
        auto press = std::dynamic_pointer_cast<LongPressGestureRecognizer>(item->gestureRecognizers()[0]);
        ASSERT_NE(press, nullptr);
        // Each item has a single 0.05 s long press that does not cancel its touches.
        EXPECT_EQ(press->minimumPressDuration(), 0.05);
        EXPECT_FALSE(press->cancelsTouchesInView());
    }
    EXPECT_TRUE(view->views()[0]->isPlaying());
    EXPECT_EQ(view->lastPlayerView(), view->views()[0]);

    // One space right of the middle: turned by -45 degrees about y, 200 further away.
    const Transform3D right = Transform3D::makeRotation(-kCoverPi / 4, 0, 1, 0).concat(Transform3D::makeTranslation(100, 0, -200));
    const Transform3D& actual = view->views()[1]->layer()->transform();
    // Only the entries that a y rotation and a translation affect are compared, within 1e-9 since
    // they come from the sine and cosine of π/4.
    for (auto [a, b] : {std::pair{actual.m11, right.m11}, {actual.m13, right.m13}, {actual.m31, right.m31},
                        {actual.m33, right.m33}, {actual.m41, right.m41}, {actual.m43, right.m43}}) {
        EXPECT_NEAR(a, b, 1e-9);
    }
    // Depth grows by 200 per space: -200 at one space, -400 at two.
    EXPECT_EQ(actual.translationZ(), -200);
    EXPECT_EQ(view->views()[0]->layer()->transform(), Transform3D::identity()) << "the middle faces the viewer";
    EXPECT_NEAR(view->views()[2]->layer()->transform().translationZ(), -400, 1e-9);

    ASSERT_NE(view->shadowView1(), nullptr);
    // The shadows sit one space on either side of the middle, with offsets of 90 pointing toward
    // it.
    EXPECT_EQ(x(*view->shadowView1()), -100);
    EXPECT_EQ(x(*view->shadowView2()), 100);
    EXPECT_EQ(view->shadowView1()->layer()->shadowOffset(), (Size{90, 0}));
    EXPECT_EQ(view->shadowView2()->layer()->shadowOffset(), (Size{-90, 0}));
    for (const auto& shadow : {view->shadowView1(), view->shadowView2()}) {
        EXPECT_FALSE(shadow->isUserInteractionEnabled());
        EXPECT_EQ(shadow->layer()->shadowRadius(), 20);
        EXPECT_EQ(shadow->layer()->shadowOpacity(), 0.45);
        // The shadow path is the item's own 120 x 200 rectangle.
        EXPECT_EQ(shadow->layer()->shadowPath(), Path::rect({0, 0, 120, 200}));
    }
}

TEST_F(JVCoverFlowViewTest, MovesWrapAroundAndShadowsStayBesideTheMiddle) {
    auto view = flow(5);
    const auto start = positions(*view);
    for (int step = 1; step <= 5; ++step) {
        // Each call moves every item one space left, so after five calls the row is back where it
        // began.
        view->transformWithDistance(-100);
        for (double p : positions(*view)) {
            // The allowed range is -200 to 300, a span of 500, which is five spaces.
            EXPECT_GE(p, -200) << "step " << step;
            EXPECT_LE(p, 300) << "step " << step;
        }
        EXPECT_EQ(x(*view->shadowView1()), -100) << "a whole page brings the shadow back";
    }
    // -200 and 300 are the same place in a row of five: both ends of the range are kept.
    auto slots = [](std::vector<double> xs) {
        // Adding 1000 makes every x positive before fmod, so -200 (800) and 300 (1300) both map to
        // 300 and compare equal.
        for (double& p : xs) p = std::fmod(p + 1000, 500);
        return xs;
    };
    EXPECT_EQ(slots(positions(*view)), slots(start));

    // A 30-point move carries the left shadow to -130 and cuts its offset by the same 30, from 90
    // to 60.
    view->transformWithDistance(-30);
    EXPECT_EQ(x(*view->shadowView1()), -130);
    EXPECT_EQ(view->shadowView1()->layer()->shadowOffset(), (Size{60, 0}));
    // The second move would put it at -160. Past -150 it jumps one space right to -60, and the
    // right shadow lands at -60 + 200 = 140.
    view->transformWithDistance(-30);
    EXPECT_EQ(x(*view->shadowView1()), -60) << "past -150 it moves one space right";
    EXPECT_EQ(x(*view->shadowView2()), 140);
    EXPECT_EQ(view->shadowView2()->layer()->shadowOffset(), (Size{140 - 150 - 40, 0}));
}

TEST_F(JVCoverFlowViewTest, SnapsMoveByTheWholeNumberRemainderToTheNearestPage) {
    const struct {
        const char* name;
        double itemWidth, coverWidth;
        double firstItemAt;
        double snappedTo;
    } cases[] = {
        {"-130 snaps by +30", 120, 20, -130, -100},
        {"-170 snaps by -30", 120, 20, -170, -200},
        {"+130 snaps by -30", 120, 20, 130, 100},
        {"a page exactly stays", 120, 20, -100, -100},
        {"the remainder of the cut numbers", 120, 20, -129.6, -100.6},
        {"space 0 snaps by 0", 120, 120, -30, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = flow(6, c.itemWidth, c.coverWidth);
        view->transformWithDistance(c.firstItemAt);
        view->animateToCenter();
        EXPECT_NEAR(x(*view->views()[0]), c.snappedTo, 1e-9);
        auto move = std::dynamic_pointer_cast<const BasicAnimation>(view->views()[0]->layer()->animationForKey("transform"));
        ASSERT_NE(move, nullptr);
        // Snaps animate over 0.2 s with a linear timing, and each shadow moves in a group of two
        // animations.
        EXPECT_EQ(move->duration(), 0.2);
        EXPECT_EQ(move->timingFunction(), TimingFunction::linear());
        auto shadow = std::dynamic_pointer_cast<const AnimationGroup>(view->shadowView1()->layer()->animationForKey("shadow"));
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->animations().size(), 2u);
        // Removed and idled so the next case starts with an empty window and no running animation.
        view->removeFromSuperview();
        runUntilIdle();
    }

    // Half a point of space is 0 once cut: the snap moves by 0 and nothing divides by it.
    auto narrow = flow(6, 120, 119.5);
    const auto before = positions(*narrow);
    narrow->animateToCenter();
    EXPECT_EQ(positions(*narrow), before);
}

TEST_F(JVCoverFlowViewTest, ALiftReportsEachNewMiddleItemOnceAndTogglesItsPlayback) {
    auto view = flow(5);
    const auto& items = view->views();
    // A 100-point drag to the left moves one space: item 1 takes the middle and is reported once.
    TouchDriver::drag(window(), {250, 200}, {150, 200});
    runUntilIdle();
    EXPECT_EQ(positions(*view), (std::vector<double>{-100, 0, 100, 200, -200}));
    EXPECT_EQ(scrolled_, (std::vector<long>{1}));
    EXPECT_EQ(JVCoverFlowView::lastReportedIndex(), 1);
    // The new middle item plays, while the old one stops and no longer takes touches.
    EXPECT_TRUE(items[1]->isPlaying());
    EXPECT_TRUE(items[1]->player()->isPlaying());
    EXPECT_FALSE(items[0]->isPlaying());
    EXPECT_FALSE(items[0]->isUserInteractionEnabled());
    EXPECT_EQ(view->lastPlayerView(), items[1]);
    EXPECT_TRUE(selected_.empty()) << "a drag is no long press";
    EXPECT_EQ(view->selectionMaskLayer()->superlayer(), nullptr);

    // A tap on the middle item: same item, no report; its playback toggles.
    TouchDriver::tapAt(window(), {187.5, 200});
    EXPECT_EQ(scrolled_.size(), 1u);
    EXPECT_FALSE(items[1]->isPlaying());
    TouchDriver::tapAt(window(), {187.5, 200});
    EXPECT_TRUE(items[1]->isPlaying());

    // A cancelled touch snaps without a report.
    auto touch = TouchDriver::down(window(), {187.5, 200});
    // A 60-point move leaves item 2 at 40. The snap carries it on to 0, the nearer page, yet the
    // cancel reports nothing.
    TouchDriver::move(touch, {127.5, 200});
    TouchDriver::cancel(touch);
    runUntilIdle();
    EXPECT_EQ(x(*items[2]), 0);
    EXPECT_EQ(scrolled_.size(), 1u);
}

TEST_F(JVCoverFlowViewTest, ALongPressMasksTheItemAndSelectsItAtTheLiftUnlessTheFingerMoves) {
    auto view = flow(5);
    auto touch = TouchDriver::down(window(), {187.5, 200});
    // 0.1 s is past the 0.05 s press, so the mask sits on the pressed item's layer.
    advance(0.1);
    EXPECT_EQ(view->selectionMaskLayer()->superlayer(), view->views()[0]->layer());
    TouchDriver::up(touch);
    EXPECT_EQ(view->selectionMaskLayer()->superlayer(), nullptr);
    // A lift without movement selects the middle item, 0, and takes the mask off.
    EXPECT_EQ(selected_, (std::vector<long>{0}));
    EXPECT_EQ(view->lastPlayerView(), view->views()[0]);

    // Pressed, then moved: the press ends with its mask, and the lift selects nothing.
    touch = TouchDriver::down(window(), {187.5, 200});
    advance(0.1);
    ASSERT_NE(view->selectionMaskLayer()->superlayer(), nullptr);
    // A 2.5-point move is enough to end the press.
    TouchDriver::move(touch, {190, 200});
    EXPECT_EQ(view->selectionMaskLayer()->superlayer(), nullptr);
    TouchDriver::up(touch);
    EXPECT_EQ(selected_.size(), 1u);
}

TEST_F(JVCoverFlowViewTest, AutomaticAdvancesComeEveryIntervalAndATouchPostponesThem) {
    auto view = flow(5);
    view->setAnimationDuration(3);
    view->setAutoAnimation(true);
    // The first advance comes at 3 s and not before.
    advance(2.99);
    EXPECT_TRUE(scrolled_.empty());
    advance(0.02);
    EXPECT_EQ(scrolled_, (std::vector<long>{1}));
    EXPECT_EQ(positions(*view), (std::vector<double>{-100, 0, 100, 200, -200}));
    auto move = view->views()[0]->layer()->animationForKey("transform");
    ASSERT_NE(move, nullptr);
    // Automatic advances animate over 0.25 s, longer than the 0.2 s snap.
    EXPECT_EQ(move->duration(), 0.25);
    // The second advance comes at 6 s.
    advance(3);
    EXPECT_EQ(scrolled_, (std::vector<long>{1, 2}));

    // A finger down at 7 s cancels the advance due at 9 s; the snap at the lift (8 s) schedules
    // the next one 3 s later.
    advance(1);
    auto touch = TouchDriver::down(window(), {187.5, 200});
    advance(1);
    TouchDriver::up(touch);
    // The lift at about 8 s schedules the next advance for 11 s: nothing has come by 10.9, and it
    // has come by 11.1.
    advance(2.9);
    EXPECT_EQ(scrolled_, (std::vector<long>{1, 2}));
    advance(0.2);
    EXPECT_EQ(scrolled_, (std::vector<long>{1, 2, 3}));

    // With the timer off, no further advances come.
    view->setAutoAnimation(false);
    advance(10);
    EXPECT_EQ(scrolled_.size(), 3u);

    // Leaving the superview cancels the pending advance; so does destruction.
    view->setAutoAnimation(true);
    view->removeFromSuperview();
    // The weak pointer shows that nothing, including a scheduled advance, keeps the flow alive
    // once the test lets it go.
    std::weak_ptr<JVCoverFlowView> weak = view;
    view.reset();
    advance(10);
    EXPECT_EQ(scrolled_.size(), 3u);
    EXPECT_TRUE(weak.expired());
}

TEST_F(JVCoverFlowViewTest, FewOrNoItemsNeverFail) {
    // Zero to three items, each flow put through a drag, a tap, a snap, a report request and 7 s
    // of automatic advances.
    for (size_t count : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(count);
        JVCoverFlowView::resetLastReportedIndex();
        scrolled_.clear();
        auto view = flow(count);
        view->setAnimationDuration(3);
        view->setAutoAnimation(true);
        TouchDriver::drag(window(), {250, 200}, {150, 200});
        TouchDriver::tapAt(window(), {187.5, 200});
        view->animateToCenter();
        view->respondsToDidScrollPageToIndex();
        advance(7);
        EXPECT_EQ(view->views().size(), count);
        // With no items there is nothing to report, so the static index stays at its reset value
        // of 0.
        if (count == 0) {
            EXPECT_TRUE(scrolled_.empty());
            EXPECT_EQ(JVCoverFlowView::lastReportedIndex(), 0);
        }
        for (double p : positions(*view)) {
            EXPECT_GE(p, -200);
            // With count items the row ends (count - 2) spaces right of the middle, e.g. 300 for
            // five and 100 for three; the 1e-9 absorbs rounding.
            EXPECT_LE(p, 100.0 * (static_cast<double>(count) - 2) + 1e-9);
        }
        view->removeFromSuperview();
        runUntilIdle();
    }
}

}  // namespace
