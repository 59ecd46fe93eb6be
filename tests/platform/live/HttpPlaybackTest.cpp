#include <gtest/gtest.h>

#include "RealLiveTest.h"
#include "foundation/FileUtil.h"
#include "live/LivePlayer.h"
#include "live/SyntheticClip.h"
#include "support/FixtureServer.h"
#include "support/TempDir.h"

using namespace livevideo;
using livetest::LiveEventRecorder;

namespace {

class HttpPlaybackTest : public RealLiveTest {
protected:
    static void SetUpTestSuite() {
        clips_ = new std::string[2];
        qvtest::TempDir folder("quenvox-http-clips");
        for (bool statesLength : {false, true}) {
            SyntheticClip::Options options;
            options.seconds = 1;
            options.width = 180;
            options.height = 320;
            options.statesLength = statesLength;
            std::string error;
            const std::string path = folder.file(statesLength ? "stated.flv" : "unstated.flv");
            ASSERT_TRUE(SyntheticClip::write(path, options, error)) << error;
            clips_[statesLength] = foundation::FileUtil::readFile(path).value_or("");
        }
    }
    static void TearDownTestSuite() {
        delete[] clips_;
        clips_ = nullptr;
    }
    // A one-second clip as FLV bytes, its length stated in its header or not.
    static const std::string& clip(bool statesLength) { return clips_[statesLength]; }

    static std::string* clips_;
};

std::string* HttpPlaybackTest::clips_ = nullptr;

// A finished clip over http ends when its length is known, from its header or from the reply's
// length, whatever the play type says; it is not taken for a dropped live connection and
// replayed. A stream of unknown length that ends is such a connection, but its replays count
// against the retries even though each shows frames: it gives up instead of replaying for ever.
TEST_F(HttpPlaybackTest, AFiniteClipEndsAndAnEndlessReplayGivesUp) {
    struct Case {
        const char* what;
        bool statesLength;
        bool chunked;
        int last;
        size_t plays;
    };
    const Case cases[] = {
        {"length in the header and the reply", true, false, PlayEvent::StreamEnded, 1},
        {"length in the header, the reply chunked", true, true, PlayEvent::StreamEnded, 1},
        {"length in the reply only", false, false, PlayEvent::StreamEnded, 1},
        {"no length anywhere: a live stream that ends", false, true, PlayEvent::ConnectFailed, 2},
    };
    for (const auto& c : cases) {
        qvtest::FixtureServer server;
        server.reply("/clip.flv",
                     {.body = clip(c.statesLength), .contentType = "video/x-flv", .chunked = c.chunked});
        LivePlayConfig config;
        config.connectRetryCount = 1;
        config.connectRetryInterval = 0.1;
        std::shared_ptr<LiveEventRecorder> events;
        auto player = makePlayer(config, events);
        ASSERT_EQ(player->startPlay(server.url("/clip.flv"), LivePlayType::HttpLive), StartResult::Started);
        // Replayed for ever, the clip would be asked for again and again.
        ASSERT_TRUE(waitFor([&] { return !player->isPlaying() || server.requestCount() > 4; })) << c.what;
        runUntilIdle();

        ASSERT_FALSE(events->events.empty()) << c.what;
        EXPECT_EQ(events->codes().back(), c.last) << c.what;
        EXPECT_FALSE(player->isPlaying()) << c.what;
        EXPECT_EQ(server.requestCount(), c.plays) << c.what;
        size_t shown = 0;
        for (int code : events->codes()) shown += code == PlayEvent::Playing;
        EXPECT_EQ(shown, c.plays) << c.what << ": each play shows frames";
    }
}

}  // namespace
