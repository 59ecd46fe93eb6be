// The prepaid account (both lists) and the received gifts as seen (pictures and view trees), a
// hundred visits of each leaving nothing behind, and what the registration function gives of
// them to the wallet home.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "WalletRecordsFixture.h"
#include "api/NotificationNames.h"
#include "app/AppRegistration.h"
#include "foundation/NotificationCenter.h"
#include "shell/ScreenRegistry.h"
#include "support/ViewFinder.h"
#include "ui/CollectionView.h"
#include "ui/LayoutRegistry.h"
#include "ui/TableView.h"
#include "wallet/GiftCollectionViewCell.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/MyPurseViewController.h"

namespace {

using namespace walletrecordstest;
using namespace wallet;

class WalletRecordsScreensTest : public WalletRecordsTest {};

// The shipped replies: twenty recharges with a next page, seven spendings of every type, five
// kinds of gifts.
TEST_F(WalletRecordsScreensTest, TheScreensAsSeen) {
    {
        auto account = openQMoney("1280");
        expectSeen("wallet/qmoney_recharges", appWindow(),
                   {.picture = "wallet_qmoney_recharges", .drawnIn = {account->table()}});
        chooseSegment(account, QVQMoneyViewController::kConsumes, 1);
        expectSeen("wallet/qmoney_spending", appWindow(),
                   {.picture = "wallet_qmoney_spending", .drawnIn = {account->segmentedControl()}});
    }
    releaseScreens();
    {
        auto gifts = openOnRoot(MyGiftViewController::make(), 1);
        expectSeen("wallet/my_gifts", appWindow(),
                   {.picture = "wallet_my_gifts", .drawnIn = {gifts->collectionView()}});
    }
}

TEST_F(WalletRecordsScreensTest, AHundredVisitsLeaveNothingBehind) {
    show(shell::BaseViewController::make());
    // The prepaid account on both lists with a next page and a credited order, and the gifts.
    expectVisitsLeaveNothingBehind([&] {
        const auto before = server.requestCount();
        auto account = push(QVQMoneyViewController::initWithMoney("1280"));
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
        account->loadMoreData();
        ASSERT_TRUE(awaitReplies(before + 2));
        chooseSegment(account, QVQMoneyViewController::kConsumes, 1);
        foundation::NotificationCenter::defaultCenter().post(shell::kIapOrderCreditedNotification,
                                                             std::make_shared<std::string>("t"));
        ASSERT_TRUE(awaitReplies(before + 5));
        navigation()->pushViewController(MyGiftViewController::make(), true);
        settle();
        ASSERT_TRUE(awaitReplies(before + 6));
        navigation()->popToRootViewController(true);
        settle();
    });
}

// The wallet home's "Q码" and "我的礼物" open the real screens once the registration has run, and
// its reset takes them back to stand-ins.
TEST_F(WalletRecordsScreensTest, TheRegistrationFillsTheWalletHomesSeamAndKey) {
    wallet::QVQMoneySeam::reset();
    shell::ScreenRegistry::reset();
    {
        const auto registration = shell::AppRegistration::registerAll();
        auto account = std::dynamic_pointer_cast<QVQMoneyViewController>(QVQMoneySeam::make("1280"));
        ASSERT_TRUE(account);
        EXPECT_EQ(account->money(), "1280");
        EXPECT_TRUE(std::dynamic_pointer_cast<MyGiftViewController>(
            shell::ScreenRegistry::make(shell::ScreenRegistry::kMyGift)));
        EXPECT_TRUE(ui::LayoutRegistry::shared().contains(GiftCollectionViewCell::kLayoutName));

        // From the wallet home, with the summary's balance.
        auto home = openOnRoot(MyPurseViewController::make(), 1);
        ASSERT_TRUE(qvtest::TouchDriver::tap(
            qvtest::ViewFinder::byAccessibilityId(home->tableView(), MyPurseViewController::kQMoneyRow.id)));
        settle();
        account = std::dynamic_pointer_cast<QVQMoneyViewController>(top());
        ASSERT_TRUE(account);
        EXPECT_EQ(account->header()->moneyLabel()->text(), wallettest::kBalance);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        account.reset();
        home.reset();
        releaseScreens();
    }
    shell::AppRegistration::resetAll();
    EXPECT_FALSE(QVQMoneySeam::filled());
    EXPECT_EQ(QVQMoneySeam::make("1")->className(), "QVQMoneyViewController");
    EXPECT_FALSE(std::dynamic_pointer_cast<QVQMoneyViewController>(QVQMoneySeam::make("1")));
    EXPECT_TRUE(shell::ScreenRegistry::make(shell::ScreenRegistry::kMyGift)->isKindOfClassNamed("MissingScreen"));
    EXPECT_FALSE(ui::LayoutRegistry::shared().contains(GiftCollectionViewCell::kLayoutName));
    // The fixture's own registrations come back for its tear-down.
    wallet::WalletScreenLayouts::registerAll();
    wallet::QVQMoneyTableViewCell::registerLayout();
    wallet::RechargeView::registerLayout();
    wallettest::WalletTest::startFlow();
}

}  // namespace
