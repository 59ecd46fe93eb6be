#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Utf16.h"

namespace shell {

// Stateless checks of what users type, and small text formatting helpers.
//
// A text argument is optional: std::nullopt stands for "no text" (an unset field) and never
// passes a check. A std::string, a string literal or an std::optional<std::string> may be
// passed as they are.
//
// Pattern checks compare the WHOLE text with their pattern (foundation::Regex full match).
// Where a check says "spaces removed", every U+0020 anywhere in the text is dropped first;
// tabs, line breaks and other white space stay and make the check fail. "\d" means the ASCII
// digits only. Counts and ranges are UTF-16 units.
class StringUtil {
public:
    using TextArg = std::optional<std::string_view>;

    // The identity-number and nickname patterns, shared with ToolMethod's checks (which match
    // the text as it is, without removing spaces).
    static constexpr std::string_view kIdentityPattern = "^(\\d{14}|\\d{17})(\\d|[xX])$";
    static constexpr std::string_view kNickNamePattern = "^[a-zA-Z0-9一-龥]+$";

    StringUtil() = delete;

    // True for no text and for a text that is empty once its spaces are removed (a text holding
    // only a line break is not empty).
    static bool isNullOrEmpty(TextArg text);
    // The text with every U+0020 removed, wherever it stands; no text gives "".
    static std::string trimSpacesOfString(TextArg text);
    // The same as trimSpacesOfString: line breaks stay in the text.
    static std::string removeSpaceAndNewline(TextArg text);

    // --- checks of the sign-in, registration and payment forms
    // Spaces removed, then a 1 followed by ten digits.
    static bool validateMobilePhone(TextArg text);
    // Spaces removed, then six digits.
    static bool validateValidateCode(TextArg text);
    // Spaces removed, then 8 to 16 ASCII letters and digits.
    static bool validatePSW(TextArg text);
    // Empty text: false. Otherwise spaces removed, then 15 or 18 characters, all digits except
    // that the last may be "x" or "X".
    static bool validateIdentity(TextArg text);
    // No spaces removed: a whole part of "0" or 1 to 10 digits without a leading zero,
    // optionally a point and one or two digits.
    static bool checkTheAmount(TextArg text);

    // --- further checks (spaces removed first in each)
    static bool validateEmail(TextArg text);
    // Six ASCII letters and digits.
    static bool validateInviteCode(TextArg text);
    // An ASCII letter followed by four digits.
    static bool valiInviteCode(TextArg text);
    // Either one single character other than % & ' , ; = ? $ and ", or any run (the empty one
    // too) of ASCII letters and digits.
    static bool validatePassword(TextArg text);
    // 6 to 20 ASCII letters and digits.
    static bool valiLoginPSW(TextArg text);
    // 8 to 16 ASCII letters and digits.
    static bool valiTransPSW(TextArg text);
    // One or more CJK ideographs U+4E00...U+9FA5.
    static bool validateChinese(TextArg text);
    // 4 to 13 characters of CJK ideographs, ASCII letters, digits, ",", "_" and "-".
    static bool validateMutilNickName(TextArg text);
    // Either 2 to 7 CJK ideographs, or 4 to 14 of ASCII letters, digits, ",", "_" and "-"
    // (each alternative must cover the whole text).
    static bool validateNickName(TextArg text);
    // Either up to 7 CJK ideographs or up to 10 ASCII letters and digits (the empty text too).
    static bool validateNickNameLimit(TextArg text);
    // One or more ASCII letters, digits and CJK ideographs.
    static bool canBeNickName(TextArg text);

    // True when the text holds a U+0020 anywhere (no text: false).
    static bool isBlank(TextArg text);
    // True when every code point is an ASCII letter or digit, "_" or in U+4E00...U+9FA6; the
    // empty text gives true, no text false.
    static bool isChineseCharacterAndLettersAndNumbersAndUnderScore(TextArg text);

    // A copy whose `range` is replaced by as many "*" as the range is long, when the text is at
    // least as long as the range's end; otherwise the text unchanged (no text gives "").
    static std::string starsReplacedOfString(TextArg text, foundation::Utf16Range range);

    // A money amount rounded DOWN (toward minus infinity) to `digits` places after the point
    // (a negative count counts as 0) and written in its shortest form, without trailing zeros:
    // 12.5 with 2 digits is "12.5", 3.999 with 2 digits "3.99", 7 "7".
    // Above 10000 the amount is counted in units of 10000: "1.23万" plus "元" when `showYuan`;
    // otherwise "<amount>元" whatever `showYuan` says. The amount is the single-precision value
    // the callers hold; its digits are those of its shortest decimal text, so 19.99f keeps
    // "19.99" instead of the "19.98" its binary value would round down to. A value that is
    // not finite counts as 0.
    static std::string notRounding(float amount, int digits, bool showYuan);

    // How long ago `date` (seconds since the Unix epoch) was, seen from the main run loop's
    // wall clock: "刚刚" for less than a minute (and for a date in the future), then
    // "%ld分钟前", "%ld小时前", "%ld天前", "%ld周前" (7 days), "%ld月前" (28 days), "%ld年前"
    // (336 days), each counted down from whole minutes.
    static std::string compareCurrentTimeTreasure(double date);
};

}  // namespace shell
