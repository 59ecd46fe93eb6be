#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

// Replaces the values of secret and personal fields by "***" before anything reaches the log.
//
// Secret keys (isSecretKey) are matched without regard to case, '-', '_' and '.':
//   passwords     any key containing "password", "passwd" or "pwd" (password, passWord,
//                 newPassword, oldPassword, tradePassword, tradePwd, roomPassword, ...)
//   secrets       any key containing "secret" (secretNumber, appSecret, ...)
//   codes         code, verifyCode, smsCode, vcode, checkCode, authCode, validCode, captcha
//   tickets       any key containing "ticket"
//   signatures    sig and any key containing "usersig" (userSig, txUserSig)
//   tokens        any key containing "token" (token, qiNiuToken, uploadToken, deviceToken)
//   card numbers  any key containing "cardno" or "cardnum", bankCard
//   identity      idNo, identityNo, idNumber, identityNumber, identityCard, any key
//                 containing "idcard"
//   receipts      any key containing "receipt" (receipt, receipt-data, receiptData)
//   phone numbers phone, phoneNo, phoneNumber, mobile, mobileNo, mobilePhone, telephone (the
//                 sign-in and registration bodies, the user record)
//   HTTP          authorization, proxy-authorization, cookie, set-cookie
// The broad "contains" rules mask a few harmless fields too (tokenExpire, ticketCount); a
// readable log matters less than a secret that slips through.
//
// Which values are masked:
// - Strings, numbers, objects and arrays under a secret key are replaced by "***" whole.
// - Booleans and null are kept: they carry no secret and some are flags worth seeing (a room
//   record's "secret": true only says that the room has a password).
// - "code" is masked only when its value is a string. Request bodies send verification codes
//   as text, while every reply envelope carries a numeric status "code" that the log must keep
//   ({"success":false,"code":3,...}).
// - A string value that holds JSON or a URL is scrubbed inside as well.
class LogScrubber {
public:
    static constexpr std::string_view kMask = "***";

    static bool isSecretKey(std::string_view key);

    // Scrubs a JSON text at every depth and returns it in compact form with key order kept.
    // Text that does not parse goes through scrubText instead, so a truncated or malformed
    // body leaks nothing either.
    static std::string scrubJsonText(std::string_view jsonText);

    // Scrubs a JSON value the same way.
    static nlohmann::json scrubJson(const nlohmann::json& value);

    // Scrubs free text (a log message) by scanning it for
    //   "key": value  and  \"key\": value   (JSON and JSON quoted inside a JSON string),
    //   key=value     and  key: value        (URL queries, form bodies, header lines),
    // keeping everything else byte for byte. For the unquoted forms "code" counts only in a
    // URL query or form ("?code=" / "&code="), because "code=3" in a message is a status.
    static std::string scrubText(std::string_view text);

    // Header maps: a secret header's value is replaced whole, other values are scrubbed as text.
    static std::map<std::string, std::string> scrubHeaders(
        const std::map<std::string, std::string>& headers);
    static std::vector<std::pair<std::string, std::string>> scrubHeaders(
        const std::vector<std::pair<std::string, std::string>>& headers);
};

}  // namespace foundation
