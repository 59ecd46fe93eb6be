#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "api/ApiServerTest.h"
#include "api/BaseRequest.h"
#include "api/WebClient.h"
#include "foundation/ModelMapper.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "live/GiftRecord.h"
#include "shell/CheckAppUpdate.h"
#include "shell/CheckUpdateInfoModel.h"
#include "shell/GetVerfyCodeRequestModel.h"
#include "shell/LoginRequestModel.h"
#include "shell/ModifyPasswordRequestModel.h"
#include "shell/ModifyPswRequestModel.h"
#include "shell/NotificationNames.h"
#include "shell/PlatformLoginRequestModel.h"
#include "shell/QVAPPSingleton.h"
#include "shell/RegisterResuestModel.h"
#include "shell/RestPasswordRequestModel.h"
#include "shell/UserInfo.h"
#include "shell/ValiVerfyCodeRequestModel.h"
#include "wallet/ALiPayResponseModel.h"
#include "wallet/BankInfo.h"
#include "wallet/BindingBankCardRequestModel.h"
#include "wallet/CashAccAmts.h"
#include "wallet/ConsumeRecord.h"
#include "wallet/FindDealPswRequestModel.h"
#include "wallet/ModifyDealPswRequestModel.h"
#include "wallet/MyBankCardInfoModel.h"
#include "wallet/MyWalletInfo.h"
#include "wallet/MyWithDrawLimit.h"
#include "wallet/RechargeRecord.h"
#include "wallet/WeChatPayResponseModel.h"
#include "wallet/WithDrawRecord.h"

namespace {

using api::Task;
using api::WebClient;
using foundation::OrderedJson;
using testsupport::FixtureServer;
using Reply = FixtureServer::Reply;

// --- what the blocks received, as text -----------------------------------------------------

std::string render(bool value) {
    return value ? "true" : "false";
}
std::string render(std::int64_t value) {
    return std::to_string(value);
}
// The signed-in user's record: the fields the sign-in completion relies on.
std::string render(const std::optional<shell::UserInfo>& info) {
    if (!info) return "none";
    return info->userId.value_or("-") + "/" + info->name.value_or("-") + "/" +
           info->txUserSig.value_or("-") + "/tags:" + std::to_string(info->tags.size());
}
template <class Model>
std::string render(const std::optional<Model>& model) {
    return model ? foundation::ModelMapper::toJsonText(*model) : "none";
}
template <class Model>
std::string render(const std::vector<Model>& models) {
    std::string text = "[";
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (i > 0) text += ",";
        text += foundation::ModelMapper::toJsonText(models[i]);
    }
    return text + "]";
}

std::string joined() {
    return "";
}
template <class First, class... Rest>
std::string joined(const First& first, const Rest&... rest) {
    std::string text = render(first);
    ((text += "|" + render(rest)), ...);
    return text;
}

// Records what one operation call's blocks received.
struct Recorder {
    int successes = 0;
    int failures = 0;
    std::string received;
    std::optional<std::string> failureText;
    Task task;  // as handed to the success block

    bool done() const { return successes + failures > 0; }

    // A success block taking the task first, then any arguments.
    auto withTask() {
        return [this](const Task& t, const auto&... args) {
            ++successes;
            task = t;
            received = joined(args...);
        };
    }
    // A success block without the task.
    auto withoutTask() {
        return [this](const auto&... args) {
            ++successes;
            received = joined(args...);
        };
    }
    api::FailureBlock fail() {
        return [this](const std::optional<std::string>& text) {
            ++failures;
            failureText = text;
        };
    }
};

enum class Rule { Msg, Fixed, Always, Flag };

struct Operation {
    const char* name;
    std::string path;
    // The body a representative call sends.
    std::string body;
    Rule rule;
    // `data` of the scripted replies (JSON text).
    std::string data;
    // What the success block receives for an accepted reply with that data.
    std::string accepted;
    // Rules always and flag: what it receives for a refusal with and without the data.
    std::string refusedWithData = {};
    std::string refusedWithoutData = {};
    std::string fixedText = {};
    bool passesTask = true;
    std::function<Task(WebClient&, Recorder&)> start = {};
};

