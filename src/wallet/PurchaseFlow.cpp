/*
 * Keeps one process-wide purchase flow that observes the default payment queue, ties store
 * transactions to the front ends that asked for them, and takes each purchased transaction through
 * a receipt check and an order upload. buy records a Buy and adds a payment. Queue updates reach
 * handle, where buyFor ties a transaction to a Buy and conclude closes that Buy and tells its
 * listener. Purchased transactions go through enqueueCheck into waiting_, and runNextCheck runs at
 * most one Check in running_. verified, uploaded and uploadFailed end in endCheck, which clears
 * the Check and starts the next one; inProgress_ holds every id that is waiting or running.
 */
#include "wallet/PurchaseFlow.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/FileUtil.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "net/HttpTask.h"
#include "store/AppReceipt.h"
#include "store/Payment.h"
#include "store/PaymentQueue.h"
#include "wallet/ReceiptVerifier.h"

namespace wallet {

namespace {

using Outcome = PurchaseListener::Outcome;
using store::TransactionState;

// A function-local static, so the slot exists on first use; start and stop replace and clear it,
// and shared reads it.
std::shared_ptr<PurchaseFlow>& sharedSlot() {
    static std::shared_ptr<PurchaseFlow> flow;
    return flow;
}

// A nullopt message gives a Failed outcome with no text for the listener.
Outcome failedWith(std::optional<std::string> message) { return {Outcome::Kind::Failed, std::move(message)}; }

// The payer is not signed in: the listener hears it without text.
const Outcome kPayerAway = {Outcome::Kind::Failed, std::nullopt};

}  // namespace

std::shared_ptr<PurchaseFlow> PurchaseFlow::start(Options options) {
    // Drops any earlier flow first, so a second start replaces the observer held in the slot
    // instead of adding another one.
    stop();
    auto flow = foundation::Object::create<PurchaseFlow>(options);
    auto& queue = store::PaymentQueue::defaultQueue();
    // What is unfinished now was started before this flow: the queue's catch-up delivers it
    // once, to be handled without a front end.
    for (const auto& transaction : queue.transactions()) flow->inherited_.insert(transaction.transactionIdentifier);
    // inProgress_ aside, inherited_ is filled before the flow becomes an observer, so any update
    // it receives already finds those ids marked.
    queue.addTransactionObserver(flow);
    sharedSlot() = flow;
    return flow;
}

void PurchaseFlow::stop() {
    auto& slot = sharedSlot();
    if (!slot) return;
    // The queue is handed the raw pointer, and the slot's reset may drop the last owner, so the
    // removal comes first.
    store::PaymentQueue::defaultQueue().removeTransactionObserver(slot.get());
    slot.reset();
}

std::shared_ptr<PurchaseFlow> PurchaseFlow::shared() { return sharedSlot(); }

PurchaseFlow::PurchaseFlow(Options options)
    : verifier_(std::make_unique<ReceiptVerifier>(options.verifyTimeout)) {}

PurchaseFlow::~PurchaseFlow() = default;

void PurchaseFlow::didCreate() {
    foundation::Object::didCreate();
    // A payer who signs in again gets what waited for them.
    foundation::NotificationCenter::defaultCenter().addObserver(
        weakSelf<PurchaseFlow>(), shell::kUserLoginNotificationName,
        [weak = weakSelf<PurchaseFlow>()](const foundation::Notification&) {
            // The capture is weak, so the notification center does not keep the flow alive, and a
            // flow already dropped ignores the sign-in.
            if (auto self = weak.lock()) self->retryPending();
        });
}

void PurchaseFlow::teardown() {
    // Only the running check can have an upload in flight; waiting transactions have not reached
    // the verifier or the client yet.
    if (running_ && running_->upload) api::WebClient::sharedClient().removeOperation(running_->upload);
    verifier_->cancelAll();
    foundation::Object::teardown();
}

// --- buying -------------------------------------------------------------------------------------

bool PurchaseFlow::buy(const store::Product& product, const std::shared_ptr<PurchaseListener>& listener) {
    // Listeners are compared by address in hasOpenPurchase, so one listener object never holds two
    // open buys, and a second tap returns false.
    if (!listener || hasOpenPurchase(*listener)) return false;
    const auto session = shell::QVAPPSingleton::instance().session();
    if (!session.hasLogin()) {
        QV_LOG("no session: nobody to credit a purchase to, nothing bought");
        return false;
    }
    // The buy is recorded with no transaction id yet; buyFor fills it in on the first update of a
    // matching new transaction.
    buys_.push_back({product.productIdentifier, session.userId, listener, std::nullopt, false});
    auto payment = store::Payment::withProduct(product);
    // The same user id goes into the Buy and into applicationUsername, which buyFor compares when
    // tying and payerSignedIn checks before each check and upload.
    payment.applicationUsername = session.userId;
    store::PaymentQueue::defaultQueue().addPayment(payment);
    return true;
}

bool PurchaseFlow::hasOpenPurchase(const PurchaseListener& listener) const {
    return std::any_of(buys_.begin(), buys_.end(), [&](const Buy& buy) { return buy.listener.get() == &listener; });
}

PurchaseFlow::Buy* PurchaseFlow::buyFor(const store::PaymentTransaction& transaction) {
    const std::string& id = transaction.transactionIdentifier;
    for (auto& buy : buys_) {
        // A transaction already tied finds its buy here on every later update.
        if (buy.transactionIdentifier == id) return &buy;
    }
    // insert reports true only the first time an id is seen, so tying happens on a transaction's
    // first update only. An inherited id is still added to seen_ but is never tied. Example: a
    // transaction left from before start arrives, insert returns true, inherited_ holds it, so
    // isNew is false and it is handled without a listener.
    const bool isNew = seen_.insert(id).second && inherited_.count(id) == 0;
    if (isNew) {
        for (auto& buy : buys_) {
            // buys_ is oldest first, so with two open buys of one product by one payer, the
            // earlier buy gets the first new transaction.
            if (!buy.transactionIdentifier && buy.productIdentifier == transaction.payment.productIdentifier &&
                transaction.payment.applicationUsername == buy.payer) {
                buy.transactionIdentifier = id;
                return &buy;
            }
        }
    }
    QV_LOGF("transaction %@ of %@ has no front end waiting for it: handled without one", id,
            transaction.payment.productIdentifier);
    return nullptr;
}

void PurchaseFlow::conclude(const std::string& transactionIdentifier, const Outcome& outcome) {
    const auto it = std::find_if(buys_.begin(), buys_.end(),
                                 [&](const Buy& buy) { return buy.transactionIdentifier == transactionIdentifier; });
    // With no buy for the id (handled without a front end, or already concluded), there is nobody
    // to tell.
    if (it == buys_.end()) return;
    // Closed before the listener hears it: its front end may buy again from its own callback.
    const auto listener = it->listener;
    buys_.erase(it);
    // The copied shared pointer keeps the listener alive though its Buy was just erased; an empty
    // ended is skipped.
    if (listener->ended) listener->ended(outcome);
}

bool PurchaseFlow::payerSignedIn(const store::PaymentTransaction& transaction) {
    const auto session = shell::QVAPPSingleton::instance().session();
    if (!session.hasLogin()) return false;
    const auto& payer = transaction.payment.applicationUsername;
    // A missing or empty payer matches any signed-in user; otherwise the ids must be equal.
    // Example: payer "u1" with session user "u2" gives false, so the check or upload waits.
    return !payer || payer->empty() || *payer == session.userId;
}

// --- the queue's updates ------------------------------------------------------------------------

void PurchaseFlow::paymentQueueUpdatedTransactions(store::PaymentQueue& queue,
                                                    const std::vector<store::PaymentTransaction>& transactions) {
    // Holds a strong reference for the whole batch, because a listener reached from handle may
    // call stop, which drops the slot's owner.
    const auto keep = sharedSelf<PurchaseFlow>();
    for (const auto& transaction : transactions) handle(queue, transaction);
}

void PurchaseFlow::handle(store::PaymentQueue& queue, const store::PaymentTransaction& transaction) {
    const std::string& id = transaction.transactionIdentifier;
    switch (transaction.state) {
        case TransactionState::Purchasing: {
            QV_LOG(kPurchasingLog);
            Buy* buy = buyFor(transaction);
            // began is set once per buy, so repeated purchasing updates call the listener's began
            // only the first time.
            if (!buy || buy->began) return;
            buy->began = true;
            const auto listener = buy->listener;
            if (listener->began) listener->began();
            return;
        }
        case TransactionState::Purchased:
            QV_LOG(kPurchasedLog);
            // Called only to tie the transaction; the buy stays open until endCheck concludes it
            // by id.
            buyFor(transaction);
            // inProgress_ covers both waiting and running, so a catch-up delivery or a repeated
            // update during a check starts no second check.
            if (inProgress_.count(id) != 0) {
                QV_LOGF("transaction %@ is being checked already: nothing more started", id);
                return;
            }
            enqueueCheck(transaction);
            return;
        case TransactionState::Failed:
            QV_LOG(kFailedLog);
            buyFor(transaction);
            // A failed transaction is finished at once and never enters the check queue.
            queue.finishTransaction(transaction);
            conclude(id, failedWith(kPurchaseFailedText));
            return;
        case TransactionState::Restored:
            // Not a payment of anybody's: the flow restores nothing itself.
            QV_LOG(kRestoredLog);
            // Marking it seen means a later update of the same id can never be tied to a buy.
            seen_.insert(id);
            queue.finishTransaction(transaction);
            return;
        case TransactionState::Deferred:
            QV_LOG(kDeferredLog);
            buyFor(transaction);
            // The transaction stays unfinished while the buy closes. A later Purchased update of
            // the same id is already in seen_, so it finds no buy and is credited without a
            // listener.
            conclude(id, {Outcome::Kind::Deferred, std::nullopt});
            return;
    }
}

// --- checks and uploads, one at a time ----------------------------------------------------------

void PurchaseFlow::retryPending() {
    // Nothing is asked of the queue without a session; payerSignedIn still checks each
    // transaction's payer.
    if (!shell::QVAPPSingleton::instance().hasLogin()) return;
    for (const auto& transaction : store::PaymentQueue::defaultQueue().transactions()) {
        if (transaction.state != TransactionState::Purchased || inProgress_.count(transaction.transactionIdentifier) != 0 ||
            !payerSignedIn(transaction)) {
            continue;
        }
        QV_LOGF("transaction %@ goes up again", transaction.transactionIdentifier);
        enqueueCheck(transaction);
    }
}

void PurchaseFlow::enqueueCheck(const store::PaymentTransaction& transaction) {
    // Marked on entry, before it waits its turn, and cleared only in endCheck.
    inProgress_.insert(transaction.transactionIdentifier);
    waiting_.push_back(transaction);
    runNextCheck();
}

void PurchaseFlow::runNextCheck() {
    // A check that ends at once calls back in here: the loop below takes the next one.
    if (pumping_) return;
    pumping_ = true;
    // At most one check runs at a time. The loop stops once a verification is under way in
    // running_ and resumes through endCheck.
    while (!running_ && !waiting_.empty()) {
        running_.emplace();
        running_->transaction = std::move(waiting_.front());
        waiting_.pop_front();
        const auto& transaction = running_->transaction;
        if (!payerSignedIn(transaction)) {
            QV_LOGF("the payer of transaction %@ is not signed in: it waits for them", transaction.transactionIdentifier);
            // endCheck clears running_ and calls runNextCheck, which returns at once because
            // pumping_ is still set; continue then takes the next waiting transaction.
            endCheck(kPayerAway);
            continue;
        }
        // The receipt file is read afresh for each check.
        const auto receipt = foundation::FileUtil::readFile(store::AppReceipt::path());
        if (!receipt || receipt->empty()) {
            QV_LOGF("no application receipt to check transaction %@ with", transaction.transactionIdentifier);
            endCheck(failedWith(kPurchaseFailedText));
            continue;
        }
        // Kept in the Check because the upload sends the same text.
        running_->receiptText = ReceiptVerifier::receiptText(*receipt);
        auto weak = weakSelf<PurchaseFlow>();
        // The callback carries the id, so verified can drop an answer that arrives after its check
        // has ended.
        running_->verification = verifier_->verify(
            running_->receiptText, transaction.payment.productIdentifier,
            [weak, id = transaction.transactionIdentifier](const ReceiptVerifier::Check& check) {
                if (auto self = weak.lock()) self->verified(id, check.passed, check.jsonStr);
            });
    }
    pumping_ = false;
}

void PurchaseFlow::verified(const std::string& transactionIdentifier, bool passed,
                            const std::optional<std::string>& jsonStr) {
    // Only the running check's answer counts; an id mismatch means this check ended and another
    // may now be running.
    if (!running_ || running_->transaction.transactionIdentifier != transactionIdentifier) return;
    if (!passed) return endCheck(failedWith(kPurchaseFailedText));
    // The payer may have signed out, or another user in, while the store was asked.
    if (!payerSignedIn(running_->transaction)) {
        QV_LOGF("the payer of transaction %@ is not signed in: it waits for them", transactionIdentifier);
        return endCheck(kPayerAway);
    }
    auto& client = api::WebClient::sharedClient();
    auto weak = weakSelf<PurchaseFlow>();
    // The upload task is kept in running_ so teardown can remove it from the client.
    running_->upload = client.iapOrderInfo(
        jsonStr, running_->receiptText,
        weakly(&PurchaseFlow::uploaded, transactionIdentifier),
        weakly(&PurchaseFlow::uploadFailed, transactionIdentifier));
    // A 401 runs neither block: its end comes only through the signal.
    running_->uploadEnd = client.observeRequestFinished(
        running_->upload, [weak, transactionIdentifier](api::WebClient::RequestEnd end) {
            auto self = weak.lock();
            // A 401 is turned into an upload failure with no text, so the listener hears Crediting
            // and the transaction stays for a retry.
            if (self && end == api::WebClient::RequestEnd::Unauthorized) {
                self->uploadFailed(transactionIdentifier, std::nullopt);
            }
        });
}

void PurchaseFlow::uploaded(const std::string& transactionIdentifier) {
    if (!running_ || running_->transaction.transactionIdentifier != transactionIdentifier) return;
    const store::PaymentTransaction transaction = running_->transaction;
    // The only place a purchased transaction is finished; every other end leaves it in the queue
    // for retryPending.
    store::PaymentQueue::defaultQueue().finishTransaction(transaction);
    QV_LOGF("order of transaction %@ accepted", transactionIdentifier);
    // The notification carries the transaction id as its object and the product id in its user
    // info.
    foundation::NotificationCenter::defaultCenter().post(
        shell::kIapOrderCreditedNotification, std::make_shared<std::string>(transactionIdentifier), nullptr,
        nlohmann::json{{"productIdentifier", transaction.payment.productIdentifier}});
    endCheck({Outcome::Kind::Succeeded, std::nullopt});
}

void PurchaseFlow::uploadFailed(const std::string& transactionIdentifier, const std::optional<std::string>& message) {
    if (!running_ || running_->transaction.transactionIdentifier != transactionIdentifier) return;
    // The money is taken: the buyer hears it is on its way, not that the purchase failed.
    QV_LOGF("order of transaction %@ not accepted (%@): it goes up again later", transactionIdentifier,
            message.value_or("no answer"));
    // The transaction stays unfinished and leaves inProgress_ in endCheck, so the next
    // retryPending, on a sign-in or from a screen, uploads it again.
    endCheck({Outcome::Kind::Crediting, kCreditingText});
}

void PurchaseFlow::endCheck(const Outcome& outcome) {
    // The id is copied before running_ is reset. inProgress_ is cleared before conclude, so a
    // listener that retries from its callback can enqueue the transaction again; runNextCheck then
    // starts the next waiting one.
    const std::string id = running_->transaction.transactionIdentifier;
    inProgress_.erase(id);
    running_.reset();
    conclude(id, outcome);
    runNextCheck();
}

}  // namespace wallet
