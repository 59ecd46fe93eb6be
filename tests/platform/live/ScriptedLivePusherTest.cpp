/*
 * Checks the scripted publisher. Its preview stays the bottom subview and follows the parent's
 * bounds, and push events follow the player's delivery rules, with the two ending codes ending the
 * push. Only rtmp addresses start a push, and the factory keeps the configuration object it is
 * given instead of a copy. Camera side and push time are tracked as well. Teardown resets the
 * factory, so scripted mode does not leak into later tests.
 */
#include <gtest/gtest.h>

#include "LiveEventRecorder.h"
#include "live/LiveVideoFactory.h"
#include "live/LiveVideoView.h"
#include "live/ScriptedLivePusher.h"
#include "live/UnavailableLivePusher.h"
#include "support/MainLoopFixture.h"
#include "support/ViewDump.h"
#include "ui/View.h"

using namespace livevideo;
using livetest::LiveEventRecorder;

namespace {

// The query string shows that a push address may carry parameters.
constexpr const char* kPushUrl = "rtmp://127.0.0.1:19350/live/room1?sign=abc";

class ScriptedLivePusherTest : public MainLoopTest {
protected:
    void TearDown() override {
        LiveVideoFactory::reset();
        MainLoopTest::TearDown();
    }

    // `config` has to be declared before `pusher`, because members are initialized in declaration
    // order and the pusher is built from it.
    std::shared_ptr<LivePushConfig> config = std::make_shared<LivePushConfig>();
    std::shared_ptr<ScriptedLivePusher> pusher = ScriptedLivePusher::make(config);
    std::shared_ptr<LiveEventRecorder> recorder = std::make_shared<LiveEventRecorder>();
};

TEST_F(ScriptedLivePusherTest, PreviewLiesBehindEverySubviewFillsTheViewAndFollowsItsSize) {
    auto root = ui::View::make({0, 0, 375, 667});
    auto before = ui::View::make({0, 0, 10, 10});
    root->addSubview(before);

    // The preview goes in after `before`, yet must still be first; the views added and inserted at
    // index 1 afterwards must not move it.
    pusher->startPreview(root);
    auto preview = pusher->previewView();
    ASSERT_TRUE(preview);
    auto after = ui::View::make({0, 0, 20, 20});
    root->addSubview(after);
    root->insertSubview(ui::View::make(), 1);
    EXPECT_EQ(root->subviews().front(), preview);
    EXPECT_EQ(preview->frame(), root->bounds());
    // Resizing the parent has to resize the preview too, not only set its first frame.
    root->setFrame({0, 0, 320, 480});
    EXPECT_EQ(preview->frame(), root->bounds());
    EXPECT_NE(qvtest::ViewDump::dump(*root).find("LiveVideoView kind=preview"), std::string::npos);

    pusher->stopPreview();
    EXPECT_EQ(preview->superview(), nullptr);
    EXPECT_FALSE(pusher->isPreviewing());
    EXPECT_EQ(pusher->calls().calls(), (std::vector<std::string>{"startPreview", "stopPreview"}));
}

TEST_F(ScriptedLivePusherTest, PushEventsFollowTheSameDeliveryRulesAndClosingEndsThePush) {
    pusher->setListener(recorder);
    ASSERT_EQ(pusher->startPush(kPushUrl), StartResult::Started);
    pusher->emit(PushEvent::PushStarted);
    EXPECT_TRUE(recorder->events.empty());
    runUntilIdle();
    EXPECT_EQ(recorder->codes(), std::vector<int>{PushEvent::PushStarted});

    // A queued PushStarted followed by stopPush is dropped at delivery, so only the first event
    // remains.
    pusher->emit(PushEvent::PushStarted);
    pusher->stopPush();
    runUntilIdle();
    EXPECT_EQ(recorder->codes().size(), 1u) << "nothing after stopPush";

    // Each ending code gets a fresh push; once it is delivered, isPushing is false and the code is
    // the last one recorded.
    for (int code : {PushEvent::ConnectionClosed, PushEvent::PushFailed}) {
        pusher->startPush(kPushUrl);
        pusher->emit(code);
        runUntilIdle();
        EXPECT_FALSE(pusher->isPushing()) << code;
        EXPECT_EQ(recorder->events.back().code, code);
    }
    // A removed or freed listener: ScriptedDoublesTest.
}

TEST_F(ScriptedLivePusherTest, OnlyRtmpAddressesArePushed) {
    for (const char* url : {"", "http://127.0.0.1/live/a", "file:///tmp/a.flv", "rtmp://", "rtmpx://h/a"}) {
        EXPECT_EQ(pusher->startPush(url), StartResult::UnusableAddress) << url;
        EXPECT_FALSE(pusher->isPushing());
    }
    EXPECT_EQ(pusher->calls().count("startPush"), 0);
}

TEST_F(ScriptedLivePusherTest, KeepsItsConfigurationCameraSideAndPushTime) {
    config->beautyLevel = 10;
    config->enableHWAcceleration = true;
    auto made = LiveVideoFactory::makePusher(config);
    config->enableHWAcceleration = false;  // set after creation, on the same object
    // made->config() sees the later change, so the factory kept the shared pointer it was given.
    EXPECT_FALSE(made->config()->enableHWAcceleration);
    EXPECT_EQ(made->config()->beautyLevel, 10);

    // The camera starts on the front side, each switchCamera flips it, and every call is logged.
    EXPECT_TRUE(pusher->isFrontCamera());
    pusher->switchCamera();
    EXPECT_FALSE(pusher->isFrontCamera());
    pusher->switchCamera();
    EXPECT_TRUE(pusher->isFrontCamera());
    EXPECT_EQ(pusher->calls().count("switchCamera"), 2);

    // Trace: 4 s pushing, then 10 s after the stop that do not count, so pushTime is 4.
    pusher->startPush(kPushUrl);
    advance(4);
    pusher->stopPush();
    advance(10);
    EXPECT_DOUBLE_EQ(pusher->pushTime(), 4);
}

TEST_F(ScriptedLivePusherTest, FactoryHandsScriptedPushersToTests) {
    // With a null configuration, the real publisher must be neither the scripted double nor
    // UnavailableLivePusher.
    const auto real = LiveVideoFactory::makePusher(nullptr);
    EXPECT_FALSE(std::dynamic_pointer_cast<ScriptedLivePusher>(real));
    EXPECT_FALSE(std::dynamic_pointer_cast<UnavailableLivePusher>(real)) << "the media module opens";
    LiveVideoFactory::useScriptedDoubles();
    // With doubles on, a null configuration still yields a default one, and the factory's list
    // then holds this one double.
    auto made = LiveVideoFactory::makePusher(nullptr);
    ASSERT_TRUE(made->config()) << "a default configuration";
    EXPECT_EQ(LiveVideoFactory::lastScriptedPusher(), made);
    EXPECT_EQ(LiveVideoFactory::scriptedPushers().size(), 1u);
}

}  // namespace
