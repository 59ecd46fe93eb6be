/*
 * End-to-end runs against a local media server and against TCP listeners that never answer. A
 * publisher's picture reaches a player, and a camera switch shows in both views. A lost server
 * ends play after one retry. An unpublished stream and unreachable hosts end in ConnectFailed.
 * Stopping or freeing during a hung connect ends the worker, and refused addresses start nothing.
 * Throughout, the log and every event parameter are searched for the login and key strings written
 * into the addresses.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "LiveFrameCheck.h"
#include "foundation/Log.h"
#include "RealLiveTest.h"
#include "SilentListener.h"
#include "live/LivePlayer.h"
#include "live/LivePusher.h"
#include "live/LiveVideoFactory.h"
#include "live/LiveVideoView.h"
#include "live/LiveWorkers.h"
#include "live/MediaServer.h"
#include "support/Screenshot.h"
#include "ui/Image.h"
#include "ui/View.h"

using namespace livevideo;
using livetest::CameraSide;
using livetest::LiveEventRecorder;
using livetest::SilentListener;

namespace {

// Null at any step gives null: no view, no current frame, or a frame without a bitmap.
std::shared_ptr<const image::Bitmap> shownBitmap(const std::shared_ptr<LiveVideoView>& view) {
    auto frame = view ? view->currentFrame() : nullptr;
    return frame ? frame->bitmap() : nullptr;
}

// Unknown also covers "nothing shown yet", so waits can poll this before the first frame arrives.
CameraSide shownSide(const std::shared_ptr<LiveVideoView>& view) {
    auto bitmap = shownBitmap(view);
    return bitmap ? livetest::cameraSide(*bitmap) : CameraSide::Unknown;
}

// `url` (rtmp://...) with a login written into it.
std::string withLogin(const std::string& url, const std::string& login) {
    return "rtmp://" + login + "@" + url.substr(std::string("rtmp://").size());
}

class LiveRoundTripTest : public RealLiveTest {};

TEST_F(LiveRoundTripTest, PushedStreamPlaysShowsTheCameraSwitchAndEndsWhenTheServerGoes) {
    MediaServer server;
    ASSERT_TRUE(server.start()) << server.error();

    auto config = std::make_shared<LivePushConfig>();
    config->beautyLevel = 10;
    config->whiteningLevel = 3;
    std::shared_ptr<LiveEventRecorder> pushEvents;
    auto pusher = makePusher(config, pushEvents);
    auto hostRoot = ui::View::make({0, 0, 360, 640});
    pusher->startPreview(hostRoot);
    // Worker threads log too: the captured lines are shared and guarded.
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> list;
    };
    // The capture lambda holds a shared_ptr to the lines, so a worker that logs after the test
    // body has moved on still writes into live memory.
    auto logLines = std::make_shared<Lines>();
    foundation::Log::setCapture([logLines](const std::string& line) {
        std::lock_guard<std::mutex> lock(logLines->mutex);
        logLines->list.push_back(line);
    });
    // Push addresses carry signed keys and may carry a login: they reach the server and nothing
    // else, neither the log nor the listeners.
    const std::vector<std::string> secrets = {"s3cr3t", "pa55w0rd"};
    // The login goes before the host and the keys go in the query. The Url reported with
    // PushStarted below must equal the bare stream address, which shows that both were stripped
    // before reaching the listener.
    ASSERT_EQ(pusher->startPush(withLogin(server.streamUrl("room1"), "pub:pa55w0rd") + "?t=1&x=s3cr3t"),
              StartResult::Started);
    ASSERT_TRUE(waitFor([&] { return pushEvents->has(PushEvent::PushStarted); })) << server.errorLog();
    EXPECT_EQ(pushEvents->paramsOf(PushEvent::PushStarted)[LiveParam::Codec], "libx264");
    EXPECT_EQ(pushEvents->paramsOf(PushEvent::PushStarted)[LiveParam::Url], server.streamUrl("room1"));

    LivePlayConfig playConfig;
    playConfig.connectRetryCount = 1;
    playConfig.connectRetryInterval = 0.2;
    playConfig.logLevel = 0;  // every address the player logs is checked below
    std::shared_ptr<LiveEventRecorder> playEvents;
    auto player = makePlayer(playConfig, playEvents);
    auto viewerRoot = ui::View::make({0, 0, 375, 667});
    player->setupVideoWidget(viewerRoot->bounds(), viewerRoot, 0);
    ASSERT_EQ(player->startPlay(withLogin(server.streamUrl("room1"), "viewer:pa55w0rd"), LivePlayType::Rtmp),
              StartResult::Started);
    ASSERT_TRUE(waitFor([&] { return playEvents->has(PlayEvent::Playing); }));
    // The viewer's login is likewise gone from the Url reported with Connected.
    EXPECT_EQ(playEvents->paramsOf(PlayEvent::Connected)[LiveParam::Url], server.streamUrl("room1"));

    EXPECT_LT(playEvents->indexOf(PlayEvent::Connected), playEvents->indexOf(PlayEvent::Playing));
    EXPECT_LT(playEvents->indexOf(PlayEvent::FirstKeyFrame), playEvents->indexOf(PlayEvent::Playing));
    // Event parameters are strings, so sizes are compared as text.
    EXPECT_EQ(playEvents->paramsOf(PlayEvent::Playing)[LiveParam::Width], "360");
    auto first = shownBitmap(player->videoView());
    ASSERT_TRUE(first) << "the first frame is shown before Playing arrives";
    EXPECT_EQ(first->width(), 360);
    EXPECT_EQ(first->height(), 640);
    // More than 50 colours rules out a flat fill; the count samples every third pixel in each
    // direction and stops at 1000.
    EXPECT_GT(livetest::distinctColours(*first), 50);
    EXPECT_EQ(livetest::cameraSide(*first), CameraSide::Front);
    ASSERT_TRUE(waitFor([&] { return shownBitmap(pusher->previewView()) != nullptr; }));
    EXPECT_EQ(shownSide(pusher->previewView()), CameraSide::Front);
    qvtest::saveScreenshot(*viewerRoot, "live_round_trip_viewer");
    // Status reports arrive apart from events and may lag behind them, so the test waits until
    // each list has one before reading its last entry.
    ASSERT_TRUE(waitFor([&] { return !playEvents->statuses.empty() && !pushEvents->statuses.empty(); }));
    EXPECT_EQ(playEvents->statuses.back()[LiveParam::Height], "640");
    EXPECT_EQ(pushEvents->statuses.back()[LiveParam::Camera], "front");

    pusher->switchCamera();
    // Only frames decoded after the switch show the back camera, so both views are polled instead
    // of checked at once.
    EXPECT_TRUE(waitFor([&] { return shownSide(player->videoView()) == CameraSide::Back; }))
        << "a later frame shows the back camera";
    EXPECT_TRUE(waitFor([&] { return shownSide(pusher->previewView()) == CameraSide::Back; }));

    // The server goes: the viewer buffers, retries once, then gives up; the push is closed.
    server.stop();
    ASSERT_TRUE(waitFor([&] { return playEvents->has(PlayEvent::ConnectFailed); }));
    // Each Playing clears the list, so only the codes after the last Playing remain.
    std::vector<int> sinceLastFrame;
    for (const auto& event : playEvents->events) {
        if (event.code == PlayEvent::Playing) sinceLastFrame.clear();
        else sinceLastFrame.push_back(event.code);
    }
    // connectRetryCount is 1, so exactly one Reconnecting comes between the buffering and the
    // final failure.
    EXPECT_EQ(sinceLastFrame, (std::vector<int>{PlayEvent::Buffering, PlayEvent::Reconnecting, PlayEvent::ConnectFailed}));
    EXPECT_FALSE(player->isPlaying());
    // Either event ends the push; which of the two arrives is not pinned.
    ASSERT_TRUE(waitFor([&] {
        return pushEvents->has(PushEvent::ConnectionClosed) || pushEvents->has(PushEvent::PushFailed);
    }));
    EXPECT_FALSE(pusher->isPushing());
    // Capture is switched off first, and the lock is then held while the list is read, so no
    // worker can append during the checks.
    foundation::Log::setCapture({});
    std::lock_guard<std::mutex> lock(logLines->mutex);
    EXPECT_FALSE(logLines->list.empty());
    for (const auto& secret : secrets) {
        // Each secret string is looked for in every captured line and in every parameter value of
        // both recorders.
        for (const auto& line : logLines->list) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto* recorder : {pushEvents.get(), playEvents.get()}) {
            for (const auto& event : recorder->events) {
                for (const auto& [key, value] : event.params) {
                    EXPECT_EQ(value.find(secret), std::string::npos) << event.code << " " << key << "=" << value;
                }
            }
        }
    }
}

TEST_F(LiveRoundTripTest, AViewerOfAStreamNobodyPublishesIsTurnedAwayInsteadOfWaiting) {
    MediaServer server;
    ASSERT_TRUE(server.start()) << server.error();
    LivePlayConfig config;
    config.connectRetryCount = 1;
    config.connectRetryInterval = 0.1;
    config.connectTimeout = 60;
    config.readTimeout = 60;  // only the server's refusal can end this in time
    std::shared_ptr<LiveEventRecorder> events;
    auto player = makePlayer(config, events);
    // No publisher ever uses this stream name, so only the server's answer can produce
    // ConnectFailed.
    player->startPlay(server.streamUrl("nobody"), LivePlayType::Rtmp);
    ASSERT_TRUE(waitFor([&] { return events->has(PlayEvent::ConnectFailed); }));
    EXPECT_FALSE(events->has(PlayEvent::Playing));
}

TEST_F(LiveRoundTripTest, UnreachableOrSilentServersEndInConnectFailedAfterTheRetries) {
    SilentListener silent;
    struct Case {
        const char* what;
        int port;
    };
    // The closed port refuses at once. The silent listener accepts but never answers, so the
    // connectTimeout of 0.5 ends each of its attempts.
    for (const Case& c : {Case{"closed port", SilentListener::closedPort()}, Case{"silent server", silent.port()}}) {
        LivePlayConfig config;
        config.connectRetryCount = 2;
        config.connectRetryInterval = 0.1;
        config.connectTimeout = 0.5;
        std::shared_ptr<LiveEventRecorder> events;
        auto player = makePlayer(config, events);
        player->startPlay("rtmp://127.0.0.1:" + std::to_string(c.port) + "/live/x", LivePlayType::Rtmp);
        ASSERT_TRUE(waitFor([&] { return events->has(PlayEvent::ConnectFailed); })) << c.what;
        // Two retries give exactly two Reconnecting events between the first Buffering and
        // ConnectFailed, with no Playing in between.
        EXPECT_EQ(events->codes(), (std::vector<int>{PlayEvent::Buffering, PlayEvent::Reconnecting,
                                                     PlayEvent::Reconnecting, PlayEvent::ConnectFailed}))
            << c.what;
        // paramsOf reads the first Reconnecting, so its attempt number must be 1.
        EXPECT_EQ(events->paramsOf(PlayEvent::Reconnecting)[LiveParam::Attempt], "1");
        EXPECT_FALSE(player->isPlaying());
    }
}

TEST_F(LiveRoundTripTest, StopDuringAStalledConnectReturnsAtOnceAndTheWorkerEnds) {
    SilentListener silent;
    LivePlayConfig config;
    config.connectTimeout = 600;  // only the stop can end this attempt
    auto player = LiveVideoFactory::makePlayer(config);
    auto events = std::make_shared<LiveEventRecorder>();
    player->setListener(events);
    player->startPlay("rtmp://127.0.0.1:" + std::to_string(silent.port()) + "/live/x", LivePlayType::Rtmp);
    // Waiting until the listener has a caller makes the stop land while the worker is inside the
    // connect, not before the worker has begun.
    ASSERT_TRUE(waitFor([&] { return silent.hasCaller(); }));

    player->stopPlay();
    EXPECT_FALSE(player->isPlaying());
    // True only if every worker thread has ended within the limit, which means the stop broke into
    // the blocked connect.
    EXPECT_TRUE(LiveWorkers::waitUntilIdle(10)) << "the blocked handshake was interrupted";
    runUntilIdle();
    // At most an early Buffering may have been sent; a stop must not be followed by Reconnecting
    // or ConnectFailed.
    for (int code : events->codes()) EXPECT_EQ(code, PlayEvent::Buffering) << "nothing but an early buffering";

    // The same for a publisher whose server never answers.
    auto pusher = LiveVideoFactory::makePusher(nullptr);
    auto pushEvents = std::make_shared<LiveEventRecorder>();
    pusher->setListener(pushEvents);
    pusher->startPush("rtmp://127.0.0.1:" + std::to_string(silent.port()) + "/live/y");
    pusher.reset();  // freeing it stops it too
    EXPECT_TRUE(LiveWorkers::waitUntilIdle(10));
    runUntilIdle();
    // The push never connected and was stopped by its release, so it sent no event at all.
    EXPECT_TRUE(pushEvents->events.empty());
}

TEST_F(LiveRoundTripTest, RefusedAddressesStartNoWorker) {
    auto player = LiveVideoFactory::makePlayer();
    auto pusher = LiveVideoFactory::makePusher(nullptr);
    players.push_back(player);
    pushers.push_back(pusher);
    EXPECT_EQ(player->startPlay("tcp://127.0.0.1:1/x", LivePlayType::Rtmp), StartResult::UnusableAddress);
    EXPECT_EQ(player->startPlay("subfile,,0,10,:/etc/passwd", LivePlayType::File), StartResult::UnusableAddress);
    EXPECT_EQ(pusher->startPush("file:///tmp/out.flv"), StartResult::UnusableAddress);
    EXPECT_EQ(LiveWorkers::running(), 0);
}

}  // namespace
