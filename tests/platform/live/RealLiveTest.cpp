/*
 * Makes real players and publishers through the factory, gives each a fresh recorder as its
 * listener, and keeps every one in the fixture's lists until teardown. Teardown drops those lists
 * before waiting on the worker registry, then tears down the main-loop fixture last.
 */
#include "RealLiveTest.h"

#include "live/LivePlayer.h"
#include "live/LivePusher.h"
#include "live/LiveVideoFactory.h"
#include "live/LiveWorkers.h"

// The order matters: the fixture's references go first, then the registry gets up to 15 seconds to
// go idle, and the main-loop fixture is torn down only after that wait.
void RealLiveTest::TearDown() {
    players.clear();
    pushers.clear();
    EXPECT_TRUE(livevideo::LiveWorkers::waitUntilIdle(15)) << "a live-video worker did not end after its stop";
    MainLoopTest::TearDown();
}

bool RealLiveTest::waitFor(const std::function<bool()>& done, double seconds) {
    return loop().runUntil(done, seconds);
}

std::shared_ptr<livevideo::LivePlayer> RealLiveTest::makePlayer(const livevideo::LivePlayConfig& config,
                                                                std::shared_ptr<livetest::LiveEventRecorder>& events) {
    auto player = livevideo::LiveVideoFactory::makePlayer(config);
    // Each call replaces whatever `events` held with a new recorder, so the caller gets one
    // recorder per object made.
    events = std::make_shared<livetest::LiveEventRecorder>();
    player->setListener(events);
    players.push_back(player);
    return player;
}

std::shared_ptr<livevideo::LivePusher> RealLiveTest::makePusher(std::shared_ptr<livevideo::LivePushConfig> config,
                                                                std::shared_ptr<livetest::LiveEventRecorder>& events) {
    auto pusher = livevideo::LiveVideoFactory::makePusher(std::move(config));
    events = std::make_shared<livetest::LiveEventRecorder>();
    pusher->setListener(events);
    pushers.push_back(pusher);
    return pusher;
}
