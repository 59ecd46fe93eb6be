#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/ApiServerTest.h"
#include "api/BaseRequest.h"
#include "api/WebClient.h"
#include "browse/ChannelLiveRequesModel.h"
#include "browse/ChannelRequestModel.h"
#include "browse/CharmUser.h"
#include "browse/DiscoverBanner.h"
#include "browse/HostInfo.h"
#include "browse/RichRankInfo.h"
#include "browse/SearchRequestModel.h"
#include "foundation/ModelMapper.h"
#include "live/CloseLive.h"
#include "live/EnterChannelModel.h"
#include "live/GiftInRoomRecord.h"
#include "live/GiftRecord.h"
#include "live/LiveInfo.h"
#include "live/ProductGift.h"
#include "live/ReportReasonModel.h"
#include "live/ReportRequestModel.h"
#include "live/RoomSetInfo.h"
#include "live/SendGiftRequest.h"
#include "live/StartLiveRequestModel.h"
#include "live/UserAvatarModel.h"
#include "shell/QVAPPSingleton.h"
#include "shell/ShareInfo.h"
#include "shell/ShareInfoRequestModel.h"
#include "shell/TagModel.h"
#include "tasks/GeneralContent.h"
#include "tasks/TaskInfo.h"

namespace {

using api::Task;
using api::WebClient;
using foundation::Json;
using foundation::ModelMapper;
using foundation::OrderedJson;
using testsupport::FixtureServer;
using Reply = FixtureServer::Reply;

// --- what the blocks of one call received ------------------------------------------------------

struct Received {
    int successes = 0;
    int failures = 0;
    // The success block's arguments as text, " | " between them (see show()).
    std::string value;
    // The task the success block received, if it takes one.
    Task task;
    // What the failure block received.
    std::optional<std::string> text;
    // The code of the enter-room failure block.
    std::optional<std::int64_t> code;
    bool done() const { return successes + failures > 0; }
};

std::string show(const Task& task) { return task ? "task" : "no task"; }
std::string show(const std::optional<std::string>& text) {
    return text ? "\"" + *text + "\"" : "nil";
}
std::string show(bool flag) { return flag ? "YES" : "NO"; }
std::string show(std::int64_t number) { return std::to_string(number); }
std::string show(double number) {
    std::ostringstream out;
    out << number;
    return out.str();
}
template <class T>
std::string show(const T& model) {
    return ModelMapper::toJsonText(model);
}
template <class T>
std::string show(const std::optional<T>& model) {
    return model ? show(*model) : "nil";
}
template <class T>
std::string show(const std::vector<T>& models) {
    std::string out = "[";
    for (const auto& model : models) out += (out.size() > 1 ? "," : "") + show(model);
    return out + "]";
}

template <class... A>
std::string showAll(const A&... args) {
    std::vector<std::string> parts = {show(args)...};
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : " | ") + part;
    return out;
}

template <class A>
void noteTask(Received& r, const A& arg) {
    if constexpr (std::is_same_v<A, Task>) r.task = arg;
}

// A success block that records whatever it is given.
auto ok(Received& r) {
    return [&r](const auto&... args) {
        ++r.successes;
        r.value = showAll(args...);
        (noteTask(r, args), ...);
    };
}
// A failure block (one text).
auto fail(Received& r) {
    return [&r](const std::optional<std::string>& text) {
        ++r.failures;
        r.text = text;
    };
}
// The enter-room failure block (a code and a text).
auto failWithCode(Received& r) {
    return [&r](std::int64_t code, const std::optional<std::string>& text) {
        ++r.failures;
        r.code = code;
        r.text = text;
    };
}

// What success receives for a model of type T mapped from JSON text (nil for no object).
template <class T>
std::string modelFrom(const std::string& json) {
    return show(ModelMapper::fromJsonText<T>(json));
}
// The same for a list of T.
template <class T>
std::string listFrom(const std::string& jsonArray) {
    return show(ModelMapper::arrayFromJson<T>(Json::parse(jsonArray)));
}

// --- sample records ------------------------------------------------------------------------------

const std::string kLive =
    R"({"name":"主播","avatar":"a.png","userId":"u1","viewerCount":12,"coverUrl":"c.png",)"
    R"("roomId":"r1","groupId":"g1","rtmpPullAddr":"rtmp://pull/1","taskId":"t1","secret":true,)"
    R"("ticketPrice":"5"})";
const std::string kCloseLive =
    R"({"ticketIncome":"10","taskIncome":"5","cashIncome":"1.5","giftList":[)"
    R"({"giftName":"花","giftUrl":"/img/f.png","giftId":"g7","giftCount":3}]})";
const std::string kRoomSet =
    R"({"ticketPrice":5.5,"minRewardAmt":1.5,"isTrySee":true,"isAcceptTask":true,)"
    R"("isShowDialog":false,"secret":true,"secretNumber":"1234","roomId":"r1"})";
