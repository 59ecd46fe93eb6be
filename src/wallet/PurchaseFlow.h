#pragma once

// PurchaseFlow: the one observer of the store's payment queue and the one path from a store
// purchase to a credited balance. The registration function starts it (start()), so
// transactions an earlier run left unfinished are handled with no wallet screen open; the
// front ends (the recharge screen, the room's recharge pop-up) only start purchases through it
// and hear their own (PurchaseListener).
//
// - buy(product, listener): adds a payment of the product for the listener's front end, naming
//   the signed-in user as its payer (the payment's application user name, which the store keeps
//   with the transaction across restarts); nothing without a session. While that listener still
//   has a purchase without outcome, further buys add nothing (a second tap).
// - Tying: the first update of a transaction unknown to the flow, and not left from before the
//   flow started, belongs to the oldest open buy of its product and payer; that buy's listener
//   hears its begin (the first purchasing update; repeated ones call nothing) and its one
//   outcome.
//   Transactions nobody started in this run are handled the same way without a listener (a debug
//   line says so).
// - Each update logs its state ("用户正在购买", "购买成功,将对应的商品给用户",
//   "购买失败,告诉用户没有付钱成功", "恢复商品,将对应的商品给用户", "未决定").
// - Purchased: the receipt is checked with the store (ReceiptVerifier) and the order uploaded
//   ("/confined/iapOrderInfo" with the parsed check reply as `jsonStr` and the receipt text as
//   `base64`); only a `success` true finishes the transaction, posts
//   shell::kIapOrderCreditedNotification and tells the listener Succeeded.
// - The order goes up only in its payer's session: before the check and again before the
//   upload, the signed-in user must be the payer. Otherwise (signed out, or another user signed
//   in meanwhile, or at a start) nothing is checked or sent, the transaction stays unfinished
//   and the listener hears Failed without text; it goes up once the payer is signed in again.
//   A transaction that names no payer (kept by a version that recorded none) goes up in
//   whichever session is signed in when it is handled, as it always did.
// - Outcomes that leave the transaction unfinished: a missing receipt or a failed check (a
//   time-out included) tell the listener Failed "购买失败"; an upload that went out and failed
//   (a transport error, `success` false, the 401 end) tells it Crediting
//   "支付成功，到账可能稍有延迟": the money is taken and the order goes up again.
// - Going up again: retryPending() takes every purchased, unfinished transaction of the
//   signed-in payer (and those naming no payer) that is not under way; it runs on each sign-in
//   ("kUserLoginNotificationName"), and the wallet home and the recharge screen call it when
//   they appear. A start does the same through the queue's catch-up. Checks and uploads run one
//   at a time in the order they were asked for, off the interface's way (asynchronous), and a
//   transaction is checked and uploaded at most once at a time: a delivery or a retry meanwhile
//   starts nothing.
// - Failed: finished; the listener hears Failed "购买失败". Restored: finished, nobody told.
//   Deferred: left unfinished; the listener hears Deferred and the buy is closed.
//
// A reply lost after the server accepted an order reports the same order again later (the
// transport never sends a request twice): the server credits each store transaction of the
// receipt once and answers a repeat as a success, which then finishes the transaction.
//
// Main thread only.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/Object.h"
#include "foundation/ObservationToken.h"
#include "store/PaymentTransaction.h"
#include "store/PaymentTransactionObserver.h"
#include "store/Product.h"
#include "wallet/PurchaseListener.h"

namespace net {
class HttpTask;
}

namespace wallet {

class ReceiptVerifier;

class PurchaseFlow : public foundation::Object, public store::PaymentTransactionObserver {
public:
    struct Options {
        // Real seconds the store's check may take.
        double verifyTimeout = 10;
    };

    static constexpr const char* kPurchasingLog = "用户正在购买";
    static constexpr const char* kPurchasedLog = "购买成功,将对应的商品给用户";
    static constexpr const char* kFailedLog = "购买失败,告诉用户没有付钱成功";
    static constexpr const char* kRestoredLog = "恢复商品,将对应的商品给用户";
    static constexpr const char* kDeferredLog = "未决定";
    // The failure text of the store's side (a failed payment, receipt or check).
    static constexpr const char* kPurchaseFailedText = "购买失败";
    // A paid purchase whose order did not go up: it is credited later.
    static constexpr const char* kCreditingText = "支付成功，到账可能稍有延迟";

    // The process-wide flow: made and added as the default queue's observer (again after a
    // stop). Returns it.
    static std::shared_ptr<PurchaseFlow> start(Options options);
    static std::shared_ptr<PurchaseFlow> start() { return start(Options{}); }
    // Removes it from the queue and drops it; what it still ran is cancelled and no listener
    // hears any more.
    static void stop();
    // Null while not started.
    static std::shared_ptr<PurchaseFlow> shared();

    explicit PurchaseFlow(Options options);
    ~PurchaseFlow() override;

    // False (nothing added) while `listener` has a purchase without outcome, for a null
    // listener, or without a session.
    bool buy(const store::Product& product, const std::shared_ptr<PurchaseListener>& listener);
    bool hasOpenPurchase(const PurchaseListener& listener) const;

    // Checks and uploads again every purchased, unfinished transaction of the signed-in payer
    // that is not under way (nothing without a session).
    void retryPending();

    // Transactions being checked or uploaded, or waiting for their turn.
    std::size_t checksPending() const { return inProgress_.size(); }
    bool isIdle() const { return inProgress_.empty(); }

    void paymentQueueUpdatedTransactions(store::PaymentQueue& queue,
                                         const std::vector<store::PaymentTransaction>& transactions) override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    struct Buy {
        std::string productIdentifier;
        std::string payer;
        std::shared_ptr<PurchaseListener> listener;
        std::optional<std::string> transactionIdentifier;
        bool began = false;
    };
    struct Check {
        store::PaymentTransaction transaction;
        std::shared_ptr<net::HttpTask> verification;
        std::shared_ptr<net::HttpTask> upload;
        foundation::ObservationToken uploadEnd;
        std::string receiptText;
    };

    void handle(store::PaymentQueue& queue, const store::PaymentTransaction& transaction);
    // Whether the transaction's order may go up now: in its payer's session (in any session when
    // it names none).
    static bool payerSignedIn(const store::PaymentTransaction& transaction);
    // The open buy the transaction belongs to, tying a new transaction to one; null for none.
    Buy* buyFor(const store::PaymentTransaction& transaction);
    // Tells the transaction's listener (if any) its outcome and closes its buy.
    void conclude(const std::string& transactionIdentifier, const PurchaseListener::Outcome& outcome);

    void enqueueCheck(const store::PaymentTransaction& transaction);
    void runNextCheck();
    void verified(const std::string& transactionIdentifier, bool passed, const std::optional<std::string>& jsonStr);
    void uploaded(const std::string& transactionIdentifier);
    void uploadFailed(const std::string& transactionIdentifier, const std::optional<std::string>& message);
    void endCheck(const PurchaseListener::Outcome& outcome);

    std::unique_ptr<ReceiptVerifier> verifier_;
    std::vector<Buy> buys_;  // oldest first
    // Transactions left unfinished before the flow started: never tied to a buy.
    std::set<std::string> inherited_;
    // Every transaction seen since.
    std::set<std::string> seen_;
    // Transactions checked, uploaded or waiting for it.
    std::set<std::string> inProgress_;
    std::deque<store::PaymentTransaction> waiting_;
    std::optional<Check> running_;
    bool pumping_ = false;
};

}  // namespace wallet
