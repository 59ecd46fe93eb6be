// The purchase flow between the store, the store's receipt check and the server: what the
// front end that bought hears, whether the transaction is finished, what reached the server and
// what the log says, for every way a purchase ends; restarts with unfinished purchases; and the
// orders that hurt (re-deliveries, double taps, a front end gone mid-purchase).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "WalletFixture.h"
#include "foundation/Base64.h"
#include "foundation/FileUtil.h"
#include "foundation/NotificationCenter.h"
#include "shell/NotificationNames.h"
#include "shell/QVAPPSingleton.h"
#include "store/AppReceipt.h"
#include "net/JsonResponseSerializer.h"

namespace {

using store::StoreTestControls;
using wallet::PurchaseFlow;
using wallettest::ListenerRecord;
using Reply = qvtest::FixtureServer::Reply;

class PurchaseFlowTest : public wallettest::WalletTest {
protected:
    // The lines of the log that are the flow's state lines, in order.
    std::vector<std::string> stateLines() const {
        static const std::vector<std::string> states = {PurchaseFlow::kPurchasingLog, PurchaseFlow::kPurchasedLog,
                                                        PurchaseFlow::kFailedLog, PurchaseFlow::kRestoredLog,
                                                        PurchaseFlow::kDeferredLog};
        std::vector<std::string> found;
        for (const auto& line : logLines()) {
            for (const auto& state : states) {
                if (line.find("行] " + state + "\n") != std::string::npos) found.push_back(state);
            }
        }
        return found;
    }
};

// One row per way a purchase ends. Each row has a store of its own; `act` decides the payment
// the listener started (its transaction waiting for the person) and the store's and server's
// answers are the row's.
TEST_F(PurchaseFlowTest, EveryWayAPurchaseEndsReachesItsBuyerOnceAndFinishesOnlyAcceptedOrders) {
    const std::string declined = "订单校验失败";
    struct Row {
        const char* name;
        std::function<void()> prepare;  // the service and the server
        std::function<void(const std::string& transaction)> act;
        std::vector<std::string> calls;
        bool finished;
        std::size_t uploads;
        std::vector<std::string> states;
    };
    const auto confirm = [](const std::string& id) { ASSERT_TRUE(StoreTestControls::confirm(id)); };
    const auto nothing = [] {};
    using F = PurchaseFlow;
    const std::vector<Row> rows = {
        {"accepted", nothing, confirm, {"began", "succeeded"}, true, 1, {F::kPurchasingLog, F::kPurchasedLog}},
        {"refused by the server",
         [&] { server.reply(api("/confined/iapOrderInfo"), refused(declined)); },
         confirm, {"began", "failed:" + declined}, false, 1, {F::kPurchasingLog, F::kPurchasedLog}},
        {"transport error",
         [this] {
             server.reply(api("/confined/iapOrderInfo"), Reply{.status = 500, .body = "oops", .contentType = "text/plain"});
         },
         confirm, {"began", "failed:" + net::JsonResponseSerializer::statusFailureText(500)}, false, 1,
         {F::kPurchasingLog, F::kPurchasedLog}},
        {"the session ended (401)",
         [this] {
             server.reply(api("/confined/iapOrderInfo"), Reply::json(R"({"msg":"ticket expired"})", 401));
         },
         confirm, {"began", "failed:-"}, false, 1, {F::kPurchasingLog, F::kPurchasedLog}},
        {"the store's check times out",
         [this] {
             startFlow(wallettest::kShortVerifyTimeout);
             service->setDelay(kWait);
         },
         confirm, {"began", "failed:购买失败"}, false, 0,
         {F::kPurchasingLog, F::kPurchasedLog}},
        {"the store's check fails (another bundle)",
         [this] { service->setServedBundle("net.other.app"); }, confirm,
         {"began", "failed:购买失败"}, false, 0, {F::kPurchasingLog, F::kPurchasedLog}},
        {"no receipt to check",
         nothing,
         [](const std::string& id) {
             ASSERT_TRUE(StoreTestControls::confirm(id));
             ASSERT_TRUE(StoreTestControls::removeReceipt());
         },
         {"began", "failed:购买失败"}, false, 0, {F::kPurchasingLog, F::kPurchasedLog}},
        {"deferred, then approved: credited without the buyer",
         nothing,
         [](const std::string& id) {
             ASSERT_TRUE(StoreTestControls::askToBuy(id));
             ASSERT_TRUE(StoreTestControls::approve(id));
         },
         {"began", "deferred"}, true, 1, {F::kPurchasingLog, F::kDeferredLog, F::kPurchasedLog}},
        {"cancelled by the person",
         nothing, [](const std::string& id) { ASSERT_TRUE(StoreTestControls::cancel(id)); },
         {"began", "failed:购买失败"}, true, 0, {F::kPurchasingLog, F::kFailedLog}},
        {"a restore meanwhile is nobody's",
         nothing,
         [](const std::string& id) {
             StoreTestControls::restore("QVP_61");
             ASSERT_TRUE(StoreTestControls::cancel(id));
         },
         {"began", "failed:购买失败"}, true, 0, {F::kPurchasingLog, F::kRestoredLog, F::kFailedLog}},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        freshStore(dataDir.file("row" + std::to_string(n++)));
        server.reply(api("/confined/iapOrderInfo"), ok());
        row.prepare();
        server.clearRequests();
        clearLog();
        ListenerRecord buyer;
        ASSERT_TRUE(flow()->buy(product("QVP_61"), buyer.listener()));
        runUntilIdle();
        const auto waiting = waitingPayments();
        ASSERT_EQ(waiting.size(), 1u);
        row.act(waiting.front());
        ASSERT_TRUE(awaitFlow());
        server.releaseHeldReplies();
        EXPECT_EQ(buyer.calls, row.calls);
        EXPECT_EQ(unfinished() == 0, row.finished);
        EXPECT_EQ(uploads(), row.uploads);
        EXPECT_EQ(stateLines(), row.states);
        EXPECT_FALSE(flow()->hasOpenPurchase(*buyer.listener()));
    }
}

TEST_F(PurchaseFlowTest, TheUploadCarriesTheCheckedReplyAndTheSameReceiptTextSentToTheStore) {
    ListenerRecord buyer;
    ASSERT_TRUE(flow()->buy(product("QVP_980"), buyer.listener()));
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    ASSERT_EQ(buyer.calls, (std::vector<std::string>{"began", "succeeded"}));

    const auto receipt = foundation::FileUtil::readFile(store::AppReceipt::path());
    ASSERT_TRUE(receipt);
    const std::string text = foundation::Base64::encode(*receipt);
    const auto checks = server.requestsFor("/verifyReceipt");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].body, "{\"receipt-data\" : \"" + text + "\"}");
    EXPECT_EQ(checks[0].header("Content-Type"), "application/json");

    const auto orders = requestsTo("/confined/iapOrderInfo");
    ASSERT_EQ(orders.size(), 1u);
    foundation::Json body;
    ASSERT_TRUE(foundation::parseJsonObject(orders[0].body, body));
    EXPECT_EQ(foundation::jsonText(body, "base64"), text);
    // jsonStr is the store's reply, parsed and written back.
    const auto answer = service->handle(checks[0].body).body;
    foundation::Json reply;
    ASSERT_TRUE(foundation::parseJson(answer, reply));
    EXPECT_EQ(foundation::jsonText(body, "jsonStr"), foundation::toJsonText(reply));
    EXPECT_EQ(orders[0].header("ticket"), "ticket-10001");
}

