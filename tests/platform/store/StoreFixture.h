/*
 * Shared helpers for store tests. describeUpdate turns one batch of transactions into a single
 * string that tests can compare. RecordingObserver keeps those strings and the raw transactions as
 * the default payment queue reports them. StoreTest gives each test a store reset onto its own
 * temporary folder, with log lines captured. Tests buy through addPayment, which adds to the same
 * default queue the observer hears, and check logged text with logged.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "store/PaymentQueue.h"
#include "store/PaymentTransaction.h"
#include "store/PaymentTransactionObserver.h"
#include "store/ProductCatalogue.h"
#include "store/StoreTestControls.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"

// "QVP_61:purchased" per transaction, "|" between the transactions of one update.
inline std::string describeUpdate(const std::vector<store::PaymentTransaction>& transactions) {
    // A name is picked by the state's integer value, so this list's order must follow
    // TransactionState's.
    static const char* kNames[] = {"purchasing", "purchased", "failed", "restored", "deferred"};
    std::string out;
    for (const auto& tx : transactions) {
        if (!out.empty()) out += "|";
        out += tx.payment.productIdentifier + ":" + kNames[static_cast<int>(tx.state)];
    }
    return out;
}

// An observer that keeps every update it hears, and may finish what it hears.
class RecordingObserver : public store::PaymentTransactionObserver {
public:
    void paymentQueueUpdatedTransactions(
        store::PaymentQueue& queue,
        const std::vector<store::PaymentTransaction>& transactions) override {
        updates.push_back(describeUpdate(transactions));
        for (const auto& tx : transactions) {
            seen.push_back(tx);
            // With finishes set, purchased, failed and restored transactions are finished inside
            // the callback, while purchasing and deferred ones are left on the queue.
            if (finishes && tx.state != store::TransactionState::Purchasing &&
                tx.state != store::TransactionState::Deferred) {
                queue.finishTransaction(tx);
            }
        }
    }

    bool finishes = false;
    // Holds one entry per callback in describeUpdate's form, while seen holds every transaction
    // flattened across callbacks.
    std::vector<std::string> updates;
    std::vector<store::PaymentTransaction> seen;
};

// Adds a payment for the product to the default queue and returns its transaction's identifier.
inline std::string addPayment(const std::string& productIdentifier, int quantity = 1) {
    auto& queue = store::PaymentQueue::defaultQueue();
    queue.addPayment({productIdentifier, quantity, std::nullopt});
    const auto all = queue.transactions();
    // The newest transaction is taken to be the one just added; a queue that lists none yields an
    // empty string.
    return all.empty() ? std::string() : all.back().transactionIdentifier;
}

// A fresh store in a temporary data folder for each test; payments wait for the controls.
class StoreTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // The controls are reset onto this test's own folder after the base setup and before log
        // capture starts, so each test begins with a fresh store.
        store::StoreTestControls::reset(dir.path());
        foundation::Log::setCapture([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // Capture is cleared first so teardown logging no longer writes into logLines, and shared
        // settings are reset so none carry into the next test.
        foundation::Log::setCapture({});
        foundation::Settings::shared().reset();
        MainLoopTest::TearDown();
    }

    store::PaymentQueue& queue() { return store::PaymentQueue::defaultQueue(); }

    std::string buy(const std::string& productIdentifier, int quantity = 1) {
        return addPayment(productIdentifier, quantity);
    }

    bool logged(const std::string& part) const {
        for (const auto& line : logLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    qvtest::TempDir dir{"quenvox-store"};
    std::vector<std::string> logLines;
};
