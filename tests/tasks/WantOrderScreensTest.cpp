// The want-order screens as seen: the form filled in, the host chooser and the matching wait,
// each rendered (size checked, not blank, its main part drawn) and dumped against a golden file.

#include <gtest/gtest.h>

#include "WantOrderFixture.h"
#include "support/RenderedPng.h"
#include "ui/BlockAlertView.h"
#include "ui/ImageView.h"
#include "ui/ModalAlertView.h"
#include "ui/Screen.h"

using namespace wantordertest;

namespace {

class WantOrderScreensTest : public WantOrderTest {
protected:
    // The tab's container (or `shown`, for what lies over it) as seen, something drawn in `part`.
    void expectTabSeen(const char* golden, const char* picture, const ui::Rect& part,
                       const std::shared_ptr<ui::View>& shown = nullptr) {
        expectSeen(golden, shown ? shown : homeNavigation()->view(), {.picture = picture, .drawnIn = {part}});
    }
};

}  // namespace

TEST_F(WantOrderScreensTest, TheFormFilledWithTwoTagsAndAHost) {
    auto form = filledForm();
    pickHost(*form);
    advance(3.5);
    // The rows, and the two buttons at the bottom.
    expectTabSeen("tasks/want_order_form", "tasks-want-order-form", {15, 667 - 90, 345, 40});
    // The channel button's down arrow shows on the white row (the shared picture is white).
    const auto channel = row(*form, 4);
    ASSERT_TRUE(channel && channel->chooseButton());
    const auto& arrow = channel->chooseButton()->subviews().back();
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(arrow));
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(qvtest::RenderedPng::of(*appWindow()), ui::Screen::main().size(),
                                                      arrow->convertRect(arrow->bounds(), nullptr), ui::Color::white()));
}

TEST_F(WantOrderScreensTest, TheHostChooserWithTheLiveFollowedHosts) {
    auto form = openForm();
    auto chooser = openChooser(*form);
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->datas().size(), 3u);
    expectTabSeen("tasks/choose_host", "tasks-choose-host", {0, 64, 375, 3 * 68});
}

TEST_F(WantOrderScreensTest, TheMatchingWaitCounting) {
    auto screen = openMatching();
    advance(2);
    // The circle and the two lines under it.
    expectTabSeen("tasks/mate_host", "tasks-mate-host", {135, 64 + 30, 105, 105});
}

TEST_F(WantOrderScreensTest, TheTipDialogOverTheWait) {
    auto screen = openMatching();
    tapCancel(*screen);
    expectTabSeen("tasks/mate_host_tip_dialog", "tasks-mate-host-tip", {52, 250, 270, 167}, screen->cardAlertView());
}

TEST_F(WantOrderScreensTest, TheNoMatchResultShowsItsButtonsWhole) {
    auto screen = openMatching();
    postNotice(shell::NoMateResultNotification, kMatchingOrder);
    settle();
    auto alert = ui::BlockAlertView::currentAlert();
    ASSERT_TRUE(alert);
    alert->layoutIfNeeded();
    // The long first title takes the card's whole width; the second stands under it.
    const auto publish = alert->buttonAtIndex(0);
    EXPECT_EQ(publish->titleForState(ui::ControlState::Normal), "发布到Quenvox大厅");
    EXPECT_EQ(publish->frame().width(), ui::BlockAlertView::kWidth);
    EXPECT_EQ(alert->buttonAtIndex(1)->frame().minY(), publish->frame().maxY());
    const auto card = alert->cardView();
    expectTabSeen("tasks/mate_host_no_match", "tasks-mate-host-no-match", card->convertRect(card->bounds(), nullptr),
                  alert);
    alert->dismiss();
}
