/*
 * Checks the scripted player against the rules the real player keeps. Events are queued and
 * delivered on a later main-loop turn, and only while the session that raised them is running and
 * the listener still exists. ConnectFailed and StreamEnded end playback, while unusable or
 * mismatched addresses are refused and leave a running playback alone. The video view goes in and
 * out at an index, and play time counts on the virtual clock. Teardown resets the factory, so a
 * test that switched it to doubles leaves real players for the next test.
 */
#include <gtest/gtest.h>

#include "LiveEventRecorder.h"
#include "live/LiveVideoFactory.h"
#include "live/LiveVideoView.h"
#include "live/ScriptedLivePlayer.h"
#include "live/UnavailableLivePlayer.h"
#include "support/MainLoopFixture.h"
#include "support/ViewDump.h"
#include "ui/View.h"

using namespace livevideo;
using livetest::LiveEventRecorder;

namespace {

// A well-formed RTMP address that startPlay accepts, reused for every session started here.
constexpr const char* kUrl = "rtmp://127.0.0.1:19350/live/room1";

class ScriptedLivePlayerTest : public MainLoopTest {
protected:
    // Resetting here keeps a mode set by useScriptedDoubles from carrying into the next test.
    void TearDown() override {
        LiveVideoFactory::reset();
        MainLoopTest::TearDown();
    }

    // Member initializers run for each test, since gtest builds a new fixture object per test.
    std::shared_ptr<ScriptedLivePlayer> player = ScriptedLivePlayer::make();
    std::shared_ptr<LiveEventRecorder> recorder = std::make_shared<LiveEventRecorder>();
};

TEST_F(ScriptedLivePlayerTest, EventsArriveOnALaterTurnOnlyForTheRunningSessionAndALiveListener) {
    player->setListener(recorder);
    ASSERT_EQ(player->startPlay(kUrl, LivePlayType::Rtmp), StartResult::Started);

    // emit returns true while a session is running; after stopPlay it returns false.
    EXPECT_TRUE(player->emit(PlayEvent::Buffering));
    EXPECT_TRUE(player->emitNetStatus({{LiveParam::Fps, "20"}}));
    EXPECT_TRUE(recorder->events.empty()) << "never inside the call that raised it";
    runUntilIdle();
    EXPECT_EQ(recorder->codes(), std::vector<int>{PlayEvent::Buffering});
    ASSERT_EQ(recorder->statuses.size(), 1u);

    // Raised before a stop or a pause, arriving after it: dropped.
    player->emit(PlayEvent::Playing);
    // The Playing raised just above is still queued when the stop comes, so it has to be dropped
    // at delivery, not at emit.
    player->stopPlay();
    EXPECT_FALSE(player->emit(PlayEvent::Playing)) << "nothing plays";
    // A second session paused before the main loop turns: its queued Playing is dropped too, and
    // the recorder still holds only the first Buffering.
    player->startPlay(kUrl, LivePlayType::Rtmp);
    player->emit(PlayEvent::Playing);
    player->pause();
    runUntilIdle();
    EXPECT_EQ(recorder->codes(), std::vector<int>{PlayEvent::Buffering});

    // A removed or freed listener hears nothing (ScriptedDoublesTest); a player freed with an
    // event on its way reaches nobody either.
    player->resume();
    // Here the player itself is freed with an event queued, while the listener `other` stays
    // alive.
    auto other = std::make_shared<LiveEventRecorder>();
    player->setListener(other);
    player->emit(PlayEvent::Playing);
    player.reset();
    runUntilIdle();
    EXPECT_TRUE(other->events.empty());
}

TEST_F(ScriptedLivePlayerTest, ConnectFailedAndStreamEndedEndPlaybackAndBufferingDoesNot) {
    player->setListener(recorder);
    // Each round restarts playback; the Buffering in between shows that a non-final event leaves
    // it playing before the ending code arrives.
    for (int code : {PlayEvent::ConnectFailed, PlayEvent::StreamEnded}) {
        player->startPlay(kUrl, LivePlayType::Rtmp);
        player->emit(PlayEvent::Buffering);
        runUntilIdle();
        EXPECT_TRUE(player->isPlaying());
        player->emit(code);
        runUntilIdle();
        EXPECT_FALSE(player->isPlaying()) << code;
        // The ending code is delivered even though the session it belongs to has ended by the time
        // it arrives.
        EXPECT_EQ(recorder->events.back().code, code) << "the final event still reaches the listener";
        // After the end, nothing is playing, so emit refuses.
        EXPECT_FALSE(player->emit(PlayEvent::Playing));
    }
}

TEST_F(ScriptedLivePlayerTest, UnusableAddressesAndMismatchedTypesStartNothingAndRaiseNothing) {
    struct Case {
        const char* url;
        LivePlayType type;
        int result;
    };
    // Empty text, a scheme no type takes, a bare path even with File, and a scheme with no host
    // are unusable; a usable address whose scheme does not fit the requested type is a mismatch.
    const Case cases[] = {
        {"", LivePlayType::Rtmp, StartResult::UnusableAddress},
        {"ftp://example.com/a.flv", LivePlayType::Rtmp, StartResult::UnusableAddress},
        {"/tmp/a.flv", LivePlayType::File, StartResult::UnusableAddress},
        {"rtmp://", LivePlayType::Rtmp, StartResult::UnusableAddress},
        {"http://example.com/a.flv", LivePlayType::Rtmp, StartResult::TypeMismatch},
        {"rtmp://example.com/live/a", LivePlayType::HttpLive, StartResult::TypeMismatch},
        {"file:///tmp/a.flv", LivePlayType::Rtmp, StartResult::TypeMismatch},
    };
    player->setListener(recorder);
    for (const auto& c : cases) {
        EXPECT_EQ(player->startPlay(c.url, c.type), c.result) << c.url;
        EXPECT_FALSE(player->isPlaying()) << c.url;
    }
    // A refused address leaves a running playback alone.
    player->startPlay(kUrl, LivePlayType::Rtmp);
    // A refused start during playback keeps the running address and state.
    EXPECT_EQ(player->startPlay("javascript:alert(1)", LivePlayType::Rtmp), StartResult::UnusableAddress);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->url(), kUrl);
    runUntilIdle();
    EXPECT_TRUE(recorder->events.empty());
    // Only the accepted start is logged; neither the seven refused cases nor the refusal during
    // playback leaves an entry.
    EXPECT_EQ(player->calls().count("startPlay"), 1);
}

