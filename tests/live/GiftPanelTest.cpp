// The viewer's gift panel driven as a user drives it: tiles, the send button, the combo on the
// virtual clock, what reaches the server, the balance and the hand-over to the recharge pop-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GiftsFixture.h"
#include "foundation/Uuid.h"
#include "foundation/Timer.h"
#include "live/GiftView.h"
#include "foundation/NotificationCenter.h"
#include "support/ListDriver.h"
#include "support/ViewFinder.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

using giftstest::GiftsTest;
using live::GiftAlertView;
using live::RoomGifts;
using live::TovuLiveAnchorView;

class GiftPanelTest : public GiftsTest {
protected:
    // "idle" (send button shown, no combo, no timer) or the countdown the combo button shows.
    static std::string comboState(const GiftAlertView& panel) {
        const bool sendShown = !panel.bottomView()->sendButton()->isHidden();
        const bool comboShown = panel.comboImageView() && !panel.comboImageView()->isHidden();
        // All four signs must agree for "idle" or for a countdown. Any other mix returns "mixed",
        // so a half-updated panel fails the row's check.
        if (sendShown && !comboShown && !panel.timer() && panel.combo() == GiftAlertView::Combo::Idle) return "idle";
        if (!sendShown && comboShown && panel.timer() && panel.combo() == GiftAlertView::Combo::Counting) {
            return panel.secondLabel()->text();
        }
        return "mixed";
    }
    // Taps the alert slot's background to dismiss the panel, then lets the dismissal settle. The
    // test fails if the tap reaches nothing.
    void closePanel(const TovuLiveAnchorView& overlay) {
        ASSERT_TRUE(overlay.notiAlertController()->tapBackground());
        settle();
    }
    // The number of wallet requests so far, compared before and after a send.
    std::size_t walletRequests() const { return requestsTo("/confined/getMyWalletInfo").size(); }
};

// The combo as one timeline per row: each step acts, then the combo's state and the number of
// sends are checked. The shipped catalogue puts "玫瑰花" on tile 0 and "爱心" on tile 1.
TEST_F(GiftPanelTest, TheComboCountsDownOnTheClockAndEndsOnTheFourthTickOrAnotherGift) {
    enum class Act { Send, Combo, Tile, Wait };
    // Each step's state and send count are checked after its act. In "left alone", the send shows
    // 4s, the ticks at 1, 2 and 3 s show 3s, 2s and 1s, and the fourth tick, at 4 s, returns to
    // idle.
    struct Step {
        Act act;
        double value;  // the tile, or the seconds to wait
        std::string state;
        std::size_t sends;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    // In "a tap between ticks keeps the timer's beat", the send at 0 shows 4s and the tick at 1
    // shows 3s. A combo tap at 1.5 sends again and shows 4s. At 2 the old beat ticks to 3s rather
    // than waiting for 2.5. The panel then shows 1s at 4 and returns to idle at 5.
    const std::vector<Row> rows = {
        {"left alone",
         {{Act::Tile, 0, "idle", 0}, {Act::Send, 0, "4s", 1}, {Act::Wait, 1, "3s", 1}, {Act::Wait, 1, "2s", 1},
          {Act::Wait, 1, "1s", 1}, {Act::Wait, 1, "idle", 1}}},
        {"a tap at 1s sends again and counts from 4s",
         {{Act::Tile, 0, "idle", 0}, {Act::Send, 0, "4s", 1}, {Act::Wait, 3, "1s", 1}, {Act::Combo, 0, "4s", 2},
          {Act::Wait, 1, "3s", 2}, {Act::Wait, 2, "1s", 2}, {Act::Wait, 1, "idle", 2}}},
        {"a tap between ticks keeps the timer's beat",
         {{Act::Tile, 0, "idle", 0}, {Act::Send, 0, "4s", 1}, {Act::Wait, 1.5, "3s", 1}, {Act::Combo, 0, "4s", 2},
          {Act::Wait, 0.5, "3s", 2}, {Act::Wait, 2, "1s", 2}, {Act::Wait, 1, "idle", 2}}},
        {"the same gift's tile keeps it",
         {{Act::Tile, 0, "idle", 0}, {Act::Send, 0, "4s", 1}, {Act::Wait, 1, "3s", 1}, {Act::Tile, 0, "3s", 1},
          {Act::Wait, 3, "idle", 1}}},
        {"another tile ends it at once",
         {{Act::Tile, 0, "idle", 0}, {Act::Send, 0, "4s", 1}, {Act::Wait, 1, "3s", 1}, {Act::Tile, 1, "idle", 1},
          {Act::Wait, 4, "idle", 1}}},
        {"another gift opens no combo", {{Act::Tile, 1, "idle", 0}, {Act::Send, 0, "idle", 1}}},
    };
    // One overlay serves every row. Each row clears the server's request log, so sends() counts
    // only its own sends, and it opens and closes its own panel.
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        auto panel = openPanel(overlay);
        ASSERT_TRUE(panel);
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            const auto& step = row.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (step.act) {
                case Act::Send: tapSend(*panel); break;
                case Act::Combo:
                    // A combo tap sends the gift again. awaitReplies waits until every request
                    // made so far has been answered before the state is read.
                    ASSERT_TRUE(qvtest::TouchDriver::tap(panel->comboImageView()));
                    ASSERT_TRUE(awaitReplies(server.requestCount()));
                    break;
                case Act::Tile: tapTile(*panel, static_cast<std::size_t>(step.value)); break;
                case Act::Wait: advance(step.value); break;
            }
            EXPECT_EQ(comboState(*panel), step.state);
            EXPECT_EQ(sends().size(), step.sends);
        }
        closePanel(*overlay);
    }
}

