// Gift notices turned into banners: the lanes, the counting, the hide and its renewal, and what
// the room's teardown leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GiftBannerFixture.h"
#include "foundation/RunLoop.h"
#include "live/AnimOperation.h"
#include "live/AnimOperationManager.h"
#include "live/GiftModel.h"
#include "live/TovuLiveAnchorView.h"
#include "ui/GraphicsContext.h"
#include "ui/RecordingContext.h"

using live::AnimOperationManager;

namespace roomtest {
namespace {

// One gift notice sent at `at` seconds. Its banner key is the user id followed by the gift id, so
// a notice from "1001" with the default gift "g" counts on "1001g". That key's integer value,
// 1001, is odd, so the banner shows at y 300.
struct Notice {
    double at;
    std::string userId;
    std::string giftId = "g";
};
// The banners expected at `at`, one "y:name:count" entry per banner on screen, joined by " | ". An
// entry gains " fading" once its fade has begun and has an empty count while it slides in. An
// empty string means no banner is shown.
struct Probe {
    double at;
    std::string banners;
};
// Both lists are read in ascending time. The test merges them in one pass and moves the clock
// forward by the gap between consecutive events.
struct Timeline {
    const char* name;
    std::vector<Notice> notices;
    std::vector<Probe> probes;
};

// Times are seconds after the first notice. Lanes: a key ("<user id><gift id>") whose integer
// value is odd shows at y 300, an even one at y 240. A banner slides in for 0.3 s and then
// shows its count; it starts fading 4.0 s after its last count and is gone 0.3 s later.
const std::vector<Timeline> kTimelines = {
    {"one notice",
     {{0, "1001"}},
     {{0.1, "300:1001:"},
      {0.35, "300:1001:X 1"},
      {4.25, "300:1001:X 1"},
      {4.45, "300:1001:X 1 fading"},
      {4.65, ""}}},
    {"three within a second count on one banner",
     {{0, "1001"}, {0.4, "1001"}, {0.8, "1001"}},
     {{0.35, "300:1001:X 1"},
      {0.45, "300:1001:X 2"},
      {0.85, "300:1001:X 3"},
      {4.75, "300:1001:X 3"},
      {4.95, "300:1001:X 3 fading"},
      {5.15, ""}}},
    {"the same key 1 s after its banner went goes on counting, 4 s after it starts afresh",
     {{0, "1001"}, {0.4, "1001"}, {0.8, "1001"}, {6.1, "1001"}, {14.8, "1001"}},
     {{5.15, ""},
      {6.45, "300:1001:X 4"},
      {10.65, "300:1001:X 4 fading"},
      {10.8, ""},
      {15.15, "300:1001:X 1"}}},
    {"a count 3 s after the last renews the hide still waiting",
     {{0, "1001"}, {3.3, "1001"}},
     {{3.35, "300:1001:X 2"},
      {4.45, "300:1001:X 2"},
      {7.25, "300:1001:X 2"},
      {7.45, "300:1001:X 2 fading"},
      {7.65, ""}}},
    {"a count during the fade brings the banner back",
     {{0, "1001"}, {4.45, "1001"}},
     {{4.4, "300:1001:X 1 fading"},
      {4.5, "300:1001:X 2"},
      {8.4, "300:1001:X 2"},
      {8.6, "300:1001:X 2 fading"},
      {8.8, ""}}},
    {"keys of one parity share a lane; counts while waiting show when the banner does",
     {{0, "1001"}, {0.1, "1003"}, {0.2, "1003"}, {0.3, "1003"}},
     {{2.0, "300:1001:X 1"},
      {4.65, "300:1003:"},
      {4.95, "300:1003:X 3"},
      {9.15, "300:1003:X 3 fading"},
      {9.3, ""}}},
    {"a waiting banner that continues a count shows the whole of it",
     {{0, "1001"}, {4.0, "1003"}, {5.0, "1001"}, {5.1, "1001"}},
     {{4.5, "300:1001:X 1 fading"},
      {4.95, "300:1003:X 1"},
      {9.15, "300:1003:X 1 fading"},
      {9.55, "300:1001:X 3"}}},
    {"keys of different parity show at once",
     {{0, "1001"}, {0.1, "1002"}},
     {{0.45, "240:1002:X 1 | 300:1001:X 1"}, {4.35, "240:1002:X 1 | 300:1001:X 1 fading"}}},
    {"keys that do not begin with a number are even",
     {{0, "abc"}, {0, "1001"}},
     {{0.35, "240:abc:X 1 | 300:1001:X 1"}}},
    {"a 25-digit key saturates at the largest value, which is odd; a negative odd key is odd",
     {{0, "1234567890123456789012345"}, {0, "-7"}},
     {{0.35, "300:1234567890123456789012345:X 1"}, {5.0, "300:-7:X 1"}}},
};

// An empty subclass, so the timeline test runs with GiftBannerTest's fixture under a suite name of
// its own.
class GiftBannerTimelineTest : public GiftBannerTest {};

// Each row gets its own overlay and ends with leaveRoom. In the row "one notice", the count shows
// after the 0.3 s slide-in, at 0.3. The fade begins 4.0 s later, at 4.3, and ends at 4.6, so the
// probes at 4.25, 4.45 and 4.65 fall on either side of those moments.
TEST_F(GiftBannerTimelineTest, BannersFollowTheirTimelines) {
    for (const auto& row : kTimelines) {
        SCOPED_TRACE(row.name);
        auto overlay = viewerOverlay();
        ASSERT_TRUE(overlay);
        // Kept so the end of the row can check that the loop really moved the run loop's clock.
        const double start = foundation::RunLoop::main().now();
        std::size_t n = 0;
        std::size_t p = 0;
        // The time of the previous event. It starts at 0, so a first event at 0 advances nothing
        // and every time stays relative to the row's start.
        double last = 0;
        while (n < row.notices.size() || p < row.probes.size()) {
            // Notices first at equal times: a probe sees what the notice did.
            const bool notice = n < row.notices.size() && (p == row.probes.size() || row.notices[n].at <= row.probes[p].at);
            const double at = notice ? row.notices[n].at : row.probes[p].at;
            // Moving by the gap keeps the row's times relative: a probe at 4.45 that follows a
            // notice at 0 advances 4.45 s.
            advance(at - last);
            last = at;
            if (notice) {
                sendGiftNotice(row.notices[n].userId, row.notices[n].giftId);
                ++n;
            } else {
                // The probe's time joins the row name in a failure message, telling which probe of
                // the row failed.
                SCOPED_TRACE("at " + std::to_string(at));
                EXPECT_EQ(banners(*overlay), row.probes[p].banners);
                ++p;
            }
        }
        // Long after the last banner: nothing on screen, nothing remembered.
        advance(20);
        // 20 s covers the end of the last fade plus the 3 s after which a key's count is
        // forgotten. Every store checked below must therefore be empty by now.
        EXPECT_EQ(banners(*overlay), "");
        EXPECT_TRUE(overlay->giftDictionary().empty());
        // Asserted rather than just read: after the banners end, the overlay must still hold its
        // manager. Only destructionNoti clears it, as the teardown test shows.
        ASSERT_TRUE(overlay->existingManager());
        EXPECT_TRUE(overlay->existingManager()->operationCache().empty());
        EXPECT_TRUE(overlay->existingManager()->userGigtInfos().empty());
        EXPECT_GT(foundation::RunLoop::main().now(), start);
        // Ends this row's room before the next row opens its overlay.
        leaveRoom();
    }
}

// Two notices on one key give a single model counting 2. Its name is the user id and its giftName
// is built from the gift id, while any other key has no model.
TEST_F(GiftBannerTest, TheDictionaryHoldsAKeysModelUntilItsBannerEndsAndForgetsTheCount3sLater) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    sendGiftNotice("1001", "g");
    sendGiftNotice("1001", "g");
    auto model = overlay->getGiftModelByUserId("1001g");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->giftCount, 2);
    EXPECT_EQ(model->name, "1001");
    EXPECT_EQ(model->giftName, "礼物g");
    EXPECT_EQ(overlay->getGiftModelByUserId("1002g"), nullptr);

