/*
 * Tests the purchase confirmation sheet shown when a payment is added to the default queue with
 * the sheet turned on. SetUp shows a root window, resets the store's test state into a temporary
 * directory, enables the sheet and registers a recording observer. Each added payment then moves
 * to purchasing and raises its own alert on the app window. Tapping buy purchases and writes a
 * receipt entry, and cancel fails the payment. A payment decided through the test controls or a
 * store restart takes its sheet down. TearDown resets the store and dismisses every alert so no
 * sheet outlives its test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "support/ControllerTest.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/BlockAlertView.h"

using store::StoreErrorCode;
using store::StoreTestControls;
using store::TransactionState;
using qvtest::ViewFinder;
using qvtest::WidgetFinder;

namespace {

// The running app's way: a key window, and payments ask with the confirm sheet.
class PurchaseConfirmSheetTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        showRoot("root");
        StoreTestControls::reset(dir.path());
        StoreTestControls::setConfirmationSheet(true);
        queue().addTransactionObserver(observer);
    }
    void TearDown() override {
        StoreTestControls::reset(dir.path());  // closes any sheet still up
        ui::BlockAlertView::dismissAll();
        ControllerTest::TearDown();
    }

    store::PaymentQueue& queue() { return store::PaymentQueue::defaultQueue(); }
    void buy(const std::string& product) { queue().addPayment({product, 1, std::nullopt}); }

    qvtest::TempDir dir{"quenvox-store"};
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

}  // namespace

TEST_F(PurchaseConfirmSheetTest, ShowsTitleAndPriceOnTheKeyWindowAndBuyPurchases) {
    buy("QVP_980");
    auto sheet = WidgetFinder::currentAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->window().get(), appWindow().get());
    // The product's title, then its price on a line of its own.
    EXPECT_EQ(sheet->title(), "980Q码Quenvox值\n¥98");
    EXPECT_FALSE(sheet->message());
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "购买");
    // Lays the sheet out before its views are searched for the rendered title.
    sheet->layoutIfNeeded();
    EXPECT_EQ(ViewFinder::byText(sheet, "980Q码Quenvox值\n¥98").size(), 1u);
    runUntilIdle();
    // Showing the sheet has already moved the payment to purchasing; the purchase itself waits for
    // a tap.
    EXPECT_EQ(observer->updates, std::vector<std::string>{"QVP_980:purchasing"});

    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));  // a real touch on "购买"
    EXPECT_FALSE(sheet->isVisible());
    runUntilIdle();
    EXPECT_EQ(observer->updates, (std::vector<std::string>{"QVP_980:purchasing", "QVP_980:purchased"}));
    const auto receipt = StoreTestControls::readReceipt();
    ASSERT_TRUE(receipt);
    ASSERT_EQ(receipt->entries.size(), 1u);
    // The receipt entry carries the transaction identifier the observer saw last.
    EXPECT_EQ(receipt->entries[0].transactionIdentifier, observer->seen.back().transactionIdentifier);
}

TEST_F(PurchaseConfirmSheetTest, CancelFailsThePaymentAndEachPaymentHasItsOwnSheet) {
    buy("QVP_61");
    buy("QVP_6480");
    // Two payments give two sheets at once rather than one queued behind the other.
    ASSERT_EQ(ui::BlockAlertView::visibleAlerts().size(), 2u);
    EXPECT_EQ(WidgetFinder::currentAlert()->title(), "6480Q码Quenvox值\n¥648");  // the newest on top

    ASSERT_TRUE(WidgetFinder::tapAlertButton(0));  // "取消" on the second
    EXPECT_EQ(WidgetFinder::currentAlert()->title(), "60Q码Quenvox值\n¥6");
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));  // "购买" on the first
    EXPECT_FALSE(WidgetFinder::currentAlert());
    runUntilIdle();
    EXPECT_EQ(observer->updates, (std::vector<std::string>{"QVP_61:purchasing", "QVP_6480:purchasing",
                                                           "QVP_6480:failed", "QVP_61:purchased"}));
    // Index 2 is the failed update for QVP_6480.
    EXPECT_EQ(observer->seen[2].error->code, StoreErrorCode::PaymentCancelled);
}

TEST_F(PurchaseConfirmSheetTest, ASheetGoesAwayWhenItsPaymentIsDecidedElsewhereOrTheAppRestarts) {
    buy("QVP_61");
    ASSERT_TRUE(WidgetFinder::currentAlert());
    // Deciding the payment by ask-to-buy through the controls closes its sheet without a tap.
    ASSERT_TRUE(StoreTestControls::askToBuy(StoreTestControls::awaitingConfirmation().at(0)));
    EXPECT_FALSE(WidgetFinder::currentAlert());

    buy("QVP_600");
    ASSERT_TRUE(WidgetFinder::currentAlert());
    StoreTestControls::restart();
    EXPECT_FALSE(WidgetFinder::currentAlert());
    // After the restart the deferred payment stays deferred, while the one still awaiting its
    // sheet fails as interrupted.
    EXPECT_EQ(describeUpdate(StoreTestControls::unfinished()), "QVP_61:deferred|QVP_600:failed");
    EXPECT_EQ(StoreTestControls::unfinished().back().error->code, StoreErrorCode::PaymentInterrupted);
}
