// The media module as the app meets it: this program is linked as quenvox is (its own C++
// runtime, no media library), and makes its players and publishers through the factory.
#include <gtest/gtest.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RealLiveTest.h"
#include "live/LiveMediaModule.h"
#include "live/LivePlayer.h"
#include "live/LivePusher.h"
#include "live/LiveVideoFactory.h"
#include "live/LiveVideoView.h"
#include "live/SyntheticClip.h"
#include "support/TempDir.h"
#include "ui/Image.h"
#include "ui/View.h"

using namespace livevideo;
using livetest::LiveEventRecorder;

namespace {

// Whether a shared object whose path contains `fragment` is loaded in this process.
bool isLoaded(const char* fragment) {
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void* data) {
                   return info->dlpi_name != nullptr && std::strstr(info->dlpi_name, static_cast<const char*>(data))
                              ? 1
                              : 0;
               },
               const_cast<char*>(fragment)) != 0;
}

class MediaModuleLoadTest : public RealLiveTest {};

// Checked in a fresh run of this program (another test may have opened the module already).
TEST_F(MediaModuleLoadTest, TheMediaLibraryIsOpenedByTheFirstRealPlayerAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = isLoaded(LiveMediaModule::kFileName) || isLoaded("libavcodec");
            auto player = LiveVideoFactory::makePlayer();
            const bool after = isLoaded(LiveMediaModule::kFileName) && isLoaded("libavcodec");
            std::fprintf(stderr, "loaded before the player: %d, after: %d\n", before, after);
            std::_Exit(!before && after ? 0 : 1);
        },
        testing::ExitedWithCode(0), "loaded before the player: 0, after: 1");
}

TEST_F(MediaModuleLoadTest, AClipWrittenThroughTheModulePlaysToItsEndAndAPreviewShowsTheCamera) {
    qvtest::TempDir folder("quenvox-module-clip");
    SyntheticClip::Options options;
    options.seconds = 1;
    options.width = 180;
    options.height = 320;
    std::string error;
    ASSERT_TRUE(SyntheticClip::write(folder.file("clip.flv"), options, error)) << error;

    LivePlayConfig config;
    config.realtimeFiles = false;
    std::shared_ptr<LiveEventRecorder> events;
    auto player = makePlayer(config, events);
    auto root = ui::View::make({0, 0, 180, 320});
    player->setupVideoWidget(root->bounds(), root, 0);
    ASSERT_EQ(player->startPlay("file://" + folder.file("clip.flv"), LivePlayType::File), StartResult::Started);
    ASSERT_TRUE(waitFor([&] { return events->has(PlayEvent::StreamEnded); })) << ::testing::PrintToString(events->codes());
    EXPECT_EQ(events->codes().front(), PlayEvent::Connected);
    EXPECT_FALSE(player->isPlaying());
    auto frame = player->videoView()->currentFrame();
    ASSERT_TRUE(frame && frame->bitmap());
    EXPECT_EQ(frame->bitmap()->width(), 180);
    EXPECT_EQ(frame->bitmap()->height(), 320);

    std::shared_ptr<LiveEventRecorder> pushEvents;
    auto pusher = makePusher(nullptr, pushEvents);
    auto stage = ui::View::make({0, 0, 360, 640});
    pusher->startPreview(stage);
    ASSERT_TRUE(waitFor([&] { return pusher->previewView()->framesShown() >= 2; }));
    pusher->stopPreview();
}

}  // namespace
