/*
 * Exercises a scroll view through its public offset API and through simulated fingers. A recording
 * delegate captures every did-scroll offset, whether the main run loop was tracking at that
 * moment, and the dragging, deceleration and animation callbacks as strings. The fixture places a
 * 320×400 scroll view over 2000 points of content in the window. It then drains the run loop, so
 * each test starts with nothing pending. The tests cover clamping limits, animated offsets,
 * run-loop tracking during drags, bouncing, paging, delayed content touches and scrolling to a
 * rect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "support/ListDriver.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/ScrollView.h"
#include "ui/Touch.h"

using namespace ui;
using qvtest::ListDriver;
using qvtest::TouchDriver;

namespace {

// Delegate that logs callbacks in order so tests can compare exact event sequences.
class Recorder : public ScrollViewDelegate {
public:
    std::vector<std::string> events;
    std::vector<Point> offsets;
    std::vector<bool> trackingAtScroll;
    void scrollViewDidScroll(ScrollView& s) override {
        offsets.push_back(s.contentOffset());
        // Captured per did-scroll so a test can tell whether scrolling happened while the run loop
        // was in tracking mode.
        trackingAtScroll.push_back(foundation::RunLoop::main().isTracking());
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
};

// Content view that logs which touch phases reach it, used to see whether the scroll view held or
// swallowed them.
class ScrollTouchLog : public View {
public:
    explicit ScrollTouchLog(const Rect& frame) : View(frame) {}
    std::vector<std::string> log;
    void touchesBegan(const TouchSet&) override { log.push_back("began"); }
    void touchesEnded(const TouchSet&) override { log.push_back("ended"); }
    void touchesCancelled(const TouchSet&) override { log.push_back("cancelled"); }
};

class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = ScrollView::make({0, 0, 320, 400});
        scroll->setContentSize({320, 2000});
        recorder = std::make_shared<Recorder>();
        scroll->setDelegate(recorder);
        window()->addSubview(scroll);
        // Flushes work queued by adding to the window, so recorder contents and run-loop state
        // start clean.
        foundation::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(ScrollViewTest, OffsetSetsAnywhereAndEveryChangeEmitsOneDidScroll) {
    EXPECT_TRUE(scroll->clipsToBounds());
    scroll->setContentOffset({0, 5000});  // past the content: kept as set
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 5000}));
    EXPECT_EQ(scroll->bounds().origin, (Point{0, 5000}));
    // Setting the same offset again must not emit a did-scroll, which is why only two offsets are
    // recorded.
    scroll->setContentOffset({0, 5000});  // unchanged: nothing
    scroll->setContentOffset({0, -30});
    ASSERT_EQ(recorder->offsets.size(), 2u);
    EXPECT_EQ(recorder->offsets[1], (Point{0, -30}));
    EXPECT_TRUE(recorder->events.empty());

    scroll->setContentInset({64, 0, 49, 0});
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -64}));
    // Maximum y is content height + bottom inset − view height: 2000 + 49 − 400 = 1649.
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 2000 + 49 - 400}));
    scroll->setContentSize({320, 100});  // smaller than the bounds: rests at the top
    // Content shorter than the view would give a maximum below the minimum, so the maximum rests
    // at the minimum of −64.
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, -64}));
}

TEST_F(ScrollViewTest, AnimatedOffsetMovesPerFrameAndEndsWithTheScrollingAnimationCall) {
    scroll->setContentOffset({0, 600}, true);
    // An animated set leaves the offset unchanged until the virtual clock advances.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    EXPECT_TRUE(scroll->isScrollAnimating());
    advance(0.15);
    const double midway = scroll->contentOffset().y;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 600);
    advance(0.2);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 600}));
    // At least 15 did-scrolls over the 0.35 s advanced shows the animation reports on each frame,
    // not just at the end.
    EXPECT_GE(recorder->offsets.size(), 15u);  // about one did-scroll per frame
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"didEndScrollingAnimation"}));

    // A set during an animation stops it without the end call.
    scroll->setContentOffset({0, 0}, true);
    advance(0.1);
    // This plain set interrupts the running animation, so the event count stays at the one earlier
    // end call.
    scroll->setContentOffset({0, 100});
    advance(1);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
    EXPECT_EQ(recorder->events.size(), 1u);
}

TEST_F(ScrollViewTest, DraggingTracksTheRunLoopAndDeceleratesOnTheVirtualClock) {
    int defaultModeFired = 0;
    bool firedWhileDragging = false;
    // This callback is posted in Default mode, so it must not run while the drag keeps the loop in
    // tracking mode.
    foundation::RunLoop::main().postAfter(
        0.1, [&] { ++defaultModeFired; firedWhileDragging = scroll->isDragging() || scroll->isDecelerating(); },
        foundation::RunLoopMode::Default);

    ASSERT_TRUE(ListDriver::dragWithoutSettling(*scroll, {0, -200}));
    EXPECT_FALSE(scroll->isDragging());
    // The finger is up but the fling is still decelerating, and the loop stays in tracking mode
    // until it stops.
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_TRUE(foundation::RunLoop::main().isTracking());
    EXPECT_EQ(defaultModeFired, 0);  // waited while the finger was down
    EXPECT_GT(scroll->contentOffset().y, 150);
    ASSERT_FALSE(recorder->trackingAtScroll.empty());
    EXPECT_TRUE(recorder->trackingAtScroll.front());

    ListDriver::settle(*scroll);
    EXPECT_FALSE(foundation::RunLoop::main().isTracking());
    EXPECT_EQ(defaultModeFired, 1);
    // The callback ran only after both the drag and the deceleration ended.
    EXPECT_FALSE(firedWhileDragging);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"willBeginDragging", "didEndDragging decelerate",
                                                          "didEndDecelerating"}));
    const double y = scroll->contentOffset().y;
    EXPECT_GT(y, 200);  // the fling carried it on
    EXPECT_LE(y, scroll->maximumContentOffset().y);
}

TEST_F(ScrollViewTest, EdgesBounceBackOrHoldAndDisabledScrollingIgnoresTheFinger) {
    struct Case {
        bool bounces;
        bool enabled;
        double lowestDuringDrag;  // the most negative offset seen
    };
    // Cases: bouncing lets a 200-point pull show −100, no bouncing holds at 0, and disabled
    // scrolling never moves. Each case must come back to rest at 0 with tracking off.
    for (const Case c : {Case{true, true, -100}, Case{false, true, 0}, Case{true, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << "bounces " << c.bounces << " enabled " << c.enabled);
        scroll->setContentOffset({0, 0});
        // Cleared per case so the lowest offset reflects only this case's drag.
        recorder->offsets.clear();
        scroll->setBounces(c.bounces);
        scroll->setScrollEnabled(c.enabled);
        ASSERT_TRUE(ListDriver::drag(*scroll, {0, 200}, 1.0, 10));  // pull down from the top, slowly
        double lowest = 0;
        for (const auto& p : recorder->offsets) lowest = std::min(lowest, p.y);
        EXPECT_DOUBLE_EQ(lowest, c.lowestDuringDrag);
        EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));  // at rest inside the content
        EXPECT_FALSE(foundation::RunLoop::main().isTracking());
    }
}

TEST_F(ScrollViewTest, PagingSettlesOnWholePagesOnePerSwipe) {
    // Three pages of 320 points side by side, so valid page offsets are 0, 320 and 640.
    scroll->setContentSize({320 * 3, 400});
    scroll->setPagingEnabled(true);
    ASSERT_TRUE(ListDriver::page(*scroll, +1));
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
    ASSERT_TRUE(ListDriver::page(*scroll, +1));
    EXPECT_EQ(scroll->contentOffset(), (Point{640, 0}));
    ASSERT_TRUE(ListDriver::page(*scroll, +1));  // no page beyond the last
    EXPECT_EQ(scroll->contentOffset(), (Point{640, 0}));
    ASSERT_TRUE(ListDriver::page(*scroll, -1));
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
    int ends = 0;
    for (const auto& e : recorder->events) ends += e == "didEndDecelerating";
    // Four swipes each end in one didEndDecelerating, including the one past the last page.
    EXPECT_EQ(ends, 4);  // the swipe past the last page bounced back to it
}

TEST_F(ScrollViewTest, ContentTouchesWaitForThePanToDecide) {
    auto content = foundation::Object::create<ScrollTouchLog>(Rect{0, 0, 320, 2000});
    scroll->addSubview(content);
    auto& loop = foundation::RunLoop::main();

    auto touch = TouchDriver::down(window(), {100, 100});
    // Half a second with no movement still delivers nothing, because the pan has not ruled out a
    // drag.
    loop.advance(0.5);
    EXPECT_TRUE(content->log.empty());  // held while a drag may still start
    TouchDriver::up(touch);
    // On lift the held touch is delivered as a matching began and ended pair.
    EXPECT_EQ(content->log, (std::vector<std::string>{"began", "ended"}));

    content->log.clear();
    ListDriver::drag(*scroll, {0, -100});
    EXPECT_TRUE(content->log.empty());  // a drag never reaches the content

    scroll->setDelaysContentTouches(false);
    touch = TouchDriver::down(window(), {100, 100});
    // With the delay off, the began reaches the content at once on touch down.
    EXPECT_EQ(content->log, (std::vector<std::string>{"began"}));
    TouchDriver::up(touch);
}

TEST_F(ScrollViewTest, ScrollToEndAndScrollRectToVisible) {
    ListDriver::scrollToEnd(*scroll);
    // The end is content height minus view height: 2000 − 400 = 1600.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 1600}));
    scroll->scrollRectToVisible({0, 100, 320, 50}, false);
    // The rect lies above the visible 1600–2000 range, so the offset moves to its top, 100.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
    scroll->scrollRectToVisible({0, 150, 320, 50}, false);  // already visible
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
}

}  // namespace
