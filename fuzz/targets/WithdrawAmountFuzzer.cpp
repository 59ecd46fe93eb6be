// The amounts of a withdrawal: what the user typed and the server's limit, read in cents.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "shell/StringUtil.h"
#include "wallet/WithdrawAmount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A limit is never negative, whatever the server wrote.
    QV_FUZZ_CHECK(wallet::WithdrawAmount::limitCents(text) >= 0);
    QV_FUZZ_CHECK(wallet::WithdrawAmount::limitCents(std::nullopt) == 0);
    const auto cents = wallet::WithdrawAmount::typedCents(text);
    if (cents) {
        // An amount is above 0, at most ten integer digits and two decimals, and is the same
        // number whichever way it is read: the pop-up and the server see the same amount.
        const std::string trimmed = wallet::WithdrawAmount::trimmed(text);
        QV_FUZZ_CHECK(*cents > 0 && *cents <= 999999999999);
        QV_FUZZ_CHECK(shell::StringUtil::checkTheAmount(trimmed));
        QV_FUZZ_CHECK(wallet::WithdrawAmount::typedCents(trimmed) == cents);
        QV_FUZZ_CHECK(wallet::WithdrawAmount::limitCents(trimmed) == *cents);
    }
    return 0;
}
