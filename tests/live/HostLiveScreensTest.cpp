// The host screen as it is seen: rendered pictures and view-tree goldens of the pre-live
// form, the live room with the host's overlay, and the end-of-live summary.

#include <gtest/gtest.h>

#include <memory>
#include <cstdint>
#include <string>

#include "HostLiveFixture.h"
#include "live/EndLiveAlert.h"
#include "live/EndLiveGiftView.h"
#include "live/LiveScrollView.h"
#include "live/LiveVideoView.h"
#include "live/SyntheticPicture.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/ViewDump.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Image.h"
#include "ui/Screen.h"

namespace {

using live::HostLiveViewController;
using qvtest::Golden;
using qvtest::RenderedPng;

class HostLiveScreensTest : public hosttest::HostTest {
protected:
    // A picture in the camera preview, as the platform's camera stand-in draws it, so the
    // pictures show how readable the screens are over it.
    void showAFrame() {
        livevideo::SyntheticPicture camera(360, 640);
        livevideo::SyntheticPicture::Scene scene;
        scene.seconds = 1;
        scene.wallTime = 1767225600;
        scene.label = "room30100";
        camera.render(scene);
        auto frame = ui::Image::fromBitmap(camera.toBitmap());
        ASSERT_TRUE(frame);
        pusher()->previewView()->showFrame(frame);
    }
    // Renders the window, saves the picture and compares `root`'s view tree with the golden.
    std::vector<std::uint8_t> expectSeen(const std::string& name, const std::shared_ptr<ui::View>& root) {
        settle();
        const auto png = RenderedPng::of(*appWindow());
        EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, ui::Screen::main().size()));
        qvtest::saveScreenshot(*appWindow(), name);
        qvtest::ViewDump::Options options;
        options.skipEmptyLabels = true;
        EXPECT_TRUE(Golden::matches("live/" + name, qvtest::ViewDump::dump(root, options)));
        return png;
    }
    static void expectDrawn(const std::vector<std::uint8_t>& png, const std::shared_ptr<const ui::View>& view) {
        EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(),
                                                  view->convertRect(view->bounds(), nullptr)));
    }
};

TEST_F(HostLiveScreensTest, ThePreLiveForm) {
    auto screen = openHost();
    fillForm(screen);
    showAFrame();
    const auto png = expectSeen("host_screen_form", screen->view());
    expectDrawn(png, screen->startView()->startButton());
    expectDrawn(png, screen->startView()->agreeImageView());
}

TEST_F(HostLiveScreensTest, TheHostLive) {
    auto screen = openHost();
    goLive(screen);
    showAFrame();
    advance(5);  // the toast has gone
    expectSeen("host_screen_live", screen->view());
}

TEST_F(HostLiveScreensTest, TheSummary) {
    auto screen = openHost();
    goLive(screen);
    advance(5);
    const auto seen = server.requestCount();
    confirmLeaving(screen);
    ASSERT_TRUE(awaitReplies(seen + 2));
    settle();
    auto presenter = qvtest::WidgetFinder::presentedAlert(*appWindow());
    ASSERT_TRUE(presenter);
    auto summary = std::dynamic_pointer_cast<live::EndLiveAlert>(presenter->contentView());
    ASSERT_TRUE(summary);
    const auto png = expectSeen("host_screen_summary", summary);
    expectDrawn(png, summary->enterButton());
    expectDrawn(png, summary->giftView());
}

}  // namespace
