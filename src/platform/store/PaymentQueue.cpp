/*
 * Runs the payment queue. Each payment becomes a transaction kept in a journal file until the app
 * finishes it, and a confirmed purchase first gets its entry in the signed receipt. All state sits
 * in a shared State, opened lazily from the data folder or by open for a chosen folder. Posted
 * callbacks hold that State only weakly, so work posted before open replaces it does nothing.
 * Observers hear of each change later on the main run loop. A Purchasing transaction moves on
 * through decide, a Deferred one through answerAskToBuy, and finishTransaction removes only
 * settled ones.
 */
#include "store/PaymentQueue.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/Uuid.h"
#include "foundation/WeakList.h"
#include "store/AppReceipt.h"
#include "store/ProductCatalogue.h"
#include "store/PurchaseConfirmSheet.h"
#include "store/TransactionJournal.h"

namespace store {

namespace {
double now() {
    return foundation::RunLoop::main().wallNow();
}

std::int64_t milliseconds(double seconds) {
    // Receipt dates are whole milliseconds, for example 1.25 s becomes 1250.
    return std::llround(seconds * 1000.0);
}

// Sets state, error and date together; the Fail outcome in decide sets its own error instead.
void failWith(PaymentTransaction& transaction, StoreErrorCode code) {
    transaction.state = TransactionState::Failed;
    transaction.error = StoreError::make(code);
    transaction.transactionDate = now();
}
}  // namespace

struct PaymentQueue::State {
    explicit State(std::string storeFolder)
        : folder(std::move(storeFolder)), journal(folder + "/transactions.json") {}

    PaymentTransaction* find(const std::string& id) {
        auto it = std::find_if(unfinished.begin(), unfinished.end(),
                               [&](const auto& tx) { return tx.transactionIdentifier == id; });
        return it == unfinished.end() ? nullptr : &*it;
    }
    bool save() const { return journal.save(unfinished); }

