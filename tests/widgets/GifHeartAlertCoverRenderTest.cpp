/*
 * Builds six widgets (a GIF view, a heart view, a cover flow, an image HUD and two alert grids)
 * and hands them to the base fixture through widgetsOnAScreen. Each entry pairs a name with a
 * builder that adds its widget to the given screen and returns it; the HUD builder is the one
 * exception and ignores the screen. The base fixture calls settle before it checks anything. SetUp
 * and TearDown reset the shared GIF manager, the cover flow's static last reported index and the
 * global queue's deterministic mode, so one test's state never reaches the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GlobalQueue.h"
#include "WidgetTestSupport.h"
#include "support/GifWriter.h"
#include "support/Golden.h"
#include "ui/Image.h"
#include "ui/LayoutRegistry.h"
#include "widgets/JVCoverFlowView.h"
#include "widgets/RLKAlertView.h"
#include "widgets/RLKImageHud.h"
#include "widgets/RZHeartFlyView.h"
#include "widgets/XJGIFImageView.h"
#include "widgets/XJGIFManager.h"

using namespace ui;
using qvtest::Golden;

// The GIF view, a heart, both alert grids, the image HUD and the cover flow on a plain screen:
// each rendered to a PNG (the screen's size, something drawn where the widget is), and a view
// tree of all of them compared with a golden dump.
namespace {

// Alert target whose action table holds a single "cancel" entry that does nothing.
class NoActions : public widgets::RLKAlertTarget {
public:
    const Actions& alertActions() const override { return actions_; }

private:
    Actions actions_{{"cancel", [] {}}};
};

using widgettest::PlacedWidget;

class GifHeartAlertCoverRenderTest : public widgettest::WidgetRenderFixture {
protected:
    void SetUp() override {
        WidgetRenderFixture::SetUp();
        // Set before any widget is built, so work queued during construction already falls under
        // the mode that settle drains.
        foundation::GlobalQueue::setDeterministic(true);
        // The GIF manager and the cover flow's last reported index are shared by all instances, so
        // they are cleared here and again in TearDown.
        widgets::XJGIFManager::shared().reset();
        widgets::JVCoverFlowView::resetLastReportedIndex();
    }
    void TearDown() override {
        // Queued work is drained before leaving deterministic mode, so nothing this test posted
        // runs after it.
        foundation::GlobalQueue::drain();
        foundation::GlobalQueue::setDeterministic(false);
        widgets::XJGIFManager::shared().reset();
        widgets::JVCoverFlowView::resetLastReportedIndex();
        // The HUD's named layout is removed from the shared registry so the next test does not
        // find it.
        LayoutRegistry::shared().remove(widgets::RLKImageHud::kLayoutName);
        WidgetRenderFixture::TearDown();
    }
    // Opens the GIF sources and lets 0.3 s of playback and every move run, the GIF's frames
    // decoded on the background queue as it goes.
    void settle() override {
        // The first drain and idle run open the sources before any time passes. Thirty 0.01 s
        // steps then make the 0.3 s, each one followed by a drain for the decoded frames and an
        // idle run for the moves they start.
        foundation::GlobalQueue::drain();
        runUntilIdle();
        for (int slice = 0; slice < 30; ++slice) {
            advance(0.01);
            foundation::GlobalQueue::drain();
            runUntilIdle();
        }
    }

    std::vector<PlacedWidget> widgetsOnAScreen() override {
        return {
            {"gif",
             [this](View& screen) {
                 // Three solid 9 x 6 frames are shown in a 90 x 60 view, so each source pixel
                 // covers 10 x 10 points.
                 auto gif = widgets::XJGIFImageView::make({20, 20, 90, 60});
                 gif->setGifData(qvtest::writeGif(9, 6, {qvtest::solidGifFrame(9, 6, 0, 5), qvtest::solidGifFrame(9, 6, 1, 5),
                                                         qvtest::solidGifFrame(9, 6, 2, 5)}));
                 screen.addSubview(gif);
                 gif->startGIFAndSuccess({});
                 return gif;
             }},
            {"heart",
             [](View& screen) {
                 // The supplied function returns bound / 3 for any bound, so the value it gives is
                 // the same on every run and the picture can be compared.
                 auto heart = widgets::RZHeartFlyView::make({0, 0, 28, 28}, [](std::uint64_t bound) { return bound / 3; });
                 screen.addSubview(heart);
                 // Centred after it is added: the 28 x 28 frame moved to centre (160, 78) has its
                 // top left at (146, 64).
                 heart->setCenter({160, 78});
                 return heart;
             }},
            {"cover_flow",
             [](View& screen) {
                 // With item width 100 and cover 30 the space between items is 70, by the same
                 // width-minus-cover rule the cover flow test checks (120 - 20 = 100).
                 auto flow = widgets::JVCoverFlowView::make({0, 90, 375, 120});
                 flow->setPageItemWidth(100);
                 flow->setPageItemCoverWidth(30);
                 flow->setPageItemCornerRadius(6);
                 screen.addSubview(flow);
                 flow->setPageItemsWithImageNames({"a", "b", "c", "d", "e"});
                 return flow;
             }},
            {"image_hud",
             [](View&) -> std::shared_ptr<View> {
                 // showImageHudWithImage returns the HUD it shows, so this builder has nothing to
                 // add to the screen.
                 return widgets::RLKImageHud::showImageHudWithImage(Image::filled(Color::green(), {40, 40}), "身份校验成功");
             }},
            {"alert_card",
             [this](View& screen) {
                 // The selector list has one entry per title, with the first left empty.
                 auto card = widgets::RLKAlertView::alertViewWithTitles(
                     {"是否确定解除拉黑?", "取消", "解除拉黑"}, {target_, {"", "cancel", "enterDelete"}},
                     widgets::RLKAlertView::kCard);
                 card->setBackgroundColor(Color::white());
                 // 187.5 is half of the 375-point screen width used by the cover flow.
                 card->setCenter({187.5, 400});
                 screen.addSubview(card);
                 return card;
             }},
            {"alert_sheet",
             [this](View& screen) {
                 // No style argument is given, so the alert's default style applies.
                 auto sheet = widgets::RLKAlertView::alertViewWithTitles({"拍照", "从相册中选择", "取消"},
                                                                         {target_, {"takePhoto", "getPhotoLib", "cancel"}});
                 screen.addSubview(sheet);
                 return sheet;
             }},
        };
    }

    // A single target serves both alerts and lives as long as the fixture.
    std::shared_ptr<NoActions> target_ = std::make_shared<NoActions>();
};

TEST_F(GifHeartAlertCoverRenderTest, EachWidgetRendersOnAPlainScreen) { expectEachRendersAlone(); }

TEST_F(GifHeartAlertCoverRenderTest, AScreenOfThemDumps) {
    EXPECT_TRUE(Golden::matches("widgets/gif_heart_alert_cover_screen", dumpAllTogether("gif_heart_alert_cover_screen")));
}

}  // namespace