const std::string kProductGift = R"({"name":"玫瑰","iconUrl":"http://x/r.png","amt":"10","id":"7"})";
const std::string kGiftInRoom =
    R"({"name":"小红","userId":"u2","giftName":"玫瑰","avatar":"a.png","iconUrl":"http://x/r.png",)"
    R"("giftId":"7","sendDate":"2024-01-02 10:00","count":2})";
const std::string kCharmUser =
    R"({"userId":"u1","name":"n","gender":1,"avatar":"a.png","levelCount":3,"rankValue":1,"charm":9.5})";
const std::string kShareInfo =
    R"({"msg":"m","content":"来看直播","img":"http://x/i.png","url":"http://x/s","title":"T"})";
const std::string kGeneralContent =
    R"({"msg":"m","link":"http://x/l","img":"http://x/i.png","content":"c","rewardAmtList":[10,20]})";
const std::string kChannel = R"({"channelName":"音乐","channelIconUrl":"i.png","channelId":"c1"})";
const std::string kTaskInfo =
    R"({"taskId":"t1","taskTitle":"唱首歌","reservationCount":2,"reservationed":true,)"
    R"("tags":[{"tagId":"9","tagName":"唱歌","tagIndex":1}],"state":1})";
const std::string kHost =
    R"({"name":"主播","avatar":"a.png","userId":"u1","title":"t","coverUrl":"c.png","roomId":"r1",)"
    R"("location":"杭州","living":true,"secret":false,"viewerCount":8})";
const std::string kBanner =
    R"({"bannerImageUrl":"http://x/b.png","bannerVideoUrl":"http://x/b.mp4","redirectUrl":"http://x/r"})";
const std::string kRank =
    R"({"name":"n","userId":"u1","avatar":"a.png","gender":"1","useMoneyValue":100,"rankValue":1,)"
    R"("isFollowed":true,"charmValue":5,"followerCnt":6,"popularityValue":7})";

std::string page(const std::string& element, bool hasNextPage = true) {
    return R"({"dataList":[)" + element + R"(],"hasNextPage":)" +
           (hasNextPage ? "true" : "false") + "}";
}

// --- the catalogue table -------------------------------------------------------------------------

enum class Rule { Msg, Fixed, Always };

struct OpCase {
    std::string name;
    std::string path;
    std::function<Task(WebClient&, Received&)> call;
    // The exact request body (compared as JSON, key order included).
    std::string body = {};
    // `data` of the replies that carry one.
    std::string data = {};
    // What the success block receives for an accepted reply.
    std::string accepted = {};
    Rule rule = Rule::Msg;
    // Rule::Fixed: the failure text.
    std::string fixedText = {};
    // Rule::Always: what the success block receives for a reply without `data`.
    std::string withoutData = {};
    // The failure block also takes a code.
    bool withCode = false;
};

live::StartLiveRequestModel sampleStartLive() {
    live::StartLiveRequestModel m;
    m.channelId = "c1";
    m.channelName = "音乐";
    m.title = "晚安";
    m.ticketPrice = 2.5;
    m.secret = true;
    m.isTrySee = true;
    m.isAgreeProtocol = true;
    m.minRewardAmt = 1.5;
    m.secretNumber = "8888";
    shell::TagModel tag;
    tag.tagId = "9";
    tag.tagName = "唱歌";
    tag.tagIndex = 1;
    m.tags = std::vector<shell::TagModel>{tag};
    m.source = "1";
    m.outputRate = "720";
    return m;
}

live::RoomSetInfo sampleRoomSet() {
    return ModelMapper::fromJsonText<live::RoomSetInfo>(kRoomSet).value();
}

