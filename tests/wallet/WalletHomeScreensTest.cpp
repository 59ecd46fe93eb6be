// The wallet home, the cash account, the withdrawal with its pop-up, the result and the
// security centre as seen (pictures and view trees), a hundred visits of each leaving nothing
// behind, and what the registration function gives of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WalletHomeFixture.h"
#include "app/AppRegistration.h"
#include "shell/ScreenRegistry.h"
#include "ui/LayoutRegistry.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/QVSecuritCenterViewController.h"

namespace {

using namespace wallethometest;
using namespace wallet;

// Checks the wallet home, the cash account, the withdrawal screen with its password pop-up, the
// withdrawal result and the security centre against stored pictures and view trees. It then runs
// repeated visits through them with expectVisitsLeaveNothingBehind, and checks what
// AppRegistration::registerAll puts into ScreenRegistry and LayoutRegistry and what resetAll takes
// out again. All the helpers (openOnRoot, push, the fake server and its request count, advance,
// settle, releaseScreens) come from the WalletHomeTest fixture. Each screen's shared pointer lives
// in its own block, so it is gone before releaseScreens clears the window for the next screen.
class WalletHomeScreensTest : public WalletHomeTest {};

TEST_F(WalletHomeScreensTest, TheScreensAsSeen) {
    {
        // The count passed to openOnRoot is the number of server replies it waits for before
        // returning: one for the home, two for the cash account and for the security centre.
        auto home = openOnRoot(MyPurseViewController::make(), 1);
        expectSeen("wallet/wallet_home", appWindow(),
                   {.picture = "wallet_wallet_home", .drawnIn = {home->tableView()}});
    }
    releaseScreens();
    {
        auto cash = openOnRoot(QVCashAccountViewController::make(), 2);
        expectSeen("wallet/cash_account", appWindow(),
                   {.picture = "wallet_cash_account", .drawnIn = {cash->header()->moneyLabel()}});
    }
    releaseScreens();
    {
        auto draw = QVDrawMoneyViewController::make();
        // The daily amount is set before the screen opens, so the first layout and the picture
        // already include it.
        draw->setTodayAmt("50.00");
        openOnRoot(draw, 1);
        expectSeen("wallet/draw_money", appWindow(),
                   {.picture = "wallet_draw_money", .drawnIn = {draw->bankCardBackgroundView()}});
        // Typing an amount and tapping withdraw opens the password view; advancing by its fade
        // duration lets the pop-up finish appearing before three digits go into its text field.
        typeAmount(draw, "12.5");
        tapWithdraw(draw);
        advance(RLKPSWView::kFadeDuration);
        qvtest::TextInputDriver::type(draw->pswView()->textField(), "123");
        expectSeen("wallet/draw_money_password", appWindow(),
                   {.picture = "wallet_draw_money_password", .drawnIn = {draw->pswView()}});
    }
    releaseScreens();
    {
        // The result screen is pushed over a plain base screen instead of going through
        // openOnRoot, because no reply is awaited for it.
        show(shell::BaseViewController::make());
        auto result = push(QVDrawResultViewController::initWithMoney("12.5"));
        // The picture is taken one clock step after the push, with the count-down button in that
        // state.
        advance(1);
        expectSeen("wallet/draw_result", appWindow(),
                   {.picture = "wallet_draw_result", .drawnIn = {result->countDownButton()}});
    }
    releaseScreens();
    {
        auto centre = openOnRoot(QVSecuritCenterViewController::make(), 2);
        expectSeen("wallet/security_centre", appWindow(),
                   {.picture = "wallet_security_centre", .drawnIn = {centre->btnLogout()}});
    }
}

TEST_F(WalletHomeScreensTest, AHundredVisitsLeaveNothingBehind) {
    // The base screen is shown once, outside the visits, so every visit pushes onto the same root
    // and pops back to it.
    show(shell::BaseViewController::make());
    // The wallet home, the cash account and a withdrawal that is refused.
    server.reply(api(kWithdrawPath), shipped(kWithdrawPath, "wrongPassword"));
    expectVisitsLeaveNothingBehind([&] {
        // Reply targets are counted from this snapshot: home +1, cash account +2 (3), withdrawal
        // screen +1 (4), the withdrawal itself +1 (5).
        const auto before = server.requestCount();
        auto home = push(MyPurseViewController::make());
        ASSERT_TRUE(awaitReplies(before + 1));
        navigation()->pushViewController(QVCashAccountViewController::make(), true);
        settle();
        ASSERT_TRUE(awaitReplies(before + 3));
        auto draw = QVDrawMoneyViewController::make();
        draw->setTodayAmt("50");
        push(draw);
        ASSERT_TRUE(awaitReplies(before + 4));
        typeAmount(draw, "5");
        tapWithdraw(draw);
        // An ASSERT inside the lambda returns only from this visit.
        ASSERT_TRUE(typePassword(draw, "000000"));
        ASSERT_TRUE(awaitReplies(before + 5));
        advance(3);
        navigation()->popToRootViewController(true);
        settle();
    });
    // The security centre, a result screen counting.
    expectVisitsLeaveNothingBehind([&] {
        const auto before = server.requestCount();
        // The security centre starts two requests; the result screen after it starts none, so only
        // clock steps follow it.
        push(QVSecuritCenterViewController::make());
        ASSERT_TRUE(awaitReplies(before + 2));
        push(QVDrawResultViewController::initWithMoney("5"));
        advance(2);
        navigation()->popToRootViewController(true);
        settle();
        advance(1);
    });
}

TEST_F(WalletHomeScreensTest, TheRegistrationFillsTheMineTabsKeysAndItsResetTakesThemOut) {
    // Clearing the registry first means only registerAll's entries are counted.
    shell::ScreenRegistry::reset();
    const char* layouts[] = {"MyPurseViewController", "MyPurseTableViewCell", "QVCashAccountViewController",
                             "QVDrawMoneyViewController", "RLKPSWView", "QVDrawResultViewController",
                             "SecuritCenterTableViewCell"};
    {
        // The registration object is held in this block and dropped at its end, before resetAll.
        const auto registration = shell::AppRegistration::registerAll();
        EXPECT_TRUE(std::dynamic_pointer_cast<MyPurseViewController>(
            shell::ScreenRegistry::make(shell::ScreenRegistry::kMyPurse)));
        EXPECT_TRUE(std::dynamic_pointer_cast<QVSecuritCenterViewController>(
            shell::ScreenRegistry::make(shell::ScreenRegistry::kSecuritCenter)));
        for (const char* name : layouts) EXPECT_TRUE(ui::LayoutRegistry::shared().contains(name)) << name;
    }
    shell::AppRegistration::resetAll();
    for (const char* key : {shell::ScreenRegistry::kMyPurse, shell::ScreenRegistry::kSecuritCenter,
                            shell::ScreenRegistry::kMyGift, shell::ScreenRegistry::kDealPSWManager}) {
        // After the reset, make still returns an object for each key, of class MissingScreen, and
        // never a null pointer.
        EXPECT_TRUE(shell::ScreenRegistry::make(key)->isKindOfClassNamed("MissingScreen")) << key;
    }
    for (const char* name : layouts) EXPECT_FALSE(ui::LayoutRegistry::shared().contains(name)) << name;
    // The later wallet screens: stand-ins named after them until "Wallet 2" to "Wallet 4" fill
    // their seams.
    EXPECT_FALSE(QVQMoneySeam::filled());
    // With the seams unfilled, make still returns objects whose class names match the real
    // screens.
    EXPECT_EQ(QVQMoneySeam::make("1")->className(), "QVQMoneyViewController");
    EXPECT_EQ(SetDealPSWSeam::make({})->className(), "QVSetDealPSWViewController");
    EXPECT_EQ(MyBankCardSeam::make(false, {}, std::nullopt)->className(), "MyBankCardViewController");
    EXPECT_EQ(shell::ScreenRegistry::make(shell::ScreenRegistry::kMyGift)->className(), "MyGiftViewController");
    EXPECT_EQ(shell::ScreenRegistry::make(shell::ScreenRegistry::kDealPSWManager)->className(),
              "DealPSWManagerController");
    // The fixture's own registrations come back for its tear-down.
    wallet::QVQMoneyTableViewCell::registerLayout();
    wallet::RechargeView::registerLayout();
    wallettest::WalletTest::startFlow();
}

}  // namespace
