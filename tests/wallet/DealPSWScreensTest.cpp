// The trade-password screens as seen (pictures and view trees), a hundred visits of the menu,
// the reset and the recovery leaving nothing behind, what the registration function gives of
// them (and the security centre reaching them), and request bodies in the log without a
// password or a code.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DealPSWFixture.h"
#include "app/AppRegistration.h"
#include "shell/ScreenRegistry.h"
#include "support/TouchDriver.h"
#include "wallet/DealPSWManagerController.h"
#include "wallet/QVFindBackDealPSWViewController.h"
#include "wallet/QVResetDealPSWViewController.h"
#include "wallet/QVSecuritCenterViewController.h"
#include "wallet/QVSetDealPSWViewController.h"
#include "wallet/SetDealPSWSeam.h"

namespace {

using namespace dealpswtest;
using namespace wallet;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;

class DealPSWScreensTest : public DealPSWTest {
protected:
    static void tapRow(const std::shared_ptr<DealPSWManagerController>& menu, long row) {
        auto cell = menu->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell && TouchDriver::tap(cell));
    }
    std::shared_ptr<QVFindBackDealPSWViewController> topFindBack() const {
        return std::dynamic_pointer_cast<QVFindBackDealPSWViewController>(top());
    }
    std::shared_ptr<QVResetDealPSWViewController> topReset() const {
        return std::dynamic_pointer_cast<QVResetDealPSWViewController>(top());
    }
    // From the menu: a reset of `current` to `next`, answered and popped.
    void resetFrom(const std::shared_ptr<DealPSWManagerController>& menu, const std::string& current,
                   const std::string& next) {
        const auto before = server.requestCount();
        tapRow(menu, 0);
        settle();
        auto reset = topReset();
        ASSERT_TRUE(reset);
        ASSERT_TRUE(typeDigits(reset->oldPSWView(), current));
        advance(QVResetDealPSWViewController::kSlideDuration);
        ASSERT_TRUE(typeDigits(reset->thenewPSWView(), next));
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
    }
    // From the menu: a code asked for, `code` and `digits` sent and answered.
    void findBackFrom(const std::shared_ptr<DealPSWManagerController>& menu, const std::string& code,
                      const std::string& digits) {
        const auto before = server.requestCount();
        tapRow(menu, 1);
        settle();
        auto findBack = topFindBack();
        ASSERT_TRUE(findBack);
        ASSERT_TRUE(TouchDriver::tap(findBack->btnGetVerfyCode()));
        ASSERT_TRUE(awaitReplies(before + 1));
        ASSERT_TRUE(TextInputDriver::type(findBack->txtVerfyCode(), code));
        ASSERT_TRUE(TouchDriver::tap(findBack->btnConfirm()));
        ASSERT_TRUE(typeDigits(findBack->newPSWView(), digits));
        ASSERT_TRUE(awaitReplies(before + 2));
    }
};

TEST_F(DealPSWScreensTest, TheScreensAsSeen) {
    {
        auto set = openOnRoot(QVSetDealPSWViewController::make());
        TouchDriver::tap(set->dealPSWView());
        typeDigits(set->dealPSWView(), "135");
        expectSeen("wallet/set_deal_password", appWindow(),
                   {.picture = "wallet_set_deal_password", .drawnIn = {set->dealPSWView()}});
    }
    releaseScreens();
    auto menu = openOnRoot(DealPSWManagerController::make());
    expectSeen("wallet/deal_password_menu", appWindow(),
               {.picture = "wallet_deal_password_menu", .drawnIn = {menu->tableView()}});

    tapRow(menu, 0);
    settle();
    auto reset = topReset();
    ASSERT_TRUE(reset);
    typeDigits(reset->oldPSWView(), "11");
    expectSeen("wallet/reset_deal_password_current", appWindow(),
               {.picture = "wallet_reset_deal_password_current", .drawnIn = {reset->oldPSWView()}});
    typeDigits(reset->oldPSWView(), "2233");
    advance(QVResetDealPSWViewController::kSlideDuration);
    typeDigits(reset->thenewPSWView(), "4");
    expectSeen("wallet/reset_deal_password_new", appWindow(),
               {.picture = "wallet_reset_deal_password_new", .drawnIn = {reset->thenewPSWView()}});
    navigation()->popToViewController(menu.get(), false);
    settle();

    tapRow(menu, 1);
    settle();
    auto findBack = topFindBack();
    ASSERT_TRUE(findBack);
    TextInputDriver::type(findBack->txtVerfyCode(), kCode);
    expectSeen("wallet/find_back_code", appWindow(),
               {.picture = "wallet_find_back_code", .drawnIn = {findBack->findBackDealPSWTableView()}});
    TouchDriver::tap(findBack->btnConfirm());
    typeDigits(findBack->newPSWView(), "24");
    expectSeen("wallet/find_back_password", appWindow(),
               {.picture = "wallet_find_back_password", .drawnIn = {findBack->newPSWView()}});
    typeDigits(findBack->newPSWView(), "6810");
    ASSERT_TRUE(awaitReplies(1));
    advance(2.5);
    expectSeen("wallet/find_back_success", appWindow(),
               {.picture = "wallet_find_back_success", .drawnIn = {findBack->emptyDataSetView()}});
}