TEST_F(GiftPanelTest, AClosedPanelCountsDownToItsEndAndIsThenReleased) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // Only a weak reference outlives the block, so whether it can still be locked shows whether
    // anything else holds the panel.
    std::weak_ptr<GiftAlertView> weak;
    {
        auto panel = openPanel(overlay);
        ASSERT_TRUE(panel);
        weak = panel;
        tapTile(*panel, 0);
        tapSend(*panel);
        closePanel(*overlay);
    }
    overlay->hiddenAllAlert();
    // Another dialog replaces the panel in the slot: only the combo's timer holds it now.
    overlay->showNotiAlertType(live::HintAlertInfo{}, 0);
    settle();
    // The send was at 0, so after 3 s the third tick shows 1s and the panel must still be alive.
    advance(3);
    auto panel = weak.lock();
    ASSERT_TRUE(panel) << "the countdown keeps the closed panel";
    EXPECT_EQ(panel->secondLabel()->text(), "1s");
    // The local strong pointer is dropped before the fourth tick. After that tick and
    // runUntilIdle, nothing may still hold the panel.
    panel.reset();
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(weak.expired()) << "the fourth tick ends the combo and lets the panel go";
}

TEST_F(GiftPanelTest, EverySendOfAPanelCarriesItsOneGroupIdTheSelectedGiftAndNumbersAsNumbers) {
    // Upper-case text of a version-4 (random, RFC variant) UUID.
    auto upperV4 = [](const std::string& id) {
        // Position 14 is the version digit and position 19 the variant digit of the hyphenated
        // 36-character form. Rejecting any lower-case hex letter enforces upper case.
        return foundation::Uuid::isValid(id) && id.find_first_of("abcdef") == std::string::npos && id[14] == '4' &&
               std::string("89AB").find(id[19]) != std::string::npos;
    };
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto panel = openPanel(overlay);
    ASSERT_TRUE(panel);
    // A send with no tile selected still posts a request, one that has no giftId.
    tapSend(*panel);  // nothing selected yet
    // Tiles 2 and 3 carry gift ids "3" and "4".
    tapTile(*panel, 2);
    tapSend(*panel);
    tapTile(*panel, 3);
    tapSend(*panel);
    closePanel(*overlay);
    // Opening the panel a second time must bring a fresh groupId, while every send of one opening
    // shares the same one.
    auto again = openPanel(overlay);
    ASSERT_TRUE(again);
    tapTile(*again, 3);
    tapSend(*again);

    const auto bodies = sends();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_FALSE(bodies[0].contains("giftId")) << bodies[0].dump();
    EXPECT_EQ(bodies[1]["giftId"], "3");
    EXPECT_EQ(bodies[2]["giftId"], "4");
    EXPECT_EQ(bodies[3]["giftId"], "4");
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(body["roomId"], "30001");
        // The numeric fields must be JSON integers, not strings.
        EXPECT_TRUE(body["count"].is_number_integer());
        EXPECT_EQ(body["count"], 1);
        EXPECT_TRUE(body["conHit"].is_number_integer());
        EXPECT_EQ(body["conHit"], 0);
        ASSERT_TRUE(body["groupId"].is_string());
        EXPECT_TRUE(upperV4(body["groupId"].get<std::string>()));
        EXPECT_NE(body["groupId"], overlay->liveInfo()->groupId.value_or("")) << "not the room's IM group";
    }
    EXPECT_EQ(bodies[0]["groupId"], bodies[1]["groupId"]);
    EXPECT_EQ(bodies[1]["groupId"], bodies[2]["groupId"]);
    EXPECT_NE(bodies[2]["groupId"], bodies[3]["groupId"]) << "a new opening, a new group";
}

