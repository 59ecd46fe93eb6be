// The gift panel and the received-gifts sheet as they are seen: rendered pictures and
// view-tree goldens, with the gift pictures the fixture server hands out.

#include <gtest/gtest.h>

#include <string>

#include "GiftsFixture.h"
#include "app/AppRegistration.h"
#include "live/GiftView.h"
#include "live/ReceivedGiftsCell.h"
#include "support/ListDriver.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

using giftstest::GiftsTest;
using qvtest::RenderedPng;

class GiftPanelScreensTest : public GiftsTest {
protected:
    // Renders the window, checks the picture and the dialog's region in it, saves it and
    // compares the dialog's view tree with its golden.
    void expectDialogSeen(const std::shared_ptr<ui::View>& dialog, const std::string& name) {
        expectSeen("live/" + name, dialog, {.picture = name, .drawnIn = {dialog}});
    }
    // Pictures are decoded off the main loop: waits (real time) until `view` shows a loaded one.
    bool awaitPicture(const std::shared_ptr<ui::ImageView>& view) {
        return loop().runUntil(
            [&] {
                const auto& image = view->image();
                return image && image->name().empty();
            },
            kWait);
    }
    // The viewer's panel opened with the gift pictures served and loaded (null: no panel).
    std::shared_ptr<live::GiftAlertView> openPanelWithPictures() {
        servePictures();
        auto overlay = viewerOverlay();
        auto panel = overlay ? openPanel(overlay) : nullptr;
        for (std::size_t i = 0; panel && i < panel->gifts().size(); ++i) {
            if (!awaitPicture(panel->tile(i)->giftImageView())) {
                ADD_FAILURE() << "the picture of tile " << i;
                return nullptr;
            }
        }
        return panel;
    }
};

TEST_F(GiftPanelScreensTest, TheGiftPanelWithTheComboRunning) {
    auto panel = openPanelWithPictures();
    ASSERT_TRUE(panel);
    tapTile(*panel, 0);
    tapSend(*panel);
    // The panel keeps its translucent black; the grid and the balance row stand on opaque
    // backings of their own, which together cover the panel down to the bar's bottom.
    EXPECT_EQ(panel->backgroundColor(), ui::Color::black().withAlpha(live::GiftAlertView::kBackgroundAlpha));
    ASSERT_TRUE(panel->scrollView()->backgroundColor());
    EXPECT_EQ(panel->scrollView()->backgroundColor()->a, 1);
    EXPECT_EQ(panel->scrollView()->frame(), (ui::Rect{0, 0, ui::Screen::main().size().width,
                                                      live::GiftAlertView::kGridHeight}));
    ASSERT_TRUE(panel->barBacking()->backgroundColor());
    EXPECT_EQ(panel->barBacking()->backgroundColor()->a, 1);
    EXPECT_EQ(panel->barBacking()->frame().minY(), live::GiftAlertView::kGridHeight);
    EXPECT_GE(panel->barBacking()->frame().maxY(), panel->bottomView()->frame().maxY());
    expectDialogSeen(panel, "gift_panel_combo");
    const auto& combo = panel->comboImageView();
    const auto png = RenderedPng::of(*appWindow());
    EXPECT_TRUE(RenderedPng::showsSomethingIn(png, ui::Screen::main().size(),
                                              combo->convertRect(combo->bounds(), nullptr)));
    advance(4);  // the combo ends before the fixture checks for leaks
}

// The refusal of a send with the panel open, as rendered: hiding the toast changes what is drawn
// where its text stands (under the opaque panel it would change nothing).
TEST_F(GiftPanelScreensTest, ARefusalIsDrawnAboveTheOpenPanel) {
    auto panel = openPanelWithPictures();
    ASSERT_TRUE(panel);
    auto toast = sendRefusedPlane(*panel, overlayScreen()->view());
    ASSERT_TRUE(toast);
    settle();
    qvtest::saveScreenshot(appWindow(), "gift_panel_refused");
    const auto& label = toast->messageLabel();
    const ui::Rect text = label->convertRect(label->bounds(), nullptr);
    const auto shown = ui::Renderer::renderBitmap(*appWindow());
    toast->setHidden(true);
    const auto without = ui::Renderer::renderBitmap(*appWindow());
    toast->setHidden(false);
    // The white glyphs on the dark box: a good part of the text's box changes with them.
    int changed = 0;
    for (int y = static_cast<int>(text.minY()); y < static_cast<int>(text.maxY()); ++y) {
        for (int x = static_cast<int>(text.minX()); x < static_cast<int>(text.maxX()); ++x) {
            if (shown.pixel(x, y) != without.pixel(x, y)) ++changed;
        }
    }
    EXPECT_GT(changed, text.width() * text.height() / 10) << changed << " pixels of the text drawn";
    advance(3);
}

TEST_F(GiftPanelScreensTest, TheReceivedGiftsSheet) {
    servePictures();
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    overlay->toolBarClick(live::TovuLiveAnchorView::kGiftButton);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    const auto& slot = overlay->notiAlertController();
    ASSERT_TRUE(slot);
    auto sheet = std::dynamic_pointer_cast<live::ReceivedGiftsAlert>(slot->contentView());
    ASSERT_TRUE(sheet && sheet->tableView());
    settle();  // the rows are made
    const auto rows = qvtest::ListDriver::visibleCellsAs<live::ReceivedGiftsCell>(sheet->tableView());
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        ASSERT_TRUE(awaitPicture(row->giftIconImageView()));
        ASSERT_TRUE(awaitPicture(row->avatarImageView()));
    }
    expectDialogSeen(sheet, "received_gifts_sheet");
}

// The app's registration plugs the gift feature into the overlay's toolbar; its reset unplugs it.
TEST_F(GiftPanelScreensTest, TheRegistrationFillsTheGiftHooksAndItsResetEmptiesThem) {
    live::TovuLiveAnchorView::resetHooks();
    {
        auto registration = shell::AppRegistration::registerAll();
        EXPECT_TRUE(live::TovuLiveAnchorView::hooks().showGiftView);
        EXPECT_TRUE(live::TovuLiveAnchorView::hooks().showReceivedGiftsAlert);
    }
    shell::AppRegistration::resetAll();
    EXPECT_FALSE(live::TovuLiveAnchorView::hooks().showGiftView);
    EXPECT_FALSE(live::TovuLiveAnchorView::hooks().showReceivedGiftsAlert);
}

}  // namespace
