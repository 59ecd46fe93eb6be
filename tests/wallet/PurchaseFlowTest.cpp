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
#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "fixtures/OrderLedger.h"
#include "foundation/Base64.h"
#include "foundation/FileUtil.h"
#include "foundation/NotificationCenter.h"
#include "store/AppReceipt.h"
#include "wallet/MyPurseViewController.h"
#include "wallet/RechargeQMoneyViewController.h"
#include "wallet/WalletScreenLayouts.h"

namespace {

using store::StoreTestControls;
using wallet::PurchaseFlow;
using wallettest::ListenerRecord;
using Reply = qvtest::FixtureServer::Reply;

// What a buyer hears when the store took the money but the order did not go up.
const std::string kCrediting = "crediting:支付成功，到账可能稍有延迟";

class PurchaseFlowTest : public wallettest::WalletTest {
protected:
    static constexpr const char* kOtherUser = "10002";
    static constexpr const char* kOrderPath = "/confined/iapOrderInfo";
    static constexpr const char* kCheckPath = "/verifyReceipt";

    // The signed-in user changes as a sign-out and a sign-in do (the sign-in's notice
    // included); "" only signs out.
    void switchUser(const std::string& userId) {
        shell::QVAPPSingleton::instance().logOut();
        if (userId.empty()) return;
        signIn(userId);
        foundation::NotificationCenter::defaultCenter().post(shell::kUserLoginNotificationName);
    }
    // Runs the loop until the gate on the store's check holds its first request.
    ::testing::AssertionResult awaitCheckHeld() {
        const bool held = loop().runUntil([this] { return server.heldCount(kCheckPath) >= 1; }, kWait);
        runUntilIdle();
        if (held) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the store's check never came";
    }
    // The users the orders went up for (their "userId" header), in order.
    std::vector<std::string> uploaders() const {
        std::vector<std::string> users;
        for (const auto& request : requestsTo(kOrderPath)) users.push_back(request.header("userId"));
        return users;
    }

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
         confirm, {"began", kCrediting}, false, 1, {F::kPurchasingLog, F::kPurchasedLog}},
        {"transport error",
         [this] {
             server.reply(api("/confined/iapOrderInfo"), Reply{.status = 500, .body = "oops", .contentType = "text/plain"});
         },
         confirm, {"began", kCrediting}, false, 1,
         {F::kPurchasingLog, F::kPurchasedLog}},
        {"the session ended (401)",
         [this] {
             server.reply(api("/confined/iapOrderInfo"), Reply::json(R"({"msg":"ticket expired"})", 401));
         },
         confirm, {"began", kCrediting}, false, 1, {F::kPurchasingLog, F::kPurchasedLog}},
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
            EXPECT_EQ(buyer.calls, (std::vector<std::string>{"began", kCrediting}));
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
    // Both wait while the first check is out: its reply held, the second has not started.
    server.holdReplies(kCheckPath, 1);
    ASSERT_TRUE(StoreTestControls::confirm(waiting[0]));
    ASSERT_TRUE(StoreTestControls::confirm(waiting[1]));
    ASSERT_TRUE(awaitCheckHeld());
    EXPECT_EQ(flow()->checksPending(), 2u);
    EXPECT_EQ(server.requestsFor(kCheckPath).size(), 1u) << "the second check waits for the first";
    ASSERT_TRUE(server.release({kCheckPath, 1}, kWait));
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(first.calls, (std::vector<std::string>{"began", kCrediting}));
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

// A purchase is credited only to the one who paid: whenever another user comes in (while the
// store's check is out, while the order is out, after a refusal, at a restart) nothing is sent
// in their session, whatever asks for it; the payer's next sign-in sends the order in theirs.
TEST_F(PurchaseFlowTest, AnOrderGoesUpOnlyInThePayersSession) {
    enum class When { CheckOut, SignedOutDuringCheck, OrderOut, AfterRefusal, AtRestart };
    struct Row {
        const char* name;
        When when;
        bool accepted;  // the first order's answer
        std::vector<std::string> calls;
        std::vector<std::string> uploaders;  // once the payer is back
    };
    const std::vector<Row> rows = {
        {"another user signs in while the store's check is out", When::CheckOut, true, {"began", "failed:-"},
         {wallettest::kUserId}},
        {"signed out while the check is out, another user signs in after it", When::SignedOutDuringCheck, true,
         {"began", "failed:-"}, {wallettest::kUserId}},
        {"another user signs in while the order is out, and it is accepted", When::OrderOut, true,
         {"began", "succeeded"}, {wallettest::kUserId}},
        {"another user signs in while the order is out, and it is refused", When::OrderOut, false,
         {"began", kCrediting}, {wallettest::kUserId, wallettest::kUserId}},
        {"another user signs in after the order was refused", When::AfterRefusal, false, {"began", kCrediting},
         {wallettest::kUserId, wallettest::kUserId}},
        {"another user is signed in at the next start", When::AtRestart, false, {"began", kCrediting},
         {wallettest::kUserId, wallettest::kUserId}},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        freshStore(dataDir.file("payer" + std::to_string(n++)));
        signIn(wallettest::kUserId);
        server.clearRequests();
        server.reply(api(kOrderPath), row.accepted ? ok() : refused("稍后再试"));
        ListenerRecord buyer;
        ASSERT_TRUE(flow()->buy(product("QVP_61"), buyer.listener()));
        const bool atTheCheck = row.when == When::CheckOut || row.when == When::SignedOutDuringCheck;
        server.holdReplies(kCheckPath, 1);
        if (!atTheCheck) holdReplies(kOrderPath, 1);
        confirmPurchase();
        ASSERT_TRUE(awaitCheckHeld());
        if (row.when == When::CheckOut) switchUser(kOtherUser);
        if (row.when == When::SignedOutDuringCheck) switchUser("");
        ASSERT_TRUE(server.release({kCheckPath, 1}, kWait));
        if (atTheCheck) {
            ASSERT_TRUE(awaitFlow());
            if (row.when == When::SignedOutDuringCheck) switchUser(kOtherUser);
        } else {
            ASSERT_TRUE(awaitHeld(kOrderPath, 1));
            if (row.when == When::OrderOut) switchUser(kOtherUser);
            ASSERT_TRUE(releaseInOrder({held(kOrderPath)}));
            ASSERT_TRUE(awaitFlow());
            if (row.when == When::AfterRefusal) switchUser(kOtherUser);
            if (row.when == When::AtRestart) {
                switchUser(kOtherUser);
                restartApp();
                ASSERT_TRUE(awaitFlow());
            }
        }
        EXPECT_EQ(buyer.calls, row.calls);
        EXPECT_EQ(unfinished(), row.accepted && row.when == When::OrderOut ? 0u : 1u);

        // The other user's sign-in and wallet screens send nothing of it.
        const int checksAway = checks();
        const auto uploadsAway = uploads();
        flow()->retryPending();
        foundation::NotificationCenter::defaultCenter().post(shell::kUserLoginNotificationName);
        ASSERT_TRUE(awaitFlow());
        EXPECT_EQ(checks(), checksAway);
        EXPECT_EQ(uploads(), uploadsAway);

        // The payer signs in again: the order goes up in their session, and is finished.
        server.reply(api(kOrderPath), ok());
        switchUser(wallettest::kUserId);
        ASSERT_TRUE(awaitFlow());
        EXPECT_EQ(unfinished(), 0u);
        EXPECT_EQ(uploaders(), row.uploaders);
    }
}

// A transaction kept by a version that recorded no payer goes up in the session signed in when
// it is handled, as it always did: nobody else can be told from it.
TEST_F(PurchaseFlowTest, APurchaseKeptWithoutItsPayerGoesUpInTheSessionThatHandlesIt) {
    ListenerRecord buyer;
    server.replyOnce(api(kOrderPath), refused("稍后再试"));
    ASSERT_TRUE(flow()->buy(product("QVP_600"), buyer.listener()));
    confirmPurchase();
    ASSERT_TRUE(awaitFlow());
    ASSERT_EQ(unfinished(), 1u);
    // The transaction file as that version wrote it.
    const std::string file = store::PaymentQueue::defaultQueue().folder() + "/transactions.json";
    const auto text = foundation::FileUtil::readFile(file);
    ASSERT_TRUE(text);
    auto json = nlohmann::json::parse(*text);
    for (auto& item : json["transactions"]) item.erase("user");
    ASSERT_TRUE(foundation::FileUtil::writeFileAtomic(file, json.dump(), 0600));

    switchUser(kOtherUser);
    restartApp();
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(uploaders(), (std::vector<std::string>{wallettest::kUserId, kOtherUser}));
    EXPECT_EQ(unfinished(), 0u);
}

// A paid purchase whose order was not taken reads as on its way, and goes up again, once at a
// time, when its payer signs in or a wallet screen appears; once accepted nothing more goes up.
TEST_F(PurchaseFlowTest, APaidOrderNotTakenGoesUpAgainOnSignInOrAWalletScreenOneAtATime) {
    struct Row {
        const char* name;
        std::function<void()> ask;
    };
    const std::vector<Row> rows = {
        {"the payer signs in", [this] { switchUser(wallettest::kUserId); }},
        {"the recharge screen appears", [this] { show(wallet::RechargeQMoneyViewController::make()); }},
        {"the wallet home appears", [this] { show(wallet::MyPurseViewController::make()); }},
    };
    wallet::WalletScreenLayouts::registerAll();
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        freshStore(dataDir.file("again" + std::to_string(n++)));
        server.clearRequests();
        server.replyOnce(api(kOrderPath), refused("稍后再试"));
        ListenerRecord buyer;
        ASSERT_TRUE(flow()->buy(product("QVP_980"), buyer.listener()));
        confirmPurchase();
        ASSERT_TRUE(awaitFlow());
        EXPECT_EQ(buyer.calls, (std::vector<std::string>{"began", kCrediting}));
        ASSERT_EQ(unfinished(), 1u);

        holdReplies(kOrderPath, 1);
        row.ask();
        ASSERT_TRUE(awaitHeld(kOrderPath, 1));
        // Asked again while its order is out: nothing more starts.
        flow()->retryPending();
        foundation::NotificationCenter::defaultCenter().post(shell::kUserLoginNotificationName);
        runUntilIdle();
        EXPECT_EQ(flow()->checksPending(), 1u);
        EXPECT_EQ(checks(), 2);
        ASSERT_TRUE(releaseInOrder({held(kOrderPath)}));
        ASSERT_TRUE(awaitFlow());
        EXPECT_EQ(unfinished(), 0u);
        EXPECT_EQ(uploads(), 2u);
        flow()->retryPending();
        ASSERT_TRUE(awaitFlow());
        EXPECT_EQ(uploads(), 2u);
        EXPECT_EQ(buyer.calls.size(), 2u) << "the buyer heard its outcome already";
        releaseScreens();
    }
    wallet::WalletScreenLayouts::unregisterAll();
}

