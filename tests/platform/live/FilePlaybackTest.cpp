#include <gtest/gtest.h>

#include <chrono>

#include "LiveFrameCheck.h"
#include "RealLiveTest.h"
#include "live/LivePlayer.h"
#include "live/FrameRelay.h"
#include "live/LiveVideoView.h"
#include "live/SyntheticClip.h"
#include "support/TempDir.h"
#include "ui/Image.h"
#include "ui/View.h"

using namespace livevideo;
using livetest::LiveEventRecorder;

namespace {

class FilePlaybackTest : public RealLiveTest {
protected:
    static void SetUpTestSuite() {
        folder_ = new qvtest::TempDir("quenvox-live-clips");
        std::string error;
        SyntheticClip::Options shortClip;
        shortClip.seconds = 1.5;
        ASSERT_TRUE(SyntheticClip::write(folder_->file("short.flv"), shortClip, error)) << error;
        SyntheticClip::Options longClip;
        longClip.seconds = 30;
        longClip.width = 180;
        longClip.height = 320;
        ASSERT_TRUE(SyntheticClip::write(folder_->file("long.flv"), longClip, error)) << error;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::string address(const char* name) { return "file://" + folder_->file(name); }

    static qvtest::TempDir* folder_;
};

qvtest::TempDir* FilePlaybackTest::folder_ = nullptr;

TEST_F(FilePlaybackTest, AFilePlaysAtItsOwnPaceToItsEnd) {
    std::shared_ptr<LiveEventRecorder> events;
    auto player = makePlayer({}, events);
    auto root = ui::View::make({0, 0, 375, 667});
    player->setupVideoWidget(root->bounds(), root, 0);

    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(player->startPlay(address("short.flv"), LivePlayType::File), StartResult::Started);
    ASSERT_TRUE(waitFor([&] { return events->has(PlayEvent::StreamEnded); }));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_GE(took, 1.0) << "1.5 s of frames are not shown all at once";
    // (A loaded machine may add a buffering spell; nothing else differs.)
    const auto codes = events->codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), PlayEvent::Connected);
    EXPECT_LT(events->indexOf(PlayEvent::FirstKeyFrame), events->indexOf(PlayEvent::Playing));
    EXPECT_EQ(codes.back(), PlayEvent::StreamEnded);
    EXPECT_FALSE(events->has(PlayEvent::Reconnecting));
    EXPECT_FALSE(player->isPlaying());
    auto frame = player->videoView()->currentFrame();
    ASSERT_TRUE(frame && frame->bitmap());
    EXPECT_EQ(frame->bitmap()->width(), 360);
    EXPECT_EQ(livetest::cameraSide(*frame->bitmap()), livetest::CameraSide::Back) << "the clip's last frames";
    EXPECT_GE(player->videoView()->framesShown(), 10);
}

// However slowly the main loop takes frames, one frame waits at most and hand-overs do not pile
// up in the loop: the rest are dropped, newest kept.
TEST_F(FilePlaybackTest, ASlowMainLoopKeepsAtMostOneFrameWaiting) {
    LivePlayConfig config;
    config.realtimeFiles = false;  // decode 30 s of stream as fast as possible
    std::shared_ptr<LiveEventRecorder> events;
    auto player = makePlayer(config, events);
    auto root = ui::View::make({0, 0, 180, 320});
    player->setupVideoWidget(root->bounds(), root, 0);
    const auto& relay = player->frameRelay(LiveEndpoint::Channel::Play);
    constexpr std::uint64_t kFrames = 30 * 20;

    ASSERT_EQ(player->startPlay(address("long.flv"), LivePlayType::File), StartResult::Started);
    int turns = 0;
    size_t mostPosted = 0;
    // The worker keeps decoding while a turn drains the loop, and a frame it hands over during
    // the drain is taken in that same drain; those are counted so the bound below does not
    // depend on how fast this machine decodes.
    std::uint64_t decodedDuringTurns = 0;
    for (std::uint64_t decoded = 0; decoded < kFrames;) {
        // The main loop is busy elsewhere while the worker decodes 25 more frames.
        ASSERT_TRUE(relay->waitForDecoded(std::min(decoded + 25, kFrames), 20)) << "decoded " << decoded;
        decoded = relay->stats().decoded;
        mostPosted = std::max(mostPosted, loop().postedCount());
        runUntilIdle();  // one slow turn: takes the newest frame
        ++turns;
        const auto afterTurn = relay->stats().decoded;
        decodedDuringTurns += afterTurn - decoded;
        decoded = afterTurn;
    }
    ASSERT_TRUE(waitFor([&] { return events->has(PlayEvent::StreamEnded); }));

    const auto stats = relay->stats();
    EXPECT_EQ(stats.decoded, kFrames);
    EXPECT_LE(stats.shown, static_cast<std::uint64_t>(turns) + decodedDuringTurns + 2)
        << "a turn shows the frame waiting at its start and only frames decoded during it";
    EXPECT_GT(stats.dropped, 0u);
    EXPECT_EQ(stats.decoded, stats.shown + stats.dropped + static_cast<std::uint64_t>(relay->pending()));
    EXPECT_LE(mostPosted, 8u) << "one frame hand-over and a few events, never one post per frame";
    EXPECT_EQ(player->videoView()->currentFrame()->bitmap()->width(), 180);
}

}  // namespace