    // Both notices arrive at time 0, so the count shows at 0.3, the fade starts at 4.3 and the
    // banner is gone at 4.6.
    advance(4.65);  // the banner has ended
    auto& manager = *overlay->existingManager();
    // When the banner ends, its model and operation are dropped. The count stays in userGigtInfos
    // so that a later notice can continue it.
    EXPECT_EQ(overlay->getGiftModelByUserId("1001g"), nullptr);
    EXPECT_TRUE(manager.operationCache().empty());
    ASSERT_EQ(manager.userGigtInfos().count("1001g"), 1u);
    EXPECT_EQ(manager.userGigtInfos().at("1001g"), 2);
    // 4.65 + 2.9 = 7.55, about 2.95 s after the banner ended at 4.6, so the count is still
    // remembered. 0.2 s more makes it 3.15 s after the end, and the count is gone.
    advance(2.9);
    EXPECT_EQ(manager.userGigtInfos().count("1001g"), 1u);
    advance(0.2);
    EXPECT_TRUE(manager.userGigtInfos().empty());
}

TEST_F(GiftBannerTest, AStormOf200SendersKeepsEveryCountAndTheLastBannerShowsWithinTheBound) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto& manager = overlay->manager();
    constexpr int kSenders = 200;
    constexpr int kRounds = 3;
    // The wait the room promises (docs/screens.md): at most 20 banners wait in a lane.
    constexpr std::size_t kWaitingPerLane = 20;
    // Each banner's count when its run ended, shown or dropped; the latest per key.
    std::map<std::string, std::int64_t> lastCount;
    // The highest queue1Count and queue2Count seen so far. The messages below read index 0 as the
    // odd lane and index 1 as the even one.
    std::size_t mostWaiting[2] = {0, 0};
    // Runs after every step of the clock. Each key's latest count from userGigtInfos overwrites
    // the previous one, so a key whose run ended more than once keeps only its last count.
    auto sample = [&] {
        for (const auto& [key, count] : manager.userGigtInfos()) lastCount[key] = count;
        mostWaiting[0] = std::max(mostWaiting[0], manager.queue1Count());
        mostWaiting[1] = std::max(mostWaiting[1], manager.queue2Count());
    };
    // Every sender sends one gift three times, in rounds: 100 notices a second, either lane.
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kSenders; ++i) {
            // User ids 50000 to 50199 take gift "1" for odd i and "2" for even i, giving keys that
            // end in 1 or 2. For example, "500011" is odd and "500002" is even, so 100 senders go
            // to each lane. At 0.01 s per notice, a round takes 2 s and the storm takes 6 s.
            sendGiftNotice(std::to_string(50000 + i), i % 2 ? "1" : "2");
            advance(0.01);
            sample();
        }
    }
    const double stormEnd = loop().now();
    // The queue counts include the banner on screen along with the waiting ones, so a cap of 20
    // waiting reads as 21 here.
    EXPECT_EQ(mostWaiting[0], kWaitingPerLane + 1) << "waiting and on screen, odd lane";
    EXPECT_EQ(mostWaiting[1], kWaitingPerLane + 1) << "waiting and on screen, even lane";
    // Every cached operation is either waiting or shown, so the cache holds at most 21 per lane.
    EXPECT_LE(manager.operationCache().size(), 2 * (kWaitingPerLane + 1));

    // A banner shows for 4.6 s when nothing counts on it: the last waiting one has shown (and
    // gone) within 21 of those after the storm.
    const double bound = (kWaitingPerLane + 1) * 4.6;
    while (loop().now() < stormEnd + bound + 1 && (manager.queue1Count() > 0 || manager.queue2Count() > 0)) {
        advance(0.1);
        sample();
    }
    EXPECT_EQ(manager.queue1Count() + manager.queue2Count(), 0u)
        << "still waiting " << loop().now() - stormEnd << " s after the storm";
    EXPECT_EQ(banners(*overlay), "");
    // All 200 keys recorded a count, and each one's last count equals the three rounds, so no
    // notice of any sender went uncounted.
    ASSERT_EQ(lastCount.size(), static_cast<std::size_t>(kSenders));
    for (const auto& [key, count] : lastCount) EXPECT_EQ(count, kRounds) << key;
    // The 600 notices each add a chat row, up to kMaxRows.
    EXPECT_EQ(overlay->messages().size(), std::min<std::size_t>(kSenders * kRounds, live::TovuLiveAnchorView::kMaxRows))
        << "every notice is a chat row";
    // Past the forget delay, neither counts nor models may be left.
    advance(AnimOperationManager::kForgetDelay + 0.1);
    EXPECT_TRUE(manager.userGigtInfos().empty());
    EXPECT_TRUE(overlay->giftDictionary().empty());
}

