// The payment queue's transaction file (the unfinished transactions kept across restarts).
// Properties: what reads is read back the same from what it writes, and every transaction holds
// the file's numbers as written (quantity, state, error code) with a state the queue knows, and
// the payer's name as written (none when the file gives none).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "FuzzCheck.h"
#include "foundation/Json.h"
#include "store/TransactionJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto transactions = store::TransactionJournal::decode(text);
    if (!transactions) return 0;
    QV_FUZZ_CHECK(store::TransactionJournal::decode(store::TransactionJournal::encode(*transactions)) == transactions);

    foundation::Json file;
    QV_FUZZ_CHECK(foundation::parseJsonObject(text, file));
    const auto& items = foundation::jsonMember(file, "transactions");
    QV_FUZZ_CHECK(items.size() == transactions->size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& tx = (*transactions)[i];
        QV_FUZZ_CHECK(!tx.transactionIdentifier.empty());
        QV_FUZZ_CHECK(foundation::jsonMember(items[i], "quantity") == tx.payment.quantity);
        QV_FUZZ_CHECK(foundation::jsonMember(items[i], "state") == static_cast<int>(tx.state));
        QV_FUZZ_CHECK(tx.state >= store::TransactionState::Purchasing && tx.state <= store::TransactionState::Deferred);
        const auto& user = foundation::jsonMember(items[i], "user");
        QV_FUZZ_CHECK(user.is_null() ? !tx.payment.applicationUsername
                                     : tx.payment.applicationUsername == user.get<std::string>());
        if (tx.error) {
            QV_FUZZ_CHECK(foundation::jsonMember(foundation::jsonMember(items[i], "error"), "code") ==
                          static_cast<int>(tx.error->code));
        }
    }
    return 0;
}
