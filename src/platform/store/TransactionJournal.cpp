/*
 * Converts the queue's transactions to and from a versioned JSON file and keeps that file across
 * restarts. encode writes every required member and adds the optional ones only when set, and
 * decode reads them back. A single bad item makes decode fail, and load then moves the whole file
 * aside, or deletes it if it cannot be moved. save replaces the file in one piece through
 * StoreFile.
 */
#include "store/TransactionJournal.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/FileUtil.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "store/StoreFile.h"

namespace store {

namespace {
// decode accepts only this exact value, so a file of any other version is treated as unreadable.
constexpr int kVersion = 1;

// Returns nullopt when the item lacks a required member or has a malformed optional one, so one
// bad item invalidates the whole file.
std::optional<PaymentTransaction> transactionFrom(const foundation::Json& item) {
    using foundation::jsonMember;
    const auto& id = jsonMember(item, "id");
    const auto& product = jsonMember(item, "product");
    const auto& quantity = jsonMember(item, "quantity");
    const auto& state = jsonMember(item, "state");
    const auto& date = jsonMember(item, "date");
    constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    // Quantity must be a whole number that fits an int. State must be between 0 and Deferred
    // inclusive, so the cast to TransactionState later only sees listed states.
    const auto quantityValue = StoreFile::integerIn(quantity, kIntMin, kIntMax);
    const auto stateValue = StoreFile::integerIn(state, 0, static_cast<int>(TransactionState::Deferred));
    // The id must be a non-empty string. The date may be any JSON number, integer or floating.
    if (!id.is_string() || id.get_ref<const std::string&>().empty() || !product.is_string() || !quantityValue ||
        !stateValue || !date.is_number()) {
        return std::nullopt;
    }
    PaymentTransaction tx;
    tx.transactionIdentifier = id.get<std::string>();
    tx.payment = {product.get<std::string>(), static_cast<int>(*quantityValue), std::nullopt};
    // Files written before the payer was kept have no "user": their payments name nobody.
    const auto& user = jsonMember(item, "user");
    // An optional member that is null is treated as absent. One that is present but of the wrong
    // type rejects the item instead of being dropped.
    if (!user.is_null()) {
        if (!user.is_string()) return std::nullopt;
        tx.payment.applicationUsername = user.get<std::string>();
    }
    tx.state = static_cast<TransactionState>(*stateValue);
    tx.transactionDate = date.get<double>();
    const auto& error = jsonMember(item, "error");
    if (!error.is_null()) {
        // The error code only has to fit an int, not be a listed StoreErrorCode. An unlisted code
        // keeps the text stored with it.
        const auto code = StoreFile::integerIn(jsonMember(error, "code"), kIntMin, kIntMax);
        const auto& text = jsonMember(error, "text");
        if (!code || !text.is_string()) return std::nullopt;
        tx.error = StoreError{static_cast<StoreErrorCode>(*code), text.get<std::string>()};
    }
    const auto& original = jsonMember(item, "original");
    if (!original.is_null()) {
        if (!original.is_string()) return std::nullopt;
        tx.originalTransactionIdentifier = original.get<std::string>();
    }
    return tx;
}
}  // namespace

std::string TransactionJournal::encode(const std::vector<PaymentTransaction>& transactions) {
    // Ordered JSON keeps the members in the order written here, so the same transactions always
    // encode to the same text.
    foundation::OrderedJson list = foundation::OrderedJson::array();
    for (const auto& tx : transactions) {
        foundation::OrderedJson item = {{"id", tx.transactionIdentifier},
                                        {"product", tx.payment.productIdentifier},
                                        {"quantity", tx.payment.quantity},
                                        {"state", static_cast<int>(tx.state)},
                                        {"date", tx.transactionDate}};
        // The user, error and original members are written only when set, which matches decode
        // reading an absent member as unset.
        if (tx.payment.applicationUsername) item["user"] = *tx.payment.applicationUsername;
        if (tx.error) item["error"] = {{"code", static_cast<int>(tx.error->code)}, {"text", tx.error->text}};
        if (tx.originalTransactionIdentifier) item["original"] = *tx.originalTransactionIdentifier;
        list.push_back(std::move(item));
    }
    return foundation::toJsonText(foundation::OrderedJson{{"version", kVersion}, {"transactions", list}});
}

std::optional<std::vector<PaymentTransaction>> TransactionJournal::decode(std::string_view text) {
    foundation::Json root;
    if (!foundation::parseJsonObject(text, root)) return std::nullopt;
    // A missing version does not equal kVersion, so it also fails here.
    if (foundation::jsonMember(root, "version") != kVersion) return std::nullopt;
    const auto& list = foundation::jsonMember(root, "transactions");
    if (!list.is_array()) return std::nullopt;
    std::vector<PaymentTransaction> transactions;
    for (const auto& item : list) {
        auto tx = transactionFrom(item);
        // Stops at the first bad item rather than keeping the items read so far.
        if (!tx) return std::nullopt;
        transactions.push_back(std::move(*tx));
    }
    return transactions;
}

std::vector<PaymentTransaction> TransactionJournal::load() const {
    // A missing file is the normal empty state and is left as it is, with nothing moved or logged.
    if (!foundation::FileUtil::exists(path_)) return {};
    const auto text = foundation::FileUtil::readFile(path_);
    // Both a failed read and a failed decode fall through to moving the file aside.
    if (text) {
        if (auto transactions = decode(*text)) return std::move(*transactions);
    }
    if (const auto aside = StoreFile::moveAside(path_, "corrupt")) {
        QV_LOGF("store: unreadable transaction file moved aside to %@; starting empty", *aside);
    } else {
        // Removing the file when it cannot be renamed keeps the next load from tripping over the
        // same unreadable file.
        foundation::FileUtil::removeItem(path_);
        QV_LOGF("store: unreadable transaction file %@ removed; starting empty", path_);
    }
    return {};
}

bool TransactionJournal::save(const std::vector<PaymentTransaction>& transactions) const {
    const bool ok = StoreFile::writeOwnerOnly(path_, encode(transactions));
    if (!ok) QV_LOGF("store: could not write the transaction file %@", path_);
    return ok;
}

}  // namespace store