    std::string folder;
    TransactionJournal journal;
    // Transactions the app has not finished yet, in any state; only finishTransaction removes
    // them.
    std::vector<PaymentTransaction> unfinished;  // oldest first
    foundation::WeakList<PaymentTransactionObserver> observers;
    // Each closes its sheet when dropped (a decision, a restart).
    std::map<std::string, std::unique_ptr<PurchaseConfirmSheet>> sheets;
    // Counts only the calls to finishTransaction that removed a transaction.
    std::size_t finishCount = 0;
};

PaymentQueue::PaymentQueue() = default;
PaymentQueue::~PaymentQueue() = default;

PaymentQueue& PaymentQueue::defaultQueue() {
    static PaymentQueue* queue = new PaymentQueue();  // lives until exit
    return *queue;
}

PaymentQueue::State& PaymentQueue::state() const {
    if (!state_) {
        // The first use opens the "store" folder under the "data.dir" setting, unless open was
        // called before with another folder.
        const_cast<PaymentQueue*>(this)->open(foundation::Settings::shared().get("data.dir") + "/store");
    }
    return *state_;
}

void PaymentQueue::open(const std::string& storeFolder) {
    state_ = std::make_shared<State>(storeFolder);
    State& s = *state_;
    // A write that the end of the app interrupted (a purchase between its receipt entry and its
    // queue update) leaves its temporary file behind; nothing else writes here yet, and the
    // finished files are never matched.
    const std::size_t leftovers = foundation::FileUtil::removeAtomicWriteLeftovers(s.journal.path()) +
                                  foundation::FileUtil::removeAtomicWriteLeftovers(AppReceipt::pathIn(storeFolder));
    if (leftovers > 0) QV_LOGF("store: removed %zu temporary files of interrupted writes", leftovers);
    s.unfinished = s.journal.load();
    // A purchase that was waiting for the person when the app ended: the receipt tells
    // whether it went through.
    std::optional<AppReceipt> receipt;
    bool receiptRead = false;
    bool recovered = false;
    for (auto& tx : s.unfinished) {
        if (tx.state != TransactionState::Purchasing) continue;
        // The receipt is read at most once, and only if some transaction was left Purchasing.
        if (!receiptRead) {
            receipt = AppReceipt::read(AppReceipt::pathIn(storeFolder));
            receiptRead = true;
        }
        const ReceiptEntry* entry = nullptr;
        if (receipt) {
            for (const auto& e : receipt->entries) {
                // There is no break, so the last matching entry in the list is the one used.
                if (e.transactionIdentifier == tx.transactionIdentifier) entry = &e;
            }
        }
        if (entry) {
            tx.state = TransactionState::Purchased;
            // A recovered purchase takes the receipt's date, converted from ms to seconds:
            // 1767225600000 becomes 1767225600.0.
            tx.transactionDate = static_cast<double>(entry->purchaseDateMs) / 1000.0;
        } else {
            // With no receipt entry the purchase never went through, so it fails as interrupted.
            failWith(tx, StoreErrorCode::PaymentInterrupted);
        }
        recovered = true;
    }
    // The journal is rewritten only when some transaction was recovered.
    if (recovered) s.save();
}

std::string PaymentQueue::folder() const {
    return state().folder;
}

std::vector<PaymentTransaction> PaymentQueue::transactions() const {
    return state().unfinished;
}

void PaymentQueue::addTransactionObserver(
    const std::shared_ptr<PaymentTransactionObserver>& observer) {
    State& s = state();
    // When add returns false, or nothing is unfinished, no catch-up is posted.
    if (!s.observers.add(observer) || s.unfinished.empty()) return;
    // Catch the newcomer up with what is unfinished now.
    foundation::RunLoop::main().post([this, weakState = std::weak_ptr<State>(state_),
                                      weakObserver = std::weak_ptr(observer),
                                      pending = s.unfinished] {
        auto s = weakState.lock();
        auto o = weakObserver.lock();
        if (!s || !o || !s->observers.contains(o.get())) return;
        std::vector<PaymentTransaction> still;
        for (const auto& tx : pending) {
            if (s->find(tx.transactionIdentifier)) still.push_back(tx);
        }
        if (!still.empty()) o->paymentQueueUpdatedTransactions(*this, still);
    });
}

void PaymentQueue::removeTransactionObserver(const PaymentTransactionObserver* observer) {
    state().observers.remove(observer);
}

void PaymentQueue::deliver(std::vector<PaymentTransaction> transactions) {
    std::vector<std::weak_ptr<PaymentTransactionObserver>> recipients;
    // Recipients are fixed now, so an observer added after this change does not hear of it, and
    // one removed before the callback runs is skipped.
    for (const auto& o : state().observers.snapshot()) recipients.push_back(o);
    if (recipients.empty()) return;
    foundation::RunLoop::main().post([this, weakState = std::weak_ptr<State>(state_),
                                      recipients = std::move(recipients),
                                      transactions = std::move(transactions)] {
        auto s = weakState.lock();
        if (!s) return;
        for (const auto& weak : recipients) {
            auto o = weak.lock();
            if (o && s->observers.contains(o.get())) o->paymentQueueUpdatedTransactions(*this, transactions);
        }
    });
}

void PaymentQueue::changed(const PaymentTransaction& transaction) {
    // Saves the whole unfinished list, then tells observers about this one transaction.
    state().save();
    deliver({transaction});
}

void PaymentQueue::addPayment(const Payment& payment) {
    State& s = state();
    PaymentTransaction tx;
    tx.transactionIdentifier = foundation::Uuid::v4();
    tx.payment = payment;
    tx.transactionDate = now();
    // A quantity below 1 is checked first, then an unknown product; a failed transaction is still
    // queued and delivered, so observers see it.
    const auto product = ProductCatalogue::shared().product(payment.productIdentifier);
    if (payment.quantity < 1) {
        failWith(tx, StoreErrorCode::PaymentInvalid);
    } else if (!product) {
        failWith(tx, StoreErrorCode::ProductNotAvailable);
    }
    s.unfinished.push_back(tx);
    // Only a payment still Purchasing is failed when the save fails; one that already failed is
    // delivered as it is.
    if (!s.save() && tx.state == TransactionState::Purchasing) {
        // A payment the store cannot write down would not survive a restart: it is not taken.
        failWith(tx, StoreErrorCode::StorageFailed);
        // tx is a copy, so the stored transaction at the back is overwritten with the failure
        // before the second save.
        s.unfinished.back() = tx;
        s.save();
    }
    deliver({tx});
    if (tx.state == TransactionState::Purchasing) ask(tx);
}

void PaymentQueue::ask(const PaymentTransaction& transaction) {
    const std::string id = transaction.transactionIdentifier;
    std::weak_ptr<State> weakState = state_;
    // An automatic outcome is decided on a later turn of the run loop, never inside addPayment.
    if (config_.automaticOutcome) {
        foundation::RunLoop::main().post([this, weakState, id, outcome = *config_.automaticOutcome] {
            if (weakState.lock()) decide(id, outcome);
        });
        return;
    }
    // With neither an automatic outcome nor a sheet, the transaction stays Purchasing until decide
    // is called from outside.
    if (!config_.confirmationSheet) return;  // the test controls decide
    const auto product = ProductCatalogue::shared().product(transaction.payment.productIdentifier);
    auto sheet = std::make_unique<PurchaseConfirmSheet>(*product, [this, weakState, id](bool buy) {
        if (weakState.lock()) decide(id, buy ? PaymentOutcome::confirm() : PaymentOutcome::cancel());
    });
    sheet->show();
    // Kept under the transaction id; decide erases the entry, which closes the sheet.
    state().sheets[id] = std::move(sheet);
}

bool PaymentQueue::decide(const std::string& transactionIdentifier, const PaymentOutcome& outcome) {
    State& s = state();
    PaymentTransaction* tx = s.find(transactionIdentifier);
    // Only a Purchasing transaction can be decided, so a second decision, or one for an unknown
    // id, returns false and changes nothing.
    if (!tx || tx->state != TransactionState::Purchasing) return false;
    // Erasing the sheet closes it, whichever way the decision came.
    s.sheets.erase(transactionIdentifier);
    switch (outcome.kind) {
        case PaymentOutcome::Kind::Confirm:
            // purchase may itself end in Failed with StorageFailed when the receipt cannot be
            // written.
            purchase(*tx);
            break;
        case PaymentOutcome::Kind::Cancel:
            failWith(*tx, StoreErrorCode::PaymentCancelled);
            break;
        case PaymentOutcome::Kind::Fail:
            tx->state = TransactionState::Failed;
            tx->error = outcome.error;
            tx->transactionDate = now();
            break;
        case PaymentOutcome::Kind::AskToBuy:
            tx->state = TransactionState::Deferred;
            tx->transactionDate = now();
            break;
    }
    changed(*tx);
    return true;
}

bool PaymentQueue::answerAskToBuy(const std::string& transactionIdentifier, bool approved) {
    PaymentTransaction* tx = state().find(transactionIdentifier);
    // Only a Deferred transaction takes an answer; any other returns false.
    if (!tx || tx->state != TransactionState::Deferred) return false;
    if (approved) {
        purchase(*tx);
    } else {
        failWith(*tx, StoreErrorCode::PaymentDeclined);
    }
    changed(*tx);
    return true;
}

void PaymentQueue::purchase(PaymentTransaction& transaction) {
    const double date = now();
    // The receipt entry uses the same moment as the transaction date, in milliseconds.
    const ReceiptEntry entry{transaction.transactionIdentifier,
                             transaction.payment.productIdentifier, transaction.payment.quantity,
                             milliseconds(date)};
    // The receipt is the proof of purchase: without its entry no verification can confirm
    // the purchase, so it is not one.
    if (!AppReceipt::add(AppReceipt::pathIn(state().folder), foundation::Bundle::main().identifier(),
                         entry)) {
        QV_LOGF("store: could not add transaction %@ to the receipt", transaction.transactionIdentifier);
        failWith(transaction, StoreErrorCode::StorageFailed);
        return;
    }
    transaction.state = TransactionState::Purchased;
    // Clears any error left from an earlier state.
    transaction.error.reset();
    transaction.transactionDate = date;
}

std::string PaymentQueue::restore(const std::string& productIdentifier) {
    State& s = state();
    PaymentTransaction tx;
    tx.transactionIdentifier = foundation::Uuid::v4();
    tx.payment = {productIdentifier, 1, std::nullopt};
    tx.state = TransactionState::Restored;
    tx.transactionDate = now();
    if (const auto receipt = AppReceipt::read(AppReceipt::pathIn(s.folder))) {
        for (const auto& entry : receipt->entries) {  // newest first
            // Entries are newest first, so the first match is the latest purchase of the product;
            // with none, originalTransactionIdentifier stays unset.
            if (entry.productIdentifier == productIdentifier) {
                tx.originalTransactionIdentifier = entry.transactionIdentifier;
                break;
            }
        }
    }
    s.unfinished.push_back(tx);
    changed(tx);
    return tx.transactionIdentifier;
}

std::size_t PaymentQueue::finishCount() const {
    return state().finishCount;
}

void PaymentQueue::finishTransaction(const PaymentTransaction& transaction) {
    State& s = state();
    PaymentTransaction* tx = s.find(transaction.transactionIdentifier);
    if (!tx) return;  // unknown or finished already
    // A transaction still Purchasing or Deferred is kept and only logged; a transaction in any
    // other state is removed.
    if (tx->state == TransactionState::Purchasing || tx->state == TransactionState::Deferred) {
        QV_LOGF("store: transaction %@ is still waiting (state %d) and cannot be finished",
                tx->transactionIdentifier, static_cast<int>(tx->state));
        return;
    }
    // tx points into the vector, so its offset from data() gives the position to erase.
    s.unfinished.erase(s.unfinished.begin() + (tx - s.unfinished.data()));
    ++s.finishCount;
    s.save();
}

}  // namespace store
