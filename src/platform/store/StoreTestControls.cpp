/*
 * Drives the default payment queue and the shared product catalogue from tests by writing the
 * queue's configuration and reopening its folder. The decision calls forward a transaction
 * identifier and an outcome to the queue and return whether the queue took it. The receipt helpers
 * act directly on the receipt file at AppReceipt::path().
 */
#include "store/StoreTestControls.h"

#include "foundation/FileUtil.h"
#include "store/PaymentQueue.h"
#include "store/ProductCatalogue.h"
#include "store/StoreFile.h"

namespace store {

namespace {
PaymentQueue& queue() {
    return PaymentQueue::defaultQueue();
}
}  // namespace

// The order matters: the catalogue and the queue configuration are reset first, and only then is
// the queue reopened over the folder, so the reopened queue starts with the default settings and
// the confirm sheet off.
void StoreTestControls::reset(const std::string& dataFolder) {
    ProductCatalogue::shared().reset();
    queue().config_ = {};
    queue().config_.confirmationSheet = false;
    queue().open(dataFolder + "/store");
}

// Reopens the queue's current folder without touching config_, so the confirm-sheet and
// automatic-outcome settings carry over.
void StoreTestControls::restart() {
    queue().open(queue().folder());
}

void StoreTestControls::setConfirmationSheet(bool on) {
    queue().config_.confirmationSheet = on;
}

void StoreTestControls::setAutomaticOutcome(std::optional<PaymentOutcome> outcome) {
    queue().config_.automaticOutcome = std::move(outcome);
}

// Keeps only transactions in the Purchasing state, in the order the queue lists them.
std::vector<std::string> StoreTestControls::awaitingConfirmation() {
    std::vector<std::string> ids;
    for (const auto& tx : queue().transactions()) {
        if (tx.state == TransactionState::Purchasing) ids.push_back(tx.transactionIdentifier);
    }
    return ids;
}

bool StoreTestControls::confirm(const std::string& transactionIdentifier) {
    return queue().decide(transactionIdentifier, PaymentOutcome::confirm());
}

bool StoreTestControls::cancel(const std::string& transactionIdentifier) {
    return queue().decide(transactionIdentifier, PaymentOutcome::cancel());
}

bool StoreTestControls::fail(const std::string& transactionIdentifier, const StoreError& error) {
    return queue().decide(transactionIdentifier, PaymentOutcome::fail(error));
}

bool StoreTestControls::askToBuy(const std::string& transactionIdentifier) {
    return queue().decide(transactionIdentifier, PaymentOutcome::askToBuy());
}

bool StoreTestControls::approve(const std::string& transactionIdentifier) {
    return queue().answerAskToBuy(transactionIdentifier, true);
}

bool StoreTestControls::decline(const std::string& transactionIdentifier) {
    return queue().answerAskToBuy(transactionIdentifier, false);
}

std::string StoreTestControls::restore(const std::string& productIdentifier) {
    return queue().restore(productIdentifier);
}

std::size_t StoreTestControls::finishCount() {
    return queue().finishCount();
}

std::vector<PaymentTransaction> StoreTestControls::unfinished() {
    return queue().transactions();
}

bool StoreTestControls::removeReceipt() {
    return foundation::FileUtil::removeItem(AppReceipt::path());
}

bool StoreTestControls::corruptReceipt() {
    const std::string path = AppReceipt::path();
    // A missing or unreadable receipt reads as empty here.
    const auto bytes = foundation::FileUtil::readFile(path).value_or("");
    // For example, a 10-byte receipt is cut to its first 5 bytes. A receipt of 0 or 1 bytes cannot
    // be halved usefully, so it is replaced with a fixed non-receipt byte string.
    const std::string corrupt =
        bytes.size() > 1 ? bytes.substr(0, bytes.size() / 2) : std::string("\x89not a receipt\xff");
    return StoreFile::writeOwnerOnly(path, corrupt);
}

bool StoreTestControls::writeReceipt(const AppReceipt& receipt) {
    return AppReceipt::write(AppReceipt::path(), receipt);
}

std::optional<AppReceipt> StoreTestControls::readReceipt() {
    return AppReceipt::read(AppReceipt::path());
}

}  // namespace store
