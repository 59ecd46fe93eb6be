#include "foundation/Device.h"

#include <cctype>
#include <charconv>
#include <string>

#include "foundation/Settings.h"

namespace foundation {

double Device::systemVersion() { return versionNumber(Settings::shared().get("device.systemVersion")); }

double Device::versionNumber(std::string_view text) {
    auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const bool negative = start < i && text[start] == '-';
    const std::size_t digits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    // One decimal point and its digits; the second point of "8.1.2" ends the number.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
    }
    const std::string_view number = text.substr(digits, i - digits);
    if (number.empty() || number == ".") return 0;
    double value = 0;
    // from_chars wants a leading digit: ".5" is read as "0.5".
    const std::string padded = number.front() == '.' ? "0" + std::string(number) : std::string(number);
    const auto [end, ec] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
    if (ec != std::errc() || end != padded.data() + padded.size()) return 0;
    return negative ? -value : value;
}

}  // namespace foundation
