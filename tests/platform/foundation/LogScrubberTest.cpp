/*
 * Checks LogScrubber, which hides secret values in log text by replacing them with "***". JSON
 * text is parsed and scrubbed key by key, keeping key order, value types of plain fields, and JSON
 * or query text held inside string values. Text that does not parse, or nests too deeply, falls
 * back to a text scan covering query strings, forms, escaped JSON and header lines. Other checks
 * cover header maps masked by name in any case, the key table with look-alike keys that must stay
 * visible, linear-time scanning and real names masked only in bank-card exchanges or when the
 * caller asks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/LogScrubber.h"

namespace foundation {
namespace {

using nlohmann::json;

// Records one failure for each secret still present, printing the whole scrubbed text.
void expectNoneOf(const std::string& text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        EXPECT_EQ(text.find(secret), std::string::npos)
            << "\"" << secret << "\" leaked in " << text;
    }
}

// A sign-in body mixing secret fields with plain ones; each secret value must be gone and platform
// and version kept.
TEST(LogScrubberTest, SignInRequestBodyKeepsNoSecret) {
    const std::string body = R"({"phone":"13800138000","password":"Secr3t!pw","code":"824613",)"
                             R"("deviceToken":"a1b2c3d4e5","platform":"linux","version":"1.2.0",)"
                             R"("tradePwd":"665544","newPassword":"N3w!pass"})";
    const std::string scrubbed = LogScrubber::scrubJsonText(body);
    expectNoneOf(scrubbed, {"13800138000", "Secr3t!pw", "824613", "a1b2c3d4e5", "665544", "N3w!pass"});

    // The output must still be valid JSON, with masked values as the string "***".
    const json out = json::parse(scrubbed);
    EXPECT_EQ(out["password"], "***");
    EXPECT_EQ(out["code"], "***");
    EXPECT_EQ(out["phone"], "***");
    EXPECT_EQ(out["platform"], "linux");
    EXPECT_EQ(out["version"], "1.2.0");
    // Key order is kept so the logged body reads like the one sent.
    EXPECT_EQ(scrubbed.rfind(R"({"phone":"***","password":"***",)", 0), 0u);
}

TEST(LogScrubberTest, NestedReplyMasksTicketSignatureCardAndIdentityAtAnyDepth) {
    // Secrets sit at several depths, in arrays and nested objects; cardNo is a number and
    // receipt-data an object.
    const std::string reply = R"({
        "success": true, "code": 0, "msg": "ok",
        "data": {
            "userId": 10086, "nickname": "小明",
            "ticket": "T-7f3a9c", "txUserSig": "eJyrVkrOSS1SsopWMjQw",
            "im": {"userSig": "sig-xyz-123", "sdkAppId": 1400000000},
            "rooms": [{"roomId": 1, "secret": true, "roomPassword": "8888"},
                      {"roomId": 2, "secret": false, "qiNiuToken": "qn:tok:9"}],
            "bank": {"cardNo": 6222021234567890, "idNo": "110101199001011234",
                     "receipt-data": {"raw": "MIIbase64receipt"}},
            "avatar": null
        }
    })";
    const std::string scrubbed = LogScrubber::scrubJsonText(reply);
    expectNoneOf(scrubbed, {"T-7f3a9c", "eJyrVkrOSS1SsopWMjQw", "sig-xyz-123", "8888", "qn:tok:9",
                            "6222021234567890", "110101199001011234", "MIIbase64receipt"});

    const json out = json::parse(scrubbed);
    // "code" is a secret key, yet its numeric 0 here is expected to survive, as are booleans.
    EXPECT_EQ(out["code"], 0) << "the numeric status of a reply stays readable";
    EXPECT_EQ(out["success"], true);
    EXPECT_EQ(out["data"]["nickname"], "小明");
    EXPECT_EQ(out["data"]["im"]["sdkAppId"], 1400000000);
    EXPECT_EQ(out["data"]["rooms"][0]["secret"], true) << "booleans carry no secret";
    EXPECT_EQ(out["data"]["rooms"][1]["secret"], false);
    // A numeric secret is replaced by the string "***", and a secret key holding an object loses
    // the whole object.
    EXPECT_EQ(out["data"]["bank"]["cardNo"], "***");
    EXPECT_EQ(out["data"]["bank"]["receipt-data"], "***");
    // A null under a plain key stays null.
    EXPECT_TRUE(out["data"]["avatar"].is_null());
}

TEST(LogScrubberTest, JsonHeldInsideAStringValueIsScrubbedToo) {
    // payload holds JSON as a string and link holds a query string; secrets inside both must be
    // masked.
    const std::string body = R"({"type":"push","payload":"{\"ticket\":\"T-inner\",\"count\":2}",)"
                             R"("link":"https://h.example/pay?order=9&ticket=T-url&code=4321"})";
    const std::string scrubbed = LogScrubber::scrubJsonText(body);
    expectNoneOf(scrubbed, {"T-inner", "T-url", "4321"});
    const json out = json::parse(scrubbed);
    // The payload is still a string that parses back as JSON, with its plain count kept.
    EXPECT_EQ(json::parse(out["payload"].get<std::string>())["count"], 2);
    EXPECT_NE(out["link"].get<std::string>().find("order=9"), std::string::npos);
}

TEST(LogScrubberTest, MalformedOrTruncatedJsonFallsBackToTheTextScan) {
    // The body is cut inside a string, so parsing fails; the text scan must still mask the open
    // userSig value.
    const std::string truncated =
        R"({"phone":"138","password":"Secr3t!pw","ticket":"T-abc-def","userSig":"sig-cut)";
    const std::string scrubbed = LogScrubber::scrubJsonText(truncated);
    expectNoneOf(scrubbed, {"138", "Secr3t!pw", "T-abc-def", "sig-cut"});
    EXPECT_NE(scrubbed.find(R"("phone":"***")"), std::string::npos);

    // Not JSON at all: a key with a capital letter, spaces around the colon, single quotes and a
    // bare number after vcode.
    const std::string notJson = "body={\"Password\" : \"p@ss w0rd\", 'x': 1, \"vcode\":55 ";
    const std::string text = LogScrubber::scrubJsonText(notJson);
    expectNoneOf(text, {"p@ss w0rd", "55"});
    EXPECT_NE(text.find("\"Password\" : \"***\""), std::string::npos);
}

TEST(LogScrubberTest, TextScanCoversQueriesFormsEscapedJsonAndHeaderLines) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // In these cases "code=5678" in a query and the string "123456" are masked, while "code=3" in
    // free text and the numeric code in a reply stay. A secret key with an object value has the
    // whole object, braces and nested "}" included, replaced by ***. A backslash-escaped quote
    // inside a value does not end it early.
    const std::vector<Case> cases = {
        {"GET /api/user?uid=7&ticket=T-1&code=5678", "GET /api/user?uid=7&ticket=***&code=***"},
        {"POST form: phone=138&pwd=abc123&smsCode=9911",
         "POST form: phone=***&pwd=***&smsCode=***"},
        {"reply code=3 message=busy", "reply code=3 message=busy"},
        {R"(extra={\"txUserSig\":\"eJx\\\"q\",\"n\":1})",
         R"(extra={\"txUserSig\":\"***\",\"n\":1})"},
        {"Ticket: T-99\r\nAccept: */*", "Ticket: ***\r\nAccept: */*"},
        {R"({"code":3,"msg":"验证码错误"})", R"({"code":3,"msg":"验证码错误"})"},
        {R"({"code":"123456"})", R"({"code":"***"})"},
        {R"({"secret":true,"secretNumber":"6222 0000 1111"})",
         R"({"secret":true,"secretNumber":"***"})"},
        {R"({"receipt":{"a":[1,{"b":"}"}]},"ok":1})", R"({"receipt":***,"ok":1})"},
        {"nothing secret here: a=1, b=2", "nothing secret here: a=1, b=2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogScrubber::scrubText(c.text), c.expected) << c.text;
    }
}

TEST(LogScrubberTest, QuotedKeysAreReadToTheirClosingQuote) {
    // Eighty x's before "Password", so keys of any length must be read in full.
    const std::string longKey = std::string(80, 'x') + "Password";
    struct Case {
        std::string text;
        std::string expected;
    };
    // Quoted keys are read to their real closing quote, skipping escaped quotes; with one extra
    // level of escaping the same holds. A masked value that is itself a secret key has its own
    // value masked too, as in "ticket: token: abc def".
    const std::vector<Case> cases = {
        // An escaped quote inside the key, in a truncated body that only the scanner sees.
        {R"({"a\"password":"hunter2","n":1)", R"({"a\"password":"***","n":1)"},
        {R"({"pass\\word":"hunter2")", R"({"pass\\word":"***")"},
        // Keys of any length.
        {"{\"" + longKey + "\":\"hunter2\",\"n\":1", "{\"" + longKey + "\":\"***\",\"n\":1"},
        // The same inside a JSON string (one level of escaping).
        {R"(extra={\"a\\\"ticket\":\"T-1\"})", R"(extra={\"a\\\"ticket\":\"***\"})"},
        // A quoted "key" spanning free text: what it spans is scanned as well.
        {R"("a, token=T-9, Password":"x")", R"("a, token=***, Password":"***")"},
        // Broken text where a secret's masked "value" turns out to be a key of its own.
        {R"({"ticket": "token": "abc", "n":1)", R"({"ticket": "***": "***", "n":1)"},
        {"ticket: token: abc def", "ticket: *** *** def"},
        // A quote that opens no key leaves the text as it was.
        {R"(say "hi" to "you": ok)", R"(say "hi" to "you": ok)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogScrubber::scrubText(c.text), c.expected) << c.text;
    }
    // In a JSON document too, a key that holds a pair is shown scrubbed.
    EXPECT_EQ(LogScrubber::scrubJsonText(R"({"n":1,"a token=T-9":2})"),
              R"({"n":1,"a token=***":"***"})");
}

TEST(LogScrubberTest, OnlyRealKeyValuePairsAreMasked) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Runs of '=' after a key name are not an assignment, so "token=====" and "token==abc" stay,
    // while a value's trailing '=' padding after a real '=' is masked with it.
    const std::vector<Case> cases = {
        {"https://h.example/api/user/token=====debug response ==== {\"ok\":1}",
         "https://h.example/api/user/token=====debug response ==== {\"ok\":1}"},
        {"=====debug response", "=====debug response"},
        {"https://h.example/x?ticket=T-5=====debug response ====",
         "https://h.example/x?ticket=***=====debug response ===="},
        {"token==abc Ticket:: x", "token==abc Ticket:: x"},
        {"sig=YWJj== next", "sig=*** next"},  // base64 padding stays part of the value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogScrubber::scrubText(c.text), c.expected) << c.text;
    }
}

TEST(LogScrubberTest, DeeplyNestedInputIsScrubbedWithoutRecursingIntoIt) {
    // 200000 levels of brackets; scrubbing must finish without deep recursion.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    // A reply over the nesting limit is scanned as text.
    const std::string reply = R"({"ticket":"T-deep","rows":)" + deep + "}";
    const std::string scrubbed = LogScrubber::scrubJsonText(reply);
    EXPECT_EQ(scrubbed.find("T-deep"), std::string::npos);
    // Only "T-deep" (6 characters) becomes "***" (3 characters); every other byte, quotes
    // included, is kept.
    EXPECT_EQ(scrubbed.size(), reply.size() - std::string("T-deep").size() + 3);

    // The same nesting held in a string value is not parsed either.
    json holder = {{"payload", deep}, {"token", "tk-9"}};
    const json out = LogScrubber::scrubJson(holder);
    EXPECT_EQ(out["payload"], deep);
    EXPECT_EQ(out["token"], "***");

    // JSON held in a string counts toward the depth of the document holding it.
    json nested = "x";
    // 200 array levels held as text, inside an object wrapped in 100 more levels; only the absence
    // of a crash is checked.
    for (int i = 0; i < 200; ++i) nested = json::array({nested});
    json outer = {{"inner", nested.dump()}};
    for (int i = 0; i < 100; ++i) outer = json::array({outer});
    EXPECT_NO_FATAL_FAILURE(LogScrubber::scrubJson(outer));
}

TEST(LogScrubberTest, TextWithManyQuotesIsScannedInLinearTime) {
    // Quotes at several levels of escaping, none followed by a colon: a scanner that searched
    // from each quote to the end of the text would not finish this.
    std::string text;
    // Each step adds an odd run of backslashes, alternately three and five, then a quote and k, so
    // no quote opens a key; the password pair at the end must still be found and masked.
    for (int i = 0; i < 100'000; ++i) text += i % 2 ? "\\\\\\\"k" : "\\\\\\\\\\\"k";
    text += "\"password\": \"hunter2\"";
    const std::string scrubbed = LogScrubber::scrubText(text);
    EXPECT_EQ(scrubbed.find("hunter2"), std::string::npos);
}

TEST(LogScrubberTest, HeadersAreMaskedByNameWhateverTheCase) {
    // Header names match in any case; Authorization loses its whole value, and X-Trace's value is
    // scanned as text, so only its token part is masked.
    const std::map<std::string, std::string> headers = {
        {"ticket", "T-hdr"},
        {"Authorization", "Bearer abc.def"},
        {"Content-Type", "application/json"},
        {"X-Trace", "id=5&token=tk-1"},
    };
    const auto out = LogScrubber::scrubHeaders(headers);
    EXPECT_EQ(out.at("ticket"), "***");
    EXPECT_EQ(out.at("Authorization"), "***");
    EXPECT_EQ(out.at("Content-Type"), "application/json");
    EXPECT_EQ(out.at("X-Trace"), "id=5&token=***");

    // The list form keeps the order of the pairs it was given.
    const std::vector<std::pair<std::string, std::string>> list = {{"TICKET", "T-2"},
                                                                   {"Accept", "*/*"}};
    const auto listOut = LogScrubber::scrubHeaders(list);
    EXPECT_EQ(listOut[0].second, "***");
    EXPECT_EQ(listOut[1].second, "*/*");
}

