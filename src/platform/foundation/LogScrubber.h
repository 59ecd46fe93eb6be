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
//   signatures    sig and any key containing "usersig" (userSig, txUserSig); the payment
//                 signatures: "sign" as the key's last word (sign, paySign, order_sign; not
//                 signIn, signType or a user's signLine) and any key containing "signstr" or
//                 "orderstr" (the signed order string)
//   tokens        any key containing "token" (token, qiNiuToken, uploadToken, deviceToken)
//   card numbers  any key containing "cardno" or "cardnum", bankCard
//   identity      idNo, identityNo, idNumber, identityNumber, identityCard, any key
//                 containing "idcard"
//   receipts      any key containing "receipt" (receipt, receipt-data, receiptData)
//   phone numbers any key containing "phone" or "mobile" (phone, userPhone, mobileNo,
//                 bindphone) except microphone, headphone, earphone, megaphone, iphone and
//                 automobile; "tel" as a word of the key (tel, telNo, contact_tel, TEL), so that
//                 hotel, intel or telescope pass. Words are the key's camelCase, '_', '-', '.'
//                 and digit runs: an all-lower-case "contacttel" passes, it reads as "hotel".
//   real names    any key containing "realname", "truename" or "cardholder"; a plain "name"
//                 only in an exchange that carries a person's real name (see carriesRealNames),
//                 since elsewhere it names a room, a gift or a nickname that the log should show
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
    // The key of a person's name ("name"), masked only where a real name is carried.
    static bool isRealNameKey(std::string_view key);
    // Whether the text belongs to an exchange that carries a real name: it names the bank card's
    // reply ("/confined/myBankCard") or its binding request ("/confined/bindingBankCard"), as
    // the debug lines of requests and replies do with their URL.
    static bool carriesRealNames(std::string_view text);

    // Scrubs a JSON text at every depth and returns it in compact form with key order kept.
    // Text that does not parse goes through scrubText instead, so a truncated or malformed
    // body leaks nothing either. `realNames`: the text is a body of an exchange that carries a
    // real name, so "name" is masked too.
    static std::string scrubJsonText(std::string_view jsonText, bool realNames = false);

    // Scrubs a JSON value the same way.
    static nlohmann::json scrubJson(const nlohmann::json& value, bool realNames = false);

    // Scrubs free text (a log message) by scanning it for
    //   "key": value  and  \"key\": value   (JSON and JSON quoted inside a JSON string),
    //   key=value     and  key: value        (URL queries, form bodies, header lines),
    // keeping everything else byte for byte. For the unquoted forms "code" counts only in a
    // URL query or form ("?code=" / "&code="), because "code=3" in a message is a status.
    // A text that carriesRealNames has its "name" values masked as well.
    static std::string scrubText(std::string_view text);

    // Header maps: a secret header's value is replaced whole, other values are scrubbed as text.
    static std::map<std::string, std::string> scrubHeaders(
        const std::map<std::string, std::string>& headers);
    static std::vector<std::pair<std::string, std::string>> scrubHeaders(
        const std::vector<std::pair<std::string, std::string>>& headers);
};

}  // namespace foundation
