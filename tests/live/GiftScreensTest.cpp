// Gifts in the room as they are seen: rendered pictures and view-tree goldens of the banners and
// of a full-screen gift playing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GiftBannerFixture.h"
#include "foundation/GlobalQueue.h"
#include "live/FullScreenGifView.h"
#include "live/LiveScrollView.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/Screen.h"
#include "widgets/XJGIFImageView.h"
#include "widgets/XJGIFManager.h"

namespace {

using qvtest::Golden;
using qvtest::RenderedPng;

class GiftScreensTest : public roomtest::GiftBannerTest {
protected:
    void SetUp() override {
        GiftBannerTest::SetUp();
        // The GIF view opens its file in the background: here on the test's own turns.
        foundation::GlobalQueue::setDeterministic(true);
        widgets::XJGIFManager::shared().reset();
    }
    void TearDown() override {
        foundation::GlobalQueue::drain();
        widgets::XJGIFManager::shared().reset();
        GiftBannerTest::TearDown();
        foundation::GlobalQueue::setDeterministic(false);
    }

    std::vector<std::uint8_t> expectSeen(const std::string& name) {
        const auto png = RenderedPng::of(*appWindow());
        EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, ui::Screen::main().size()));
        qvtest::saveScreenshot(*appWindow(), name);
        EXPECT_TRUE(Golden::matches("live/" + name, dumpRoom()));
        return png;
    }
};

TEST_F(GiftScreensTest, BannersInBothLanes) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    injectNotice("6", {{"userId", "20009"},
                       {"giftId", "g-rose"},
                       {"name", "土豪"},
                       {"giftName", "玫瑰"},
                       {"giftUrl", ""}});
    advance(0.5);
    injectNotice("6", {{"userId", "20009"}, {"giftId", "g-rose"}, {"name", "土豪"}, {"giftName", "玫瑰"}});
    injectNotice("6", {{"userId", "20010"}, {"giftId", "g-rose"}, {"name", "观众"}, {"giftName", "玫瑰"}});
    // Past the slide-in and the pops of the counts.
    advance(1.0);
    EXPECT_EQ(banners(*overlay), "240:观众:X 1 | 300:土豪:X 2");
    const auto png = expectSeen("gift_banners");
    for (const auto& banner : bannerViews(*overlay)) {
        EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(),
                                                  banner->convertRect(banner->bounds(), nullptr)));
    }
}

TEST_F(GiftScreensTest, AFullScreenGiftPlaying) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    injectNotice("6", {{"userId", "20009"},
                       {"giftId", "d2a9c37274c94fdcb439218f9e4d5b3c"},
                       {"name", "土豪"},
                       {"giftName", "钻石"}});
    auto player = live::FullScreenGifView::shareInstance();
    ASSERT_EQ(player->superview(), overlay);
    // The file opens, then a few frames of the diamond growing.
    for (int i = 0; i < 20; ++i) {
        foundation::GlobalQueue::drain();
        advance(0.02);
    }
    ASSERT_TRUE(player->gifView());
    EXPECT_GT(player->gifView()->index(), 0u);
    const auto png = expectSeen("gift_full_screen");
    // The diamond's middle on the black video.
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), {150, 300, 75, 75}));
}

}  // namespace