// Pages of four by two: n gifts need n / 8 + 1 pages, so a full page leaves an empty one after.
TEST_F(GiftPanelTest, TheGridHasAPagePerEightGiftsPlusOneAndFillsRowByRow) {
    struct Row {
        std::size_t gifts;
        int pages;
        ui::Rect lastTile;
    };
    // Four tiles span the screen's width, and two rows fill the grid's height.
    const double w = ui::Screen::main().size().width;
    const double tileW = w / 4;
    const double tileH = GiftAlertView::kGridHeight / 2;
    // With 0 gifts, 0 / 8 + 1 = 1 page and no tile. With 8 gifts there are 2 pages, and the eighth
    // tile sits at column 3 of row 1. With 9 gifts there are still 2 pages, and the ninth tile
    // sits at x = w, top left of the second page.
    const std::vector<Row> rows = {
        {0, 1, {}},
        {1, 1, {0, 0, tileW, tileH}},
        {8, 2, {3 * tileW, tileH, tileW, tileH}},
        {9, 2, {w, 0, tileW, tileH}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.gifts) + " gifts");
        std::vector<live::ProductGift> gifts(row.gifts);
        for (std::size_t i = 0; i < row.gifts; ++i) gifts[i].giftId = std::to_string(i + 1);
        auto panel = GiftAlertView::initWithGifts(gifts);
        // The layout is fixed whatever the count: a 200-high panel at the screen's bottom, a
        // 155-high grid, and the bottom bar at y 160, 45 high.
        EXPECT_EQ(panel->frame(), (ui::Rect{0, ui::Screen::main().size().height - 200, w, 200}));
        EXPECT_EQ(panel->scrollView()->frame(), (ui::Rect{0, 0, w, 155}));
        EXPECT_EQ(panel->scrollView()->contentSize().width, w * row.pages);
        EXPECT_EQ(panel->page()->numberOfPages(), row.pages);
        EXPECT_EQ(panel->page()->currentPage(), 0);
        EXPECT_EQ(panel->bottomView()->frame(), (ui::Rect{0, 160, w, 45}));
        if (row.gifts == 0) {
            EXPECT_FALSE(panel->tile(0));
            continue;
        }
        auto last = panel->tile(row.gifts - 1);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->frame(), row.lastTile);
        // Tags run up from kTileTagBase by index. One past the last index has no tile.
        EXPECT_EQ(last->tag(), GiftAlertView::kTileTagBase + static_cast<long>(row.gifts - 1));
        EXPECT_FALSE(panel->tile(row.gifts));
    }
}