// Keys 1001 and 1003 are both odd, so "1003g" waits behind "1001g" in the lane at y 300. Each
// run's end appends its count to `ends`.
TEST_F(GiftBannerTest, ABannerCutShortStillEndsItsRunOnceAndTheLaneGoesOn) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    std::vector<std::int64_t> ends;
    auto& manager = overlay->manager();
    manager.setParentView(overlay);
    auto model = std::make_shared<live::GiftModel>();
    model->name = "a";
    model->giftCount = 1;
    manager.animWithUserID("1001g", model, [&ends](bool, std::int64_t count) { ends.push_back(count); });
    // A copy of the first model, so it also counts 1; only its name changes, to tell its banner
    // apart.
    auto waiting = std::make_shared<live::GiftModel>(*model);
    waiting->name = "b";
    manager.animWithUserID("1003g", waiting, [&ends](bool, std::int64_t count) { ends.push_back(count); });
    // The first banner's count showed at 0.3, so at 4.4 its fade, begun at 4.3, is running.
    advance(4.4);  // the first banner fades
    auto first = manager.operationCache().at("1001g");
    auto banner = first->presentView();
    // The platform cuts the fade short (the app went to the background, say).
    banner->layer()->removeAllAnimations();
    advance(0.05);
    // Losing the fade animation still ends the run exactly once, with count 1, yet finishedFlag
    // stays false. The view leaves its superview, and the waiting banner slides in with its count
    // not yet shown.
    EXPECT_EQ(ends, std::vector<std::int64_t>{1});
    EXPECT_FALSE(first->finishedFlag());
    EXPECT_EQ(banner->superview(), nullptr);
    EXPECT_EQ(banners(*overlay), "300:b:");
    // Ten more seconds cover the second banner's whole run, which ends with its own count of 1.
    advance(10);
    EXPECT_EQ(ends, (std::vector<std::int64_t>{1, 1}));
}