// A receipt of several hundred kilobytes goes whole, on one line, in the check and the upload.
TEST_F(PurchaseFlowTest, ALargeReceiptGoesWholeOnOneLine) {
    ListenerRecord buyer;
    ASSERT_TRUE(flow()->buy(product("QVP_61"), buyer.listener()));
    confirmPurchase();
    auto receipt = StoreTestControls::readReceipt();
    ASSERT_TRUE(receipt);
    for (int i = 0; i < 4000; ++i) {
        receipt->entries.push_back({"old-" + std::to_string(i), "QVP_600", 1, 1700000000000 + i});
    }
    ASSERT_TRUE(StoreTestControls::writeReceipt(*receipt));
    const auto bytes = foundation::FileUtil::readFile(store::AppReceipt::path());
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 300'000u);
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(buyer.calls, (std::vector<std::string>{"began", "succeeded"}));

    const std::string text = foundation::Base64::encode(*bytes);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    const auto checks = server.requestsFor("/verifyReceipt");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].body, "{\"receipt-data\" : \"" + text + "\"}");
    const auto orders = requestsTo("/confined/iapOrderInfo");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(bodyField(orders[0], "base64"), text);
}

TEST_F(PurchaseFlowTest, NoLogLineCarriesTheReceiptOrTheCheckedReply) {
    ListenerRecord buyer;
    ASSERT_TRUE(flow()->buy(product("QVP_61"), buyer.listener()));
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    ASSERT_EQ(uploads(), 1u);
    const auto receipt = foundation::FileUtil::readFile(store::AppReceipt::path());
    ASSERT_TRUE(receipt);
    const std::string text = foundation::Base64::encode(*receipt);
    const auto transaction = StoreTestControls::readReceipt()->entries.front().transactionIdentifier;
    bool resultLogged = false;
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find(text.substr(0, 24)), std::string::npos) << line;
        EXPECT_EQ(line.find("in_app"), std::string::npos) << line;
        if (line.find("result : ") != std::string::npos) resultLogged = true;
    }
    EXPECT_TRUE(resultLogged);
    EXPECT_TRUE(logged(transaction)) << "the transaction is named, its receipt is not";
}

