/*
 * Implements the input checks and text formatting of StringUtil. Most checks go through two local
 * helpers. Both turn no text into false and hand the whole text to a full regex match: one after
 * dropping every U+0020, the other with the text as it is. The money formatter takes the float's
 * shortest fixed-point decimal text and cuts it as a digit string, with a decimal increment helper
 * for negative values. The relative-time formatter sorts whole minutes, measured against the main
 * run loop's wall clock, into units. Nothing is kept between calls.
 */
#include "shell/StringUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/Format.h"
#include "foundation/Regex.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"

namespace shell {

namespace {

// Spaces removed, then the whole text against the pattern; no text never matches.
bool matchesWithoutSpaces(StringUtil::TextArg text, std::string_view pattern) {
    if (!text) return false;
    return foundation::Regex::fullMatch(pattern, foundation::Text::removeSpaces(*text));
}

bool matchesAsIs(StringUtil::TextArg text, std::string_view pattern) {
    if (!text) return false;
    return foundation::Regex::fullMatch(pattern, *text);
}

// Adds one to the decimal number written in `digits` (ASCII digits only), growing it when the
// carry runs off the front ("99" -> "100").
void incrementDecimal(std::string& digits) {
    // Walks from the last digit: each 9 becomes 0 and carries, and the first other digit takes the
    // one and ends the walk, so "129" gives "130".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached only when every digit was 9 or the text is empty: "999" becomes "1000" and ""
    // becomes "1".
    digits.insert(digits.begin(), '1');
}

// The shortest decimal text of `value` cut down (toward minus infinity) to `digits` places,
// without trailing zeros after the point.
std::string roundedDown(float value, int digits) {
    // A negative place count means zero places, so the result is then a whole number.
    const std::size_t places = static_cast<std::size_t>(std::max(digits, 0));

    // Fixed format with no precision writes the shortest text that reads back as the same float,
    // which is how 19.99f keeps "19.99"; 96 characters hold any finite float written this way.
    char buffer[96];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);

    // The sign is set aside so the digits can be cut and incremented as an unsigned magnitude; it
    // is put back at the end.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.erase(0, 1);
    // A whole value such as 7 has no point, so its fraction stays empty.
    const std::size_t point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);

    bool cutNonZero = false;
    // Only digits past `places` are cut, and cutNonZero notes whether any of them was non-zero:
    // "3.999" to 2 places keeps "99", cuts "9" and sets it.
    if (fraction.size() > places) {
        cutNonZero = fraction.find_first_not_of('0', places) != std::string::npos;
        fraction.resize(places);
    }
    if (negative && cutNonZero) {
        // Down means away from zero for a negative amount: -1.234 to 2 places is -1.24.
        std::string all = whole + fraction;
        // Whole and fraction are joined so the carry can run from the last kept place into the
        // whole part: -1.999 to 2 places joins "199", which becomes "200" and splits into "2" and
        // "00", giving "-2".
        incrementDecimal(all);
        // The fraction keeps its length, so an extra digit from the carry lands in the whole part.
        whole = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(all.size() - fraction.size());
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string out = whole;
    if (!fraction.empty()) out += "." + fraction;
    // Only a negative zero such as -0.0f gets here as all zeros, because a cut non-zero digit
    // always increments; dropping its sign means "-0" is never returned.
    const bool isZero = out.find_first_not_of("0.") == std::string::npos;
    if (negative && !isZero) out.insert(out.begin(), '-');
    return out;
}

}  // namespace

bool StringUtil::isNullOrEmpty(TextArg text) {
    return !text || foundation::Text::removeSpaces(*text).empty();
}

std::string StringUtil::trimSpacesOfString(TextArg text) {
    return text ? foundation::Text::removeSpaces(*text) : std::string();
}

std::string StringUtil::removeSpaceAndNewline(TextArg text) {
    return trimSpacesOfString(text);
}

bool StringUtil::validateMobilePhone(TextArg text) {
    return matchesWithoutSpaces(text, "^1\\d{10}$");
}

bool StringUtil::validateValidateCode(TextArg text) {
    return matchesWithoutSpaces(text, "^\\d{6}$");
}

bool StringUtil::validatePSW(TextArg text) {
    return matchesWithoutSpaces(text, "^[A-Za-z0-9]{8,16}$");
}

bool StringUtil::validateIdentity(TextArg text) {
    // The empty text is turned down before the pattern is tried; a text of only spaces passes this
    // test and then fails the pattern once its spaces are gone.
    if (!text || text->empty()) return false;
    return matchesWithoutSpaces(text, kIdentityPattern);
}

bool StringUtil::checkTheAmount(TextArg text) {
    // The text is matched as it is, so a space anywhere fails: "0.5" and "1234567890.12" pass,
    // while "012", "1.234" and "1 2" do not.
    return matchesAsIs(text, "^(([1-9]\\d{0,9})|0)(\\.\\d{1,2})?$");
}