// The app is killed after the server took the order and before its answer came: the next start
// sends the same order again, and the server, crediting each store transaction once, credits
// nothing more and answers it as a success, which finishes the transaction.
TEST_F(PurchaseFlowTest, AnOrderTakenButNeverAnsweredIsCreditedOnceAfterARestart) {
    auto ledger = std::make_shared<fixtures::OrderLedger>("");
    server.onRequest(api(kOrderPath), [ledger](const qvtest::FixtureServer::RecordedRequest& request) {
        ledger->take(request.header("userId"), request.body, 0);
        return ok();
    });
    ListenerRecord buyer;
    ASSERT_TRUE(flow()->buy(product("QVP_6480"), buyer.listener()));
    holdReplies(kOrderPath, 1);
    confirmPurchase();
    ASSERT_TRUE(awaitHeld(kOrderPath, 1));
    // The server's hook runs once the gate holds the request, on the server's thread.
    ASSERT_TRUE(loop().runUntil([&] { return ledger->credits().size() == 1; }, kWait)) << "the server took it";

    restartApp();
    ASSERT_TRUE(awaitFlow());
    ASSERT_EQ(uploads(), 2u);
    const auto sent = bodies(kOrderPath);
    EXPECT_EQ(sent[0], sent[1]) << "the same order, word for word";
    const auto receipt = StoreTestControls::readReceipt();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(ledger->credits(),
              (std::vector<fixtures::OrderLedger::Credit>{
                  {wallettest::kUserId, receipt->entries.front().transactionIdentifier, "QVP_6480"}}));
    EXPECT_EQ(unfinished(), 0u);

    restartApp();
    ASSERT_TRUE(awaitFlow());
    EXPECT_EQ(uploads(), 2u);
}

}  // namespace