TEST_F(GiftPanelTest, ATileShowsItsGiftAndTheSelectionMovesTheRedBorder) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto panel = openPanel(overlay);
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->gifts().size(), giftstest::kShippedGifts);
    auto first = panel->tile(0);
    EXPECT_EQ(first->nameLabel()->text(), "玫瑰花");
    EXPECT_EQ(first->amtLabel()->text(), "1Q码");
    // Tile 0 shows the first shipped gift's name and amount, its button is disabled, and no gift
    // is selected until a tile is tapped.
    EXPECT_FALSE(first->giftButton()->isEnabled());
    EXPECT_FALSE(panel->selectGift());

    // The border width and colour of tile i's layer, read as clear when no colour is set.
    auto border = [&](std::size_t i) {
        const auto& layer = *panel->tile(i)->layer();
        return std::make_pair(layer.borderWidth(), layer.borderColor().value_or(ui::Color::clear()));
    };
    tapTile(*panel, 1);
    EXPECT_EQ(border(1), std::make_pair(2.0, ui::Color::red()));
    tapTile(*panel, 3);
    EXPECT_EQ(border(3), std::make_pair(2.0, ui::Color::red()));
    // The old selection keeps its border width of 2 and only loses its colour.
    EXPECT_EQ(border(1), std::make_pair(2.0, ui::Color::clear()));
    ASSERT_TRUE(panel->selectGift());
    EXPECT_EQ(panel->selectGift()->giftId, "4");

    // The ninth gift sits top left on the second page; paging moves the dots.
    ASSERT_TRUE(qvtest::ListDriver::page(panel->scrollView(), 1));
    settle();
    EXPECT_EQ(panel->page()->currentPage(), 1);
    tapTile(*panel, 8);
    EXPECT_EQ(panel->selectGift()->giftId, "9");
}

TEST_F(GiftPanelTest, ARefusedSendToastsAndKeepsTheBalanceWhileASentOneRefreshesIt) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto panel = openPanel(overlay);
    ASSERT_TRUE(panel);
    const auto balance = panel->bottomView()->balanceLabel();
    EXPECT_EQ(balance->text(), giftstest::kShippedBalance);
    const auto asked = walletRequests();

    // giftViewAction(8) selects the ninth gift without tapping its tile, which sits on the second
    // page.
    panel->giftViewAction(8);  // the castle: the shipped server answers a short balance
    tapSend(*panel);
    EXPECT_EQ(screenToasts(), (std::vector<std::string>{"余额不足，请充值"}));
    EXPECT_EQ(balance->text(), giftstest::kShippedBalance);
    // A refused send does not ask for the balance.
    EXPECT_EQ(walletRequests(), asked);
    EXPECT_TRUE(shownPanel(*overlay)) << "the panel stays open";

    // The wallet reply is queued before the send. The successful send then fetches it, and the
    // label shows it.
    server.replyOnce(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt": "1275"})"));
    tapTile(*panel, 1);
    tapSend(*panel);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(walletRequests(), asked + 1);
    EXPECT_EQ(balance->text(), "1275");

    // A refused wallet request leaves the text.
    server.replyOnce(api("/confined/getMyWalletInfo"), refused("查询失败"));
    tapSend(*panel);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(balance->text(), "1275");
}

// The refusal shows while the panel stays open: the room screen's toast is drawn in front of
// the panel and clear of it, where the user who tapped send reads it.
TEST_F(GiftPanelTest, ARefusalWithThePanelOpenIsReadAboveThePanel) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto panel = openPanel(overlay);
    ASSERT_TRUE(panel);
    auto toast = sendRefusedPlane(*panel, overlayScreen()->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), kShortBalance);
    const ui::Rect seen = toast->convertRect(toast->bounds(), nullptr);
    // The view hit at the toast's centre must be the toast or lie inside it, so nothing covers the
    // toast, and its rectangle must not overlap the panel's.
    const auto front = qvtest::ViewFinder::frontmostAt(appWindow(), seen.center());
    EXPECT_TRUE(front && front->isDescendantOf(toast.get())) << (front ? front->className() : "nothing");
    EXPECT_FALSE(seen.intersects(panel->convertRect(panel->bounds(), nullptr)));
    EXPECT_TRUE(shownPanel(*overlay)) << "the panel stays open";
    // After 3 s the toast is gone.
    advance(3);
    EXPECT_TRUE(screenToasts().empty());
}