bool StringUtil::validateEmail(TextArg text) {
    return matchesWithoutSpaces(text, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
}

bool StringUtil::validateInviteCode(TextArg text) {
    return matchesWithoutSpaces(text, "^[a-zA-Z0-9]{6}$");
}

bool StringUtil::valiInviteCode(TextArg text) {
    return matchesWithoutSpaces(text, "^[a-zA-Z]\\d{4}$");
}

bool StringUtil::validatePassword(TextArg text) {
    return matchesWithoutSpaces(text, "^([^%&',;=?$\"])|([A-Za-z0-9]*)$");
}

bool StringUtil::valiLoginPSW(TextArg text) {
    return matchesWithoutSpaces(text, "^[A-Za-z0-9]{6,20}$");
}

bool StringUtil::valiTransPSW(TextArg text) {
    return matchesWithoutSpaces(text, "^[A-Za-z0-9]{8,16}$");
}

bool StringUtil::validateChinese(TextArg text) {
    return matchesWithoutSpaces(text, "^[\\u4E00-\\u9FA5]+$");
}

bool StringUtil::validateMutilNickName(TextArg text) {
    return matchesWithoutSpaces(text, "^([一-龥A-Za-z0-9,_-]{4,13})$");
}

bool StringUtil::validateNickName(TextArg text) {
    return matchesWithoutSpaces(text, "^([一-龥]{2,7})|([A-Za-z0-9,_-]{4,14})$");
}

bool StringUtil::validateNickNameLimit(TextArg text) {
    return matchesWithoutSpaces(text, "^([一-龥]{0,7})|([A-Za-z0-9]{0,10})$");
}

bool StringUtil::canBeNickName(TextArg text) {
    return matchesWithoutSpaces(text, kNickNamePattern);
}

bool StringUtil::isBlank(TextArg text) {
    return text && text->find(' ') != std::string_view::npos;
}

bool StringUtil::isChineseCharacterAndLettersAndNumbersAndUnderScore(TextArg text) {
    if (!text) return false;
    std::size_t pos = 0;
    // decode moves pos past the code point it returns, and the loop relies on that to end; a
    // character outside the BMP is tested once, as one code point.
    while (pos < text->size()) {
        const char32_t cp = foundation::Utf16::decode(*text, pos);
        const bool allowed = foundation::Text::isAsciiLetter(cp) ||
                             foundation::Text::isAsciiDigit(cp) || cp == U'_' ||
                             (cp >= 0x4E00 && cp <= 0x9FA6);
        if (!allowed) return false;
    }
    return true;
}

std::string StringUtil::starsReplacedOfString(TextArg text, foundation::Utf16Range range) {
    if (!text) return std::string();
    // A range that ends past the text's UTF-16 length leaves the text unchanged, for example a
    // range ending at unit 7 on a 6-unit text.
    if (foundation::Utf16::length(*text) < range.end()) return std::string(*text);
    // The replacement holds range.length stars, so the length is kept: "13812345678" with a range
    // at 3, 4 long, gives "138****5678".
    return foundation::Utf16::replace(*text, range, std::string(range.length, '*'));
}

std::string StringUtil::notRounding(float amount, int digits, bool showYuan) {
    // NaN and the infinities become 0 before any comparison, so they give "0元".
    if (!std::isfinite(amount)) amount = 0.0f;
    // Strictly above: 10000 itself stays "10000元". 123456 with 2 digits becomes 12.3456, is cut to
    // "12.34", and gives "12.34万", plus "元" when showYuan is set.
    if (amount > 10000.0f) {
        const float tenThousands = amount / 10000.0f;
        return foundation::Format::format("%@万%@", roundedDown(tenThousands, digits),
                                          showYuan ? "元" : "");
    }
    return foundation::Format::format("%@元", roundedDown(amount, digits));
}

std::string StringUtil::compareCurrentTimeTreasure(double date) {
    const double interval = foundation::RunLoop::main().wallNow() - date;
    if (!(interval >= 60.0)) return "刚刚";  // also a date in the future, and NaN
    // Whole minutes; a date absurdly far back saturates instead of overflowing.
    const std::int64_t minutes = static_cast<std::int64_t>(std::min(interval / 60.0, 9.0e18));
    // Each limit is one minute below the next unit: 1439 is a day less one minute, so 1440 minutes
    // already counts as 1 day, and 239 minutes gives 3 hours.
    if (minutes <= 59) return foundation::Format::format("%ld分钟前", minutes);
    if (minutes <= 1439) return foundation::Format::format("%ld小时前", minutes / 60);
    if (minutes <= 10079) return foundation::Format::format("%ld天前", minutes / 1440);
    // A week is 10080 minutes and a month 40320 (28 days), so 30 days (43200 minutes) gives 1
    // month.
    if (minutes <= 40319) return foundation::Format::format("%ld周前", minutes / 10080);
    if (minutes <= 483839) return foundation::Format::format("%ld月前", minutes / 40320);
    // From 483840 minutes (336 days) on, years are counted, so 365 days (525600 minutes) gives 1.
    return foundation::Format::format("%ld年前", minutes / 483840);
}

}  // namespace shell