TEST_F(ScriptedLivePlayerTest, VideoViewGoesInAtTheIndexShowsInDumpsAndComesOut) {
    auto root = ui::View::make({0, 0, 375, 667});
    root->addSubview(ui::View::make({0, 0, 10, 10}));
    root->addSubview(ui::View::make({0, 0, 20, 20}));

    // Index 0 puts the video view beneath both existing subviews, and its frame is the rectangle
    // passed in, here the root's bounds.
    player->setupVideoWidget(root->bounds(), root, 0);
    auto video = player->videoView();
    ASSERT_TRUE(video);
    EXPECT_EQ(root->subviews().front(), video) << "beneath the views already there";
    EXPECT_EQ(video->frame(), root->bounds());
    EXPECT_NE(qvtest::ViewDump::dump(*root).find("LiveVideoView kind=play"), std::string::npos)
        << qvtest::ViewDump::dump(*root);

    // Set up again: the old view leaves, the new one goes where asked.
    player->setupVideoWidget({0, 0, 100, 100}, root, 1);
    EXPECT_EQ(video->superview(), nullptr);
    EXPECT_EQ(root->subviews()[1], player->videoView());
    EXPECT_EQ(root->subviews().size(), 3u);

    // Removing leaves only the root's two views; these calls are logged by name alone.
    player->removeVideoWidget();
    EXPECT_EQ(player->videoView(), nullptr);
    EXPECT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(player->calls().calls(),
              (std::vector<std::string>{"setupVideoWidget", "setupVideoWidget", "removeVideoWidget"}));
}

// Trace: 5 s playing, then 3 s paused that do not count, then 2 s after resume, so playTime is 5 +
// 2 = 7.
TEST_F(ScriptedLivePlayerTest, PauseAndResumeReplayTheSameAddressAndPlayTimeRunsOnTheVirtualClock) {
    player->startPlay(kUrl, LivePlayType::Rtmp);
    advance(5);
    player->pause();
    EXPECT_TRUE(player->isPaused());
    EXPECT_FALSE(player->isPlaying());
    advance(3);
    player->resume();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->url(), kUrl);
    advance(2);
    EXPECT_DOUBLE_EQ(player->playTime(), 7);

    // stopPlay returns 0 when it stopped a session and -1 when none was running; both calls are
    // logged.
    EXPECT_EQ(player->stopPlay(), 0);
    EXPECT_EQ(player->stopPlay(), -1) << "nothing left to stop";
    // A resume after a stop is still logged but starts nothing.
    player->resume();
    EXPECT_FALSE(player->isPlaying()) << "resume only follows a pause";
    // The startPlay entry carries the address and a trailing field, while the others are bare
    // names.
    EXPECT_EQ(player->calls().calls(), (std::vector<std::string>{"startPlay rtmp://127.0.0.1:19350/live/room1 0", "pause",
                                                                  "resume", "stopPlay", "stopPlay", "resume"}));
}

// A real player is the media module's: neither a double nor the stand-in for a missing module.
bool isReal(const std::shared_ptr<LivePlayer>& player) {
    // A null pointer does not count as real; the two casts rule out the scripted double and
    // UnavailableLivePlayer.
    return player && !std::dynamic_pointer_cast<ScriptedLivePlayer>(player) &&
           !std::dynamic_pointer_cast<UnavailableLivePlayer>(player);
}

TEST_F(ScriptedLivePlayerTest, FactoryMakesRealPlayersUnlessTestsAskForDoubles) {
    // Before useScriptedDoubles, the factory must hand out a real player, so the media module has
    // to open.
    EXPECT_TRUE(isReal(LiveVideoFactory::makePlayer()));

    LiveVideoFactory::useScriptedDoubles();
    LivePlayConfig config;
    config.connectRetryCount = 5;
    // The configuration reaches the double, and lastScriptedPlayer returns the very object made.
    auto made = LiveVideoFactory::makePlayer(config);
    auto scripted = LiveVideoFactory::lastScriptedPlayer();
    ASSERT_TRUE(scripted);
    EXPECT_EQ(made, scripted);
    EXPECT_EQ(scripted->config().connectRetryCount, 5);
    // Once both strong references are gone, nothing else keeps the double alive.
    made.reset();
    scripted.reset();
    EXPECT_EQ(LiveVideoFactory::lastScriptedPlayer(), nullptr) << "the list holds them weakly";

    // After reset, the factory hands out real players again.
    LiveVideoFactory::reset();
    EXPECT_TRUE(isReal(LiveVideoFactory::makePlayer()));
}

}  // namespace