TEST_F(GiftPanelTest, WhenTwoSendsBalanceRepliesCrossTheNewerAmountStays) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto panel = openPanel(overlay);
    ASSERT_TRUE(panel);
    const auto balance = panel->bottomView()->balanceLabel();
    tapTile(*panel, 1);

    // Each send asks for the balance once its reply is in; the first answer is the older one.
    server.replyOnce(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt": "1275"})"));
    server.replyOnce(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt": "1270"})"));
    // The two wallet replies are queued as 1275 then 1270 and held, so the first send's request is
    // answered with 1275 and the second's with 1270.
    holdReplies("/confined/getMyWalletInfo");
    tapSend(*panel);
    ASSERT_TRUE(awaitHeld("/confined/getMyWalletInfo", 1));
    tapSend(*panel);
    ASSERT_TRUE(awaitHeld("/confined/getMyWalletInfo", 2));

    // Releasing the second, newer reply first sets 1270. The first reply then arrives late and
    // must not overwrite the label with 1275.
    ASSERT_TRUE(releaseInOrder({held("/confined/getMyWalletInfo", 2)}));
    EXPECT_EQ(balance->text(), "1270");
    ASSERT_TRUE(releaseInOrder({held("/confined/getMyWalletInfo", 1)}));
    EXPECT_EQ(balance->text(), "1270") << "the older, higher amount came back";

    // A later answer still lands.
    server.replyOnce(api("/confined/getMyWalletInfo"), ok(R"({"quenvoxAmt": "1265"})"));
    tapSend(*panel);
    ASSERT_TRUE(awaitHeld("/confined/getMyWalletInfo", 3));
    ASSERT_TRUE(releaseInOrder({held("/confined/getMyWalletInfo", 3)}));
    EXPECT_EQ(balance->text(), "1265");
}

TEST_F(GiftPanelTest, ASendAnsweredAfterThePanelClosedRefreshesNothing) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto panel = openPanel(overlay);
    ASSERT_TRUE(panel);
    tapTile(*panel, 1);
    const auto asked = walletRequests();
    // The reply is held until the panel has closed; the slot still holds the closed panel.
    auto held = ok();
    // The send's reply is delayed by kWait, long enough for the panel to close and the clock to
    // move on before the reply is released.
    held.delaySeconds = kWait;
    server.replyOnce(api("/confined/sendGift"), held);
    ASSERT_TRUE(qvtest::TouchDriver::tap(panel->bottomView()->sendButton()));
    closePanel(*overlay);
    advance(1);
    // The closed panel is still the slot's content. The checks below require that its late reply
    // triggers no wallet refresh.
    ASSERT_EQ(shownPanel(*overlay), panel);
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/sendGift"), 1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(sends().size(), 1u);
    EXPECT_EQ(walletRequests(), asked);
}

