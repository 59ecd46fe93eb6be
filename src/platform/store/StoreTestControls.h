#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/AppReceipt.h"
#include "store/PaymentOutcome.h"
#include "store/PaymentTransaction.h"

namespace store {

// The store's side of purchases, for tests and the development set-up: the person who answers
// the confirm sheet, the parent who approves ask-to-buy requests, restores, the receipt file
// and restarts. They act on PaymentQueue::defaultQueue(); the products side (catalogue,
// failing or slow requests) is ProductCatalogue::shared().
//
//   StoreTestControls::reset(tmp.path());            // fresh store, confirm sheet off
//   PaymentQueue::defaultQueue().addPayment(...);
//   StoreTestControls::confirm(StoreTestControls::awaitingConfirmation().back());
class StoreTestControls {
public:
    // A fresh store over "<dataFolder>/store" (what is on disk there is read, as after a
    // restart): the product catalogue read again from the resources with no failure or delay,
    // no automatic outcome, and the confirm sheet off, so payments wait for the calls below.
    static void reset(const std::string& dataFolder);
    // The app ends and starts again over the same folder: observers, sheets and deliveries not
    // yet made are gone; unfinished transactions come back from disk. The settings below stay.
    static void restart();

    // Whether payments ask with the confirm sheet (the running app's way).
    static void setConfirmationSheet(bool on);
    // Every new payment is decided this way on the turn after it was added, without asking;
    // nullopt asks again.
    static void setAutomaticOutcome(std::optional<PaymentOutcome> outcome);

    // Transactions waiting for the person, oldest first.
    static std::vector<std::string> awaitingConfirmation();
    // The person's answer to a waiting payment (closing its sheet if one is up). False when no
    // such transaction is waiting.
    static bool confirm(const std::string& transactionIdentifier);
    static bool cancel(const std::string& transactionIdentifier);
    static bool fail(const std::string& transactionIdentifier, const StoreError& error);
    static bool askToBuy(const std::string& transactionIdentifier);
    // The answer to an ask-to-buy request: purchased, or failed (PaymentDeclined). False when
    // the transaction is not deferred.
    static bool approve(const std::string& transactionIdentifier);
    static bool decline(const std::string& transactionIdentifier);
    // A restored transaction of the product (its original: the newest receipt entry of the
    // product, if any); returns its identifier.
    static std::string restore(const std::string& productIdentifier);

    // Transactions finished since the store was last reset or restarted.
    static std::size_t finishCount();
    static std::vector<PaymentTransaction> unfinished();

    // The receipt file: removed, cut to half its bytes (or garbage when it was empty or
    // missing), or replaced (signed with the store's key).
    static bool removeReceipt();
    static bool corruptReceipt();
    static bool writeReceipt(const AppReceipt& receipt);
    static std::optional<AppReceipt> readReceipt();
};

}  // namespace store