std::vector<Operation> catalogue() {
    using R = Recorder;
    using W = WebClient&;
    const std::string loginData = R"({"userId":"u-1","ticket":"tk-1"})";
    return {
        // --- account and session ---
        {"getVerfyCode",
         "/open/verifyCode",
         R"({"phone":"13800000000","type":1})",
         Rule::Msg,
         "{}",
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.getVerfyCode(
                 shell::GetVerfyCodeRequestModel::modelWithPhone(
                     "13800000000", shell::GetVerfyCodeRequestModel::kTypeRegister),
                 r.withTask(), r.fail());
         }},
        {"valiVerfyCode",
         "/open/verifyCode",
         R"({"phone":"13800000000","verifyCode":"1234","type":2})",
         Rule::Msg,
         "{}",
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.valiVerfyCode(
                 shell::ValiVerfyCodeRequestModel::modelWithPhone("13800000000", "1234", 2),
                 r.withTask(), r.fail());
         }},
        {"userRegister",
         "/open/phoneRegister",
         R"({"phone":"13800000000","code":"1234","psw":"abcd1234","platformId":"wx-1","type":2,)"
         R"("name":"小明","gender":"1","avatar":"http://img/a.png","extendCode":"INV9",)"
         R"("isReadAndAccept":true})",
         Rule::Msg,
         loginData,
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.userRegister(shell::RegisterResuestModel::modelWithPhone(
                                       "13800000000", "1234", "abcd1234", "wx-1",
                                       shell::RegisterResuestModel::kTypeBinding, "小明", "1",
                                       "http://img/a.png", "INV9", true),
                                   r.withTask(), r.fail());
         }},
        {"doLogin",
         "/open/phoneLogin",
         R"({"phone":"13800000000","psw":"abcd1234"})",
         Rule::Msg,
         loginData,
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.doLogin(shell::LoginRequestModel::modelWithPhone("13800000000", "abcd1234"),
                              r.withTask(), r.fail());
         }},
        {"platformLogin",
         "/open/platformLogin",
         R"({"type":"3","platformId":"wx-openid"})",
         Rule::Msg,
         loginData,
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.platformLogin(shell::PlatformLoginRequestModel::modelWithType(
                                        shell::PlatformLoginRequestModel::kTypeWeChat, "wx-openid"),
                                    r.withTask(), r.fail());
         }},
        {"logout",
         "/confined/logout",
         "{}",
         Rule::Msg,
         "{}",
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) { return c.logout(r.withTask(), r.fail()); }},
        {"resetPassword",
         "/open/resetPsw",
         R"({"phone":"13800000000","psw":"newpass88","code":"5678"})",
         Rule::Msg,
         "{}",
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.resetPassword(shell::RestPasswordRequestModel::modelWithPhone(
                                        "13800000000", "newpass88", "5678"),
                                    r.withTask(), r.fail());
         }},
        {"getUserInfo",
         "/confined/getUserData",
         R"({"targetUserId":"42","ticket":"tk-1"})",
         Rule::Always,
         R"({"userId":"42","name":"小红","txIdentifier":"im-42","txUserSig":"sig-42",)"
         R"("tags":[{"tagId":"t1","tagName":"唱歌","tagIndex":1}]})",
         "42/小红/sig-42/tags:1",
         "none",
         "none",
         {},
         true,
         [](W c, R& r) { return c.getUserInfo("42", r.withTask(), r.fail()); }},
        {"getFlagValue",
         "/open/getFlag",
         "{}",
         Rule::Msg,
         R"({"flag":1})",
         "1",
         {},
         {},
         {},
         true,
         [](W c, R& r) { return c.getFlagValue(api::BaseRequest{}, r.withTask(), r.fail()); }},
        {"checkAppUpdate",
         "/open/checkAppUpdate",
         "{}",
         Rule::Fixed,
         R"({"hasNewVersion":true,"versionName":"2.0.1","versionDes":"新功能",)"
         R"("isForceUpdate":false,"apkUrl":"https://dl/app"})",
         R"({"hasNewVersion":true,"versionName":"2.0.1","versionDes":"新功能",)"
         R"("isForceUpdate":false,"apkUrl":"https://dl/app"})",
         {},
         {},
         "获取失败",
         false,
         [](W c, R& r) { return c.checkAppUpdate(r.withoutTask(), r.fail()); }},
        {"modifyPassword",
         "/confined/modifyPassword",
         R"({"password":"old12345","rePassword":"new12345","rePassword2":"new12345"})",
         Rule::Msg,
         "{}",
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.modifyPassword(shell::ModifyPasswordRequestModel::modelWithPassword(
                                         "old12345", "new12345", "new12345"),
                                     r.withTask(), r.fail());
         }},
        {"modifyPsw",
         "/confined/modifyPsw",
         R"({"phone":"13800000000","code":"5678","oldPsw":"old12345","psw":"new12345"})",
         Rule::Flag,
         "{}",
         "true",
         "false",
         "false",
         {},
         true,
         [](W c, R& r) {
             shell::ModifyPswRequestModel request;
             request.phone = "13800000000";
             request.code = "5678";
             request.oldPsw = "old12345";
             request.psw = "new12345";
             return c.modifyPsw(request, r.withTask(), r.fail());
         }},
        {"submitNotificationToken",
         "/confined/submitNotificationToken",
         R"({"deviceNotificationToken":"push-77"})",
         Rule::Flag,
         "{}",
         "true",
         "false",
         "false",
         {},
         true,
         [](W c, R& r) { return c.submitNotificationToken("push-77", r.withTask(), r.fail()); }},
        {"checkUpdate",
         "/open/checkUpdate",
         "{}",
         Rule::Msg,
         R"({"versionName":"2.0.1","versionDes":"修复","isForceUpdate":true})",
         R"({"versionName":"2.0.1","versionDes":"修复","isForceUpdate":true})",
         {},
         {},
         {},
         true,
         [](W c, R& r) { return c.checkUpdate(r.withTask(), r.fail()); }},

        // --- wallet and payment ---
        {"getMyWalletInfo",
         "/confined/getMyWalletInfo",
         "{}",
         Rule::Always,
         R"({"quenvoxAmt":"12.5","cashAmt":"3.20","giftCount":"7"})",
         R"({"quenvoxAmt":"12.5","cashAmt":"3.20","giftCount":"7"})",
         R"({"quenvoxAmt":"12.5","cashAmt":"3.20","giftCount":"7"})",
         "none",
         {},
         true,
         [](W c, R& r) { return c.getMyWalletInfo(r.withTask(), r.fail()); }},
        {"getCashAccAmts",
         "/confined/getCashAccAmts",
         "{}",
         Rule::Msg,
         R"({"todayAmt":"1.5","totalAmt":"20","totalFoz":"300"})",
         R"({"todayAmt":"1.5","totalAmt":"20","totalFoz":"300"})",
         {},
         {},
         {},
         true,
         [](W c, R& r) { return c.getCashAccAmts(r.withTask(), r.fail()); }},
        {"getMyConsumeRecord",
         "/confined/getMyConsumeRecord",
         R"({"p":2,"size":20})",
         Rule::Always,
         R"({"dataList":[{"dateStr":"2026-01-02","amt":9.5,"typeId":3,"typeName":"送礼",)"
         R"("giftUrl":"/g/1.png","giftCount":"2"}],"hasNextPage":true})",
         R"([{"dateStr":"2026-01-02","amt":9.5,"typeId":3,"typeName":"送礼",)"
         R"("giftUrl":"/g/1.png","giftCount":"2"}]|true)",
         R"([{"dateStr":"2026-01-02","amt":9.5,"typeId":3,"typeName":"送礼",)"
         R"("giftUrl":"/g/1.png","giftCount":"2"}]|true)",
         "[]|false",
         {},
         true,
         [](W c, R& r) { return c.getMyConsumeRecord(2, r.withTask(), r.fail()); }},
        {"getMyRechargeRecord",
         "/confined/chargeDetail",
         R"({"p":1,"size":20})",
         Rule::Always,
         R"({"dataList":[{"date":"2026-01-03","amount":6.5,"typeName":"充值"},)"
         R"({"date":"2026-01-04","amount":30.5}],"hasNextPage":false})",
         R"([{"date":"2026-01-03","amount":6.5,"typeName":"充值"},)"
         R"({"date":"2026-01-04","amount":30.5}]|false)",
         R"([{"date":"2026-01-03","amount":6.5,"typeName":"充值"},)"
         R"({"date":"2026-01-04","amount":30.5}]|false)",
         "[]|false",
         {},
         true,
         [](W c, R& r) { return c.getMyRechargeRecord(1, r.withTask(), r.fail()); }},
        {"getMyWithDrawRecord",
         "/confined/withdrawRecords",
         R"({"p":3,"size":20})",
         Rule::Always,
         R"({"dataList":[{"date":"2026-01-05","amount":"100","card":"6222****1234",)"
         R"("status":"处理中"}],"hasNextPage":true})",
         R"([{"date":"2026-01-05","amount":"100","card":"6222****1234","status":"处理中"}]|true)",
         R"([{"date":"2026-01-05","amount":"100","card":"6222****1234","status":"处理中"}]|true)",
         "[]|false",
         {},
         true,
         [](W c, R& r) { return c.getMyWithDrawRecord(3, r.withTask(), r.fail()); }},
        {"getReceiveGiftList",
         "/confined/getRevGiftList",
         "{}",
         Rule::Always,
         R"({"dataList":[{"giftName":"玫瑰","giftUrl":"/g/rose.png","giftId":"g1",)"
         R"("giftCount":3}]})",
         R"([{"giftName":"玫瑰","giftUrl":"/g/rose.png","giftId":"g1","giftCount":3}])",
         R"([{"giftName":"玫瑰","giftUrl":"/g/rose.png","giftId":"g1","giftCount":3}])",
         "[]",
         {},
         true,
         [](W c, R& r) { return c.getReceiveGiftList(r.withTask(), r.fail()); }},
        {"iapOrderInfo",
         "/confined/iapOrderInfo",
         R"({"jsonStr":"{\"product\":\"coins_6\"}","base64":"UkVDRUlQVA=="})",
         Rule::Msg,
         "{}",
         "",
         {},
         {},
         {},
         false,
         [](W c, R& r) {
             return c.iapOrderInfo(R"({"product":"coins_6"})", "UkVDRUlQVA==", r.withoutTask(),
                                   r.fail());
         }},
        {"withdrawCash",
         "/confined/withdrawCash",
         R"({"amount":"100","dealPwd":"123456"})",
         Rule::Msg,
         "{}",
         "",
         {},
         {},
         {},
         false,
         [](W c, R& r) { return c.withdrawCash("100", "123456", r.withoutTask(), r.fail()); }},
        {"getMineBankCard",
         "/confined/myBankCard",
         "{}",
         Rule::Always,
         R"({"name":"张三","card":"6222****1234","idno":"1101****0011","bankName":"甲银行",)"
         R"("branch":"北京分行","bankId":"b1","bankIconUrl":"/b/1.png"})",
         R"({"name":"张三","card":"6222****1234","idno":"1101****0011","bankName":"甲银行",)"
         R"("branch":"北京分行","bankId":"b1","bankIconUrl":"/b/1.png"})",
         R"({"name":"张三","card":"6222****1234","idno":"1101****0011","bankName":"甲银行",)"
         R"("branch":"北京分行","bankId":"b1","bankIconUrl":"/b/1.png"})",
         "none",
         {},
         true,
         [](W c, R& r) { return c.getMineBankCard(r.withTask(), r.fail()); }},
        {"getBankList",
         "/confined/bankList",
         "{}",
         Rule::Always,
         R"({"dataList":[{"bankId":"b1","bankName":"甲银行"},{"bankId":"b2","bankName":"乙银行"}]})",
         R"([{"bankId":"b1","bankName":"甲银行"},{"bankId":"b2","bankName":"乙银行"}])",
         R"([{"bankId":"b1","bankName":"甲银行"},{"bankId":"b2","bankName":"乙银行"}])",
         "[]",
         {},
         true,
         [](W c, R& r) { return c.getBankList(r.withTask(), r.fail()); }},
        {"bindingBankCard",
         "/confined/bindingBankCard",
         R"({"name":"张三","card":"6222000011112222","idNo":"110101199001010011","bankId":"b1",)"
         R"("bankName":"甲银行","branch":"北京分行","bankIconUrl":"/b/1.png",)"
         R"("isAgreeProtocol":true,"provId":"11","provName":"北京","cityId":"1101",)"
         R"("cityName":"北京市"})",
         Rule::Flag,
         "{}",
         "true",
         "false",
         "false",
         {},
         true,
         [](W c, R& r) {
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
             return c.bindingBankCard(request, r.withTask(), r.fail());
         }},
        {"removeBankCard",
         "/confined/removeBankCard",
         "{}",
         Rule::Flag,
         "{}",
         "true",
         "false",
         "false",
         {},
         true,
         [](W c, R& r) { return c.removeBankCard(r.withTask(), r.fail()); }},
        // The negation of "isFirst": absent counts as false.
        {"isFirstModifyDealPwd",
         "/confined/isFirstModifyDealPwd",
         "{}",
         Rule::Always,
         R"({"isFirst":true})",
         "false",
         "false",
         "true",
         {},
         true,
         [](W c, R& r) { return c.isFirstModifyDealPwd(r.withTask(), r.fail()); }},
        {"modifyDealPsw",
         "/confined/resetDealPsw",
         R"({"passPwd":"111111","psw":"222222"})",
         Rule::Msg,
         "{}",
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             wallet::ModifyDealPswRequestModel request;
             request.passPwd = "111111";
             request.psw = "222222";
             return c.modifyDealPsw(request, r.withTask(), r.fail());
         }},
        {"findDealPsw",
         "/confined/findDealPsw",
         R"({"phone":"13800000000","code":"9876","psw":"333333"})",
         Rule::Msg,
         "{}",
         "true",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             wallet::FindDealPswRequestModel request;
             request.phone = "13800000000";
             request.code = "9876";
             request.psw = "333333";
             return c.findDealPsw(request, r.withTask(), r.fail());
         }},
        {"getMyWithDrawLimit",
         "/confined/getMyWithDrawLimit",
         "{}",
         Rule::Always,
         R"({"todayCashCount":500.5,"cashCount":2000.25})",
         R"({"todayCashCount":500.5,"cashCount":2000.25})",
         R"({"todayCashCount":500.5,"cashCount":2000.25})",
         "none",
         {},
         true,
         [](W c, R& r) { return c.getMyWithDrawLimit(r.withTask(), r.fail()); }},
        {"setDealPsw",
         "/confined/setDealPsw",
         R"({"psw":"123456"})",
         Rule::Flag,
         "{}",
         "true",
         "false",
         "false",
         {},
         true,
         [](W c, R& r) {
             return c.setDealPsw(OrderedJson{{"psw", "123456"}}, r.withTask(), r.fail());
         }},
        {"wechatpay",
         "/confined/wechatpay",
         R"({"amount":"6"})",
         Rule::Msg,
         R"({"orderId":"o1","appid":"wxa","noncestr":"n","prepayid":"pp","partnerid":"pa",)"
         R"("timestamp":"1700000000","wpackage":"pkg-1","sign":"s"})",
         R"({"orderId":"o1","appid":"wxa","noncestr":"n","prepayid":"pp","partnerid":"pa",)"
         R"("timestamp":"1700000000","wpackage":"pkg-1","sign":"s"})",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.wechatpay(OrderedJson{{"amount", "6"}}, r.withTask(), r.fail());
         }},
        {"alipay",
         "/confined/alipay",
         R"({"amount":"6"})",
         Rule::Msg,
         R"({"orderStr":"a=1&b=2","signStr":"sig","signType":"RSA2","orderId":"o2"})",
         R"({"orderStr":"a=1&b=2","signStr":"sig","signType":"RSA2","orderId":"o2"})",
         {},
         {},
         {},
         true,
         [](W c, R& r) {
             return c.alipay(OrderedJson{{"amount", "6"}}, r.withTask(), r.fail());
         }},
    };
}

