// The withdrawal's limit as the server writes it, read in whole cents rounded down; what a typed
// amount is, the withdrawal screen's own tests walk.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "wallet/WithdrawAmount.h"

namespace {

using wallet::WithdrawAmount;

// Each row pairs a raw server limit with the cents limitCents must return and the text limitText
// must return. Anything that is not a plain non-negative decimal gives 0 cents, and an empty or
// absent limit is shown as "0"; every other input is shown exactly as written.
TEST(WithdrawAmountTest, TheLimitIsReadInCentsRoundedDownAndUnreadableAllowsNothing) {
    struct Row {
        std::optional<std::string> limit;
        std::int64_t cents;
        std::string shown;
    };
    // Values too large for the type stop at the int64 maximum. "92233720368547758.07" is exactly
    // 9223372036854775807 cents, and both ".08" and the 23-digit row stay at that ceiling.
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // Extra decimals are cut, not rounded: "100.019" gives 10001 and "0.999" gives 99. Surrounding
    // whitespace is accepted, while a sign, an exponent or a comma makes the limit unreadable.
    const std::vector<Row> rows = {
        {"100", 10000, "100"},
        {"100.00", 10000, "100.00"},
        {"100.5", 10050, "100.5"},
        {"100.019", 10001, "100.019"},
        {"0.999", 99, "0.999"},
        {" 20.00\n", 2000, " 20.00\n"},
        {".5", 50, ".5"},
        {"5.", 500, "5."},
        {"0.30000000000000004", 30, "0.30000000000000004"},
        {"92233720368547758.07", top, "92233720368547758.07"},
        {"92233720368547758.08", top, "92233720368547758.08"},
        {"99999999999999999999999", top, "99999999999999999999999"},
        {"-5", 0, "-5"},
        {"1e3", 0, "1e3"},
        {"abc", 0, "abc"},
        {"1,000", 0, "1,000"},
        {".", 0, "."},
        {"", 0, "0"},
        {std::nullopt, 0, "0"},
    };
    for (const auto& row : rows) {
        // An absent limit is labelled "(none)" so a failing row can still be told apart.
        SCOPED_TRACE(row.limit.value_or("(none)"));
        EXPECT_EQ(WithdrawAmount::limitCents(row.limit), row.cents);
        EXPECT_EQ(WithdrawAmount::limitText(row.limit), row.shown);
    }
}

}  // namespace
