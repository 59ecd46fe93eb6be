/*
 * Runs each account, session and wallet call of WebClient against the runner's fixture server, and
 * checks the JSON body it sends and what reaches its success or failure block. catalogue() gives
 * each call a row: its path, how to start it, the exact body, the reply's `data`, the rule for
 * what the success block records, and the text expected per reply. runRows plays each row under
 * the shared reply variants. Calls whose success block also gets the envelope's success flag and
 * msg run one row and one variant at a time, with expectations written per variant. The remaining
 * tests cover keys left out for absent arguments, session headers and body ticket, how sign-in
 * stores the session and posts its notices before the success block, and main-thread delivery of
 * replies to calls started on other threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "api/CatalogueRunner.h"
#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "models/api/BaseRequest.h"
#include "models/live/GiftRecord.h"
#include "models/shell/CheckAppUpdate.h"
#include "models/shell/CheckUpdateInfoModel.h"
#include "models/shell/GetVerfyCodeRequestModel.h"
#include "models/shell/LoginRequestModel.h"
#include "models/shell/ModifyPasswordRequestModel.h"
#include "models/shell/ModifyPswRequestModel.h"
#include "models/shell/PlatformLoginRequestModel.h"
#include "models/shell/RegisterResuestModel.h"
#include "models/shell/RestPasswordRequestModel.h"
#include "models/shell/UserInfo.h"
#include "models/shell/ValiVerfyCodeRequestModel.h"
#include "models/wallet/ALiPayResponseModel.h"
#include "models/wallet/BankInfo.h"
#include "models/wallet/BindingBankCardRequestModel.h"
#include "models/wallet/CashAccAmts.h"
#include "models/wallet/ConsumeRecord.h"
#include "models/wallet/FindDealPswRequestModel.h"
#include "models/wallet/ModifyDealPswRequestModel.h"
#include "models/wallet/MyBankCardInfoModel.h"
#include "models/wallet/MyWalletInfo.h"
#include "models/wallet/MyWithDrawLimit.h"
#include "models/wallet/RechargeRecord.h"
#include "models/wallet/WeChatPayResponseModel.h"
#include "models/wallet/WithDrawRecord.h"

namespace {

using api::Task;
using api::WebClient;
using foundation::OrderedJson;
using Reply = qvtest::FixtureServer::Reply;

using Row = CatalogueRunner::Row;
using Rule = CatalogueRunner::Rule;
using Answer = CatalogueRunner::Answer;

// What a success block received, as these tables write it: the task left out (the runner
// checks it is the call's own), "|" between the rest, "none" for an absent value.
const CatalogueValueText::Style kWalletStyle{
    .separator = "|", .absent = "none", .showTasks = false, .noArguments = ""};

// Every row is answered accepted (code 0), refused with and without `data` and `msg` (code 5),
// with HTTP 500, and cancelled while the server holds the request.
const std::vector<CatalogueRunner::Variant> kWalletVariants = {
    {"accepted", Answer::Accepted, true, 0, "好的"},
    {"refused with data and msg", Answer::Refused, true, 5, "操作失败"},
    {"refused with data, no msg", Answer::Refused, true, 5},
    {"refused without data, with msg", Answer::Refused, false, 5, "操作失败"},
    {"refused without data or msg", Answer::Refused, false, 5},
    {"HTTP 500", Answer::Http500, true},
    {"cancelled", Answer::Cancelled},
};

// The signed-in user's record: the fields the sign-in completion relies on.
std::optional<std::string> userSummary(const std::optional<shell::UserInfo>& info) {
    // No record gives no value, which kWalletStyle writes as "none" (the getUserInfo row's
    // withoutData).
    if (!info) return std::nullopt;
    // Missing fields show as "-" and only the tag count is kept, so tag contents are not compared.
    // For example, userId 42, name 小红, sig sig-42 and one tag give "42/小红/sig-42/tags:1".
    return info->userId.value_or("-") + "/" + info->name.value_or("-") + "/" +
           info->txUserSig.value_or("-") + "/tags:" + std::to_string(info->tags.size());
}
// A success block for the user record that records it as userSummary() writes it.
auto userInfoInto(CatalogueRecorder& r) {
    // The block holds the recorder by reference, so the recorder must outlive the call's
    // completion.
    return [&r](const Task& task, const std::optional<shell::UserInfo>& info) {
        // Records through got(), so the runner still checks the task is the call's own.
        r.got(task, userSummary(info));
    };
}

// Rows that set no `.rule` take the Row's default. `.accepted` is what the success block must
// record for the accepted variant, written in kWalletStyle. `.refused`, `.withoutData` and
// `.refusedWithData` give the text for the other answered variants where a rule needs them.
std::vector<Row> catalogue() {
    using R = CatalogueRecorder;
    using W = WebClient&;
    // Reply data shared by the three sign-in rows: the user id and ticket those calls store as the
    // session.
    const std::string loginData = R"({"userId":"u-1","ticket":"tk-1"})";
    return {
        // --- account and session ---
        {.name = "getVerfyCode",
         .path = "/open/verifyCode",
         .start =
             [](W c, R& r) {
                 // kTypeRegister goes out as "type":1, as the body below records.
                 return c.getVerfyCode(
                     shell::GetVerfyCodeRequestModel::modelWithPhone(
                         "13800000000", shell::GetVerfyCodeRequestModel::kTypeRegister),
                     r.successWithTask(), r.failure());
             },
         .body = R"({"phone":"13800000000","type":1})",
         .accepted = "true"},
        {.name = "valiVerfyCode",
         .path = "/open/verifyCode",
         .start =
             [](W c, R& r) {
                 // The third argument is sent as the body's "type":2.
                 return c.valiVerfyCode(
                     shell::ValiVerfyCodeRequestModel::modelWithPhone("13800000000", "1234", 2),
                     r.successWithTask(), r.failure());
             },
         .body = R"({"phone":"13800000000","verifyCode":"1234","type":2})",
         .accepted = "true"},
        {.name = "userRegister",
         .path = "/open/phoneRegister",
         .start =
             [](W c, R& r) {
                 // Every optional field is given, and kTypeBinding goes out as "type":2.
                 // "sourceType" is not passed here yet appears in the body, taken from the device
                 // (see the source-type case in ArgumentKeysAreLeftOutWhenAbsent).
                 return c.userRegister(shell::RegisterResuestModel::modelWithPhone(
                                           "13800000000", "1234", "abcd1234", "wx-1",
                                           shell::RegisterResuestModel::kTypeBinding, "小明", "1",
                                           "http://img/a.png", "INV9", true),
                                       r.successWithTask(), r.failure());
             },
         .body =
             R"({"phone":"13800000000","code":"1234","psw":"abcd1234","platformId":"wx-1","type":2,)"
             R"("name":"小明","gender":"1","avatar":"http://img/a.png","extendCode":"INV9",)"
             R"("sourceType":"iPhone Simulator","isReadAndAccept":true})",
         .data = loginData,
         .accepted = "true"},
        {.name = "doLogin",
         .path = "/open/phoneLogin",
         .start =
             [](W c, R& r) {
                 // Sign-in rows record only "true". The session in loginData is checked by
                 // SignInStoresTheSessionThenNotifiesThenSucceeds.
                 return c.doLogin(
                     shell::LoginRequestModel::modelWithPhone("13800000000", "abcd1234"),
                     r.successWithTask(), r.failure());
             },
         .body = R"({"phone":"13800000000","psw":"abcd1234"})",
         .data = loginData,
         .accepted = "true"},
        {.name = "platformLogin",
         .path = "/open/platformLogin",
         .start =
             [](W c, R& r) {
                 // kTypeWeChat goes out as the string "3", not as a number.
                 return c.platformLogin(
                     shell::PlatformLoginRequestModel::modelWithType(
                         shell::PlatformLoginRequestModel::kTypeWeChat, "wx-openid"),
                     r.successWithTask(), r.failure());
             },
         .body = R"({"type":"3","platformId":"wx-openid"})",
         .data = loginData,
         .accepted = "true"},
        {.name = "logout",
         .path = "/confined/logout",
         .start = [](W c, R& r) { return c.logout(r.successWithTask(), r.failure()); },
         .body = "{}",
         .accepted = "true"},
        {.name = "resetPassword",
         .path = "/open/resetPsw",
         .start =
             [](W c, R& r) {
                 // Arguments come as phone, new password, code; the body carries them as "phone",
                 // "psw", "code".
                 return c.resetPassword(shell::RestPasswordRequestModel::modelWithPhone(
                                            "13800000000", "newpass88", "5678"),
                                        r.successWithTask(), r.failure());
             },
         .body = R"({"phone":"13800000000","psw":"newpass88","code":"5678"})",
         .accepted = "true"},
        {.name = "getUserInfo",
         .path = "/confined/getUserData",
         .start = [](W c, R& r) { return c.getUserInfo("42", userInfoInto(r), r.failure()); },
         .body = R"({"targetUserId":"42","ticket":"tk-1"})",
         .rule = Rule::Always,
         .data = R"({"userId":"42","name":"小红","txIdentifier":"im-42","txUserSig":"sig-42",)"
                 R"("tags":[{"tagId":"t1","tagName":"唱歌","tagIndex":1}]})",
         .accepted = "42/小红/sig-42/tags:1",
         .withoutData = "none",
         .refusedWithData = "none"},
        {.name = "getFlagValue",
         .path = "/open/getFlag",
         .start =
             [](W c, R& r) {
                 // An empty BaseRequest sends "{}". The accepted reply's flag 1 is recorded as
                 // "1".
                 return c.getFlagValue(api::BaseRequest{}, r.successWithTask(), r.failure());
             },
         .body = "{}",
         .data = R"({"flag":1})",
         .accepted = "1"},
        {.name = "checkAppUpdate",
         .path = "/open/checkAppUpdate",
         .start = [](W c, R& r) { return c.checkAppUpdate(r.success(), r.failure()); },
         .body = "{}",
         .rule = Rule::Fixed,
         .fixedText = "获取失败",
         .data = R"({"hasNewVersion":true,"versionName":"2.0.1","versionDes":"新功能",)"
                 R"("isForceUpdate":false,"apkUrl":"https://dl/app"})",
         .accepted = R"({"hasNewVersion":true,"versionName":"2.0.1","versionDes":"新功能",)"
                     R"("isForceUpdate":false,"apkUrl":"https://dl/app"})"},
        {.name = "modifyPassword",
         .path = "/confined/modifyPassword",
         .start =
             [](W c, R& r) {
                 // The three arguments map to "password", "rePassword" and "rePassword2" in that
                 // order.
                 return c.modifyPassword(shell::ModifyPasswordRequestModel::modelWithPassword(
                                             "old12345", "new12345", "new12345"),
                                         r.successWithTask(), r.failure());
             },
         .body = R"({"password":"old12345","rePassword":"new12345","rePassword2":"new12345"})",
         .accepted = "true"},
        {.name = "modifyPsw",
         .path = "/confined/modifyPsw",
         .start =
             [](W c, R& r) {
                 shell::ModifyPswRequestModel request;
                 request.phone = "13800000000";
                 request.code = "5678";
                 request.oldPsw = "old12345";
                 request.psw = "new12345";
                 // Under Rule::Flag this row records "true" for the accepted reply and "false" for
                 // a refused one.
                 return c.modifyPsw(request, r.successWithTask(), r.failure());
             },
         .body = R"({"phone":"13800000000","code":"5678","oldPsw":"old12345","psw":"new12345"})",
         .rule = Rule::Flag,
         .accepted = "true",
         .refused = "false"},
        {.name = "submitNotificationToken",
         .path = "/confined/submitNotificationToken",
         .start =
             [](W c, R& r) {
                 // The token goes out as "deviceNotificationToken". Without a token the key is
                 // left out (see ArgumentKeysAreLeftOutWhenAbsent).
                 return c.submitNotificationToken("push-77", r.successWithTask(), r.failure());
             },
         .body = R"({"deviceNotificationToken":"push-77"})",
         .rule = Rule::Flag,
         .accepted = "true",
         .refused = "false"},
        {.name = "checkUpdate",
         .path = "/open/checkUpdate",
         .start = [](W c, R& r) { return c.checkUpdate(r.successWithTask(), r.failure()); },
         .body = "{}",
         .data = R"({"versionName":"2.0.1","versionDes":"修复","isForceUpdate":true})",
         .accepted = R"({"versionName":"2.0.1","versionDes":"修复","isForceUpdate":true})"},

        // --- wallet and payment ---
        {.name = "getCashAccAmts",
         .path = "/confined/getCashAccAmts",
         .start = [](W c, R& r) { return c.getCashAccAmts(r.successWithTask(), r.failure()); },
         .body = "{}",
         .data = R"({"todayAmt":"1.5","totalAmt":"20","totalFoz":"300"})",
         .accepted = R"({"todayAmt":"1.5","totalAmt":"20","totalFoz":"300"})"},
        {.name = "iapOrderInfo",
         .path = "/confined/iapOrderInfo",
         .start =
             [](W c, R& r) {
                 // The JSON text is sent as a string value under "jsonStr", so its quotes appear
                 // escaped in the body. Its success block comes from r.success(), and an accepted
                 // reply records the empty text.
                 return c.iapOrderInfo(R"({"product":"coins_6"})", "UkVDRUlQVA==", r.success(),
                                       r.failure());
             },
         .body = R"({"jsonStr":"{\"product\":\"coins_6\"}","base64":"UkVDRUlQVA=="})",
         .accepted = ""},
        {.name = "withdrawCash",
         .path = "/confined/withdrawCash",
         .start = [](W c,
                     R& r) { return c.withdrawCash("100", "123456", r.success(), r.failure()); },
         .body = R"({"amount":"100","dealPwd":"123456"})",
         .accepted = ""},
        {.name = "bindingBankCard",
         .path = "/confined/bindingBankCard",
         .start =
             [](W c, R& r) {
                 // Thirteen fields set one by one; the body below must hold each under its own key
                 // with these values.
                 wallet::BindingBankCardRequestModel request;
                 request.name = "张三";
                 request.card = "6222000011112222";
                 request.idNo = "110101199001010011";
                 request.bankId = "b1";
                 request.bankName = "甲银行";
                 request.branch = "北京分行";
                 request.bankIconUrl = "/b/1.png";
                 request.isAgreeProtocol = true;
                 request.provId = "11";
                 request.provName = "北京";
                 request.cityId = "1101";
                 request.cityName = "北京市";
                 // A Flag row like setDealPsw: the block records "true" or "false", never card
                 // data.
                 return c.bindingBankCard(request, r.successWithTask(), r.failure());
             },
         .body =
             R"({"name":"张三","card":"6222000011112222","idNo":"110101199001010011","bankId":"b1",)"
             R"("bankName":"甲银行","branch":"北京分行","bankIconUrl":"/b/1.png",)"
             R"("isAgreeProtocol":true,"provId":"11","provName":"北京","cityId":"1101",)"
             R"("cityName":"北京市"})",
         .rule = Rule::Flag,
         .accepted = "true",
         .refused = "false"},
        {.name = "removeBankCard",
         .path = "/confined/removeBankCard",
         .start = [](W c, R& r) { return c.removeBankCard(r.successWithTask(), r.failure()); },
         .body = "{}",
         .rule = Rule::Flag,
         .accepted = "true",
         .refused = "false"},
        {.name = "modifyDealPsw",
         .path = "/confined/resetDealPsw",
         .start =
             [](W c, R& r) {
                 // The call's path is /confined/resetDealPsw; "passPwd" carries the current
                 // password and "psw" the new one.
                 wallet::ModifyDealPswRequestModel request;
                 request.passPwd = "111111";
                 request.psw = "222222";
                 return c.modifyDealPsw(request, r.successWithTask(), r.failure());
             },
         .body = R"({"passPwd":"111111","psw":"222222"})",
         .accepted = "true"},
        {.name = "findDealPsw",
         .path = "/confined/findDealPsw",
         .start =
             [](W c, R& r) {
                 // Phone and SMS code go with the new trade password, sent as "phone", "code",
                 // "psw".
                 wallet::FindDealPswRequestModel request;
                 request.phone = "13800000000";
                 request.code = "9876";
                 request.psw = "333333";
                 return c.findDealPsw(request, r.successWithTask(), r.failure());
             },
         .body = R"({"phone":"13800000000","code":"9876","psw":"333333"})",
         .accepted = "true"},
        {.name = "getMyWithDrawLimit",
         .path = "/confined/getMyWithDrawLimit",
         .start = [](W c, R& r) { return c.getMyWithDrawLimit(r.successWithTask(), r.failure()); },
         .body = "{}",
         .rule = Rule::Always,
         .data = R"({"todayCashCount":500.5,"cashCount":2000.25})",
         .accepted = R"({"todayCashCount":500.5,"cashCount":2000.25})",
         .withoutData = "none"},
        {.name = "setDealPsw",
         .path = "/confined/setDealPsw",
         .start =
             [](W c, R& r) {
                 // The request body is the object built here: a single "psw" key.
                 return c.setDealPsw(OrderedJson{{"psw", "123456"}}, r.successWithTask(),
                                     r.failure());
             },
         .body = R"({"psw":"123456"})",
         .rule = Rule::Flag,
         .accepted = "true",
         .refused = "false"},
        {.name = "wechatpay",
         .path = "/confined/wechatpay",
         .start =
             [](W c, R& r) {
                 // A free-form amount object. The accepted block records the reply's `data` back
                 // as the same JSON text, keys in reply order.
                 return c.wechatpay(OrderedJson{{"amount", "6"}}, r.successWithTask(), r.failure());
             },
         .body = R"({"amount":"6"})",
         .data = R"({"orderId":"o1","appid":"wxa","noncestr":"n","prepayid":"pp","partnerid":"pa",)"
                 R"("timestamp":"1700000000","wpackage":"pkg-1","sign":"s"})",
         .accepted =
             R"({"orderId":"o1","appid":"wxa","noncestr":"n","prepayid":"pp","partnerid":"pa",)"
             R"("timestamp":"1700000000","wpackage":"pkg-1","sign":"s"})"},
        {.name = "alipay",
         .path = "/confined/alipay",
         .start =
             [](W c, R& r) {
                 // As wechatpay, on its own path: the order fields come back as sent.
                 return c.alipay(OrderedJson{{"amount", "6"}}, r.successWithTask(), r.failure());
             },
         .body = R"({"amount":"6"})",
         .data = R"({"orderStr":"a=1&b=2","signStr":"sig","signType":"RSA2","orderId":"o2"})",
         .accepted = R"({"orderStr":"a=1&b=2","signStr":"sig","signType":"RSA2","orderId":"o2"})"},
    };
}

// Every test here goes through the runner's fixture server, client and recorders, with values
// written in kWalletStyle.
class AccountWalletCatalogueTest : public CatalogueRunner {
protected:
    AccountWalletCatalogueTest() : CatalogueRunner(kWalletStyle) {}

    // Records the names of the two sign-in notifications, in order, into `events`.
    foundation::ObservationToken observeSignInNotices(std::vector<std::string>& events) {
        // Keeps only the two sign-in names, in the order they post. Each caller holds the returned
        // token while it records.
        return foundation::NotificationCenter::defaultCenter().addObserver(
            "", [&events](const foundation::Notification& note) {
                if (note.name() == shell::kUserLoginNotificationName ||
                    note.name() == shell::QXUIApplicationDidRegisterForRemoteNotifications) {
                    events.push_back(note.name());
                }
            });
    }
};

// Bodies are compared as ordered JSON: same keys, same order, same values.
void expectBody(const std::string& sent, const std::string& expected) {
    // The third argument turns off exceptions, so a sent body that is not JSON becomes a discarded
    // value. The comparison then fails with the sent text printed instead of aborting the test.
    const OrderedJson sentJson = OrderedJson::parse(sent, nullptr, false);
    const OrderedJson expectedJson = OrderedJson::parse(expected);
    EXPECT_EQ(sentJson, expectedJson) << "sent: " << sent;
}

TEST_F(AccountWalletCatalogueTest, EveryOperationSendsItsRowAndAppliesItsRule) {
    // Signed in first: confined rows such as getUserInfo expect the ticket "tk-1" in their body.
    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("u-1", "tk-1");
    // Each of the catalogue's rows is played under each of the seven variants.
    runRows(catalogue(), kWalletVariants);
}

// The wallet summary hands every reply to its success block with the envelope's `success` and
// `msg` after the summary, so what the block receives differs by variant beyond what a row's
// fields can say: the row runs one variant at a time.
TEST_F(AccountWalletCatalogueTest, TheWalletSummaryTellsARefusalFromAnEmptySummary) {
    // The summary path is confined, so a session is cached as in the catalogue test.
    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("u-1", "tk-1");
    const std::string summary = R"({"quenvoxAmt":"12.5","cashAmt":"3.20","giftCount":"7"})";
    // Rule::Always with `.data` set: the summary goes in the reply for the variants that carry
    // data.
    const Row row{.name = "getMyWalletInfo",
                  .path = "/confined/getMyWalletInfo",
                  .start = [](WebClient& c,
                              CatalogueRecorder& r) { return c.getMyWalletInfo(r.successWithTask(), r.failure()); },
                  .body = "{}",
                  .rule = Rule::Always,
                  .data = summary};
    struct Case {
        CatalogueRunner::Variant variant;
        std::string received;  // summary | success | msg
    };
    // Differs from kWalletVariants: an accepted reply without data is added and the
    // refused-with-data-no-msg variant is dropped. For example, refused with data and msg records
    // the summary, "false" and "操作失败", joined by "|".
    const std::vector<Case> cases = {
        {{"accepted", Answer::Accepted, true, 0, "好的"}, summary + "|true|好的"},
        {{"accepted without data", Answer::Accepted, false}, "none|true|none"},
        {{"refused with data and msg", Answer::Refused, true, 5, "操作失败"}, summary + "|false|操作失败"},
        {{"refused without data, with msg", Answer::Refused, false, 5, "操作失败"}, "none|false|操作失败"},
        {{"refused bare", Answer::Refused, false, 5}, "none|false|none"},
        // A failed request still reaches only the failure block.
        {{"HTTP 500", Answer::Http500, true}, ""},
        {{"cancelled", Answer::Cancelled}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant.name);
        // Every expected field gets the case's text, so whichever field the rule consults for this
        // variant, the check is `received`.
        Row one = row;
        one.accepted = c.received;
        one.refusedWithData = c.received;
        one.withoutData = c.received;
        one.refused = c.received;
        // One row under one variant per run, so each case reports alone under its trace.
        runRows({one}, {c.variant});
    }
}

// The record lists, the received gifts, the bound card, the trade-password query and the bank
// list hand every reply to their success blocks with the envelope's `success` and `msg` after
// what `data` held, so that a refusal is never read as an empty page, an empty list, "no card",
// "no password" or no banks: each row runs one variant at a time.
TEST_F(AccountWalletCatalogueTest, RecordsCardPasswordQueryAndBankListTellARefusalFromAnEmptyAnswer) {
    // Every row below is confined, so a session is cached first.
    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("u-1", "tk-1");
    const std::string record = R"({"date":"2026-01-05","amount":"100","card":"6222****1234","status":"处理中"})";
    const std::string card = R"({"name":"张三","card":"6222****1234","idno":"1101****0011","bankName":"甲银行",)"
                             R"("branch":"北京分行","bankId":"b1","bankIconUrl":"/b/1.png"})";
    // Each record list sends its page as "p" with "size" fixed at 20.
    const Row records{.name = "getMyWithDrawRecord",
                      .path = "/confined/withdrawRecords",
                      .start = [](WebClient& c,
                                  CatalogueRecorder& r) { return c.getMyWithDrawRecord(3, r.successWithTask(), r.failure()); },
                      .body = R"({"p":3,"size":20})",
                      .rule = Rule::Always,
                      .data = R"({"dataList":[)" + record + R"(],"hasNextPage":true})"};
    // The card reply masks its numbers; the block must hand it back unchanged.
    const Row bankCard{.name = "getMineBankCard",
                       .path = "/confined/myBankCard",
                       .start = [](WebClient& c,
                                   CatalogueRecorder& r) { return c.getMineBankCard(r.successWithTask(), r.failure()); },
                       .body = "{}",
                       .rule = Rule::Always,
                       .data = card};
    const std::string consume = R"({"dateStr":"2026-01-02","amt":9.5,"typeId":3,"typeName":"送礼",)"
                                R"("giftUrl":"/g/1.png","giftCount":"2"})";
    const Row consumeRecords{.name = "getMyConsumeRecord",
                             .path = "/confined/getMyConsumeRecord",
                             .start = [](WebClient& c,
                                         CatalogueRecorder& r) { return c.getMyConsumeRecord(2, r.successWithTask(), r.failure()); },
                             .body = R"({"p":2,"size":20})",
                             .rule = Rule::Always,
                             .data = R"({"dataList":[)" + consume + R"(],"hasNextPage":true})"};
    // A raw array, reused verbatim in the expected page. The record and consume lists instead wrap
    // one object in brackets.
    const std::string recharges = R"([{"date":"2026-01-03","amount":6.5,"typeName":"充值"},)"
                                  R"({"date":"2026-01-04","amount":30.5}])";
    // hasNextPage is false here, so this list's expected page ends in "|false".
    const Row rechargeRecords{.name = "getMyRechargeRecord",
                              .path = "/confined/chargeDetail",
                              .start = [](WebClient& c,
                                          CatalogueRecorder& r) { return c.getMyRechargeRecord(1, r.successWithTask(), r.failure()); },
                              .body = R"({"p":1,"size":20})",
                              .rule = Rule::Always,
                              .data = R"({"dataList":)" + recharges + R"(,"hasNextPage":false})"};
    const std::string gift = R"({"giftName":"玫瑰","giftUrl":"/g/rose.png","giftId":"g1","giftCount":3})";
    // The gift list has no page flag: its block gets the list, then success and msg.
    const Row gifts{.name = "getReceiveGiftList",
                    .path = "/confined/getRevGiftList",
                    .start = [](WebClient& c,
                                CatalogueRecorder& r) { return c.getReceiveGiftList(r.successWithTask(), r.failure()); },
                    .body = "{}",
                    .rule = Rule::Always,
                    .data = R"({"dataList":[)" + gift + "]}"};
    // The negation of "isFirst": absent counts as false, so as having a password.
    const Row password{.name = "isFirstModifyDealPwd",
                       .path = "/confined/isFirstModifyDealPwd",
                       .start = [](WebClient& c,
                                   CatalogueRecorder& r) { return c.isFirstModifyDealPwd(r.successWithTask(), r.failure()); },
                       .body = "{}",
                       .rule = Rule::Always,
                       .data = R"({"isFirst":true})"};
    // A bank's id comes as "id" or as "bankId".
    const Row banks{.name = "getBankList",
                    .path = "/confined/bankList",
                    .start = [](WebClient& c, CatalogueRecorder& r) { return c.getBankList(r.successWithTask(), r.failure()); },
                    .body = "{}",
                    .rule = Rule::Always,
                    .data = R"({"dataList":[{"id":"b1","bankName":"甲银行"},{"bankId":"b2","bankName":"乙银行"}]})"};
    struct Case {
        CatalogueRunner::Variant variant;
        std::string records;   // records | hasNextPage | success | msg (each of the three lists)
        std::string gifts;     // gifts | success | msg
        std::string bankCard;  // card | success | msg
        std::string password;  // has one | success | msg
        std::string banks;     // banks | success | msg
    };
    // What a record list's block receives with the page, as "<records>|<hasNextPage>".
    struct Paged {
        const Row& row;
        std::string page;
    };
    // Each record list with the text its block writes before success and msg, for example
    // recharges followed by "|false".
    const std::vector<Paged> lists = {
        {records, "[" + record + "]|true"}, {consumeRecords, "[" + consume + "]|true"}, {rechargeRecords, recharges + "|false"}};
    const std::string giftList = "[" + gift + "]";
    // Both banks carry "id" here, though the reply gave the second one as "bankId".
    const std::string bankList = R"([{"id":"b1","bankName":"甲银行"},{"id":"b2","bankName":"乙银行"}])";
    // A records text that begins with "|" means the page goes first; any other text is complete.
    // For example, a reply without data gives an empty list and hasNextPage false:
    // "[]|false|false|none" for a bare refusal. For the password row, {"isFirst":true} with data
    // records "false" (no password yet), and no data records "true".
    const std::vector<Case> cases = {
        {.variant = {"accepted", Answer::Accepted, true, 0, "好的"}, .records = "|true|好的",
         .gifts = giftList + "|true|好的", .bankCard = card + "|true|好的", .password = "false|true|好的",
         .banks = bankList + "|true|好的"},
        {.variant = {"accepted without data", Answer::Accepted, false}, .records = "[]|false|true|none",
         .gifts = "[]|true|none", .bankCard = "none|true|none", .password = "true|true|none", .banks = "[]|true|none"},
        {.variant = {"refused with data and msg", Answer::Refused, true, 5, "操作失败"}, .records = "|false|操作失败",
         .gifts = giftList + "|false|操作失败", .bankCard = card + "|false|操作失败", .password = "false|false|操作失败",
         .banks = bankList + "|false|操作失败"},
        {.variant = {"refused without data, with msg", Answer::Refused, false, 5, "操作失败"},
         .records = "[]|false|false|操作失败", .gifts = "[]|false|操作失败", .bankCard = "none|false|操作失败",
         .password = "true|false|操作失败", .banks = "[]|false|操作失败"},
        {.variant = {"refused bare", Answer::Refused, false, 5}, .records = "[]|false|false|none",
         .gifts = "[]|false|none", .bankCard = "none|false|none", .password = "true|false|none",
         .banks = "[]|false|none"},
        // A failed request still reaches only the failure block.
        {.variant = {"HTTP 500", Answer::Http500, true}, .records = "", .gifts = "", .bankCard = "", .password = "",
         .banks = ""},
        {.variant = {"cancelled", Answer::Cancelled}, .records = "", .gifts = "", .bankCard = "", .password = "",
         .banks = ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant.name);
        std::vector<std::pair<Row, std::string>> rows = {
            {gifts, c.gifts}, {bankCard, c.bankCard}, {password, c.password}, {banks, c.banks}};
        for (const auto& list : lists) {
            // With data the page comes first; without it (or for a failed request) the case says it all.
            const bool withPage = c.variant.withData && c.records.rfind('|', 0) == 0;
            // For example, accepted on the recharge row: recharges + "|false" + "|true|好的".
            rows.emplace_back(list.row, withPage ? list.page + c.records : c.records);
        }
        for (const auto& [row, received] : rows) {
            Row one = row;
            one.accepted = received;
            one.refusedWithData = received;
            one.withoutData = received;
            one.refused = received;
            // Seven rows under each of the seven cases make 49 separate runs.
            runRows({one}, {c.variant});
        }
    }
}

// Each case gets a refusal without data and checks only the body sent. An absent argument must
// leave its key out rather than send it empty.
TEST_F(AccountWalletCatalogueTest, ArgumentKeysAreLeftOutWhenAbsent) {
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        Start start;
    };
    const std::vector<Case> cases = {
        {"getUserInfo without a target, as a guest", "/confined/getUserData", "{}",
         [](WebClient& c, CatalogueRecorder& r) {
             // No target is given, and the expected body is "{}": neither "targetUserId" nor a
             // ticket goes out.
             return c.getUserInfo(std::nullopt, userInfoInto(r), r.failure());
         }},
        {"submitNotificationToken without a token", "/confined/submitNotificationToken", "{}",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.submitNotificationToken(std::nullopt, r.successWithTask(), r.failure());
         }},
        {"iapOrderInfo without jsonStr", "/confined/iapOrderInfo", R"({"base64":"QUJD"})",
         [](WebClient& c, CatalogueRecorder& r) {
             // Only "base64" goes out; "jsonStr" is absent.
             return c.iapOrderInfo(std::nullopt, "QUJD", r.success(), r.failure());
         }},
        {"withdrawCash without a trade password", "/confined/withdrawCash", R"({"amount":"5"})",
         [](WebClient& c, CatalogueRecorder& r) {
             // The amount goes out alone; "dealPwd" is absent.
             return c.withdrawCash("5", std::nullopt, r.success(), r.failure());
         }},
        {"registration with phone, code and password only", "/open/phoneRegister",
         R"({"phone":"13800000000","code":"1234","psw":"abcd1234","type":0,)"
         R"("sourceType":"iPhone Simulator","isReadAndAccept":false})",
         [](WebClient& c, CatalogueRecorder& r) {
             // The three-argument form leaves the rest unset. "type" 0 and "isReadAndAccept" false
             // still go out, with "sourceType" from the device.
             return c.userRegister(
                 shell::RegisterResuestModel::modelWithPhone("13800000000", "1234", "abcd1234"),
                 r.successWithTask(), r.failure());
         }},
        // "sourceType" always names the device the registration came from, whatever the model holds.
        {"registration with a source type of its own", "/open/phoneRegister",
         R"({"phone":"13800000000","code":"1234","psw":"abcd1234","type":0,)"
         R"("sourceType":"iPhone Simulator","isReadAndAccept":false})",
         [](WebClient& c, CatalogueRecorder& r) {
             auto request = shell::RegisterResuestModel::modelWithPhone("13800000000", "1234", "abcd1234");
             request.sourceType = "Android 9";
             return c.userRegister(request, r.successWithTask(), r.failure());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder per case, written with the runner's value style.
        CatalogueRecorder recorder(valueText);
        const auto request =
            callOnce(c.path, c.start, Reply::json(R"({"success":false})"), recorder);
        expectBody(request.body, c.body);
    }
}

TEST_F(AccountWalletCatalogueTest, GuestGetUserInfoCarriesNoSessionAndSignedInSendsTicketTwice) {
    const std::string path = "/confined/getUserData";
    // Set once for both calls below, so this reply must answer each request on the path.
    server.reply(serverPath(path), Reply::json(R"({"success":true,"data":{"userId":"42"}})"));

    // This first call relies on no session being stored: neither header nor a body ticket may
    // appear.
    CatalogueRecorder guest(valueText);
    startAndWait(
        [](WebClient& c, CatalogueRecorder& r) {
            return c.getUserInfo("42", userInfoInto(r), r.failure());
        },
        guest);
    const auto guestRequest = onlyRequest(path);
    EXPECT_FALSE(guestRequest.hasHeader("userId"));
    EXPECT_FALSE(guestRequest.hasHeader("ticket"));
    expectBody(guestRequest.body, R"({"targetUserId":"42"})");
    // Only userId came back, so name and sig show as "-" and there are no tags.
    EXPECT_EQ(guest.received, "42/-/-/tags:0");

    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("u-7", "tk-7");
    // Cleared so that onlyRequest finds the signed-in call alone.
    server.clearRequests();
    CatalogueRecorder signedIn(valueText);
    startAndWait(
        [](WebClient& c, CatalogueRecorder& r) {
            return c.getUserInfo("42", userInfoInto(r), r.failure());
        },
        signedIn);
    const auto signedInRequest = onlyRequest(path);
    EXPECT_EQ(signedInRequest.header("userId"), "u-7");
    EXPECT_EQ(signedInRequest.header("ticket"), "tk-7");
    // The ticket goes both as a header and inside the body.
    expectBody(signedInRequest.body, R"({"targetUserId":"42","ticket":"tk-7"})");
}

TEST_F(AccountWalletCatalogueTest, RefusedUserRecordLeavesTheStoredRecordInPlace) {
    auto& store = shell::QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("u-1", "tk-1");
    shell::UserInfo mine;
    mine.userId = "u-1";
    mine.name = "我";
    // The stored record a refusal must leave in place.
    store.setCurrentLoginUserInfo(mine);

    // A refusal whose data looks like a record still hands over none.
    server.replyOnce(
        serverPath("/confined/getUserData"),
        Reply::json(R"({"success":false,"msg":"无权限","data":{"userId":"x","name":"错"}})"));
    // Starts holding a value, so the check below shows the block really set it to none.
    std::optional<shell::UserInfo> received = shell::UserInfo{};
    CatalogueRecorder recorder(valueText);
    startAndWait(
        [&](WebClient& c, CatalogueRecorder& r) {
            return c.getUserInfo(
                "u-1",
                [&](const Task&, const std::optional<shell::UserInfo>& info) {
                    // Counted by hand, as this block stands in for the recorder's own success
                    // block.
                    ++r.successes;
                    received = info;
                    store.setCurrentLoginUserInfo(info);  // as the sign-in completion does
                },
                r.failure());
        },
        recorder);
    // The refusal reaches the success block with no record, not the failure block. Storing that
    // none keeps the earlier record, name "我".
    EXPECT_EQ(recorder.failures, 0);
    EXPECT_FALSE(received.has_value());
    ASSERT_TRUE(store.currentLoginUserInfo().has_value());
    EXPECT_EQ(store.currentLoginUserInfo()->name, "我");
}

TEST_F(AccountWalletCatalogueTest, SignInStoresTheSessionThenNotifiesThenSucceeds) {
    struct Case {
        const char* name;
        std::string path;
        bool notifies;
        Start start;
    };
    const std::vector<Case> cases = {
        {"phone sign-in", "/open/phoneLogin", true,
         [](WebClient& c, CatalogueRecorder& r) {
             return c.doLogin(shell::LoginRequestModel::modelWithPhone("13800000000", "abcd1234"),
                              r.successWithTask(), r.failure());
         }},
        {"platform sign-in", "/open/platformLogin", true,
         [](WebClient& c, CatalogueRecorder& r) {
             return c.platformLogin(shell::PlatformLoginRequestModel::modelWithType("1", "qq-9"),
                                    r.successWithTask(), r.failure());
         }},
        {"registration", "/open/phoneRegister", false,
         [](WebClient& c, CatalogueRecorder& r) {
             return c.userRegister(
                 shell::RegisterResuestModel::modelWithPhone("13800000000", "1234", "abcd1234"),
                 r.successWithTask(), r.failure());
         }},
    };
    auto& store = shell::QVAPPSingleton::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts signed out, so the stored ids can only come from this reply.
        store.logOut();
        server.replyOnce(
            serverPath(c.path),
            Reply::json(R"({"success":true,"data":{"userId":"u-9","ticket":"tk-9"}})"));
        std::vector<std::string> events;
        // Observation starts just before the call. Registration posts neither notice, as its
        // `notifies` says.
        auto token = observeSignInNotices(events);
        CatalogueRecorder recorder(valueText);
        startAndWait(c.start, recorder);
        ASSERT_EQ(recorder.successes, 1);
        // The sign-in block receives only true; the record goes to the store.
        EXPECT_EQ(recorder.received, "true");
        EXPECT_EQ(store.currentLoginUserId(), "u-9");
        EXPECT_EQ(store.currentTicket(), "tk-9");
        const std::vector<std::string> expected =
            c.notifies
                ? std::vector<std::string>{shell::kUserLoginNotificationName,
                                           shell::QXUIApplicationDidRegisterForRemoteNotifications}
                : std::vector<std::string>{};
        EXPECT_EQ(events, expected);

        // A request started off the main thread right after carries the new session.
        server.clearRequests();
        server.replyOnce(serverPath("/confined/logout"), Reply::json(R"({"success":true})"));
        CatalogueRecorder later(valueText);
        // The call is made on a separate thread that is joined at once; the main loop then runs
        // until the recorder is done. The request's headers must already carry the session this
        // sign-in stored.
        std::thread([&] { client->logout(later.successWithTask(), later.failure()); }).join();
        ASSERT_TRUE(loop().runUntil([&] { return later.done(); }, kWait));
        const auto request = onlyRequest("/confined/logout");
        EXPECT_EQ(request.header("userId"), "u-9");
        EXPECT_EQ(request.header("ticket"), "tk-9");
    }
}

TEST_F(AccountWalletCatalogueTest, NotificationsPostBeforeTheSuccessBlockRuns) {
    server.reply(serverPath("/open/platformLogin"),
                 Reply::json(R"({"success":true,"data":{"userId":"u-9","ticket":"tk-9"}})"));
    std::vector<std::string> events;
    auto token = observeSignInNotices(events);
    // Read inside the success block: true only if the session was stored before the block ran.
    bool sessionStoredFirst = false;
    bool done = false;
    // Called without a recorder, so the block can push "success" into the same events list the
    // notices go to.
    client->platformLogin(
        shell::PlatformLoginRequestModel::modelWithType("2", "wb-1"),
        [&](const Task&, bool) {
            events.push_back("success");
            sessionStoredFirst = shell::QVAPPSingleton::instance().hasLogin();
            done = true;
        },
        [&](const std::optional<std::string>&) { done = true; });
    ASSERT_TRUE(loop().runUntil([&] { return done; }, kWait));
    EXPECT_EQ(events, (std::vector<std::string>{
                          shell::kUserLoginNotificationName,
                          shell::QXUIApplicationDidRegisterForRemoteNotifications, "success"}));
    EXPECT_TRUE(sessionStoredFirst);
}

TEST_F(AccountWalletCatalogueTest, AcceptedSignInWithoutLoginRecordLeavesTheStoreAlone) {
    struct Case {
        const char* name;
        std::string reply;
        bool earlierSession;
    };
    // Each reply is accepted but gives no usable user id and ticket: no data, data that is not an
    // object, a missing ticket, or empty values.
    const std::vector<Case> cases = {
        {"no data, no earlier session", R"({"success":true,"msg":"ok"})", false},
        {"no data, earlier session kept", R"({"success":true})", true},
        {"data that is not a record", R"({"success":true,"data":["u-9","tk-9"]})", true},
        {"record without a ticket", R"({"success":true,"data":{"userId":"u-9"}})", true},
        {"record with empty values", R"({"success":true,"data":{"userId":"","ticket":""}})", false},
    };
    auto& store = shell::QVAPPSingleton::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.logOut();
        // Some cases start with an earlier session, to show that it survives the reply.
        if (c.earlierSession) store.cacheUserIDAndTicket("u-old", "tk-old");
        // Phone sign-in and registration both run under every case.
        for (const std::string path : {"/open/phoneLogin", "/open/phoneRegister"}) {
            SCOPED_TRACE(path);
            server.clearRequests();
            server.replyOnce(serverPath(path), Reply::json(c.reply));
            std::vector<std::string> events;
            auto token = observeSignInNotices(events);
            CatalogueRecorder recorder(valueText);
            startAndWait(
                [&](WebClient& cl, CatalogueRecorder& r) {
                    // `path` is a std::string copy, so == compares contents.
                    if (path == "/open/phoneLogin") {
                        return cl.doLogin(shell::LoginRequestModel::modelWithPhone("1", "2"),
                                          r.successWithTask(), r.failure());
                    }
                    return cl.userRegister(
                        shell::RegisterResuestModel::modelWithPhone("1", "2", "3"),
                        r.successWithTask(), r.failure());
                },
                recorder);
            EXPECT_EQ(recorder.successes, 0);
            // The same failure text for every such reply, and no notice is posted.
            EXPECT_EQ(recorder.failureText, "用户登录信息为空");
            EXPECT_TRUE(events.empty());
            if (c.earlierSession) {
                EXPECT_EQ(store.currentLoginUserId(), "u-old");
                EXPECT_EQ(store.currentTicket(), "tk-old");
            } else {
                EXPECT_FALSE(store.hasLogin());
            }
        }
        // The next request goes out with the session as it was.
        CatalogueRecorder next(valueText);
        // After both calls, a logout shows what the store holds: a userId header only when an
        // earlier session was cached, and then the earlier id.
        const auto request = callOnce(
            "/confined/logout",
            [](WebClient& cl, CatalogueRecorder& r) {
                return cl.logout(r.successWithTask(), r.failure());
            },
            Reply::json(R"({"success":true})"), next);
        EXPECT_EQ(request.hasHeader("userId"), c.earlierSession);
        if (c.earlierSession) {
            EXPECT_EQ(request.header("userId"), "u-old");
        }
    }
}

TEST_F(AccountWalletCatalogueTest, RefusedSignInLeavesTheStoreAlone) {
    auto& store = shell::QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("u-old", "tk-old");
    // The refusal carries a record that must not be stored.
    server.replyOnce(
        serverPath("/open/phoneLogin"),
        Reply::json(
            R"({"success":false,"msg":"密码错误","data":{"userId":"u-9","ticket":"tk-9"}})"));
    std::vector<std::string> events;
    auto token = observeSignInNotices(events);
    CatalogueRecorder recorder(valueText);
    startAndWait(
        [](WebClient& c, CatalogueRecorder& r) {
            return c.doLogin(shell::LoginRequestModel::modelWithPhone("1", "2"),
                             r.successWithTask(), r.failure());
        },
        recorder);
    // The server's msg becomes the failure text; the earlier session stays.
    EXPECT_EQ(recorder.failureText, "密码错误");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store.currentLoginUserId(), "u-old");
    EXPECT_EQ(store.currentTicket(), "tk-old");
}

TEST_F(AccountWalletCatalogueTest, VersionCheckStartedOffTheMainThreadAnswersOnIt) {
    server.reply(
        serverPath("/open/checkAppUpdate"),
        Reply::json(R"({"success":true,"data":{"hasNewVersion":true,"versionName":"3.0",)"
                    R"("versionDes":"大更新","isForceUpdate":true,"apkUrl":"https://dl/3"}})"));
    std::optional<shell::CheckAppUpdate> update;
    // Set inside the success block, read after the main loop has run.
    std::atomic<bool> onMain{false};
    bool done = false;
    // The thread is joined before the main loop is driven. onMain records whether the block then
    // ran on the main thread.
    std::thread([&] {
        client->checkAppUpdate(
            [&](const std::optional<shell::CheckAppUpdate>& reply) {
                onMain = foundation::RunLoop::main().isMainThread();
                update = reply;
                done = true;
            },
            [&](const std::optional<std::string>&) { done = true; });
    }).join();
    ASSERT_TRUE(loop().runUntil([&] { return done; }, kWait));
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(update.has_value());
    // Each field of the reply's data arrives in the parsed update unchanged.
    EXPECT_TRUE(update->hasNewVersion);
    EXPECT_EQ(update->versionName, "3.0");
    EXPECT_EQ(update->versionDes, "大更新");
    EXPECT_TRUE(update->isForceUpdate);
    EXPECT_EQ(update->apkUrl, "https://dl/3");
}

}  // namespace