std::vector<OpCase> liveRoomCases() {
    return {
        {"startLiveShow", "/confined/startLiveShow",
         [](WebClient& c, Received& r) { return c.startLiveShow(sampleStartLive(), ok(r), fail(r)); },
         R"({"channelId":"c1","channelName":"音乐","title":"晚安","ticketPrice":2.5,"secret":true,)"
         R"("isTrySee":true,"isAgreeProtocol":true,"minRewardAmt":1.5,"secretNumber":"8888",)"
         R"("tags":[{"tagId":"9","tagName":"唱歌","tagIndex":1}],"source":"1","outputRate":"720"})",
         R"({"sourceAddress":"rtmp://push/1","roomId":"r1","groupId":"g1","txcId":77})",
         R"("rtmp://push/1" | "r1" | "g1" | "77")"},
        {"stopLiveShow", "/confined/stopLiveShow",
         [](WebClient& c, Received& r) { return c.stopLiveShow("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", kCloseLive, kCloseLive},
        {"closeLiveWithRoomId", "/confined/closeLive",
         [](WebClient& c, Received& r) { return c.closeLiveWithRoomId("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", kCloseLive, "task | " + kCloseLive},
        {"getMyLiveIsInTask", "/confined/getMyLiveIsInTask",
         [](WebClient& c, Received& r) {
             live::ReportRequestModel any;  // any request model's dictionary goes as it is
             any.personId = "u2";
             return c.getMyLiveIsInTask(api::parameterDictionary(any), ok(r), fail(r));
         },
         R"({"personId":"u2"})", "{}", "task | YES"},
        {"enterChannel", "/confined/enterChannel",
         [](WebClient& c, Received& r) {
             live::EnterChannelModel m;
             m.roomId = "r1";
             m.taskId = "t1";
             m.secretNumber = "1234";
             m.isBuyTicket = true;
             return c.enterChannel(m, ok(r), failWithCode(r));
         },
         R"({"roomId":"r1","taskId":"t1","secretNumber":"1234","isBuyTicket":true})",
         R"({"rtmpurl":"rtmp://play/1","isTrysee":true})", R"("rtmp://play/1" | YES)", Rule::Msg,
         {}, {}, true},
        {"verifyRoomPWD", "/confined/verifyRoomPWD",
         [](WebClient& c, Received& r) { return c.verifyRoomPWD("r1", "pw12", ok(r), fail(r)); },
         R"({"roomId":"r1","roomPWD":"pw12"})", R"({"rtmpurl":"rtmp://play/1","lookOff":1})",
         R"("rtmp://play/1" | YES)"},
        {"payTicketForRoom", "/confined/sendGift",
         [](WebClient& c, Received& r) { return c.payTicketForRoom("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", "{}", "3"},  // the accepted reply's code
        {"exitChannel", "/confined/exitChannel",
         [](WebClient& c, Received& r) { return c.exitChannel("r1", true, ok(r), fail(r)); },
         R"({"roomId":"r1","isShut":true})", "{}", ""},
        {"getLiveInfo", "/confined/getLiveInfo",
         [](WebClient& c, Received& r) { return c.getLiveInfo("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", kLive, "task | " + kLive},
        {"proGifts", "/confined/proGifts",
         [](WebClient& c, Received& r) { return c.proGifts(ok(r), fail(r)); }, "{}",
         page(kProductGift), "[" + kProductGift + "]", Rule::Always, {}, "[]"},
        {"sendGift", "/confined/sendGift",
         [](WebClient& c, Received& r) {
             live::SendGiftRequest m;
             m.roomId = "r1";
             m.giftId = "7";
             m.groupId = "g1";
             m.count = 2;
             m.conHit = 5;
             return c.sendGift(m, ok(r), fail(r));
         },
         R"({"roomId":"r1","giftId":"7","groupId":"g1","count":2,"conHit":5})", "{}", "YES"},
        {"getRevGiftListInroom", "/confined/getRevGiftListInroom",
         [](WebClient& c, Received& r) { return c.getRevGiftListInroom("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", page(kGiftInRoom), "[" + kGiftInRoom + "]", Rule::Fixed, "获取失败"},
        {"receiveCoins", "/confined/receiveCoins",
         [](WebClient& c, Received& r) { return c.receiveCoins("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", R"({"charm":12.5})", "task | 12.5"},
        {"likeLive", "/confined/praise",
         [](WebClient& c, Received& r) { return c.likeLive("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", "{}", ""},
        {"channelUsers", "/confined/channelUsers",
         [](WebClient& c, Received& r) { return c.channelUsers("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", page(R"({"avatar":"a.png","userId":"u2"})"),
         R"(task | [{"avatar":"a.png","userId":"u2"}])"},
        {"getRoomSet", "/confined/getRoomSet",
         [](WebClient& c, Received& r) { return c.getRoomSet("r1", ok(r), fail(r)); },
         R"({"roomId":"r1"})", kRoomSet, kRoomSet, Rule::Fixed, "获取失败"},
        {"roomSet", "/confined/roomSet",
         [](WebClient& c, Received& r) { return c.roomSet(sampleRoomSet(), ok(r), fail(r)); },
         kRoomSet, "{}", "", Rule::Fixed, "设置失败"},
        {"forbid", "/confined/forbid",
         [](WebClient& c, Received& r) { return c.forbid("g1", "u2", ok(r), fail(r)); },
         R"({"groupId":"g1","userId":"u2"})", kRoomSet, kRoomSet, Rule::Fixed, "获取失败"},
        {"tipOff", "/confined/tipOff",
         [](WebClient& c, Received& r) {
             live::ReportRequestModel m;
             m.personId = "u2";
             m.reason = "骚扰";
             return c.tipOff(m, ok(r), fail(r));
         },
         R"({"personId":"u2","reason":"骚扰"})", "{}", ""},
        {"getReportReasons", "/confined/getReportReasons",
         [](WebClient& c, Received& r) {
             return c.getReportReasons(OrderedJson::object(), ok(r), fail(r));
         },
         "{}", page(R"({"reportId":"1","reportDes":"色情"})"),
         R"(task | [{"reportId":"1","reportDes":"色情"}])"},
        {"getLiveShareInfo", "/open/generalContent",
         [](WebClient& c, Received& r) {
             shell::ShareInfoRequestModel m;
             m.taskId = "t1";
             m.gcType = 2;
             m.userid = "u1";
             return c.getLiveShareInfo(m, ok(r), fail(r));
         },
         R"({"taskId":"t1","gcType":2,"userid":"u1"})", kShareInfo,
         "task | " + modelFrom<shell::ShareInfo>(kShareInfo)},
        {"generalContent", "/open/generalContent",
         [](WebClient& c, Received& r) { return c.generalContent(4, ok(r), fail(r)); },
         R"({"gcType":4})", kGeneralContent, modelFrom<tasks::GeneralContent>(kGeneralContent),
         Rule::Fixed, "获取失败"},
        {"getUserCharmRank", "/confined/getUserCharmRank",
         [](WebClient& c, Received& r) { return c.getUserCharmRank(2, "u9", ok(r), fail(r)); },
         R"({"p":2,"size":20,"targetUserId":"u9"})", page(kCharmUser),
         "[" + kCharmUser + "] | YES", Rule::Always, {}, "[] | NO"},
    };
}

browse::SearchRequestModel sampleSearch(std::int64_t sortWay) {
    browse::SearchRequestModel m;
    m.keyWord = "a b";
    m.sortWay = sortWay;
    m.p = 3;
    return m;
}

std::vector<OpCase> browseCases() {
    const std::string rankPage = page(kRank);
    const std::string rankValue = "task | [" + kRank + "] | YES";
    return {
        {"getChannels", "/open/homeChannels",
         [](WebClient& c, Received& r) { return c.getChannels(ok(r), fail(r)); }, "{}",
         page(kChannel, false), "task | [" + kChannel + "]"},
        {"getChannelLive", "/open/getChannelLive",
         [](WebClient& c, Received& r) {
             browse::ChannelLiveRequesModel m("c1", 2);
             m.p = 3;
             return c.getChannelLive(m, ok(r), fail(r));
         },
         R"({"channelId":"c1","sortWay":2,"p":3,"size":20})", page(kLive),
         "task | [" + kLive + "] | YES"},
        {"getHotestLive", "/open/getHotestLive",
         [](WebClient& c, Received& r) { return c.getHotestLive(1, ok(r), fail(r)); },
         R"({"p":1,"size":20})", page(kLive, false), "task | [" + kLive + "] | NO"},
        {"getHottestTasks", "/open/getHottestTasks",
         [](WebClient& c, Received& r) { return c.getHottestTasks(2, ok(r), fail(r)); },
         R"({"p":2,"size":20})", page(kTaskInfo),
         "task | " + listFrom<tasks::TaskInfo>("[" + kTaskInfo + "]") + " | YES"},
        {"searchHostLiving", "/open/searchHostList",
         [](WebClient& c, Received& r) { return c.searchHostLiving(sampleSearch(1), ok(r), fail(r)); },
         R"({"keyWord":"a b","sortWay":1,"p":3,"size":20})", page(kHost),
         "task | [" + kHost + "] | YES"},
        {"searchLiveRoom", "/open/searchLiveRoomList",
         [](WebClient& c, Received& r) { return c.searchLiveRoom(sampleSearch(2), ok(r), fail(r)); },
         R"({"keyWord":"a b","sortWay":2,"p":3,"size":20})", page(kLive),
         "task | [" + kLive + "] | YES"},
        {"getDiscoverBanner", "/confined/getDiscoverBanner",
         [](WebClient& c, Received& r) { return c.getDiscoverBanner("1", ok(r), fail(r)); },
         R"({"bType":"1"})", page(kBanner), "task | [" + kBanner + "]"},
        {"richRankList", "/confined/richRankList",
         [](WebClient& c, Received& r) { return c.richRankList(4, ok(r), fail(r)); },
         R"({"p":4,"size":20})", rankPage, rankValue},
        {"characterRankList", "/confined/characterRankList",
         [](WebClient& c, Received& r) { return c.characterRankList(4, ok(r), fail(r)); },
         R"({"p":4,"size":20})", rankPage, rankValue},
        {"powerRankList", "/confined/starRankList",
         [](WebClient& c, Received& r) { return c.powerRankList(4, ok(r), fail(r)); },
         R"({"p":4,"size":20})", rankPage, rankValue},
        {"popularityRankList", "/confined/popularRankList",
         [](WebClient& c, Received& r) { return c.popularityRankList(4, ok(r), fail(r)); },
         R"({"p":4,"size":20})", rankPage, rankValue},
    };
}

constexpr const char* kRefusal = "不行";
constexpr std::int64_t kRefusalCode = 7;
constexpr const char* kHttp500Text = "Request failed: internal server error (500)";

class CatalogueTest : public ApiServerTest {
protected:
    // Sends one call with `reply` scripted for its path and waits for a block.
    Received run(const OpCase& op, const Reply& reply, Task* returned = nullptr,
                 FixtureServer::RecordedRequest* request = nullptr) {
        server.clearRequests();
        server.replyOnce(serverPath(op.path), reply);
        Received r;
        Task task = op.call(*client, r);
        EXPECT_TRUE(task != nullptr);
        EXPECT_TRUE(loop().runUntil([&] { return r.done(); }, kWait)) << "no block ran";
        const auto requests = server.requestsFor(serverPath(op.path));
        EXPECT_EQ(requests.size(), 1u);
        if (request != nullptr && !requests.empty()) *request = requests[0];
        if (returned != nullptr) *returned = task;
        return r;
    }

    // Runs the whole table: body, then each kind of reply.
    void checkCatalogue(const std::vector<OpCase>& cases) {
        for (const auto& op : cases) {
            SCOPED_TRACE(op.name);
            const std::string accepted = R"({"success":true,"code":3,"msg":"success","data":)" +
                                         op.data + "}";
            const std::string refusal = R"({"success":false,"code":7,"msg":")" +
                                        std::string(kRefusal) + R"(")";

            // Accepted: the exact body and the mapped values.
            Task task;
            FixtureServer::RecordedRequest request;
            Received r = run(op, Reply::json(accepted), &task, &request);
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(OrderedJson::parse(request.body), OrderedJson::parse(op.body))
                << request.body;
            EXPECT_EQ(r.successes, 1);
            EXPECT_EQ(r.failures, 0);
            EXPECT_EQ(r.value, op.accepted);
            if (r.value.rfind("task", 0) == 0) {
                EXPECT_EQ(r.task, task);
            }

            // Refused, with and without data and msg.
            struct Refused {
                const char* name;
                std::string reply;
                bool hasData;
                bool hasMsg;
            };
            const std::vector<Refused> refusals = {
                {"refused with data and msg", refusal + R"(,"data":)" + op.data + "}", true, true},
                {"refused with msg only", refusal + "}", false, true},
                {"refused with data only",
                 R"({"success":false,"code":7,"data":)" + op.data + "}", true, false},
                {"refused bare", R"({"success":false,"code":7})", false, false},
            };
            for (const auto& refused : refusals) {
                SCOPED_TRACE(refused.name);
                Received rr = run(op, Reply::json(refused.reply));
                switch (op.rule) {
                    case Rule::Always:
                        EXPECT_EQ(rr.successes, 1);
                        EXPECT_EQ(rr.failures, 0);
                        EXPECT_EQ(rr.value, refused.hasData ? op.accepted : op.withoutData);
                        break;
                    case Rule::Fixed:
                        EXPECT_EQ(rr.successes, 0);
                        EXPECT_EQ(rr.failures, 1);
                        EXPECT_EQ(rr.text, op.fixedText);
                        break;
                    case Rule::Msg:
                        EXPECT_EQ(rr.successes, 0);
                        EXPECT_EQ(rr.failures, 1);
                        EXPECT_EQ(rr.text, refused.hasMsg ? std::optional<std::string>(kRefusal)
                                                          : std::nullopt);
                        break;
                }
                if (op.withCode) {
                    EXPECT_EQ(rr.code, kRefusalCode);
                }
            }

            // Transport failure.
            SCOPED_TRACE("HTTP 500");
            Received tr = run(op, Reply::json(accepted, 500));
            EXPECT_EQ(tr.successes, 0);
            EXPECT_EQ(tr.failures, 1);
            EXPECT_EQ(tr.text, kHttp500Text);
            if (op.withCode) {
                EXPECT_EQ(tr.code, 0);
            }
        }
    }
};

class LiveRoomCatalogueTest : public CatalogueTest {};
class BrowseCatalogueTest : public CatalogueTest {};

// --- the catalogue -------------------------------------------------------------------------------

TEST_F(LiveRoomCatalogueTest, EveryOperationSendsItsRowAndAppliesItsRule) {
    checkCatalogue(liveRoomCases());
}

TEST_F(BrowseCatalogueTest, EveryOperationSendsItsRowAndAppliesItsRule) {
    checkCatalogue(browseCases());
}

// --- rows with behaviour of their own ------------------------------------------------------------

const OpCase& caseNamed(const std::vector<OpCase>& cases, const std::string& name) {
    for (const auto& c : cases) {
        if (c.name == name) return c;
    }
    ADD_FAILURE() << "no case " << name;
    return cases.front();
}

TEST_F(LiveRoomCatalogueTest, EnterChannelHandsOverCodeAndTextAsTheyCame) {
    const OpCase op = caseNamed(liveRoomCases(), "enterChannel");
    struct Case {
        const char* name;
        std::string reply;
        int successes;
        std::string value;
        std::optional<std::int64_t> code;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"password asked", R"({"success":false,"code":1001,"msg":"该房间需要输入密码哦"})", 0, "",
         1001, "该房间需要输入密码哦"},
        {"wrong password, negative code", R"({"success":false,"code":-2,"msg":"输入的房间密码不正确"})",
         0, "", -2, "输入的房间密码不正确"},
        {"no code, no msg", R"({"success":false})", 0, "", 0, std::nullopt},
        {"empty msg stays empty", R"({"success":false,"code":5,"msg":""})", 0, "", 5, ""},
        {"no trial flag reads as NO", R"({"success":true,"data":{"rtmpurl":"rtmp://play/2"}})", 1,
         R"("rtmp://play/2" | NO)", std::nullopt, std::nullopt},
        {"trial flag as text", R"({"success":true,"data":{"rtmpurl":"rtmp://p","isTrysee":"1"}})", 1,
         R"("rtmp://p" | YES)", std::nullopt, std::nullopt},
        {"no data at all", R"({"success":true})", 1, "nil | NO", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Received r = run(op, Reply::json(c.reply));
        EXPECT_EQ(r.successes, c.successes);
        EXPECT_EQ(r.failures, 1 - c.successes);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.text, c.text);
    }
}

TEST_F(LiveRoomCatalogueTest, EnterChannelCancelledGivesCodeZeroAndNoText) {
    server.reply(serverPath("/confined/enterChannel"), Reply{.delaySeconds = 30});
    live::EnterChannelModel m;
    m.roomId = "r1";
    Received r;
    Task task = client->enterChannel(m, ok(r), failWithCode(r));
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/confined/enterChannel"), 1, kWait));
    client->removeOperation(task);
    ASSERT_TRUE(loop().runUntil([&] { return r.done(); }, kWait));
    EXPECT_EQ(r.successes, 0);
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.text, std::nullopt);
}

TEST_F(LiveRoomCatalogueTest, EnterChannelWithoutATypedPasswordSendsNone) {
    server.reply(serverPath("/confined/enterChannel"), Reply::json(R"({"success":true})"));
    live::EnterChannelModel m;
    m.roomId = "r1";
    m.taskId = "t1";
    Received r;
    client->enterChannel(m, ok(r), failWithCode(r));
    ASSERT_TRUE(loop().runUntil([&] { return r.done(); }, kWait));
    const auto requests = server.requestsFor(serverPath("/confined/enterChannel"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, R"({"roomId":"r1","taskId":"t1","isBuyTicket":false})");
}

TEST_F(LiveRoomCatalogueTest, RoomPasswordsReachTheServerButNeverTheLog) {
    const std::string password = "739155";
    live::EnterChannelModel enter;
    enter.roomId = "r1";
    enter.secretNumber = password;
    live::RoomSetInfo settings = sampleRoomSet();
    settings.secretNumber = password;
    live::StartLiveRequestModel start = sampleStartLive();
    start.secretNumber = password;
    // Every reply echoes the password back, as a careless server might.
    const std::string echo = R"({"success":true,"data":{"secretNumber":")" + password +
                             R"(","roomPWD":")" + password + R"("}})";
    const std::vector<OpCase> cases = {
        {"enterChannel", "/confined/enterChannel",
         [&](WebClient& c, Received& r) { return c.enterChannel(enter, ok(r), failWithCode(r)); }},
        {"roomSet", "/confined/roomSet",
         [&](WebClient& c, Received& r) { return c.roomSet(settings, ok(r), fail(r)); }},
        {"startLiveShow", "/confined/startLiveShow",
         [&](WebClient& c, Received& r) { return c.startLiveShow(start, ok(r), fail(r)); }},
        {"verifyRoomPWD", "/confined/verifyRoomPWD",
         [&](WebClient& c, Received& r) { return c.verifyRoomPWD("r1", password, ok(r), fail(r)); }},
        {"getRoomSet", "/confined/getRoomSet",
         [&](WebClient& c, Received& r) { return c.getRoomSet("r1", ok(r), fail(r)); }},
    };
    for (const auto& op : cases) {
        SCOPED_TRACE(op.name);
        FixtureServer::RecordedRequest request;
        run(op, Reply::json(echo), nullptr, &request);
        if (op.name != "getRoomSet") {
            EXPECT_NE(request.body.find(password), std::string::npos);
        }
    }
    ASSERT_FALSE(logLines().empty());
    for (const auto& line : logLines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
}

TEST_F(LiveRoomCatalogueTest, LiveInTaskOnlyForTheExactText) {
    const OpCase op = caseNamed(liveRoomCases(), "getMyLiveIsInTask");
    struct Case {
        const char* reply;
        const char* value;
    };
    const std::vector<Case> cases = {
        {R"({"success":true,"msg":"success"})", "task | YES"},
        {R"({"success":true,"msg":"Success"})", "task | NO"},
        {R"({"success":true,"msg":"success "})", "task | NO"},
        {R"({"success":true,"msg":""})", "task | NO"},
        {R"({"success":true})", "task | NO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        Received r = run(op, Reply::json(c.reply));
        EXPECT_EQ(r.successes, 1);
        EXPECT_EQ(r.value, c.value);
    }
}

TEST_F(LiveRoomCatalogueTest, TicketPaymentGoesThroughTheGiftPathAndHandsOverTheCode) {
    const OpCase op = caseNamed(liveRoomCases(), "payTicketForRoom");
    EXPECT_EQ(run(op, Reply::json(R"({"success":true})")).value, "0");
    EXPECT_EQ(run(op, Reply::json(R"({"success":true,"code":200})")).value, "200");
}

TEST_F(LiveRoomCatalogueTest, AbsentArgumentsLeaveTheirKeysOut) {
    struct Case {
        std::string path;
        std::function<Task(WebClient&, Received&)> call;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/confined/stopLiveShow",
         [](WebClient& c, Received& r) { return c.stopLiveShow(std::nullopt, ok(r), fail(r)); },
         "{}"},
        {"/confined/exitChannel",
         [](WebClient& c, Received& r) { return c.exitChannel(std::nullopt, false, ok(r), fail(r)); },
         R"({"isShut":false})"},
        {"/confined/exitChannel",
         [](WebClient& c, Received& r) { return c.exitChannel("r1", false, ok(r), fail(r)); },
         R"({"roomId":"r1","isShut":false})"},
        {"/confined/verifyRoomPWD",
         [](WebClient& c, Received& r) {
             return c.verifyRoomPWD("r1", std::nullopt, ok(r), fail(r));
         },
         R"({"roomId":"r1"})"},
        {"/confined/forbid",
         [](WebClient& c, Received& r) { return c.forbid(std::nullopt, "u2", ok(r), fail(r)); },
         R"({"userId":"u2"})"},
        {"/confined/getUserCharmRank",
         [](WebClient& c, Received& r) {
             return c.getUserCharmRank(1, std::nullopt, ok(r), fail(r));
         },
         R"({"p":1,"size":20})"},
        {"/confined/roomSet",
         [](WebClient& c, Received& r) { return c.roomSet(live::RoomSetInfo{}, ok(r), fail(r)); },
         R"({"ticketPrice":0,"minRewardAmt":0,"isTrySee":false,"isAcceptTask":false,)"
         R"("isShowDialog":false,"secret":false})"},
        {"/confined/startLiveShow",
         [](WebClient& c, Received& r) {
             return c.startLiveShow(live::StartLiveRequestModel{}, ok(r), fail(r));
         },
         R"({"ticketPrice":0,"secret":false,"isTrySee":false,"isAgreeProtocol":false,)"
         R"("minRewardAmt":0})"},
        {"/confined/getDiscoverBanner",
         [](WebClient& c, Received& r) {
             return c.getDiscoverBanner(std::nullopt, ok(r), fail(r));
         },
         "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const OpCase op{.name = c.path, .path = c.path, .call = c.call};
        FixtureServer::RecordedRequest request;
        run(op, Reply::json(R"({"success":true})"), nullptr, &request);
        EXPECT_EQ(OrderedJson::parse(request.body), OrderedJson::parse(c.body)) << request.body;
    }
}

TEST_F(BrowseCatalogueTest, PagedRequestModelsCarryTheirPageAndAlwaysSizeTwenty) {
    browse::ChannelLiveRequesModel channel("c1", 1);
    channel.p = 1;
    browse::ChannelLiveRequesModel copied = channel;
    copied.p = 2;
    browse::SearchRequestModel search;
    search.keyWord = "abc";
    search.sortWay = 0;
    search.p = 3;
    browse::SearchRequestModel noKeyWord;
    noKeyWord.p = 1;
    EXPECT_EQ(channel.size(), 20);
    EXPECT_EQ(search.size(), 20);

    struct Case {
        const char* name;
        std::string path;
        std::function<Task(WebClient&, Received&)> call;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"channel rooms", "/open/getChannelLive",
         [&](WebClient& c, Received& r) { return c.getChannelLive(channel, ok(r), fail(r)); },
         R"({"channelId":"c1","sortWay":1,"p":1,"size":20})"},
        {"a copy keeps its size", "/open/getChannelLive",
         [&](WebClient& c, Received& r) { return c.getChannelLive(copied, ok(r), fail(r)); },
         R"({"channelId":"c1","sortWay":1,"p":2,"size":20})"},
        {"channel without id", "/open/getChannelLive",
         [&](WebClient& c, Received& r) {
             return c.getChannelLive(browse::ChannelLiveRequesModel{}, ok(r), fail(r));
         },
         R"({"sortWay":0,"p":0,"size":20})"},
        {"room search", "/open/searchLiveRoomList",
         [&](WebClient& c, Received& r) { return c.searchLiveRoom(search, ok(r), fail(r)); },
         R"({"keyWord":"abc","sortWay":0,"p":3,"size":20})"},
        {"host search without a key word", "/open/searchHostList",
         [&](WebClient& c, Received& r) { return c.searchHostLiving(noKeyWord, ok(r), fail(r)); },
         R"({"sortWay":0,"p":1,"size":20})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OpCase op{.name = c.name, .path = c.path, .call = c.call};
        FixtureServer::RecordedRequest request;
        run(op, Reply::json(R"({"success":true})"), nullptr, &request);
        // Exact text: "p" and "size" travel as numbers, in this order.
        EXPECT_EQ(request.body, c.body);
    }
}

TEST_F(BrowseCatalogueTest, ListRepliesWithoutListOrFlagGiveEmptyAndNo) {
    const OpCase op = caseNamed(browseCases(), "getHotestLive");
    struct Case {
        const char* reply;
        std::string value;
    };
    const std::vector<Case> cases = {
        {R"({"success":true,"data":{"dataList":[]}})", "task | [] | NO"},
        {R"({"success":true,"data":{"hasNextPage":true}})", "task | [] | YES"},
        {R"({"success":true})", "task | [] | NO"},
        {R"({"success":true,"data":{"dataList":{"roomId":"r1"},"hasNextPage":"true"}})",
         "task | [] | YES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        Received r = run(op, Reply::json(c.reply));
        EXPECT_EQ(r.successes, 1);
        EXPECT_EQ(r.value, c.value);
    }
}

TEST_F(BrowseCatalogueTest, GuestCallsCarryNoSessionHeaders) {
    const OpCase hottest = caseNamed(browseCases(), "getHotestLive");
    FixtureServer::RecordedRequest guest;
    run(hottest, Reply::json(R"({"success":true})"), nullptr, &guest);
    EXPECT_EQ(guest.body, R"({"p":1,"size":20})");
    EXPECT_FALSE(guest.hasHeader("userId"));
    EXPECT_FALSE(guest.hasHeader("ticket"));

    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("10086", "tk-abc");
    FixtureServer::RecordedRequest signedIn;
    run(caseNamed(browseCases(), "richRankList"), Reply::json(R"({"success":true})"), nullptr,
        &signedIn);
    EXPECT_EQ(signedIn.header("userId"), "10086");
    EXPECT_EQ(signedIn.header("ticket"), "tk-abc");
}

// --- models --------------------------------------------------------------------------------------

// Every field of each model, under its wire key and in its declared order: what the server sends
// maps onto the model and the model writes back the same text.
TEST(LiveBrowseModelsTest, FieldsMapUnderTheirWireKeysInOrder) {
    struct Case {
        const char* model;
        std::function<std::string(const std::string&)> roundTrip;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"LiveInfo", modelFrom<live::LiveInfo>, kLive},
        {"StartLiveRequestModel", modelFrom<live::StartLiveRequestModel>,
         R"({"channelId":"c1","channelName":"n","title":"t","ann":"a","ticketPrice":2.5,)"
         R"("taskId":"t1","secret":true,"isTrySee":true,"isAgreeProtocol":true,)"
         R"("minRewardAmt":1.5,"secretNumber":"1","tags":[{"tagId":"9","tagName":"x",)"
         R"("tagIndex":1}],"source":"s","outputRate":"o"})"},
        {"EnterChannelModel", modelFrom<live::EnterChannelModel>,
         R"({"roomId":"r1","taskId":"t1","secretNumber":"1","isBuyTicket":true})"},
        {"SendGiftRequest", modelFrom<live::SendGiftRequest>,
         R"({"roomId":"r1","giftId":"7","groupId":"g1","count":2,"conHit":3})"},
        {"RoomSetInfo", modelFrom<live::RoomSetInfo>, kRoomSet},
        {"ReportRequestModel", modelFrom<live::ReportRequestModel>,
         R"({"personId":"u2","reason":"r"})"},
        {"CloseLive", modelFrom<live::CloseLive>, kCloseLive},
        {"GiftRecord", modelFrom<live::GiftRecord>,
         R"({"giftName":"花","giftUrl":"/img/f.png","giftId":"g7","giftCount":3})"},
        {"ProductGift", modelFrom<live::ProductGift>, kProductGift},
        {"GiftInRoomRecord", modelFrom<live::GiftInRoomRecord>, kGiftInRoom},
        {"UserAvatarModel", modelFrom<live::UserAvatarModel>,
         R"({"avatar":"a.png","userId":"u2"})"},
        {"ReportReasonModel", modelFrom<live::ReportReasonModel>,
         R"({"reportId":"1","reportDes":"d"})"},
        {"ChannelRequestModel", modelFrom<browse::ChannelRequestModel>, kChannel},
        {"ChannelLiveRequesModel", modelFrom<browse::ChannelLiveRequesModel>,
         R"({"channelId":"c1","sortWay":2,"p":3,"size":20})"},
        {"SearchRequestModel", modelFrom<browse::SearchRequestModel>,
         R"({"keyWord":"k","sortWay":1,"p":2,"size":20})"},
        {"HostInfo", modelFrom<browse::HostInfo>, kHost},
        {"RichRankInfo", modelFrom<browse::RichRankInfo>, kRank},
        {"CharmUser", modelFrom<browse::CharmUser>, kCharmUser},
        {"DiscoverBanner", modelFrom<browse::DiscoverBanner>, kBanner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(c.roundTrip(c.json), c.json);
    }
}

TEST(LiveBrowseModelsTest, ProductGiftReadsItsIdFromIdOrGiftId) {
    struct Case {
        const char* json;
        std::optional<std::string> giftId;
    };
    const std::vector<Case> cases = {
        {R"({"id":"7"})", "7"},
        {R"({"id":7})", "7"},
        {R"({"giftId":"8"})", "8"},
        {R"({"id":"7","giftId":"8"})", "7"},
        {R"({"id":null,"giftId":"8"})", "8"},
        {R"({"name":"玫瑰"})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto gift = ModelMapper::fromJsonText<live::ProductGift>(c.json);
        ASSERT_TRUE(gift.has_value());
        EXPECT_EQ(gift->giftId, c.giftId);
    }
}

}  // namespace