TEST_F(GiftBannerTest, AModelThatCountsNothingLeavesTheKeyFree) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto& manager = overlay->manager();
    manager.setParentView(overlay);
    auto model = std::make_shared<live::GiftModel>();
    model->name = "a";
    // With no count set on the model, the call caches no operation and shows nothing, which leaves
    // "1002g" free.
    manager.animWithUserID("1002g", model, {});
    EXPECT_TRUE(manager.operationCache().empty());
    advance(1);
    EXPECT_EQ(banners(*overlay), "");
    model->giftCount = 1;
    // With giftCount 1, the same key now makes a banner, in the y 240 lane because 1002 is even.
    // The 0.5 s that follows covers the 0.3 s slide-in.
    manager.animWithUserID("1002g", model, {});
    advance(0.5);
    EXPECT_EQ(banners(*overlay), "240:a:X 1");
}

TEST_F(GiftBannerTest, TeardownWhileBannersWaitAndFadeLeavesNothingRunning) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    sendGiftNotice("1001", "g");  // fades at 4.3
    sendGiftNotice("1003", "g");  // waits behind it
    sendGiftNotice("1002", "g");  // the other lane
    // At 4.4 both shown banners have begun fading and "1003g" still waits, so the teardown meets
    // one waiting banner and two fading ones.
    advance(4.4);
    EXPECT_EQ(banners(*overlay), "240:1002:X 1 fading | 300:1001:X 1 fading");
    auto manager = overlay->existingManager();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->waitingCount(), 1u);
    std::vector<std::shared_ptr<live::PresentView>> views;
    for (const auto& [key, op] : manager->operationCache()) {
        // The waiting banner has made no view yet.
        EXPECT_EQ(op->presentView() == nullptr, key == "1003g") << key;
        if (op->presentView()) views.push_back(op->presentView());
    }
    ASSERT_EQ(views.size(), 2u);

    // destructionNoti drops the overlay's manager, its dictionary and the manager's cache at once.
    // The local `manager` keeps the old manager alive for the checks below.
    overlay->destructionNoti();
    EXPECT_EQ(overlay->existingManager(), nullptr);
    EXPECT_TRUE(overlay->giftDictionary().empty());
    EXPECT_TRUE(manager->operationCache().empty());
    EXPECT_EQ(banners(*overlay), "");
    // The number of scheduled run-loop tasks before the clock moves on; the late notice below must
    // add none.
    const auto scheduled = foundation::RunLoop::main().scheduledCount();
    advance(20);
    // The fades of the removed views must neither put them back on screen nor leave them hiding.
    for (const auto& view : views) {
        EXPECT_EQ(view->superview(), nullptr);
        EXPECT_FALSE(view->isHiding());
    }
    EXPECT_TRUE(manager->userGigtInfos().empty());
    EXPECT_EQ(manager->queue1Count() + manager->queue2Count(), 0u);
    // A late notice for a torn-down room makes nothing.
    live::RoomGiftNotices::sendGift(*overlay, {});
    // The late notice must not create a new manager.
    EXPECT_EQ(overlay->existingManager(), nullptr);
    EXPECT_LE(foundation::RunLoop::main().scheduledCount(), scheduled);
}