// The hand-over to the recharge pop-up, against a recording double of the seam: each row runs
// the pop-up's begins and outcomes in order and checks the room after each (locked while a begin
// waits for its outcome).
TEST_F(GiftPanelTest, TheRoomIsLockedFromAPurchasesBeginUntilItsOneOutcome) {
    // Begin and the outcomes are the pop-up's own calls. CloseSheet dismisses the slot between
    // them.
    enum class Event { Begin, Succeed, Fail, CloseSheet };
    struct Row {
        const char* name;
        std::vector<Event> events;
        std::vector<std::string> toasts;
    };
    const std::vector<Row> rows = {
        {"success", {Event::Begin, Event::Succeed}, {"支付成功"}},
        {"failure", {Event::Begin, Event::Fail}, {"支付失败"}},
        {"failure once the sheet was closed", {Event::Begin, Event::CloseSheet, Event::Fail}, {"支付失败"}},
        {"a second outcome changes nothing", {Event::Begin, Event::Succeed, Event::Fail, Event::Succeed}, {"支付成功"}},
        {"an outcome without a begin changes nothing", {Event::Fail}, {}},
        {"a second purchase keeps the room locked until its own outcome",
         {Event::Begin, Event::Begin, Event::Succeed, Event::Fail, Event::Fail},
         {"支付失败"}},  // the second outcome's toast takes the first one's place
    };
    fillRechargeSeam();
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto screen = std::dynamic_pointer_cast<shell::BaseViewController>(overlayScreen());
    ASSERT_TRUE(screen);
    auto waiting = [&] { return qvtest::WidgetFinder::hud(appWindow()) != nullptr; };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto panel = openPanel(overlay);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(qvtest::TouchDriver::tap(panel->bottomView()->rechargeButton()));
        settle();
        EXPECT_FALSE(panel->window()) << "the panel closed";
        ASSERT_FALSE(popUps().empty());
        const auto popUp = popUps().back();
        // The pop-up replaces the panel in the alert slot as an action sheet, screen-wide and
        // kRechargeHeight tall.
        EXPECT_EQ(overlay->notiAlertController()->contentView(), popUp);
        EXPECT_EQ(overlay->notiAlertController()->style(), ui::AlertPresenter::Style::ActionSheet);
        EXPECT_EQ(popUp->frame().size, (ui::Size{ui::Screen::main().size().width, RoomGifts::kRechargeHeight}));
        // The expected number of pending purchases. Each begin adds one; each outcome removes one
        // only while any is pending, so a stray or repeated outcome keeps it at 0. In the last
        // row, begin, begin gives 2; succeed gives 1, still locked; fail gives 0, unlocked; the
        // final fail changes nothing.
        int pending = 0;
        for (const auto event : row.events) {
            switch (event) {
                case Event::Begin: popUp->begin(); ++pending; break;
                case Event::Succeed:
                case Event::Fail:
                    event == Event::Succeed ? popUp->succeed() : popUp->fail();
                    if (pending > 0) --pending;
                    break;
                case Event::CloseSheet: ASSERT_TRUE(overlay->notiAlertController()->tapBackground()); break;
            }
            settle();
            // After every event, the room takes input and the HUD is absent exactly when nothing
            // is pending.
            EXPECT_EQ(overlay->isUserInteractionEnabled(), pending == 0);
            EXPECT_EQ(waiting(), pending > 0);
        }
        // Only the toasts still on screen are compared, so a toast that was replaced is absent.
        EXPECT_EQ(qvtest::WidgetFinder::toastTexts(screen->view()), row.toasts);
        // Clearing the slot and waiting out the toasts lets the next row start from an empty
        // screen.
        overlay->hiddenAllAlert();
        advance(3);  // the toasts go
        settle();
    }
}

TEST_F(GiftPanelTest, WithoutTheWalletsPopUpRechargeOnlyWritesADebugLine) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto panel = openPanel(overlay);
    ASSERT_TRUE(panel);
    // The log is cleared first, so the single line counted is the one the recharge tap writes.
    clearLog();
    ASSERT_TRUE(qvtest::TouchDriver::tap(panel->bottomView()->rechargeButton()));
    settle();
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("recharge"), std::string::npos) << lines[0];
    EXPECT_EQ(shownPanel(*overlay), panel) << "the panel stays";
    EXPECT_TRUE(panel->window());
    EXPECT_TRUE(overlay->isUserInteractionEnabled());
    EXPECT_FALSE(qvtest::WidgetFinder::hud(appWindow()));
}

// A hundred panels opened, used through a combo and a recharge, and closed leave nothing behind:
// the combo's timer lets its panel go when the combo ends.
TEST_F(GiftPanelTest, PanelsOpenedAndClosedAHundredTimesLeaveNothingBehind) {
    fillRechargeSeam();
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // One visit selects tile 0, sends, taps the combo and recharges with a begun and succeeded
    // purchase. It then closes the panel and drops the local pointer. Waiting 5 s lets the 4 s
    // combo and the toast end, and runUntilIdle drains pending work so the panel can be released.
    auto visit = [&] {
        auto panel = openPanel(overlay);
        ASSERT_TRUE(panel);
        tapTile(*panel, 0);
        tapSend(*panel);
        ASSERT_TRUE(qvtest::TouchDriver::tap(panel->comboImageView()));
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        ASSERT_TRUE(qvtest::TouchDriver::tap(panel->bottomView()->rechargeButton()));
        settle();
        popUps().back()->begin();
        popUps().back()->succeed();
        forgetPopUps();
        ASSERT_TRUE(overlay->notiAlertController()->tapBackground());
        panel.reset();
        advance(5);  // the combo and the toast end
        settle();
        runUntilIdle();
    };
    expectVisitsLeaveNothingBehind(visit);
}

}  // namespace
