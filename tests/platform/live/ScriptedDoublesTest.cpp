#include <gtest/gtest.h>

#include <functional>

#include "LiveEventRecorder.h"
#include "live/ScriptedLivePlayer.h"
#include "live/ScriptedLivePusher.h"
#include "support/MainLoopFixture.h"

using namespace livevideo;
using livetest::LiveEventRecorder;

namespace {

class ScriptedDoublesTest : public MainLoopTest {};

// What the player and the publisher share, driven the same way for both.
struct Double {
    const char* name;
    std::function<void(const std::shared_ptr<LiveEventRecorder>&)> setListener;
    std::function<bool(int code)> emit;
    int code;
};

TEST_F(ScriptedDoublesTest, ARemovedListenerHearsNothingAndAFreedOneBreaksNothing) {
    auto player = ScriptedLivePlayer::make();
    auto pusher = ScriptedLivePusher::make();
    ASSERT_EQ(player->startPlay("rtmp://127.0.0.1:19350/live/room1", LivePlayType::Rtmp), StartResult::Started);
    ASSERT_EQ(pusher->startPush("rtmp://127.0.0.1:19350/live/room1"), StartResult::Started);
    const Double doubles[] = {
        {"player", [&](const auto& listener) { player->setListener(listener); },
         [&](int code) { return player->emit(code); }, PlayEvent::Playing},
        {"publisher", [&](const auto& listener) { pusher->setListener(listener); },
         [&](int code) { return pusher->emit(code); }, PushEvent::PushStarted},
    };
    for (const auto& d : doubles) {
        auto recorder = std::make_shared<LiveEventRecorder>();
        d.setListener(recorder);
        ASSERT_TRUE(d.emit(d.code)) << d.name;
        runUntilIdle();
        ASSERT_EQ(recorder->codes(), std::vector<int>{d.code}) << d.name << " hears while it listens";

        // Removed with an event on its way, and events raised after: none reaches it.
        d.emit(d.code);
        d.setListener(nullptr);
        d.emit(d.code);
        runUntilIdle();
        EXPECT_EQ(recorder->codes(), std::vector<int>{d.code}) << d.name;

        // Held weakly: freed with an event on its way, it is simply not reached.
        d.setListener(recorder);
        d.emit(d.code);
        recorder.reset();
        runUntilIdle();
    }
}

}  // namespace