TEST_F(GiftBannerTest, GiftsOfTheTablePlayFullScreenBelowTheRoomAndTheBannerOnlyGiftDoesNot) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto player = live::FullScreenGifView::shareInstance();
    // The banner-only gift leaves the full-screen player detached and its queue empty.
    sendGiftNotice("1001", live::RoomGiftNotices::kBannerOnlyGiftId);
    EXPECT_EQ(player->superview(), nullptr);
    EXPECT_TRUE(player->notiArray().empty());
    sendGiftNotice("1002", "d2a9c37274c94fdcb439218f9e4d5b3c");  // the diamond
    // Any other gift attaches the player as the overlay's first subview, covering the overlay's
    // bounds, and queues the notice.
    EXPECT_EQ(overlay->subviews().front(), player);
    EXPECT_EQ(player->frame(), overlay->bounds());
    ASSERT_EQ(player->notiArray().size(), 1u);
    // Both notices also count on their banners.
    EXPECT_EQ(bannerViews(*overlay).size(), 2u);

    // The room goes: the player leaves it, its queue stays for the next room.
    overlay->destructionNoti();
    EXPECT_EQ(player->superview(), nullptr);
    EXPECT_EQ(player->notiArray().size(), 1u);
}

// Leading spaces and one sign are read, and digits are read up to the first non-digit. A key with
// no digits gives 0. Values beyond int64 saturate at its largest or smallest value, so
// "9223372036854775808" gives kMax.
TEST(AnimOperationManagerKeyTest, IntegerValueOfAKey) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* key;
        std::int64_t value;
    } cases[] = {
        {"1001g", 1001},
        {"1002", 1002},
        {"", 0},
        {"abc123", 0},
        {"-7gift", -7},
        {"+12x", 12},
        {"  42", 42},
        {"-", 0},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"-9223372036854775808", kMin},
        {"-9223372036854775809", kMin},
        {"1234567890123456789012345", kMax},
        {"-1234567890123456789012345gift", kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AnimOperationManager::integerValue(c.key), c.value);
    }
    // Lane parity uses the saturated value. -7 is odd, but the 25-digit negative key saturates to
    // kMin, which is even.
    EXPECT_TRUE(AnimOperationManager::usesOddLane("-7"));
    EXPECT_FALSE(AnimOperationManager::usesOddLane("-1234567890123456789012345"));
}

TEST(ShakeLabelDrawingTest, TheOutlineIsDrawnFirstThenTheFill) {
    auto label = live::ShakeLabel::make({0, 0, 50, 30});
    label->setText("X 3");
    label->setTextColor(ui::Color::green());
    label->setBorderColor(ui::Color::yellow());
    ui::RecordingContext cx;
    ui::GraphicsContext::push(&cx);
    // drawRect draws the text twice into the recording context. The first pass strokes it in the
    // border colour, with the outline width and round joins; the second fills it in the text
    // colour.
    label->drawRect(label->bounds());
    ui::GraphicsContext::pop();
    ASSERT_EQ(cx.operations().size(), 2u);
    const auto& outline = cx.operations()[0].state;
    EXPECT_EQ(outline.textMode, ui::GraphicsContext::TextDrawingMode::Stroke);
    EXPECT_EQ(outline.strokeColor, ui::Color::yellow());
    EXPECT_EQ(outline.lineWidth, live::ShakeLabel::kOutlineWidth);
    EXPECT_EQ(outline.lineJoin, ui::GraphicsContext::LineJoin::Round);
    const auto& fill = cx.operations()[1].state;
    EXPECT_EQ(fill.textMode, ui::GraphicsContext::TextDrawingMode::Fill);
    EXPECT_EQ(fill.fillColor, ui::Color::green());
    // The context is left as the label found it.
    EXPECT_EQ(cx.state().textMode, ui::GraphicsContext::TextDrawingMode::Fill);
    EXPECT_EQ(cx.state().lineWidth, 1);
}

}  // namespace
}  // namespace roomtest
