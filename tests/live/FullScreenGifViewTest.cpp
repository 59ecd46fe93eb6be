// The full-screen gift player: its queue and dedupe, what it refuses to queue, where it lies and
// how it plays through the GIF view on the clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "live/FullScreenGifView.h"
#include "models/shell/SystemContent.h"
#include "support/BackgroundWorkTest.h"
#include "support/GifWriter.h"
#include "support/TempDir.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "widgets/XJGIFImageView.h"
#include "widgets/XJGIFManager.h"

using live::FullScreenGifView;

namespace {

// Gift ids of the player's table and their files.
constexpr const char* kMeteor = "64c80939aa874342b60f9e22b62bc1a5";  // gif_MeteorShower.gif
constexpr const char* kIsland = "0afef40aead943919e14651f5435ec98";  // gif_island.gif
constexpr const char* kPlane = "b768b7e1d2494285b2fa99f23bb27204";   // gif_plane.gif
constexpr const char* kVilla = "63af6a4e2d4e49d6879382c9cbd63094";   // gif_villa.gif
// SetUp writes no file for kShip; one test fills its file with data that is not a GIF.
constexpr const char* kShip = "154dd676d9ad43a7a690c23f020d4dfa";    // gif_ship.gif

// Only the sender and the gift are set, the two fields that the dedupe cases vary.
shell::SystemContent entry(const std::string& userId, const std::string& giftId) {
    shell::SystemContent content;
    content.userId = userId;
    content.giftId = giftId;
    return content;
}

// "<sender>:<file>" for each queued entry, the playing one first.
std::vector<std::string> queued() {
    // at() throws for a queued gift id without a row in the table, and that would fail the test.
    std::vector<std::string> out;
    for (const auto& e : FullScreenGifView::shareInstance()->notiArray()) {
        out.push_back(e.content.userId.value_or("") + ":" +
                      FullScreenGifView::giftSource().at(e.content.giftId.value_or("")));
    }
    return out;
}

// SetUp writes one three-frame GIF under four of the table's file names into a temporary
// directory, points the bundle at it and adds two room views to the window; TearDown undoes each
// of these before the base fixture's teardown.
class FullScreenGifViewTest : public BackgroundWorkTest {
protected:
    void SetUp() override {
        BackgroundWorkTest::SetUp();
        // The GIF manager is reset on both ends so no data loaded by another test carries over.
        widgets::XJGIFManager::shared().reset();
        // Three frames of 0.1 s each, for the files the tests name.
        const auto gif = qvtest::writeGif(4, 4, {qvtest::solidGifFrame(4, 4, 0), qvtest::solidGifFrame(4, 4, 1),
                                                 qvtest::solidGifFrame(4, 4, 2)});
        for (const char* name : {"gif_MeteorShower.gif", "gif_island.gif", "gif_plane.gif", "gif_villa.gif"}) {
            ASSERT_TRUE(foundation::FileUtil::writeFile(dir_.path() + "/" + name, gif));
        }
        // With the resource root redirected, the player loads the files written here rather than
        // the packaged ones.
        foundation::Bundle::main().setResourceRoot(dir_.path());
        roomA_ = ui::View::make({0, 0, 375, 667});
        roomB_ = ui::View::make({0, 0, 320, 480});
        for (const auto& room : {roomA_, roomB_}) {
            room->addSubview(ui::View::make({0, 0, 10, 10}));  // the room's own views lie above
            window()->addSubview(room);
        }
    }
    void TearDown() override {
        // Dropping the shared player makes the next test start with an empty queue.
        FullScreenGifView::resetShared();
        widgets::XJGIFManager::shared().reset();
        foundation::Bundle::main().setResourceRoot("");
        BackgroundWorkTest::TearDown();
    }

    static std::shared_ptr<FullScreenGifView> player() { return FullScreenGifView::shareInstance(); }
    // Ends the GIF playing now, as its view reports it.
    static void reportEnd() {
        auto gif = player()->gifView();
        ASSERT_TRUE(gif);
        // A fatal assertion here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(gif->fullGifOverBlock());
        gif->fullGifOverBlock()();
    }

