// The room's gift panel handing over to the wallet's real recharge pop-up: the room locked from a
// purchase's begin until its one outcome, also when the pop-up was closed meanwhile; the pop-up
// as the room shows it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WalletFixture.h"
#include "live/GiftsFixture.h"
#include "store/ReceiptVerificationService.h"
#include "store/StoreTestControls.h"
#include "support/ReceiptServiceMount.h"
#include "wallet/MyPurseViewModel.h"
#include "wallet/PurchaseFlow.h"
#include "wallet/RechargeAlertView.h"
#include "wallet/RechargeView.h"

namespace {

using store::StoreTestControls;
using wallet::RechargeAlertView;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

class RechargeRoomTest : public giftstest::GiftsTest {
protected:
    void SetUp() override {
        GiftsTest::SetUp();
        // The wallet's pop-up and balance, as the registrations fill them; a store of the test's.
        live::RechargeSeam::setPopUpFactory(
            [](const ui::Rect& frame) { return RechargeAlertView::initWithFrame(frame); });
        live::RechargeSeam::setPurseFactory([] { return wallet::MyPurseViewModel::make(); });
        StoreTestControls::reset(dataDir.path());
        qvtest::mountReceiptService(server, std::make_shared<store::ReceiptVerificationService>());
        wallet::PurchaseFlow::start();
        server.reply(api("/confined/iapOrderInfo"), ok());
    }

    // The panel's recharge button: the real pop-up in the room's slot, its products and
    // balance answered.
    std::shared_ptr<RechargeAlertView> openPopUp(const std::shared_ptr<live::TovuLiveAnchorView>& overlay) {
        auto panel = openPanel(overlay);
        EXPECT_TRUE(panel);
        if (!panel) return nullptr;
        EXPECT_TRUE(TouchDriver::tap(panel->bottomView()->rechargeButton()));
        settle();
        EXPECT_TRUE(awaitReplies(server.requestCount()));
        settle();
        const auto& slot = overlay->notiAlertController();
        return slot ? std::dynamic_pointer_cast<RechargeAlertView>(slot->contentView()) : nullptr;
    }
    bool locked(const live::TovuLiveAnchorView& overlay) const {
        return !overlay.isUserInteractionEnabled() && WidgetFinder::hud(appWindow()) != nullptr;
    }
    ::testing::AssertionResult awaitFlow() { return wallettest::awaitPurchaseFlow(kWait); }
};

// Begin locks the room; the outcome unlocks it once with its toast, also when the pop-up was
// closed before the store answered.
TEST_F(RechargeRoomTest, APurchaseLocksTheRoomUntilItsOneOutcomeAlsoWithThePopUpClosed) {
    struct Row {
        const char* name;
        bool closeFirst;
        bool confirm;
        std::string toast;
    };
    const std::vector<Row> rows = {
        {"bought", false, true, "支付成功"},
        {"cancelled", false, false, "支付失败"},
        {"bought after the pop-up closed", true, true, "支付成功"},
        {"cancelled after the pop-up closed", true, false, "支付失败"},
    };
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto screen = std::dynamic_pointer_cast<shell::BaseViewController>(overlayScreen());
    ASSERT_TRUE(screen);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto popUp = openPopUp(overlay);
        ASSERT_TRUE(popUp);
        ASSERT_EQ(popUp->tiles().size(), 5u);
        ASSERT_TRUE(TouchDriver::tap(popUp->tiles()[0]));
        ASSERT_TRUE(TouchDriver::tap(popUp->rechargeButton()));
        runUntilIdle();
        EXPECT_TRUE(locked(*overlay));
        const auto waiting = StoreTestControls::awaitingConfirmation();
        ASSERT_EQ(waiting.size(), 1u);
        if (row.closeFirst) {
            // The room's lock lets no tap through: the pop-up goes the way the room closes its
            // dialogs.
            overlay->hiddenAllAlert();
            settle();
            EXPECT_FALSE(popUp->window());
            popUp.reset();
            EXPECT_TRUE(locked(*overlay));
        }
        ASSERT_TRUE(row.confirm ? StoreTestControls::confirm(waiting[0]) : StoreTestControls::cancel(waiting[0]));
        ASSERT_TRUE(awaitFlow());
        settle();
        EXPECT_FALSE(locked(*overlay));
        EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), (std::vector<std::string>{row.toast}));
        overlay->hiddenAllAlert();
        advance(3);
        settle();
    }
    EXPECT_EQ(requestsTo("/confined/iapOrderInfo").size(), 2u);
}

TEST_F(RechargeRoomTest, TheRechargePopUpAsTheRoomShowsIt) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto popUp = openPopUp(overlay);
    ASSERT_TRUE(popUp);
    ASSERT_TRUE(TouchDriver::tap(popUp->tiles()[2]));
    expectSeen("wallet/recharge_popup", popUp,
               {.picture = "wallet_recharge_popup", .drawnIn = {popUp, popUp->rechargeButton()}});
}

}  // namespace
