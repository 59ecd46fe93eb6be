#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/Payment.h"
#include "store/PaymentOutcome.h"
#include "store/PaymentTransaction.h"
#include "store/PaymentTransactionObserver.h"

namespace store {

// The default payment queue of the store stand-in.
//
// - addPayment() makes a transaction (a new unique id) in the purchasing state and asks the
//   person with the confirm sheet on the key window; "购买" makes it purchased (and adds it to
//   the application receipt), "取消" makes it failed (PaymentCancelled). A purchase whose
//   receipt entry cannot be written fails (StorageFailed) instead. A payment for a product the
//   catalogue does not sell, with a quantity below 1, or that cannot be written to the
//   transaction file (StorageFailed) fails at once.
// - Every change of a transaction is an update, delivered on a later main-loop turn to each
//   observer registered when the change happened, in the order of the changes. An observer
//   added later is caught up instead: on the turn after its addition it gets the transactions
//   that were unfinished then (as they were then) and are still unfinished.
// - finishTransaction() ends a purchased, failed or restored transaction for good: it is never
//   delivered again. Finishing an unknown or finished transaction does nothing; one still
//   purchasing or deferred cannot be finished (debug line).
// - Unfinished transactions are kept in "transactions.json" in the store's folder
//   ("<data folder>/store", owner-only), each with its payment (the application user name
//   included), and come back after a restart; so the first observer added after a restart
//   hears about each of them once. A transaction that was still waiting for the person when
//   the app ended comes back purchased when the receipt holds its purchase, else failed
//   (PaymentInterrupted). Deferred ones stay deferred.
//
// Observers are held weakly. Main thread only. StoreTestControls stands in for the person and
// for ask-to-buy approval in tests.
class PaymentQueue {
public:
    // Opened at first use over the folder "store" under the setting "data.dir".
    static PaymentQueue& defaultQueue();

    void addTransactionObserver(const std::shared_ptr<PaymentTransactionObserver>& observer);
    void removeTransactionObserver(const PaymentTransactionObserver* observer);

    void addPayment(const Payment& payment);
    void finishTransaction(const PaymentTransaction& transaction);

    // The unfinished transactions, oldest first, as they are now.
    std::vector<PaymentTransaction> transactions() const;

    // The store's folder ("<data folder>/store").
    std::string folder() const;

private:
    friend class StoreTestControls;
    struct State;
    struct Config {
        bool confirmationSheet = true;
        std::optional<PaymentOutcome> automaticOutcome;
    };

    PaymentQueue();
    ~PaymentQueue();

    // Drops the current state (observers, sheets, pending deliveries) and loads the one on disk
    // in `storeFolder`, as a freshly started app does.
    void open(const std::string& storeFolder);
    State& state() const;

    void deliver(std::vector<PaymentTransaction> transactions);
    void changed(const PaymentTransaction& transaction);
    void ask(const PaymentTransaction& transaction);
    bool decide(const std::string& transactionIdentifier, const PaymentOutcome& outcome);
    bool answerAskToBuy(const std::string& transactionIdentifier, bool approved);
    void purchase(PaymentTransaction& transaction);
    std::string restore(const std::string& productIdentifier);
    std::size_t finishCount() const;

    std::shared_ptr<State> state_;
    Config config_;
};

}  // namespace store