    qvtest::TempDir dir_;
    std::shared_ptr<ui::View> roomA_;
    std::shared_ptr<ui::View> roomB_;
};

// An entry is dropped when its sender or its gift matches any queued entry, playing or waiting; in
// the last row u2's plane falls to u2, u3's island falls to the queued island, and u3's plane is
// kept.
TEST_F(FullScreenGifViewTest, EntriesOfAQueuedSenderOrGiftAreDropped) {
    const struct {
        const char* name;
        std::vector<shell::SystemContent> entries;
        std::vector<std::string> queue;
    } cases[] = {
        {"two gifts of one sender", {entry("u1", kMeteor), entry("u1", kIsland)}, {"u1:gif_MeteorShower.gif"}},
        {"one gift of two senders", {entry("u1", kMeteor), entry("u2", kMeteor)}, {"u1:gif_MeteorShower.gif"}},
        {"two gifts of two senders",
         {entry("u1", kMeteor), entry("u2", kIsland)},
         {"u1:gif_MeteorShower.gif", "u2:gif_island.gif"}},
        {"a waiting entry's sender and gift count too",
         {entry("u1", kMeteor), entry("u2", kIsland), entry("u2", kPlane), entry("u3", kIsland), entry("u3", kPlane)},
         {"u1:gif_MeteorShower.gif", "u2:gif_island.gif", "u3:gif_plane.gif"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : c.entries) FullScreenGifView::starGifWithModel(e, roomA_);
        EXPECT_EQ(queued(), c.queue);
        // The first accepted entry starts playing at once.
        EXPECT_TRUE(player()->isPlaying());
        // Each row resets the player so it starts from an empty queue.
        FullScreenGifView::resetShared();
    }
}

// Entries whose GIF cannot be loaded or has no frame are refused before they are queued, so the
// player neither plays nor attaches to the room.
TEST_F(FullScreenGifViewTest, EntriesWithNothingToPlayAreNeverQueuedAndHoldNothing) {
    ASSERT_TRUE(foundation::FileUtil::writeFile(dir_.path() + "/gif_ship.gif", "not a gif at all"));
    ASSERT_TRUE(foundation::FileUtil::writeFile(dir_.path() + "/gif_bag.gif", qvtest::writeGif(4, 4, {})));
    const struct {
        const char* name;
        const char* giftId;
    } cases[] = {
        {"no row in the table", "7aea734214f84b67bf30478ee09a2789"},
        {"a row whose file is missing", "81953a4fc0864b869e38eccea4343f54"},
        {"a file that is no GIF", kShip},
        {"a GIF without a frame", "739e5ac668da4a73b9f4e52311edddd2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FullScreenGifView::starGifWithModel(entry("u1", c.giftId), roomA_);
        EXPECT_TRUE(queued().empty());
        EXPECT_FALSE(player()->isPlaying());
        EXPECT_EQ(player()->superview(), nullptr);
        // The sender's next gift is not held up by the one dropped.
        FullScreenGifView::starGifWithModel(entry("u1", kVilla), roomA_);
        EXPECT_EQ(queued(), std::vector<std::string>{"u1:gif_villa.gif"});
        FullScreenGifView::resetShared();
    }
}

// The player goes in at index 0 of the room's subviews, below the room's own views, framed to the
// room's bounds and taking no touches, so the room stays usable above it.
TEST_F(FullScreenGifViewTest, ThePlayerLiesAtTheBottomOfTheRoomThatCalledLastSizedToIt) {
    FullScreenGifView::starGifWithModel(entry("u1", kMeteor), roomA_);
    ASSERT_EQ(roomA_->subviews().front(), player());
    EXPECT_EQ(player()->frame(), roomA_->bounds());
    EXPECT_FALSE(player()->isUserInteractionEnabled());
    // A new view is added on top, so that a re-insertion of the player would show up in the order
    // check below.
    roomA_->addSubview(ui::View::make());
    // Called again by the room that holds it: it stays where it is.
    FullScreenGifView::starGifWithModel(entry("u2", kIsland), roomA_);
    EXPECT_EQ(roomA_->subviews().front(), player());

    // Moving to roomB leaves roomA with its own two views and keeps the whole queue of three.
    FullScreenGifView::starGifWithModel(entry("u3", kPlane), roomB_);
    EXPECT_EQ(player()->superview(), roomB_);
    EXPECT_EQ(roomB_->subviews().front(), player());
    EXPECT_EQ(player()->frame(), roomB_->bounds());
    EXPECT_EQ(roomA_->subviews().size(), 2u);
    EXPECT_EQ(queued().size(), 3u);

    // A room that goes takes the player out only when it is its parent.
    FullScreenGifView::leave(*roomA_);
    EXPECT_EQ(player()->superview(), roomB_);
    FullScreenGifView::leave(*roomB_);
    EXPECT_EQ(player()->superview(), nullptr);
    // Leaving a room detaches the player but keeps its queue.
    EXPECT_EQ(queued().size(), 3u);
}

TEST_F(FullScreenGifViewTest, EntriesPlayOneAfterTheOtherOnTheClockAndThePlayerLeavesAfterTheLast) {
    FullScreenGifView::starGifWithModel(entry("u1", kMeteor), roomA_);
    FullScreenGifView::starGifWithModel(entry("u2", kIsland), roomA_);
    auto first = player()->gifView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview(), player());
    EXPECT_EQ(first->frame(), player()->bounds());
    // Three frames of 0.1 s: the first has ended and the second plays.
    advance(0.5);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(queued(), std::vector<std::string>{"u2:gif_island.gif"});
    auto second = player()->gifView();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isGIFPlaying());
    // The first sender may send again now that its entry has gone.
    FullScreenGifView::starGifWithModel(entry("u1", kPlane), roomA_);
    EXPECT_EQ(queued().size(), 2u);
    // Two more seconds cover both remaining three-frame entries; after the last one the player
    // stops, leaves its room and lets its GIF view go.
    advance(2.0);
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_EQ(player()->superview(), nullptr);
    EXPECT_EQ(player()->gifView(), nullptr);
}

// The end block is captured from the first GIF view, so calling it a second time must not pop the
// next entry.
TEST_F(FullScreenGifViewTest, AGifViewReportingItsEndTwicePopsOneEntry) {
    FullScreenGifView::starGifWithModel(entry("u1", kMeteor), roomA_);
    FullScreenGifView::starGifWithModel(entry("u2", kIsland), roomA_);
    FullScreenGifView::starGifWithModel(entry("u3", kPlane), roomA_);
    auto first = player()->gifView();
    ASSERT_TRUE(first);
    auto end = first->fullGifOverBlock();
    end();
    end();
    EXPECT_EQ(queued(), (std::vector<std::string>{"u2:gif_island.gif", "u3:gif_plane.gif"}));
    EXPECT_TRUE(player()->isPlaying());
    // reportEnd looks up the current GIF view on each call, so these two calls end u2's entry and
    // then u3's.
    reportEnd();
    reportEnd();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(player()->superview(), nullptr);
}

// The resource root is emptied, as TearDown does, so lookups no longer go to a temporary
// directory; every row of the table must give data that the GIF view accepts as playable, and the
// table has nine rows.
TEST(FullScreenGifPackageTest, EveryGiftOfTheTableHasAPlayableGifInThePackage) {
    foundation::Bundle::main().setResourceRoot("");
    for (const auto& [giftId, file] : FullScreenGifView::giftSource()) {
        SCOPED_TRACE(file);
        const auto data = FullScreenGifView::playableGif(giftId);
        ASSERT_TRUE(data);
        EXPECT_TRUE(widgets::XJGIFImageView::isPlayableGIFData(*data));
    }
    EXPECT_EQ(FullScreenGifView::giftSource().size(), 9u);
}

}  // namespace
