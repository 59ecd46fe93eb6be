#pragma once

// The wallet's tests on the screen fixture: a fresh store in the test's data folder (payments
// wait for the store's controls), the store's receipt verification service on the fixture
// server, the purchase flow started with a short check time-out, a signed-in user, and the
// server's wallet summary and order upload answering. Purchases are started through the flow
// or the front ends and decided with confirmPurchase() and the store's controls. The flow
// checks with the app's own time-out; a test of the time-out starts it with a short one.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/NotificationNames.h"
#include "api/WebClient.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "store/PaymentQueue.h"
#include "store/ProductCatalogue.h"
#include "store/ReceiptVerificationService.h"
#include "store/StoreTestControls.h"
#include "support/ReceiptServiceMount.h"
#include "support/ScreenTest.h"
#include "wallet/PurchaseFlow.h"
#include "wallet/PurchaseListener.h"
#include "wallet/QVQMoneyTableViewCell.h"
#include "wallet/ReceiptVerifier.h"
#include "wallet/RechargeView.h"

namespace wallettest {

inline constexpr const char* kUserId = "10001";
inline constexpr const char* kBalance = "1280";
// Real seconds of the time-out tests' check; they hold the service's reply far longer.
inline constexpr double kShortVerifyTimeout = 0.3;

// Records what a front end hears: "began", "succeeded", "failed:<text>" ("failed:-" without
// one), "crediting:<text>", "deferred".
class ListenerRecord {
public:
    ListenerRecord() : listener_(std::make_shared<wallet::PurchaseListener>()) {
        listener_->began = [this] { calls.push_back("began"); };
        listener_->ended = [this](const wallet::PurchaseListener::Outcome& outcome) {
            using Kind = wallet::PurchaseListener::Outcome::Kind;
            switch (outcome.kind) {
                case Kind::Succeeded: calls.push_back("succeeded"); break;
                case Kind::Deferred: calls.push_back("deferred"); break;
                case Kind::Failed: calls.push_back("failed:" + outcome.message.value_or("-")); break;
                case Kind::Crediting: calls.push_back("crediting:" + outcome.message.value_or("-")); break;
            }
        };
    }
    const std::shared_ptr<wallet::PurchaseListener>& listener() const { return listener_; }
    std::vector<std::string> calls;

private:
    std::shared_ptr<wallet::PurchaseListener> listener_;
};

// Runs the main loop until the store's deliveries are made and every check and upload the flow
// started has ended and been handed over (real time, bounded).
inline ::testing::AssertionResult awaitPurchaseFlow(double realTimeout) {
    auto& loop = foundation::RunLoop::main();
    loop.runUntilIdle();
    auto& client = api::WebClient::sharedClient();
    const bool done = loop.runUntil(
        [&] {
            const auto flow = wallet::PurchaseFlow::shared();
            return (!flow || flow->isIdle()) && client.taskCount() == 0;
        },
        realTimeout);
    loop.runUntilIdle();
    if (done) return ::testing::AssertionSuccess();
    const auto flow = wallet::PurchaseFlow::shared();
    return ::testing::AssertionFailure() << "the flow still checks " << (flow ? flow->checksPending() : 0)
                                         << " transaction(s), the client waits for " << client.taskCount();
}

class WalletTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        wallet::QVQMoneyTableViewCell::registerLayout();
        wallet::RechargeView::registerLayout();
        signIn(kUserId);
        server.reply(api("/confined/getMyWalletInfo"), ok(std::string(R"({"quenvoxAmt":")") + kBalance +
                                                           R"(","cashAmt":"36.5","giftCount":"18"})"));
        server.reply(api("/confined/iapOrderInfo"), ok());
        freshStore(dataDir.path());
    }
    void TearDown() override {
        wallet::PurchaseFlow::stop();
        ScreenTest::TearDown();
        wallet::QVQMoneyTableViewCell::unregisterLayout();
        wallet::RechargeView::unregisterLayout();
    }

    // A store of its own over "<folder>/store", a new verification service and a new flow.
    void freshStore(const std::string& folder) {
        wallet::PurchaseFlow::stop();
        store::StoreTestControls::reset(folder);
        service = std::make_shared<store::ReceiptVerificationService>();
        qvtest::mountReceiptService(server, service);
        startFlow();
    }
    static void startFlow(double verifyTimeout = wallet::ReceiptVerifier::kDefaultTimeout) {
        wallet::PurchaseFlow::start({.verifyTimeout = verifyTimeout});
    }
    // The app ends and starts again: the store keeps what is on disk, a new flow observes it.
    void restartApp() {
        wallet::PurchaseFlow::stop();
        store::StoreTestControls::restart();
        startFlow();
    }
    static std::shared_ptr<wallet::PurchaseFlow> flow() { return wallet::PurchaseFlow::shared(); }
    static store::Product product(const std::string& identifier) {
        if (auto known = store::ProductCatalogue::shared().product(identifier)) return *known;
        store::Product unknown;
        unknown.productIdentifier = identifier;
        return unknown;
    }

    // The payments waiting for the person.
    static std::vector<std::string> waitingPayments() { return store::StoreTestControls::awaitingConfirmation(); }
    ::testing::AssertionResult awaitFlow() { return awaitPurchaseFlow(kWait); }
    // The one payment waiting for the person, bought ("购买").
    void confirmPurchase() {
        runUntilIdle();
        const auto waiting = waitingPayments();
        ASSERT_EQ(waiting.size(), 1u);
        ASSERT_TRUE(store::StoreTestControls::confirm(waiting.front()));
    }

    std::size_t uploads() const { return requestsTo("/confined/iapOrderInfo").size(); }
    int checks() const { return service->requestCount(); }
    std::size_t walletRequests() const { return requestsTo("/confined/getMyWalletInfo").size(); }
    static std::size_t unfinished() { return store::StoreTestControls::unfinished().size(); }

    // A balance's first load crossed by the refetch after a credited order: `firstLoad` starts
    // the load (its reply says "1280"), a credited order the refetch ("1880"); both replies are
    // held, then let go with the load's last when `loadLast`, else in order.
    void crossSummaries(bool loadLast, const std::function<void()>& firstLoad) {
        const char* path = "/confined/getMyWalletInfo";
        server.replyOnce(api(path), ok(R"({"quenvoxAmt":"1280"})"));
        server.replyOnce(api(path), ok(R"({"quenvoxAmt":"1880"})"));
        holdReplies(path);
        firstLoad();
        ASSERT_TRUE(awaitHeld(path, 1));
        foundation::NotificationCenter::defaultCenter().post(shell::kIapOrderCreditedNotification);
        ASSERT_TRUE(awaitHeld(path, 2));
        ASSERT_TRUE(loadLast ? releaseInOrder({held(path, 2), held(path, 1)})
                             : releaseInOrder({held(path, 1), held(path, 2)}));
    }

    std::shared_ptr<store::ReceiptVerificationService> service;
};

}  // namespace wallettest
