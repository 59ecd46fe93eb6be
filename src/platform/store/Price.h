#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// A price as an exact decimal: a whole number of minor units (fen, two fraction digits), never
// a binary float. Prices compare and sort by that number.
class Price {
public:
    static constexpr int kFractionDigits = 2;

    Price() = default;

    // Plain decimal text: digits, optionally '.' and one or two more digits ("6", "6.5",
    // "0.99"). Anything else (a sign, blanks, a third fraction digit, an exponent, more than
    // 15 whole digits) is nullopt.
    static std::optional<Price> parse(std::string_view text);
    // Negative counts are taken as 0.
    static Price fromMinorUnits(std::int64_t units);

    std::int64_t minorUnits() const { return units_; }
    // The shortest exact text: 600 -> "6", 650 -> "6.5", 99 -> "0.99".
    std::string text() const;

    auto operator<=>(const Price&) const = default;

private:
    explicit Price(std::int64_t units) : units_(units) {}

    std::int64_t units_ = 0;
};

}  // namespace store