TEST(LogScrubberTest, SecretKeyTable) {
    // Spellings that must all count as secret keys, in several cases and separators.
    for (const char* key :
         {"password",      "pwd",          "passWord",     "newPassword",  "oldPassword",
          "tradePassword", "tradePwd",     "roomPassword", "code",         "verifyCode",
          "smsCode",       "vcode",        "ticket",       "txUserSig",    "userSig",
          "sig",           "token",        "qiNiuToken",   "uploadToken",  "deviceToken",
          "cardNo",        "bankCardNo",   "cardNumber",   "secretNumber", "idNo",
          "idno",          "identityNo",   "idCard",       "receipt",      "receipt-data",
          "receiptData",   "RECEIPT_DATA", "Cookie",       "psw",          "oldPsw",
          "passPwd",       "card",         "base64",       "jsonStr",      "realName",
          "true_name",     "cardHolder"}) {
        EXPECT_TRUE(LogScrubber::isSecretKey(key)) << key;
    }
    // Phone numbers and payment signatures by what the key says, not by one spelling. A key
    // that only mentions a phone is masked too (its value, unless a flag or null, is hidden).
    struct Case {
        const char* key;
        bool secret;
    };
    // Each matching spelling is paired with look-alikes that must not match: "hotelTel" and
    // "contact_tel" are secret but "hotel", "intel" and "contacttel" are not; "paySign" is but
    // "signIn", "design" and "assigned" are not.
    for (const Case& c : std::initializer_list<Case>{
             {"phone", true},           {"PHONE", true},           {"userPhone", true},
             {"phoneNumber", true},     {"phone_no", true},        {"bindphone", true},
             {"mobile", true},          {"mobileNo", true},        {"mobilePhone", true},
             {"user-mobile", true},     {"tel", true},             {"TEL", true},
             {"telNo", true},           {"contact_tel", true},     {"hotelTel", true},
             {"telephone", true},       {"phoneTextField", true},  {"isPhoneBound", true},
             {"hotel", false},          {"hotelName", false},      {"intel", false},
             {"telescope", false},      {"title", false},          {"contacttel", false},
             {"microphone", false},     {"isMicrophoneOn", false}, {"headphones", false},
             {"automobile", false},     {"iphoneModel", false},    {"sign", true},
             {"paySign", true},         {"order_sign", true},      {"signStr", true},
             {"sign_str", true},        {"orderStr", true},        {"signIn", false},
             {"signInDays", false},     {"signType", false},       {"signLine", false},
             {"design", false},         {"assigned", false},       {"sigLine", false}}) {
        EXPECT_EQ(LogScrubber::isSecretKey(c.key), c.secret) << c.key;
    }
    // Plain keys, including the empty key, are not secret.
    for (const char* key : {"nickname", "userId", "roomId", "msg", "success", "count", "signature_text_x", "cardType",
                            "idx", "", "describe", "bankName", "branch", "name"}) {
        EXPECT_FALSE(LogScrubber::isSecretKey(key)) << key;
    }
}