TEST_F(DealPSWScreensTest, AHundredVisitsLeaveNothingBehind) {
    show(shell::BaseViewController::make());
    expectVisitsLeaveNothingBehind([&] {
        auto menu = push(DealPSWManagerController::make());
        resetFrom(menu, "112233", "445566");
        advance(2.5);
        // A recovery, left by its closing count while the code button still counts.
        findBackFrom(menu, kCode, "246810");
        advance(5);
        settle();
        EXPECT_EQ(top(), menu);
        navigation()->popToRootViewController(true);
        settle();
        advance(3);
    });
}

TEST_F(DealPSWScreensTest, TheRegistrationFillsTheSetScreenSeamAndTheMenuKeyAndItsResetTakesThemOut) {
    shell::ScreenRegistry::reset();
    SetDealPSWSeam::reset();
    {
        const auto registration = shell::AppRegistration::registerAll();
        int runs = 0;
        auto set = std::dynamic_pointer_cast<QVSetDealPSWViewController>(SetDealPSWSeam::make([&runs] { ++runs; }));
        ASSERT_TRUE(set);
        ASSERT_TRUE(set->setDealPSWSuccessBlock);
        set->setDealPSWSuccessBlock();
        EXPECT_EQ(runs, 1);
        auto menu = std::dynamic_pointer_cast<DealPSWManagerController>(
            shell::ScreenRegistry::make(shell::ScreenRegistry::kDealPSWManager));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->datas(), (std::vector<std::string>{"重置交易密码", "找回交易密码"}));
    }
    shell::AppRegistration::resetAll();
    EXPECT_FALSE(SetDealPSWSeam::filled());
    EXPECT_TRUE(shell::ScreenRegistry::make(shell::ScreenRegistry::kDealPSWManager)->isKindOfClassNamed("MissingScreen"));
    // The fixture's own registrations come back for its tear-down.
    wallet::WalletScreenLayouts::registerAll();
    wallet::QVQMoneyTableViewCell::registerLayout();
    wallet::RechargeView::registerLayout();
    wallettest::WalletTest::startFlow();
}

// The security centre's trade-password row with the real screens behind it: the menu for a
// user with a password; for one without, the set screen, whose success asks the centre again.
TEST_F(DealPSWScreensTest, TheSecurityCentreOpensTheMenuOrTheSetScreenAsTheFlagAnswers) {
    SetDealPSWSeam::setFactory([](std::function<void()> done) { return QVSetDealPSWViewController::make(std::move(done)); });
    shell::ScreenRegistry::setFactory(shell::ScreenRegistry::kDealPSWManager, [] { return DealPSWManagerController::make(); });
    auto tapPasswordRow = [&](const std::shared_ptr<QVSecuritCenterViewController>& centre) {
        auto cell = centre->securitTableView()->cellForRowAtIndexPath(
            ui::IndexPath::forRow(QVSecuritCenterViewController::kTradePasswordRow, 0));
        ASSERT_TRUE(cell && TouchDriver::tap(cell));
        settle();
    };
    {
        auto centre = openOnRoot(QVSecuritCenterViewController::make(), 2);
        tapPasswordRow(centre);
        EXPECT_TRUE(std::dynamic_pointer_cast<DealPSWManagerController>(top()));
    }
    releaseScreens();
    server.reply(api(wallethometest::kPasswordPath), shipped(wallethometest::kPasswordPath, "firstTime"));
    auto centre = openOnRoot(QVSecuritCenterViewController::make(), 2);
    tapPasswordRow(centre);
    auto set = std::dynamic_pointer_cast<QVSetDealPSWViewController>(top());
    ASSERT_TRUE(set);
    const auto asked = requestsTo(wallethometest::kPasswordPath).size();
    const auto before = server.requestCount();
    ASSERT_TRUE(typeDigits(set->dealPSWView(), "135790"));
    ASSERT_TRUE(awaitReplies(before + 1));
    // The centre was told (it asks both questions again) and the stack is back at its root.
    EXPECT_TRUE(server.waitForRequestsFor(api(wallethometest::kPasswordPath), asked + 1, kWait));
    settle();
    EXPECT_EQ(stackDepth(), 1u);
}

TEST_F(DealPSWScreensTest, TheLoggedBodiesShowNoPasswordAndNoCode) {
    server.reply(api(kFindPath), ok());
    auto menu = openOnRoot(DealPSWManagerController::make());
    clearLog();
    resetFrom(menu, "271828", "314159");
    findBackFrom(menu, "5926", "161803");
    advance(1);

    std::vector<std::string> logged;
    for (const auto& line : logLines()) {
        if (line.find("postbody") != std::string::npos) logged.push_back(line);
    }
    ASSERT_EQ(logged.size(), 3u) << ::testing::PrintToString(logLines());
    for (const auto& line : logged) {
        // Only the body: the server's port in the address may hold the same digits.
        const std::string body = line.substr(line.find("postbody"));
        for (const char* secret : {"271828", "314159", "5926", "161803"}) {
            EXPECT_EQ(body.find(secret), std::string::npos) << line;
        }
    }
    // What may be read still is; the phone number, a personal field, is masked in every log.
    EXPECT_NE(logged[1].find("\"type\":4"), std::string::npos) << logged[1];
    EXPECT_EQ(logged[1].find(kPhone), std::string::npos) << logged[1];
}

}  // namespace
