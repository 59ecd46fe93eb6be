// What the registration function gives the rest of the app from the wallet: the one purchase
// flow on the store's queue, the Mine tab's recharge screen, the room's recharge pop-up and
// balance, the wallet's layouts; and their reset.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "WalletFixture.h"
#include "app/AppRegistration.h"
#include "shell/ScreenRegistry.h"
#include "ui/LayoutRegistry.h"
#include "wallet/MyPurseViewModel.h"
#include "wallet/RechargeAlertView.h"
#include "wallet/RechargeQMoneyViewController.h"

namespace {

using shell::ScreenRegistry;

class WalletRegistrationTest : public wallettest::WalletTest {};

TEST_F(WalletRegistrationTest, TheRegistrationStartsTheFlowAndFillsTheRechargeScreenAndTheRoomsSeam) {
    wallet::PurchaseFlow::stop();
    wallet::QVQMoneyTableViewCell::unregisterLayout();
    wallet::RechargeView::unregisterLayout();
    {
        const auto registration = shell::AppRegistration::registerAll();
        auto flow = wallet::PurchaseFlow::shared();
        ASSERT_TRUE(flow);
        auto screen = std::dynamic_pointer_cast<wallet::RechargeQMoneyViewController>(
            ScreenRegistry::make(ScreenRegistry::kRechargeQMoney));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->money(), std::nullopt);
        EXPECT_TRUE(std::dynamic_pointer_cast<wallet::RechargeAlertView>(live::RechargeSeam::makePopUp({0, 0, 375, 170})));
        EXPECT_TRUE(std::dynamic_pointer_cast<wallet::MyPurseViewModel>(live::RechargeSeam::makePurse()));
        for (const char* name : {"QVQMoneyTableViewCell", "RechargeView"}) {
            EXPECT_TRUE(ui::LayoutRegistry::shared().contains(name)) << name;
        }
        // The flow hears the store: a payment nobody bought through it is still handled.
        clearLog();
        store::PaymentQueue::defaultQueue().addPayment({"QVP_61", 1, std::nullopt});
        runUntilIdle();
        EXPECT_TRUE(logged(wallet::PurchaseFlow::kPurchasingLog));
    }
    shell::AppRegistration::resetAll();
    EXPECT_FALSE(wallet::PurchaseFlow::shared());
    EXPECT_TRUE(ScreenRegistry::make(ScreenRegistry::kRechargeQMoney)->isKindOfClassNamed("MissingScreen"));
    EXPECT_FALSE(live::RechargeSeam::makePopUp({0, 0, 375, 170}));
    for (const char* name : {"QVQMoneyTableViewCell", "RechargeView"}) {
        EXPECT_FALSE(ui::LayoutRegistry::shared().contains(name)) << name;
    }
    // Nothing observes the store any more.
    clearLog();
    store::PaymentQueue::defaultQueue().addPayment({"QVP_61", 1, std::nullopt});
    runUntilIdle();
    EXPECT_FALSE(logged(wallet::PurchaseFlow::kPurchasingLog));
}

}  // namespace