TEST(LogScrubberTest, ANameIsMaskedOnlyInTheExchangesThatCarryARealName) {
    // A bank-card reply carrying a holder's name, a card number, an id number and bank and branch
    // names.
    const std::string card = R"({"success":true,"data":{"name":"张三","card":"6222021234567890",)"
                             R"("idno":"110101199001011234","bankName":"工商银行","branch":"西城支行"}})";
    struct Case {
        std::string line;
        bool masked;
    };
    // The name is expected masked only in the myBankCard reply line and the bindingBankCard
    // request line; the same reply under another path, even myBankCardList, keeps it. The card
    // number is masked in every line.
    const std::vector<Case> cases = {
        // The reply's debug line, as the web client writes it.
        {"http://127.0.0.1:8080/confined/myBankCard=====debug response ==== " + card + " ", true},
        // The binding request with the holder's name.
        {R"(请求的url:http://127.0.0.1:8080/confined/bindingBankCard postbody{"name":"张三","idNo":"1"})", true},
        // The same fields in the reply of another operation: a room's or a gift's name.
        {"http://127.0.0.1:8080/confined/getLiveInfo=====debug response ==== " + card, false},
        {"http://127.0.0.1:8080/confined/myBankCardList=====debug response ==== " + card, false},
    };
    for (const Case& c : cases) {
        const std::string out = LogScrubber::scrubText(c.line);
        EXPECT_EQ(out.find("张三") == std::string::npos, c.masked) << out;
        expectNoneOf(out, {"6222021234567890"});
        if (c.line.find("bankName") != std::string::npos) {
            EXPECT_NE(out.find("工商银行"), std::string::npos) << "the bank's name stays: " << out;
        }
    }
    // A body whose exchange the caller knows.
    const json room = json::parse(LogScrubber::scrubJsonText(R"({"name":"房间1"})"));
    EXPECT_EQ(room["name"], "房间1");
    const json holder = json::parse(LogScrubber::scrubJsonText(card, /*realNames=*/true));
    EXPECT_EQ(holder["data"]["name"], "***");
    EXPECT_EQ(holder["data"]["bankName"], "工商银行");
}

TEST(LogScrubberTest, JsonValueScrubKeepsTypesOfPlainFields) {
    // Plain fields keep their JSON types: integers stay integers and 1.5 stays a float, even
    // inside arrays.
    const json value = {{"uid", 5}, {"token", "tk"}, {"list", {{{"pwd", "p"}, {"n", 1.5}}}}};
    const json out = LogScrubber::scrubJson(value);
    EXPECT_EQ(out["uid"], 5);
    EXPECT_EQ(out["token"], "***");
    EXPECT_EQ(out["list"][0]["pwd"], "***");
    EXPECT_EQ(out["list"][0]["n"], 1.5);
}

}  // namespace
}  // namespace foundation
