#pragma once

// The room overlay's fixture with the toolbar's own features in place: the viewer strip, the
// friends pop-up, the share panel and the trial (their hooks filled as the app fills them),
// and a social kit set up with every app installed that records its posts and completes each
// with 200.

#include <memory>
#include <string>
#include <vector>

#include "RoomOverlayFixture.h"
#include "live/RoomToolFeatures.h"
#include "shell/ShareImage.h"
#include "social/SocialKit.h"
#include "social/SocialPlatform.h"
#include "support/InstalledApps.h"
#include "ui/NavigationController.h"

namespace roomtest {

class RoomToolsTest : public RoomOverlayTest {
protected:
    void SetUp() override {
        RoomOverlayTest::SetUp();
        live::RoomToolFeatures::registerHooks();
        install(std::vector<social::Platform>(social::kAllPlatforms.begin(), social::kAllPlatforms.end()));
        social::SocialKit::resetShared();
        kit().setup(social::SocialKeys::fromSettings());
        kit().setRecording(true);
        kit().scriptPosts(social::SocialKit::PostScript::complete(social::code::kSuccess));
    }

    void TearDown() override {
        shell::ShareImage::setFetcher(nullptr);
        RoomOverlayTest::TearDown();
        social::SocialKit::resetShared();
    }

    // The host-role room with the navigation bar hidden, as the host screen shows it, so the
    // toolbar lies on screen.
    std::shared_ptr<live::TovuLiveAnchorView> hostRoom() {
        auto overlay = hostOverlay();
        homeNavigation()->setNavigationBarHidden(true);
        settle();
        return overlay;
    }

    static social::SocialKit& kit() { return social::SocialKit::shared(); }

    // Exactly these apps count as installed.
    static void install(const std::vector<social::Platform>& platforms) { qvtest::InstalledApps::only(platforms); }
};

}  // namespace roomtest
