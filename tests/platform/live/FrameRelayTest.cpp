/*
 * Checks that the relay keeps only the newest frame and asks for a hand-over only when none is
 * outstanding, counting each replaced frame as dropped.
 */
#include <gtest/gtest.h>

#include "live/FrameRelay.h"

using livevideo::FrameRelay;

TEST(FrameRelayTest, OneFrameWaitsAndOneHandOverIsOutstandingHoweverManyArrive) {
    FrameRelay relay;
    EXPECT_TRUE(relay.put(1, image::Bitmap(2, 2))) << "the first frame needs a hand-over";
    for (int i = 3; i <= 10; ++i) {
        EXPECT_FALSE(relay.put(1, image::Bitmap(i, i))) << "one is already on its way";
        EXPECT_EQ(relay.pending(), 1);
    }
    auto taken = relay.take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->bitmap.width(), 10) << "the newest frame";
    EXPECT_EQ(relay.pending(), 0);
    EXPECT_FALSE(relay.take()) << "nothing left";
    EXPECT_TRUE(relay.put(2, image::Bitmap(1, 1))) << "taken: the next frame needs a new hand-over";

    const auto stats = relay.stats();
    // Ten puts happen in all. The 2-wide frame and the 3- to 9-wide frames were each replaced
    // before a take, which gives eight drops.
    EXPECT_EQ(stats.decoded, 10u);
    EXPECT_EQ(stats.dropped, 8u);
}
