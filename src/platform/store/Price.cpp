#include "store/Price.h"

namespace store {

namespace {
constexpr std::int64_t kScale = 100;  // 10 ^ kFractionDigits
constexpr std::size_t kMaxWholeDigits = 15;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

std::optional<Price> Price::parse(std::string_view text) {
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty() || whole.size() > kMaxWholeDigits) return std::nullopt;
    if (dot != std::string_view::npos && (fraction.empty() || fraction.size() > kFractionDigits)) {
        return std::nullopt;
    }
    std::int64_t units = 0;
    for (char c : whole) {
        if (!isDigit(c)) return std::nullopt;
        units = units * 10 + (c - '0');
    }
    std::int64_t cents = 0;
    for (std::size_t i = 0; i < kFractionDigits; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (!isDigit(c)) return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    return Price(units * kScale + cents);
}

Price Price::fromMinorUnits(std::int64_t units) {
    return Price(units < 0 ? 0 : units);
}

std::string Price::text() const {
    std::string out = std::to_string(units_ / kScale);
    const std::int64_t cents = units_ % kScale;
    if (cents != 0) {
        out.push_back('.');
        out.push_back(static_cast<char>('0' + cents / 10));
        if (cents % 10 != 0) out.push_back(static_cast<char>('0' + cents % 10));
    }
    return out;
}

}  // namespace store