// An accepted order posts the credited notice once; a refused one none.
TEST_F(PurchaseFlowTest, EachAcceptedOrderPostsOneCreditedNotice) {
    std::vector<std::string> credited;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::kIapOrderCreditedNotification, [&](const foundation::Notification& note) {
            const auto id = note.objectAs<std::string>();
            credited.push_back((id ? *id : "?") + " " + note.userInfo().value("productIdentifier", ""));
        });
    ListenerRecord buyer;
    server.replyOnce(api("/confined/iapOrderInfo"), refused("稍后再试"));
    ASSERT_TRUE(flow()->buy(product("QVP_600"), buyer.listener()));
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    EXPECT_TRUE(credited.empty());
    ASSERT_TRUE(flow()->buy(product("QVP_600"), buyer.listener()));
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    const auto receipt = StoreTestControls::readReceipt();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(credited, (std::vector<std::string>{receipt->entries.front().transactionIdentifier + " QVP_600"}));
}

// A purchase the app could not report before it ended is reported once at the next start,
// with no front end open, and never again once the server has it.
TEST_F(PurchaseFlowTest, APurchaseLeftUnreportedIsUploadedOnceAtTheNextStartAndThenNeverAgain) {
    struct Row {
        const char* name;
        bool firstRunUploads;  // the first run reports it and the server refuses
    };
    int n = 0;
    for (const Row row : {Row{"the app ended before the check", false}, Row{"the server refused it", true}}) {
        SCOPED_TRACE(row.name);
        freshStore(dataDir.file("restart" + std::to_string(n++)));
        server.clearRequests();
        ListenerRecord buyer;
        ASSERT_TRUE(flow()->buy(product("QVP_1680"), buyer.listener()));
        runUntilIdle();
        if (row.firstRunUploads) {
            server.replyOnce(api("/confined/iapOrderInfo"), refused("稍后再试"));
            confirmPurchase();
            ASSERT_TRUE(awaitFlow());
            EXPECT_EQ(buyer.calls, (std::vector<std::string>{"began", "failed:稍后再试"}));
        } else {
            confirmPurchase();
            wallet::PurchaseFlow::stop();  // the app ends before the update is handled
        }
        const std::size_t before = uploads();
        ASSERT_EQ(unfinished(), 1u);

        clearLog();
        restartApp();
        ASSERT_TRUE(awaitFlow());
        EXPECT_EQ(uploads(), before + 1);
        EXPECT_EQ(unfinished(), 0u);
        EXPECT_TRUE(logged("handled without one"));

        restartApp();
        ASSERT_TRUE(awaitFlow());
        EXPECT_EQ(uploads(), before + 1);
        EXPECT_EQ(buyer.calls.size(), row.firstRunUploads ? 2u : 1u) << "the first run's buyer hears nothing more";
    }
}

TEST_F(PurchaseFlowTest, WithoutASessionNothingIsCheckedAndThePurchaseWaits) {
    ListenerRecord buyer;
    ASSERT_TRUE(flow()->buy(product("QVP_61"), buyer.listener()));
    runUntilIdle();
    shell::QVAPPSingleton::instance().logOut();
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(buyer.calls, (std::vector<std::string>{"began", "failed:-"}));
    EXPECT_EQ(checks(), 0);
    EXPECT_EQ(uploads(), 0u);
    EXPECT_EQ(unfinished(), 1u);
    // Signed in again, the next start reports it.
    signIn(wallettest::kUserId);
    restartApp();
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(uploads(), 1u);
    EXPECT_EQ(unfinished(), 0u);
}

// A delivery of a transaction while it is being checked starts nothing; the store's later
// deliveries (a restart meanwhile) neither: one check, one upload.
TEST_F(PurchaseFlowTest, ATransactionDeliveredAgainWhileItIsCheckedIsCheckedAndUploadedOnce) {
    ListenerRecord buyer;
    ASSERT_TRUE(flow()->buy(product("QVP_61"), buyer.listener()));
    auto held = ok();
    held.delaySeconds = kWait;
    server.replyOnce(api("/confined/iapOrderInfo"), held);
    confirmPurchase();
    runUntilIdle();
    ASSERT_TRUE(loop().runUntil([&] { return uploads() == 1; }, kWait));
    // The same purchased transaction, delivered again while its upload is out.
    const auto transactions = StoreTestControls::unfinished();
    ASSERT_EQ(transactions.size(), 1u);
    flow()->paymentQueueUpdatedTransactions(store::PaymentQueue::defaultQueue(), transactions);
    flow()->paymentQueueUpdatedTransactions(store::PaymentQueue::defaultQueue(), transactions);
    EXPECT_TRUE(logged("being checked already"));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(checks(), 1);
    EXPECT_EQ(uploads(), 1u);
    EXPECT_EQ(buyer.calls, (std::vector<std::string>{"began", "succeeded"}));
    EXPECT_EQ(unfinished(), 0u);
}

