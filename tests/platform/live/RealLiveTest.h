#pragma once

#include <functional>
#include <memory>

#include "LiveEventRecorder.h"
#include "support/MainLoopFixture.h"

#include "live/LivePlayConfig.h"
#include "live/LivePushConfig.h"

namespace livevideo {
class LivePlayer;
class LivePusher;
}  // namespace livevideo

// Fixture for the real player and publisher, made through LiveVideoFactory (so from the media
// module, opened by the first of them): worker threads, real connections, events awaited
// in real time with generous bounds (a loaded machine is slow, never wrong). The players and
// publishers a test keeps in `players` / `pushers` are freed at teardown, and every worker
// thread must then end: a stop that cannot interrupt a blocked call fails the test.
class RealLiveTest : public MainLoopTest {
protected:
    void TearDown() override;

    // A real player or publisher kept until teardown, heard by a new recorder in `events`.
    std::shared_ptr<livevideo::LivePlayer> makePlayer(const livevideo::LivePlayConfig& config,
                                                      std::shared_ptr<livetest::LiveEventRecorder>& events);
    std::shared_ptr<livevideo::LivePusher> makePusher(std::shared_ptr<livevideo::LivePushConfig> config,
                                                      std::shared_ptr<livetest::LiveEventRecorder>& events);

    // Runs the main loop until `done` holds, for at most `seconds` of real time.
    bool waitFor(const std::function<bool()>& done, double seconds = 20);

    std::vector<std::shared_ptr<livevideo::LivePlayer>> players;
    std::vector<std::shared_ptr<livevideo::LivePusher>> pushers;
};
