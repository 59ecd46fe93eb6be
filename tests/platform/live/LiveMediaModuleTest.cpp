/*
 * Tests the loadable live media module. When the module cannot be opened, players and publishers
 * are still made, attach their views, and refuse every start. Its path comes from a setting, or is
 * otherwise looked up near the executable. Its entry table is accepted only when the version, the
 * struct sizes and all three function slots match. After each test the fixture drops the log
 * capture and the path setting, so neither leaks into the next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LiveEventRecorder.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "live/LiveMediaEntry.h"
#include "live/LiveMediaModule.h"
#include "live/LivePlayer.h"
#include "live/LivePusher.h"
#include "live/LiveVideoView.h"
#include "live/LiveWorkers.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"
#include "ui/View.h"

using namespace livevideo;
using livetest::LiveEventRecorder;

namespace {

class LiveMediaModuleTest : public MainLoopTest {
protected:
    // Resetting both here undoes what a test changed, even when it stopped early on a failed
    // ASSERT.
    void TearDown() override {
        foundation::Log::setCapture({});
        foundation::Settings::shared().unset(LiveMediaModule::kSetting);
        MainLoopTest::TearDown();
    }
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Whatever keeps the module from opening, the program carries on: players and publishers are
// made, take their views, and refuse to start without a thread, an event or an abort; clips are
// not written; a debug line says why.
TEST_F(LiveMediaModuleTest, AModuleThatCannotBeOpenedGivesPlayersAndPublishersThatRefuseToStart) {
    qvtest::TempDir folder("quenvox-media-module");
    const std::string garbage = folder.write("not-a-library.so", "not a shared library");
    struct Case {
        const char* what;
        std::string path;
        std::string error;
    };
    // Three ways to fail: a path with no file, a file that is not a shared object, and a real
    // system library without the entry symbol. Each expected error text names the path or the
    // missing symbol.
    const std::vector<Case> cases = {
        {"missing", folder.file("libqv_live_ffmpeg.so"), "cannot load " + folder.file("libqv_live_ffmpeg.so")},
        {"not a library", garbage, "cannot load " + garbage},
        {"a library without the entry point", "libz.so.1", "no qv_live_media_entry in libz.so.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        foundation::Log::setCapture([&](const std::string& line) { lines.push_back(line); });
        // The player and publisher are made while the log is captured, so the single expected line
        // also shows that making both does not log the failed open again.
        LiveMediaModule module(c.path);
        auto player = module.makePlayer({});
        auto pusher = module.makePusher(nullptr);
        foundation::Log::setCapture({});

        // The failure stays after the makers ran; a later load() neither succeeds nor clears the
        // error.
        EXPECT_FALSE(module.load());
        EXPECT_TRUE(contains(module.error(), c.error)) << module.error();
        ASSERT_EQ(lines.size(), 1u) << "one line for the failed open";
        EXPECT_TRUE(contains(lines[0], "live video is unavailable: " + c.error)) << lines[0];

        auto events = std::make_shared<LiveEventRecorder>();
        player->setListener(events);
        pusher->setListener(events);
        auto root = ui::View::make({0, 0, 375, 667});
        player->setupVideoWidget(root->bounds(), root, 0);
        pusher->startPreview(root);
        // Both views land on the root even though nothing can play, so a screen's layout does not
        // depend on the module.
        EXPECT_EQ(root->subviews().size(), 2u) << "the views go where a screen expects them";
        ASSERT_TRUE(pusher->config()) << "a default configuration";

        // Every kind of start must be refused with MediaUnavailable: rtmp play, file play and
        // push. The running() check confirms that none of them raised a worker.
        EXPECT_EQ(player->startPlay("rtmp://127.0.0.1:19350/live/a?key=secret", LivePlayType::Rtmp),
                  StartResult::MediaUnavailable);
        EXPECT_EQ(player->startPlay("file:///tmp/a.flv", LivePlayType::File), StartResult::MediaUnavailable);
        EXPECT_EQ(pusher->startPush("rtmp://127.0.0.1:19350/live/a?key=secret"), StartResult::MediaUnavailable);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(pusher->isPushing());
        EXPECT_EQ(player->stopPlay(), -1) << "nothing was playing";
        EXPECT_EQ(pusher->stopPush(), -1) << "nothing was pushing";
        EXPECT_EQ(LiveWorkers::running(), 0);
        // Moving the main loop on by 5 gives any queued event or status post the chance to arrive;
        // none may.
        advance(5);
        EXPECT_TRUE(events->events.empty());
        EXPECT_TRUE(events->statuses.empty());
        EXPECT_FALSE(player->videoView()->currentFrame());

        std::string error;
        // Writing a clip goes through the module too, so it fails with the same error text and
        // creates no file.
        EXPECT_FALSE(module.writeClip(folder.file("clip.flv"), {}, error));
        EXPECT_TRUE(contains(error, c.error)) << error;
        EXPECT_FALSE(std::filesystem::exists(folder.file("clip.flv")));
    }
}

TEST_F(LiveMediaModuleTest, TheSettingNamesTheModuleElseItIsFoundBesideOrAboveTheExecutable) {
    auto& settings = foundation::Settings::shared();
    settings.set(LiveMediaModule::kSetting, "/opt/quenvox/lib/libqv_live_ffmpeg.so");
    EXPECT_EQ(LiveMediaModule::defaultPath(), "/opt/quenvox/lib/libqv_live_ffmpeg.so");

    settings.unset(LiveMediaModule::kSetting);
    // This program sits in the build folder's tests/, the module in the build folder.
    const std::filesystem::path found = LiveMediaModule::defaultPath();
    // Only the file name is fixed; the folder depends on where the build lives, so the check is
    // that the file exists rather than a full path.
    EXPECT_EQ(found.filename(), LiveMediaModule::kFileName);
    EXPECT_TRUE(std::filesystem::exists(found)) << found;
    // The shared module must really load from the path it finds, leaving no error text.
    EXPECT_TRUE(LiveMediaModule::shared().load()) << LiveMediaModule::shared().error();
    EXPECT_EQ(LiveMediaModule::shared().error(), "");
}

// The table check is what keeps a module from another build from being called.
TEST(LiveMediaEntryTest, OnlyACompleteTableOfTheSameVersionAndShapesIsAccepted) {
    // A default-constructed entry is accepted against a copy that only has its slots filled, so
    // its version and size fields are what this build expects.
    const LiveMediaEntry expected;
    LiveMediaEntry complete;
    // Makers that return empty pointers are enough: the check only needs each slot filled.
    complete.makePlayer = [](const LivePlayConfig&) { return std::shared_ptr<LivePlayer>(); };
    complete.makePusher = [](std::shared_ptr<LivePushConfig>) { return std::shared_ptr<LivePusher>(); };
    complete.writeClip = [](const std::string&, const SyntheticClip::Options&, std::string&) { return false; };
    EXPECT_TRUE(expected.accepts(complete));

    struct Case {
        const char* what;
        void (*change)(LiveMediaEntry&);
    };
    const Case cases[] = {
        {"another version", [](LiveMediaEntry& e) { e.abi += 1; }},
        {"another table size", [](LiveMediaEntry& e) { e.entrySize += 8; }},
        {"another player configuration", [](LiveMediaEntry& e) { e.playConfigSize += 8; }},
        {"another publisher configuration", [](LiveMediaEntry& e) { e.pushConfigSize -= 8; }},
        {"other clip options", [](LiveMediaEntry& e) { e.clipOptionsSize += 4; }},
        {"no player maker", [](LiveMediaEntry& e) { e.makePlayer = nullptr; }},
        {"no publisher maker", [](LiveMediaEntry& e) { e.makePusher = nullptr; }},
        {"no clip writer", [](LiveMediaEntry& e) { e.writeClip = nullptr; }},
    };
    for (const auto& c : cases) {
        // Each case changes one field of a copy of the accepted table, so a rejection is due to
        // that field alone.
        LiveMediaEntry changed = complete;
        c.change(changed);
        EXPECT_FALSE(expected.accepts(changed)) << c.what;
    }
}

}  // namespace