// Purchases of several front ends: each hears only its own; a second tap before the outcome
// adds no payment; repeated purchasing updates begin once.
TEST_F(PurchaseFlowTest, EachBuyerHearsOnlyItsOwnPurchaseAndASecondTapAddsNoPayment) {
    ListenerRecord screen;
    ListenerRecord popUp;
    ListenerRecord idle;
    ASSERT_TRUE(flow()->buy(product("QVP_61"), screen.listener()));
    EXPECT_FALSE(flow()->buy(product("QVP_61"), screen.listener())) << "a second tap";
    EXPECT_FALSE(flow()->buy(product("QVP_600"), screen.listener())) << "another row, same front end";
    ASSERT_TRUE(flow()->buy(product("QVP_61"), popUp.listener()));
    runUntilIdle();
    auto waiting = waitingPayments();
    ASSERT_EQ(waiting.size(), 2u) << "one payment per front end";
    // The purchasing updates again (as a store that delivers them twice would).
    const auto purchasing = StoreTestControls::unfinished();
    flow()->paymentQueueUpdatedTransactions(store::PaymentQueue::defaultQueue(), purchasing);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"began"}));
    EXPECT_EQ(popUp.calls, (std::vector<std::string>{"began"}));

    // The pop-up's payment (the later one) is cancelled, the screen's bought.
    ASSERT_TRUE(StoreTestControls::cancel(waiting[1]));
    ASSERT_TRUE(StoreTestControls::confirm(waiting[0]));
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"began", "succeeded"}));
    EXPECT_EQ(popUp.calls, (std::vector<std::string>{"began", "failed:购买失败"}));
    EXPECT_TRUE(idle.calls.empty());
    EXPECT_EQ(checks(), 1);
    EXPECT_EQ(uploads(), 1u);
    // Each may buy again.
    EXPECT_TRUE(flow()->buy(product("QVP_61"), screen.listener()));
    EXPECT_TRUE(flow()->buy(product("QVP_61"), popUp.listener()));
}

// The buyer's listener stays with the flow until the outcome: a front end gone mid-purchase
// (its listener dropped by it) still gets its outcome delivered, once.
TEST_F(PurchaseFlowTest, AListenerDroppedByItsFrontEndStillHearsItsOneOutcome) {
    std::vector<std::string> calls;
    {
        auto listener = std::make_shared<wallet::PurchaseListener>();
        listener->began = [&calls] { calls.push_back("began"); };
        listener->ended = [&calls](const wallet::PurchaseListener::Outcome&) { calls.push_back("ended"); };
        ASSERT_TRUE(flow()->buy(product("QVP_61"), listener));
    }
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "ended"}));
}

// Checks run one at a time in the order the purchases came, and a failure of one does not hold
// up the next.
TEST_F(PurchaseFlowTest, ChecksRunOneAtATimeInUpdateOrder) {
    ListenerRecord first;
    ListenerRecord second;
    ASSERT_TRUE(flow()->buy(product("QVP_61"), first.listener()));
    ASSERT_TRUE(flow()->buy(product("QVP_600"), second.listener()));
    runUntilIdle();
    const auto waiting = waitingPayments();
    ASSERT_EQ(waiting.size(), 2u);
    server.replyOnce(api("/confined/iapOrderInfo"), refused("稍后再试"));
    ASSERT_TRUE(StoreTestControls::confirm(waiting[0]));
    ASSERT_TRUE(StoreTestControls::confirm(waiting[1]));
    runUntilIdle();
    EXPECT_EQ(flow()->checksPending(), 2u);
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(first.calls, (std::vector<std::string>{"began", "failed:稍后再试"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"began", "succeeded"}));
    // Each check and its upload before the next check.
    std::vector<std::string> order;
    for (const auto& request : server.requests()) {
        if (request.path == "/verifyReceipt") order.push_back("check");
        if (request.path == api("/confined/iapOrderInfo")) order.push_back("upload");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"check", "upload", "check", "upload"}));
    EXPECT_EQ(unfinished(), 1u);
    EXPECT_EQ(StoreTestControls::unfinished().front().payment.productIdentifier, "QVP_61");
}

}  // namespace
