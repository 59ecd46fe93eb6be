/*
 * Turns a withdrawal amount typed by the user, and the limit sent by the server, into whole cents
 * using integer arithmetic only. typedCents trims the text, lets StringUtil::checkTheAmount vet
 * it, parses it with decimalCents and refuses zero. limitCents parses without that check and falls
 * back to 0. limitText only picks the text to show.
 */
#include "wallet/WithdrawAmount.h"

#include <limits>

#include "shell/StringUtil.h"

namespace wallet {

namespace {

constexpr std::int64_t kCentsPerUnit = 100;
constexpr std::int64_t kMaxCents = std::numeric_limits<std::int64_t>::max();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, an optional point and digits (at least one digit somewhere), in cents rounded down;
// nullopt for anything else. Saturates at kMaxCents.
std::optional<std::int64_t> decimalCents(std::string_view text) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return std::nullopt;
    std::int64_t units = 0;
    bool saturated = false;
    for (char c : whole) {
        if (!isDigit(c)) return std::nullopt;
        // Stops taking digits once units * 10 + digit would pass kMaxCents / 100, so units * 100
        // can never overflow; the remaining digits are still checked.
        if (units > (kMaxCents / kCentsPerUnit - (c - '0')) / 10) saturated = true;
        if (!saturated) units = units * 10 + (c - '0');
    }
    std::int64_t cents = 0;
    // Only the first two decimals count; later ones are checked, then dropped, so "1.239" gives
    // 123 and ".5" gives 50.
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        if (!isDigit(fraction[i])) return std::nullopt;
        if (i == 0) cents += (fraction[i] - '0') * 10;
        if (i == 1) cents += fraction[i] - '0';
    }
    // The fraction is at most 99 cents here, so this test keeps units * 100 + cents in range; past
    // it, the result stays at the top.
    if (saturated || units > (kMaxCents - cents) / kCentsPerUnit) return kMaxCents;
    return units * kCentsPerUnit + cents;
}

}  // namespace

std::string WithdrawAmount::trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::optional<std::int64_t> WithdrawAmount::typedCents(std::string_view text) {
    const std::string amount = trimmed(text);
    if (!shell::StringUtil::checkTheAmount(amount)) return std::nullopt;
    const auto cents = decimalCents(amount);
    // "0.00" parses to 0 and is refused just like an unreadable text.
    if (!cents || *cents <= 0) return std::nullopt;
    return cents;
}

std::int64_t WithdrawAmount::limitCents(const std::optional<std::string>& limit) {
    if (!limit) return 0;
    // "-1" fails the digit check and so becomes 0.
    return decimalCents(trimmed(*limit)).value_or(0);
}

std::string WithdrawAmount::limitText(const std::optional<std::string>& limit) {
    return limit && !limit->empty() ? *limit : std::string("0");
}

}  // namespace wallet
