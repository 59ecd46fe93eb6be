/*
 * Tests DisplayLink, driving time with the fixture's advance() and runUntilIdle(). A link fires
 * its callback once every frameInterval frames of 1/60 s, but only after add() has registered it
 * for a run loop mode. Tracking suspends links registered for Default alone, and an added link
 * stays alive, together with its callback's captures, until invalidate().
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/DisplayLink.h"
#include "foundation/RunLoop.h"
#include "support/MainLoopFixture.h"

using foundation::DisplayLink;
using foundation::RunLoop;
using foundation::RunLoopMode;

namespace {

class DisplayLinkTest : public MainLoopTest {};

TEST_F(DisplayLinkTest, TicksEveryFrameTimesFrameInterval) {
    int ticks = 0;
    double lastStamp = -1;
    auto link = DisplayLink::create([&](DisplayLink& l) {
        ++ticks;
        lastStamp = l.timestamp();
    });
    EXPECT_DOUBLE_EQ(link->duration(), 1.0 / 60.0);
    EXPECT_EQ(link->frameInterval(), 1);
    advance(1.0);
    EXPECT_EQ(ticks, 0);  // not added yet

    link->add(RunLoopMode::Default);
    // The extra 1e-9 lets the frame due at exactly 2.0 fire. Timestamps follow the same clock, so
    // the last one is about 2.0.
    advance(1.0 + 1e-9);
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(lastStamp, 2.0, 1e-6);

    link->setFrameInterval(60);  // once a second from the next tick on
    ticks = 0;
    advance(3.0);
    EXPECT_EQ(ticks, 3);

    link->setFrameInterval(0);  // never below one frame
    EXPECT_EQ(link->frameInterval(), 1);
    link->invalidate();
}

TEST_F(DisplayLinkTest, TrackingPausesDefaultLinksAndNotCommonOnes) {
    int defaultTicks = 0, commonTicks = 0, widenedTicks = 0;
    auto def = DisplayLink::create([&](DisplayLink&) { ++defaultTicks; });
    auto common = DisplayLink::create([&](DisplayLink&) { ++commonTicks; });
    auto widened = DisplayLink::create([&](DisplayLink&) { ++widenedTicks; });
    def->add(RunLoopMode::Default);
    common->add(RunLoopMode::Common);
    widened->add(RunLoopMode::Default);
    widened->add(RunLoopMode::Tracking);  // in both modes now

    // Under tracking, a link registered only for Default gets no frames. The Common link and the
    // link also added for Tracking still tick 60 times a second, so 30 in half a second.
    loop().setTracking(true);
    advance(0.5 + 1e-9);
    EXPECT_EQ(defaultTicks, 0);
    EXPECT_EQ(commonTicks, 30);
    EXPECT_EQ(widenedTicks, 30);

    loop().setTracking(false);
    runUntilIdle();
    EXPECT_EQ(defaultTicks, 1);  // one catch-up frame, not thirty

    def->invalidate();
    common->invalidate();
    widened->invalidate();
}

// Once added, the run loop holds the link, so dropping the outside shared_ptr keeps the link and
// its captured target alive. invalidate() releases both, which liveCount and the expired weak_ptr
// confirm.
TEST_F(DisplayLinkTest, RunLoopHoldsAnAddedLinkUntilInvalidated) {
    const int before = DisplayLink::liveCount();
    auto target = std::make_shared<int>(0);
    std::weak_ptr<int> weakTarget = target;
    std::weak_ptr<DisplayLink> weakLink;
    {
        auto link = DisplayLink::create([target](DisplayLink&) { ++*target; });
        weakLink = link;
        EXPECT_EQ(DisplayLink::liveCount(), before + 1);
        link->add(RunLoopMode::Common);
    }
    target.reset();
    advance(0.1);
    EXPECT_EQ(DisplayLink::liveCount(), before + 1);  // forgotten, not invalidated: still alive
    ASSERT_FALSE(weakTarget.expired());
    EXPECT_GT(*weakTarget.lock(), 0);

    weakLink.lock()->invalidate();
    EXPECT_EQ(DisplayLink::liveCount(), before);
    EXPECT_TRUE(weakTarget.expired());

    // A link that was never added dies with its last reference.
    DisplayLink::create([](DisplayLink&) {});
    EXPECT_EQ(DisplayLink::liveCount(), before);
}

// tick() calls the callback directly, with or without add(). Invalidating inside the callback
// stops later frames, and neither tick() nor add() on an invalid link calls it again.
TEST_F(DisplayLinkTest, ManualTickAndInvalidateFromInsideTheCallback) {
    int ticks = 0;
    auto link = DisplayLink::create([&](DisplayLink& l) {
        if (++ticks == 2) l.invalidate();
    });
    link->tick();  // works without being added
    EXPECT_EQ(ticks, 1);
    link->add(RunLoopMode::Default);
    advance(1.0);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(link->isValid());
    link->tick();
    link->add(RunLoopMode::Default);  // an invalid link cannot come back
    advance(1.0);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