class AccountWalletCatalogueTest : public ApiServerTest {
protected:
    // Starts the call and runs the loop until one of its blocks ran.
    Task call(const std::function<Task(WebClient&, Recorder&)>& start, Recorder& recorder) {
        Task task = start(*client, recorder);
        EXPECT_TRUE(loop().runUntil([&] { return recorder.done(); }, kWait));
        runUntilIdle();
        return task;
    }

    FixtureServer::RecordedRequest onlyRequest(const std::string& path) {
        const auto requests = server.requestsFor(serverPath(path));
        EXPECT_EQ(requests.size(), 1u) << path;
        return requests.empty() ? FixtureServer::RecordedRequest{} : requests.back();
    }

    // Records the names of the two sign-in notifications, in order, into `events`.
    foundation::ObservationToken observeSignInNotices(std::vector<std::string>& events) {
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
    const OrderedJson sentJson = OrderedJson::parse(sent, nullptr, false);
    const OrderedJson expectedJson = OrderedJson::parse(expected);
    EXPECT_EQ(sentJson, expectedJson) << "sent: " << sent;
}

TEST_F(AccountWalletCatalogueTest, EveryOperationSendsItsRowAndAppliesItsRule) {
    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("u-1", "tk-1");

    struct Scenario {
        const char* name;
        bool transport;  // not a JSON reply
        bool refused;
        bool withData;
        std::optional<std::string> msg;
        Reply reply(const std::string& data) const {
            if (transport) return Reply::json(R"({"success":true,"data":)" + data + "}", 500);
            OrderedJson body = OrderedJson::object();
            body["success"] = !refused;
            body["code"] = refused ? 5 : 0;
            if (msg) body["msg"] = *msg;
            if (withData) body["data"] = OrderedJson::parse(data);
            return Reply::json(body.dump());
        }
    };
    const std::vector<Scenario> scenarios = {
        {"accepted", false, false, true, "好的"},
        {"refused with data and msg", false, true, true, "操作失败"},
        {"refused with data, no msg", false, true, true, std::nullopt},
        {"refused without data, with msg", false, true, false, "操作失败"},
        {"refused without data or msg", false, true, false, std::nullopt},
        {"HTTP 500", true, false, false, std::nullopt},
    };

    for (const Operation& op : catalogue()) {
        SCOPED_TRACE(op.name);
        for (const Scenario& scenario : scenarios) {
            SCOPED_TRACE(scenario.name);
            server.clearRequests();
            server.replyOnce(serverPath(op.path), scenario.reply(op.data));
            Recorder recorder;
            const Task task = call(op.start, recorder);
            ASSERT_TRUE(task);

            const auto request = onlyRequest(op.path);
            expectBody(request.body, op.body);
            EXPECT_EQ(recorder.successes + recorder.failures, 1);

            if (scenario.transport) {
                EXPECT_EQ(recorder.failures, 1);
                EXPECT_EQ(recorder.failureText, "Request failed: internal server error (500)");
                continue;
            }
            const bool succeeds =
                !scenario.refused || op.rule == Rule::Always || op.rule == Rule::Flag;
            if (!succeeds) {
                EXPECT_EQ(recorder.failures, 1);
                const std::optional<std::string> expected =
                    op.rule == Rule::Fixed ? std::optional<std::string>(op.fixedText)
                                           : scenario.msg;
                EXPECT_EQ(recorder.failureText, expected);
                continue;
            }
            ASSERT_EQ(recorder.successes, 1);
            const std::string& expected = !scenario.refused   ? op.accepted
                                          : scenario.withData ? op.refusedWithData
                                                              : op.refusedWithoutData;
            EXPECT_EQ(recorder.received, expected);
            if (op.passesTask) {
                EXPECT_EQ(recorder.task, task);
            }
        }

        // A cancelled request: the failure block gets no text.
        server.clearRequests();
        server.replyOnce(serverPath(op.path), Reply{.delaySeconds = 30});
        Recorder cancelled;
        const Task task = op.start(*client, cancelled);
        ASSERT_TRUE(server.waitForRequestsFor(serverPath(op.path), 1, kWait));
        client->removeOperation(task);
        ASSERT_TRUE(loop().runUntil([&] { return cancelled.done(); }, kWait));
        server.releaseHeldReplies();
        EXPECT_EQ(cancelled.successes, 0);
        EXPECT_EQ(cancelled.failures, 1);
        EXPECT_EQ(cancelled.failureText, std::nullopt);
    }
}

TEST_F(AccountWalletCatalogueTest, ArgumentKeysAreLeftOutWhenAbsent) {
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        std::function<Task(WebClient&, Recorder&)> start;
    };
    const std::vector<Case> cases = {
        {"getUserInfo without a target, as a guest", "/confined/getUserData", "{}",
         [](WebClient& c, Recorder& r) {
             return c.getUserInfo(std::nullopt, r.withTask(), r.fail());
         }},
        {"submitNotificationToken without a token", "/confined/submitNotificationToken", "{}",
         [](WebClient& c, Recorder& r) {
             return c.submitNotificationToken(std::nullopt, r.withTask(), r.fail());
         }},
        {"iapOrderInfo without jsonStr", "/confined/iapOrderInfo", R"({"base64":"QUJD"})",
         [](WebClient& c, Recorder& r) {
             return c.iapOrderInfo(std::nullopt, "QUJD", r.withoutTask(), r.fail());
         }},
        {"withdrawCash without a trade password", "/confined/withdrawCash", R"({"amount":"5"})",
         [](WebClient& c, Recorder& r) {
             return c.withdrawCash("5", std::nullopt, r.withoutTask(), r.fail());
         }},
        {"registration with phone, code and password only", "/open/phoneRegister",
         R"({"phone":"13800000000","code":"1234","psw":"abcd1234","type":0,)"
         R"("isReadAndAccept":false})",
         [](WebClient& c, Recorder& r) {
             return c.userRegister(
                 shell::RegisterResuestModel::modelWithPhone("13800000000", "1234", "abcd1234"),
                 r.withTask(), r.fail());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.replyOnce(serverPath(c.path), Reply::json(R"({"success":false})"));
        Recorder recorder;
        call(c.start, recorder);
        expectBody(onlyRequest(c.path).body, c.body);
    }
}

TEST_F(AccountWalletCatalogueTest, GuestGetUserInfoCarriesNoSessionAndSignedInSendsTicketTwice) {
    const std::string path = "/confined/getUserData";
    server.reply(serverPath(path), Reply::json(R"({"success":true,"data":{"userId":"42"}})"));

    Recorder guest;
    call([](WebClient& c, Recorder& r) { return c.getUserInfo("42", r.withTask(), r.fail()); },
         guest);
    const auto guestRequest = onlyRequest(path);
    EXPECT_FALSE(guestRequest.hasHeader("userId"));
    EXPECT_FALSE(guestRequest.hasHeader("ticket"));
    expectBody(guestRequest.body, R"({"targetUserId":"42"})");
    EXPECT_EQ(guest.received, "42/-/-/tags:0");

    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("u-7", "tk-7");
    server.clearRequests();
    Recorder signedIn;
    call([](WebClient& c, Recorder& r) { return c.getUserInfo("42", r.withTask(), r.fail()); },
         signedIn);
    const auto signedInRequest = onlyRequest(path);
    EXPECT_EQ(signedInRequest.header("userId"), "u-7");
    EXPECT_EQ(signedInRequest.header("ticket"), "tk-7");
    expectBody(signedInRequest.body, R"({"targetUserId":"42","ticket":"tk-7"})");
}

TEST_F(AccountWalletCatalogueTest, RefusedUserRecordLeavesTheStoredRecordInPlace) {
    auto& store = shell::QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("u-1", "tk-1");
    shell::UserInfo mine;
    mine.userId = "u-1";
    mine.name = "我";
    store.setCurrentLoginUserInfo(mine);

    // A refusal whose data looks like a record still hands over none.
    server.replyOnce(
        serverPath("/confined/getUserData"),
        Reply::json(R"({"success":false,"msg":"无权限","data":{"userId":"x","name":"错"}})"));
    std::optional<shell::UserInfo> received = shell::UserInfo{};
    Recorder recorder;
    call(
        [&](WebClient& c, Recorder& r) {
            return c.getUserInfo(
                "u-1",
                [&](const Task&, const std::optional<shell::UserInfo>& info) {
                    ++r.successes;
                    received = info;
                    store.setCurrentLoginUserInfo(info);  // as the sign-in completion does
                },
                r.fail());
        },
        recorder);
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
        std::function<Task(WebClient&, Recorder&)> start;
    };
    const std::vector<Case> cases = {
        {"phone sign-in", "/open/phoneLogin", true,
         [](WebClient& c, Recorder& r) {
             return c.doLogin(shell::LoginRequestModel::modelWithPhone("13800000000", "abcd1234"),
                              r.withTask(), r.fail());
         }},
        {"platform sign-in", "/open/platformLogin", true,
         [](WebClient& c, Recorder& r) {
             return c.platformLogin(shell::PlatformLoginRequestModel::modelWithType("1", "qq-9"),
                                    r.withTask(), r.fail());
         }},
        {"registration", "/open/phoneRegister", false,
         [](WebClient& c, Recorder& r) {
             return c.userRegister(
                 shell::RegisterResuestModel::modelWithPhone("13800000000", "1234", "abcd1234"),
                 r.withTask(), r.fail());
         }},
    };
    auto& store = shell::QVAPPSingleton::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.logOut();
        server.replyOnce(
            serverPath(c.path),
            Reply::json(R"({"success":true,"data":{"userId":"u-9","ticket":"tk-9"}})"));
        std::vector<std::string> events;
        auto token = observeSignInNotices(events);
        Recorder recorder;
        call(c.start, recorder);
        ASSERT_EQ(recorder.successes, 1);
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
        Recorder later;
        std::thread([&] { client->logout(later.withTask(), later.fail()); }).join();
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
    bool sessionStoredFirst = false;
    bool done = false;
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
        if (c.earlierSession) store.cacheUserIDAndTicket("u-old", "tk-old");
        for (const std::string path : {"/open/phoneLogin", "/open/phoneRegister"}) {
            SCOPED_TRACE(path);
            server.clearRequests();
            server.replyOnce(serverPath(path), Reply::json(c.reply));
            std::vector<std::string> events;
            auto token = observeSignInNotices(events);
            Recorder recorder;
            call(
                [&](WebClient& cl, Recorder& r) {
                    if (path == "/open/phoneLogin") {
                        return cl.doLogin(shell::LoginRequestModel::modelWithPhone("1", "2"),
                                          r.withTask(), r.fail());
                    }
                    return cl.userRegister(
                        shell::RegisterResuestModel::modelWithPhone("1", "2", "3"), r.withTask(),
                        r.fail());
                },
                recorder);
            EXPECT_EQ(recorder.successes, 0);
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
        server.clearRequests();
        server.replyOnce(serverPath("/confined/logout"), Reply::json(R"({"success":true})"));
        Recorder next;
        call([](WebClient& cl, Recorder& r) { return cl.logout(r.withTask(), r.fail()); }, next);
        const auto request = onlyRequest("/confined/logout");
        EXPECT_EQ(request.hasHeader("userId"), c.earlierSession);
        if (c.earlierSession) {
            EXPECT_EQ(request.header("userId"), "u-old");
        }
    }
}

TEST_F(AccountWalletCatalogueTest, RefusedSignInLeavesTheStoreAlone) {
    auto& store = shell::QVAPPSingleton::instance();
    store.cacheUserIDAndTicket("u-old", "tk-old");
    server.replyOnce(
        serverPath("/open/phoneLogin"),
        Reply::json(
            R"({"success":false,"msg":"密码错误","data":{"userId":"u-9","ticket":"tk-9"}})"));
    std::vector<std::string> events;
    auto token = observeSignInNotices(events);
    Recorder recorder;
    call(
        [](WebClient& c, Recorder& r) {
            return c.doLogin(shell::LoginRequestModel::modelWithPhone("1", "2"), r.withTask(),
                             r.fail());
        },
        recorder);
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
    std::atomic<bool> onMain{false};
    bool done = false;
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
    EXPECT_TRUE(update->hasNewVersion);
    EXPECT_EQ(update->versionName, "3.0");
    EXPECT_EQ(update->versionDes, "大更新");
    EXPECT_TRUE(update->isForceUpdate);
    EXPECT_EQ(update->apkUrl, "https://dl/3");
}

}  // namespace
