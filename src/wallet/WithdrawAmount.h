#pragma once

// WithdrawAmount: the rules of a withdrawal's amount, in whole cents, never as a binary float.
//
// - What the user typed counts only as a whole: the text without the white space around it must
//   be an amount StringUtil::checkTheAmount accepts (up to ten integer digits, up to two
//   decimals) and above 0. "12abc", "12.999", "1e3", "0x10" or "-1" are no amount, so the
//   amount confirmed in the pop-up is the amount that goes to the server.
// - The server's limit (`todayAmt`) is read as a decimal rounded down to the cent; a missing,
//   negative or unreadable limit allows nothing (0), and it shows as "0" when missing.
//
// Plain functions, any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wallet {

class WithdrawAmount {
public:
    WithdrawAmount() = delete;

    // The text without the ASCII white space around it.
    static std::string trimmed(std::string_view text);
    // The typed amount in cents; nullopt when the trimmed text is no amount or not above 0.
    static std::optional<std::int64_t> typedCents(std::string_view text);
    // The limit in cents, rounded down: digits with an optional point and digits, white space
    // around allowed; anything else 0. A limit past the range of cents stays at its top.
    static std::int64_t limitCents(const std::optional<std::string>& limit);
    // The limit as the user reads it: the server's text, "0" when missing or empty.
    static std::string limitText(const std::optional<std::string>& limit);
};

}  // namespace wallet
