/*
 * Runs the live-room and browse operations of WebClient through CatalogueRunner: each row states
 * its path, exact body, reply data, rule and the line its success block receives, and kVariants
 * answers every row. Further tests cover what a row's fields cannot state: the charm rank passing
 * the envelope on, enterChannel's code and text, the exact "success" msg, the ticket paid over the
 * gift path, keys left out for absent arguments, paged models sending size 20, list replies
 * missing parts, session headers, and passwords kept out of the log. The model tests check each
 * model round-trips through ModelMapper under its wire keys in declared order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/CatalogueRunner.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"
#include "models/browse/ChannelLiveRequesModel.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/browse/CharmUser.h"
#include "models/browse/DiscoverBanner.h"
#include "models/browse/HostInfo.h"
#include "models/browse/RichRankInfo.h"
#include "models/browse/SearchRequestModel.h"
#include "models/live/CloseLive.h"
#include "models/live/EnterChannelModel.h"
#include "models/live/GiftInRoomRecord.h"
#include "models/live/GiftRecord.h"
#include "models/live/LiveInfo.h"
#include "models/live/ProductGift.h"
#include "models/live/ReportReasonModel.h"
#include "models/live/ReportRequestModel.h"
#include "models/live/RoomSetInfo.h"
#include "models/live/SendGiftRequest.h"
#include "models/live/StartLiveRequestModel.h"
#include "models/live/UserAvatarModel.h"
#include "models/shell/ShareInfo.h"
#include "models/shell/ShareInfoRequestModel.h"
#include "models/shell/TagModel.h"
#include "models/tasks/GeneralContent.h"
#include "models/tasks/TaskInfo.h"

namespace {

using api::Task;
using api::WebClient;
using foundation::Json;
using foundation::ModelMapper;
using foundation::OrderedJson;
using Reply = qvtest::FixtureServer::Reply;

using Row = CatalogueRunner::Row;
using Rule = CatalogueRunner::Rule;

// What a success block received, as these tables write it: texts in quotes, flags as YES/NO,
// a task as "task", absent values as "nil", nothing for a block without arguments.
const CatalogueValueText::Style kStyle{
    .yes = "YES", .no = "NO", .quoteTexts = true, .noArguments = ""};
// Expected lines are written with the same style as the fixture's recorder, so table text and
// recorded text compare equal.
const CatalogueValueText kText(kStyle);

// What success receives for a model of type T mapped from JSON text (nil for no object).
template <class T>
std::string modelFrom(const std::string& json) {
    // fromJsonText yields an optional; when nothing maps, the line is the style's "nil".
    return kText.value(ModelMapper::fromJsonText<T>(json));
}
// The same for a list of T.
template <class T>
std::string listFrom(const std::string& jsonArray) {
    // A vector is written as "[a,b]", each element as its model's JSON text.
    return kText.value(ModelMapper::arrayFromJson<T>(Json::parse(jsonArray)));
}

// --- sample records ------------------------------------------------------------------------------

const std::string kLive =
    R"({"name":"主播","avatar":"a.png","userId":"u1","viewerCount":12,"coverUrl":"c.png",)"
    R"("roomId":"r1","groupId":"g1","rtmpPullAddr":"rtmp://pull/1","taskId":"t1","secret":true,)"
    R"("ticketPrice":"5"})";
// One nested GiftRecord; stopLiveShow expects this exact text back, so CloseLive must write its
// fields in this order.
const std::string kCloseLive =
    R"({"ticketIncome":"10","taskIncome":"5","cashIncome":"1.5","giftList":[)"
    R"({"giftName":"花","giftUrl":"/img/f.png","giftId":"g7","giftCount":3}]})";
// Serves both as reply data and, through sampleRoomSet, as roomSet's request body, so RoomSetInfo
// must write back exactly this text.
const std::string kRoomSet =
    R"({"ticketPrice":5.5,"minRewardAmt":1.5,"isTrySee":true,"isAcceptTask":true,)"
    R"("isShowDialog":false,"secret":true,"secretNumber":"1234","roomId":"r1"})";
// Carries "id" rather than "giftId"; ProductGiftReadsItsIdFromIdOrGiftId covers how either is
// read.
const std::string kProductGift =
    R"({"name":"玫瑰","iconUrl":"http://x/r.png","amt":"10","id":"7"})";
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

// --- the catalogue table -------------------------------------------------------------------------

live::StartLiveRequestModel sampleStartLive() {
    // Assigned in the order the startLiveShow row's body lists them; ticketPrice and minRewardAmt
    // travel as JSON numbers and the tags as a nested array.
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
    // value() throws if kRoomSet does not map, which fails every test using it.
    return ModelMapper::fromJsonText<live::RoomSetInfo>(kRoomSet).value();
}

std::vector<Row> liveRoomCases() {
    return {
        {.name = "startLiveShow",
         .path = "/confined/startLiveShow",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The block receives four values; txcId 77 arrives as a number but the line
                 // expects the quoted text "77".
                 return c.startLiveShow(sampleStartLive(), r.success(), r.failure());
             },
         .body =
             R"({"channelId":"c1","channelName":"音乐","title":"晚安","ticketPrice":2.5,"secret":true,)"
             R"("isTrySee":true,"isAgreeProtocol":true,"minRewardAmt":1.5,"secretNumber":"8888",)"
             R"("tags":[{"tagId":"9","tagName":"唱歌","tagIndex":1}],"source":"1","outputRate":"720"})",
         .data = R"({"sourceAddress":"rtmp://push/1","roomId":"r1","groupId":"g1","txcId":77})",
         .accepted = R"("rtmp://push/1" | "r1" | "g1" | "77")"},
        {.name = "stopLiveShow",
         .path = "/confined/stopLiveShow",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // No task in the line: this block is not handed one.
                 return c.stopLiveShow("r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1"})",
         .data = kCloseLive,
         .accepted = kCloseLive},
        {.name = "closeLiveWithRoomId",
         .path = "/confined/closeLive",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Unlike stopLiveShow, closeLive's block is handed the task before the model.
                 return c.closeLiveWithRoomId("r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1"})",
         .data = kCloseLive,
         .accepted = "task | " + kCloseLive},
        {.name = "getMyLiveIsInTask",
         .path = "/confined/getMyLiveIsInTask",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 live::ReportRequestModel any;  // any request model's dictionary goes as it is
                 any.personId = "u2";
                 // The reason field is unset, so the body holds personId only; the YES in the
                 // expected line comes from the accepted variant's msg "success", not from data.
                 return c.getMyLiveIsInTask(api::parameterDictionary(any), r.success(),
                                            r.failure());
             },
         .body = R"({"personId":"u2"})",
         .data = "{}",
         .accepted = "task | YES"},
        {.name = "enterChannel",
         .path = "/confined/enterChannel",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 live::EnterChannelModel m;
                 m.roomId = "r1";
                 m.taskId = "t1";
                 m.secretNumber = "1234";
                 m.isBuyTicket = true;
                 // The coded failure block, with withCode set on the row, so refusals hand over
                 // code 7 and HTTP 500 code 0.
                 return c.enterChannel(m, r.success(), r.failureWithCode());
             },
         .body = R"({"roomId":"r1","taskId":"t1","secretNumber":"1234","isBuyTicket":true})",
         .data = R"({"rtmpurl":"rtmp://play/1","isTrysee":true})",
         .accepted = R"("rtmp://play/1" | YES)",
         .withCode = true},
        {.name = "verifyRoomPWD",
         .path = "/confined/verifyRoomPWD",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // lookOff 1 in the reply is what the YES after the URL is read from.
                 return c.verifyRoomPWD("r1", "pw12", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1","roomPWD":"pw12"})",
         .data = R"({"rtmpurl":"rtmp://play/1","lookOff":1})",
         .accepted = R"("rtmp://play/1" | YES)"},
        {.name = "payTicketForRoom",
         .path = "/confined/sendGift",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Sent over the gift path; the "3" expected on acceptance is the accepted
                 // variant's code, not anything in data.
                 return c.payTicketForRoom("r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1"})",
         .data = "{}",
         .accepted = "3"},  // the accepted reply's code
        {.name = "exitChannel",
         .path = "/confined/exitChannel",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The expected line is empty because the block receives nothing and the style's
                 // noArguments is "".
                 return c.exitChannel("r1", true, r.success(), r.failure());
             },
         .body = R"({"roomId":"r1","isShut":true})",
         .data = "{}",
         .accepted = ""},
        {.name = "getLiveInfo",
         .path = "/confined/getLiveInfo",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The task comes first, then the live info as its JSON text.
                 return c.getLiveInfo("r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1"})",
         .data = kLive,
         .accepted = "task | " + kLive},
        {.name = "proGifts",
         .path = "/confined/proGifts",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.proGifts(r.success(), r.failure()); },
         .body = "{}",
         .rule = Rule::Always,
         .data = CatalogueRunner::pageOf(kProductGift),
         .accepted = "[" + kProductGift + "]",
         .withoutData = "[]"},
        {.name = "sendGift",
         .path = "/confined/sendGift",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // count and conHit travel as numbers; an acceptance reaches the block as a single
                 // YES.
                 live::SendGiftRequest m;
                 m.roomId = "r1";
                 m.giftId = "7";
                 m.groupId = "g1";
                 m.count = 2;
                 m.conHit = 5;
                 return c.sendGift(m, r.success(), r.failure());
             },
         .body = R"({"roomId":"r1","giftId":"7","groupId":"g1","count":2,"conHit":5})",
         .data = "{}",
         .accepted = "YES"},
        {.name = "getRevGiftListInroom",
         .path = "/confined/getRevGiftListInroom",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // A Fixed row: every refusal gives this text, whatever msg the reply had.
                 return c.getRevGiftListInroom("r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1"})",
         .rule = Rule::Fixed,
         .fixedText = "获取失败",
         .data = CatalogueRunner::pageOf(kGiftInRoom),
         .accepted = "[" + kGiftInRoom + "]"},
        {.name = "receiveCoins",
         .path = "/confined/receiveCoins",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // charm 12.5 is handed over as a double and written "12.5".
                 return c.receiveCoins("r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1"})",
         .data = R"({"charm":12.5})",
         .accepted = "task | 12.5"},
        {.name = "likeLive",
         .path = "/confined/praise",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.likeLive("r1", r.success(), r.failure()); },
         .body = R"({"roomId":"r1"})",
         .data = "{}",
         .accepted = ""},
        {.name = "channelUsers",
         .path = "/confined/channelUsers",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The list is read from the page's dataList; hasNextPage does not appear in this
                 // row's line.
                 return c.channelUsers("r1", r.success(), r.failure());
             },
         .body = R"({"roomId":"r1"})",
         .data = CatalogueRunner::pageOf(R"({"avatar":"a.png","userId":"u2"})"),
         .accepted = R"(task | [{"avatar":"a.png","userId":"u2"}])"},
        {.name = "getRoomSet",
         .path = "/confined/getRoomSet",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getRoomSet("r1", r.success(), r.failure()); },
         .body = R"({"roomId":"r1"})",
         .rule = Rule::Fixed,
         .fixedText = "获取失败",
         .data = kRoomSet,
         .accepted = kRoomSet},
        {.name = "roomSet",
         .path = "/confined/roomSet",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The body is exactly kRoomSet, which also shows every field of sampleRoomSet
                 // being written back.
                 return c.roomSet(sampleRoomSet(), r.success(), r.failure());
             },
         .body = kRoomSet,
         .rule = Rule::Fixed,
         .fixedText = "设置失败",
         .data = "{}",
         .accepted = ""},
        {.name = "forbid",
         .path = "/confined/forbid",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The reply data is a room setting, so an acceptance hands the block a
                 // RoomSetInfo.
                 return c.forbid("g1", "u2", r.success(), r.failure());
             },
         .body = R"({"groupId":"g1","userId":"u2"})",
         .rule = Rule::Fixed,
         .fixedText = "获取失败",
         .data = kRoomSet,
         .accepted = kRoomSet},
        {.name = "tipOff",
         .path = "/confined/tipOff",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 live::ReportRequestModel m;
                 m.personId = "u2";
                 m.reason = "骚扰";
                 // Both fields set, in the order the body expects.
                 return c.tipOff(m, r.success(), r.failure());
             },
         .body = R"({"personId":"u2","reason":"骚扰"})",
         .data = "{}",
         .accepted = ""},
        {.name = "getReportReasons",
         .path = "/confined/getReportReasons",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // An empty OrderedJson object goes out as "{}".
                 return c.getReportReasons(OrderedJson::object(), r.success(), r.failure());
             },
         .body = "{}",
         .data = CatalogueRunner::pageOf(R"({"reportId":"1","reportDes":"色情"})"),
         .accepted = R"(task | [{"reportId":"1","reportDes":"色情"}])"},
        {.name = "getLiveShareInfo",
         .path = "/open/generalContent",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 shell::ShareInfoRequestModel m;
                 m.taskId = "t1";
                 m.gcType = 2;
                 m.userid = "u1";
                 // Shares its path with generalContent; the expected value goes through modelFrom,
                 // so it is what ShareInfo writes back rather than kShareInfo itself.
                 return c.getLiveShareInfo(m, r.success(), r.failure());
             },
         .body = R"({"taskId":"t1","gcType":2,"userid":"u1"})",
         .data = kShareInfo,
         .accepted = "task | " + modelFrom<shell::ShareInfo>(kShareInfo)},
        {.name = "generalContent",
         .path = "/open/generalContent",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // gcType 4 is the only field sent; refusals give the fixed text.
                 return c.generalContent(4, r.success(), r.failure());
             },
         .body = R"({"gcType":4})",
         .rule = Rule::Fixed,
         .fixedText = "获取失败",
         .data = kGeneralContent,
         .accepted = modelFrom<tasks::GeneralContent>(kGeneralContent)},
    };
}

// The charm rank hands every reply to its success block, with the envelope's `success` and
// `msg` after the page, so what the block receives differs by variant beyond what a row's
// fields can say; CharmRankRowTellsRefusalsFromPages runs it one variant at a time.
Row charmRankRow() {
    // No expected lines: CharmRankRowTellsRefusalsFromPages fills them for each variant.
    return {.name = "getUserCharmRank",
            .path = "/confined/getUserCharmRank",
            .start =
                [](WebClient& c, CatalogueRecorder& r) {
                    // The call adds size 20 to the body after the page and before targetUserId.
                    return c.getUserCharmRank(2, "u9", r.success(), r.failure());
                },
            .body = R"({"p":2,"size":20,"targetUserId":"u9"})",
            .rule = Rule::Always,
            .data = CatalogueRunner::pageOf(kCharmUser)};
}

// The key word with its space is sent as it is; p is 3 in every search row.
browse::SearchRequestModel sampleSearch(std::int64_t sortWay) {
    browse::SearchRequestModel m;
    m.keyWord = "a b";
    m.sortWay = sortWay;
    m.p = 3;
    return m;
}

std::vector<Row> browseCases() {
    // Shared by the four rank rows, which all take the same page and write the same line.
    const std::string rankPage = CatalogueRunner::pageOf(kRank);
    const std::string rankValue = "task | [" + kRank + "] | YES";
    return {
        {.name = "getChannels",
         .path = "/open/homeChannels",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getChannels(r.success(), r.failure()); },
         .body = "{}",
         .data = CatalogueRunner::pageOf(kChannel, false),
         .accepted = "task | [" + kChannel + "]"},
        {.name = "getChannelLive",
         .path = "/open/getChannelLive",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The constructor sets channelId and sortWay; size 20 comes from the model, not
                 // from the call.
                 browse::ChannelLiveRequesModel m("c1", 2);
                 m.p = 3;
                 return c.getChannelLive(m, r.success(), r.failure());
             },
         .body = R"({"channelId":"c1","sortWay":2,"p":3,"size":20})",
         .data = CatalogueRunner::pageOf(kLive),
         .accepted = "task | [" + kLive + "] | YES"},
        {.name = "getHotestLive",
         .path = "/open/getHotestLive",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.getHotestLive(1, r.success(), r.failure()); },
         .body = R"({"p":1,"size":20})",
         .data = CatalogueRunner::pageOf(kLive, false),
         .accepted = "task | [" + kLive + "] | NO"},
        {.name = "getHottestTasks",
         .path = "/open/getHottestTasks",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Goes through listFrom so the expected line is what TaskInfo writes back rather
                 // than the raw reply text.
                 return c.getHottestTasks(2, r.success(), r.failure());
             },
         .body = R"({"p":2,"size":20})",
         .data = CatalogueRunner::pageOf(kTaskInfo),
         .accepted = "task | " + listFrom<tasks::TaskInfo>("[" + kTaskInfo + "]") + " | YES"},
        {.name = "searchHostLiving",
         .path = "/open/searchHostList",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.searchHostLiving(sampleSearch(1), r.success(), r.failure());
             },
         .body = R"({"keyWord":"a b","sortWay":1,"p":3,"size":20})",
         .data = CatalogueRunner::pageOf(kHost),
         .accepted = "task | [" + kHost + "] | YES"},
        {.name = "searchLiveRoom",
         .path = "/open/searchLiveRoomList",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.searchLiveRoom(sampleSearch(2), r.success(), r.failure());
             },
         .body = R"({"keyWord":"a b","sortWay":2,"p":3,"size":20})",
         .data = CatalogueRunner::pageOf(kLive),
         .accepted = "task | [" + kLive + "] | YES"},
        {.name = "getDiscoverBanner",
         .path = "/confined/getDiscoverBanner",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // The banner type is sent as bType.
                 return c.getDiscoverBanner("1", r.success(), r.failure());
             },
         .body = R"({"bType":"1"})",
         .data = CatalogueRunner::pageOf(kBanner),
         .accepted = "task | [" + kBanner + "]"},
        {.name = "richRankList",
         .path = "/confined/richRankList",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.richRankList(4, r.success(), r.failure()); },
         .body = R"({"p":4,"size":20})",
         .data = rankPage,
         .accepted = rankValue},
        {.name = "characterRankList",
         .path = "/confined/characterRankList",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 return c.characterRankList(4, r.success(), r.failure());
             },
         .body = R"({"p":4,"size":20})",
         .data = rankPage,
         .accepted = rankValue},
        {.name = "powerRankList",
         .path = "/confined/starRankList",
         .start = [](WebClient& c,
                     CatalogueRecorder& r) { return c.powerRankList(4, r.success(), r.failure()); },
         .body = R"({"p":4,"size":20})",
         .data = rankPage,
         .accepted = rankValue},
        {.name = "popularityRankList",
         .path = "/confined/popularRankList",
         .start =
             [](WebClient& c, CatalogueRecorder& r) {
                 // Sent over popularRankList; the path differs from the method name.
                 return c.popularityRankList(4, r.success(), r.failure());
             },
         .body = R"({"p":4,"size":20})",
         .data = rankPage,
         .accepted = rankValue},
    };
}

using Answer = CatalogueRunner::Answer;

// Every row is answered accepted (code 3 and msg "success": two rows hand them over), refused
// with and without `data` and `msg` (always code 7), and with HTTP 500.
const std::vector<CatalogueRunner::Variant> kVariants = {
    {"accepted", Answer::Accepted, true, 3, "success"},
    {"refused with data and msg", Answer::Refused, true, 7, "不行"},
    {"refused with msg only", Answer::Refused, false, 7, "不行"},
    {"refused with data only", Answer::Refused, true, 7},
    {"refused bare", Answer::Refused, false, 7},
    {"HTTP 500", Answer::Http500, true, 3, "success"},
};

class CatalogueTest : public CatalogueRunner {
protected:
    // The base builds its valueText from kStyle, so recorder lines match kText.
    CatalogueTest() : CatalogueRunner(kStyle) {}
};

// Two fixtures only so the live-room and browse tests report under their own names.
class LiveRoomCatalogueTest : public CatalogueTest {};
class BrowseCatalogueTest : public CatalogueTest {};

// --- the catalogue -------------------------------------------------------------------------------

TEST_F(LiveRoomCatalogueTest, EveryOperationSendsItsRowAndAppliesItsRule) {
    // kVariants in place of usualVariants, so refusals always carry code 7.
    runRows(liveRoomCases(), kVariants);
}

TEST_F(BrowseCatalogueTest, EveryOperationSendsItsRowAndAppliesItsRule) {
    runRows(browseCases(), kVariants);
}

// --- rows with behaviour of their own ------------------------------------------------------------

TEST_F(LiveRoomCatalogueTest, CharmRankRowTellsRefusalsFromPages) {
    // pageOf's default of a next page gives YES; an empty list goes with NO.
    const std::string page = "[" + kCharmUser + "] | YES";
    const std::string empty = "[] | NO";
    struct Case {
        CatalogueRunner::Variant variant;
        std::string received;  // entries | hasNextPage | success | msg
    };
    const std::vector<Case> cases = {
        {{"accepted", Answer::Accepted, true, 3, "success"}, page + R"( | YES | "success")"},
        {{"accepted without data", Answer::Accepted, false, 0}, empty + " | YES | nil"},
        {{"refused with data and msg", Answer::Refused, true, 7, "不行"}, page + R"( | NO | "不行")"},
        {{"refused with msg only", Answer::Refused, false, 7, "不行"}, empty + R"( | NO | "不行")"},
        {{"refused with data only", Answer::Refused, true, 7}, page + " | NO | nil"},
        {{"refused bare", Answer::Refused, false, 7}, empty + " | NO | nil"},
        // A failed request still reaches only the failure block.
        {{"HTTP 500", Answer::Http500, true, 3, "success"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant.name);
        // A fresh row each time, with all three expectations set to the same line, so whichever
        // one expectedFor picks for an Always row matches.
        Row row = charmRankRow();
        row.accepted = c.received;
        row.refusedWithData = c.received;
        row.withoutData = c.received;
        // One variant at a time, since each variant expects a different line.
        runRows({row}, {c.variant});
    }
}

// Returns a reference into `cases`; callers pass a temporary vector and copy the result into a
// local Row before it goes.
const Row& caseNamed(const std::vector<Row>& cases, const std::string& name) {
    for (const auto& c : cases) {
        if (c.name == name) return c;
    }
    // Non-fatal, returning the first row so the test runs on and reports further failures.
    ADD_FAILURE() << "no case " << name;
    return cases.front();
}

TEST_F(LiveRoomCatalogueTest, EnterChannelHandsOverCodeAndTextAsTheyCame) {
    const Row op = caseNamed(liveRoomCases(), "enterChannel");
    struct Case {
        const char* name;
        std::string reply;
        int successes;
        std::string value;
        std::optional<std::int64_t> code;
        std::optional<std::string> text;
    };
    // Code and text go over as they came: a negative code, a missing code as 0, an empty msg as
    // "". A missing trial flag reads NO, the text "1" reads YES, and a reply without data gives
    // "nil | NO".
    const std::vector<Case> cases = {
        {.name = "password asked", .reply = R"({"success":false,"code":1001,"msg":"该房间需要输入密码哦"})", .successes = 0,
         .value = "", .code = 1001, .text = "该房间需要输入密码哦"},
        {.name = "wrong password, negative code", .reply = R"({"success":false,"code":-2,"msg":"输入的房间密码不正确"})",
         .successes = 0, .value = "", .code = -2, .text = "输入的房间密码不正确"},
        {.name = "no code, no msg", .reply = R"({"success":false})", .successes = 0, .value = "", .code = 0,
         .text = std::nullopt},
        {.name = "empty msg stays empty", .reply = R"({"success":false,"code":5,"msg":""})", .successes = 0,
         .value = "", .code = 5, .text = ""},
        {.name = "no trial flag reads as NO", .reply = R"({"success":true,"data":{"rtmpurl":"rtmp://play/2"}})",
         .successes = 1, .value = R"("rtmp://play/2" | NO)", .code = std::nullopt, .text = std::nullopt},
        {.name = "trial flag as text", .reply = R"({"success":true,"data":{"rtmpurl":"rtmp://p","isTrysee":"1"}})",
         .successes = 1, .value = R"("rtmp://p" | YES)", .code = std::nullopt, .text = std::nullopt},
        {.name = "no data at all", .reply = R"({"success":true})", .successes = 1, .value = "nil | NO",
         .code = std::nullopt, .text = std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueRecorder r(valueText);
        // Only the failure block sets a code, so successes leave it nullopt.
        callOnce(op.path, op.start, Reply::json(c.reply), r);
        EXPECT_EQ(r.successes, c.successes);
        // Exactly one of the two blocks runs each time.
        EXPECT_EQ(r.failures, 1 - c.successes);
        EXPECT_EQ(r.received, c.value);
        EXPECT_EQ(r.failureCode, c.code);
        EXPECT_EQ(r.failureText, c.text);
    }
}

TEST_F(LiveRoomCatalogueTest, EnterChannelCancelledGivesCodeZeroAndNoText) {
    // Held past kWait, so only the cancellation ends the request.
    server.reply(serverPath("/confined/enterChannel"), Reply{.delaySeconds = 30});
    live::EnterChannelModel m;
    m.roomId = "r1";
    CatalogueRecorder r(valueText);
    Task task = client->enterChannel(m, r.success(), r.failureWithCode());
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/confined/enterChannel"), 1, kWait));
    // Cancelling reaches the coded failure block with code 0 and no text.
    client->removeOperation(task);
    ASSERT_TRUE(loop().runUntil([&] { return r.done(); }, kWait));
    EXPECT_EQ(r.successes, 0);
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(r.failureCode, 0);
    EXPECT_EQ(r.failureText, std::nullopt);
}

TEST_F(LiveRoomCatalogueTest, EnterChannelWithoutATypedPasswordSendsNone) {
    server.reply(serverPath("/confined/enterChannel"), Reply::json(R"({"success":true})"));
    live::EnterChannelModel m;
    m.roomId = "r1";
    m.taskId = "t1";
    CatalogueRecorder r(valueText);
    client->enterChannel(m, r.success(), r.failureWithCode());
    ASSERT_TRUE(loop().runUntil([&] { return r.done(); }, kWait));
    const auto requests = server.requestsFor(serverPath("/confined/enterChannel"));
    ASSERT_EQ(requests.size(), 1u);
    // An unset secretNumber leaves its key out, while isBuyTicket false is still sent.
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
    const std::vector<Row> cases = {
        {.name = "enterChannel",
         .path = "/confined/enterChannel",
         .start =
             [&](WebClient& c, CatalogueRecorder& r) {
                 return c.enterChannel(enter, r.success(), r.failureWithCode());
             }},
        {.name = "roomSet",
         .path = "/confined/roomSet",
         .start =
             [&](WebClient& c, CatalogueRecorder& r) {
                 return c.roomSet(settings, r.success(), r.failure());
             }},
        {.name = "startLiveShow",
         .path = "/confined/startLiveShow",
         .start =
             [&](WebClient& c, CatalogueRecorder& r) {
                 return c.startLiveShow(start, r.success(), r.failure());
             }},
        {.name = "verifyRoomPWD",
         .path = "/confined/verifyRoomPWD",
         .start =
             [&](WebClient& c, CatalogueRecorder& r) {
                 return c.verifyRoomPWD("r1", password, r.success(), r.failure());
             }},
        {.name = "getRoomSet",
         .path = "/confined/getRoomSet",
         .start =
             [&](WebClient& c, CatalogueRecorder& r) {
                 return c.getRoomSet("r1", r.success(), r.failure());
             }},
    };
    for (const auto& op : cases) {
        SCOPED_TRACE(op.name);
        CatalogueRecorder r(valueText);
        const auto request = callOnce(op.path, op.start, Reply::json(echo), r);
        // getRoomSet sends only the room id, so the password meets it only in the reply.
        if (op.name != "getRoomSet") {
            EXPECT_NE(request.body.find(password), std::string::npos);
        }
    }
    // A non-empty log keeps the check below from passing with nothing to look at.
    ASSERT_FALSE(logLines().empty());
    // No log line may hold the password, from request bodies or from echoed replies.
    for (const auto& line : logLines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
}

// Only the exact msg "success" gives YES: a different case, a trailing space, an empty msg or none
// give NO.
TEST_F(LiveRoomCatalogueTest, LiveInTaskOnlyForTheExactText) {
    const Row op = caseNamed(liveRoomCases(), "getMyLiveIsInTask");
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
        CatalogueRecorder r(valueText);
        callOnce(op.path, op.start, Reply::json(c.reply), r);
        EXPECT_EQ(r.successes, 1);
        EXPECT_EQ(r.received, c.value);
    }
}

// A reply without a code hands over 0; one with code 200 hands over 200.
TEST_F(LiveRoomCatalogueTest, TicketPaymentGoesThroughTheGiftPathAndHandsOverTheCode) {
    const Row op = caseNamed(liveRoomCases(), "payTicketForRoom");
    CatalogueRecorder noCode(valueText);
    callOnce(op.path, op.start, Reply::json(R"({"success":true})"), noCode);
    EXPECT_EQ(noCode.received, "0");
    CatalogueRecorder withCode(valueText);
    callOnce(op.path, op.start, Reply::json(R"({"success":true,"code":200})"), withCode);
    EXPECT_EQ(withCode.received, "200");
}

// Absent optional arguments leave their keys out; default-made models still send their plain
// numbers and flags, such as ticketPrice 0 and secret false.
TEST_F(LiveRoomCatalogueTest, AbsentArgumentsLeaveTheirKeysOut) {
    struct Case {
        std::string path;
        Start call;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/confined/stopLiveShow",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.stopLiveShow(std::nullopt, r.success(), r.failure());
         },
         "{}"},
        {"/confined/exitChannel",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.exitChannel(std::nullopt, false, r.success(), r.failure());
         },
         R"({"isShut":false})"},
        {"/confined/exitChannel",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.exitChannel("r1", false, r.success(), r.failure());
         },
         R"({"roomId":"r1","isShut":false})"},
        {"/confined/verifyRoomPWD",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.verifyRoomPWD("r1", std::nullopt, r.success(), r.failure());
         },
         R"({"roomId":"r1"})"},
        {"/confined/forbid",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.forbid(std::nullopt, "u2", r.success(), r.failure());
         },
         R"({"userId":"u2"})"},
        {"/confined/getUserCharmRank",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.getUserCharmRank(1, std::nullopt, r.success(), r.failure());
         },
         R"({"p":1,"size":20})"},
        {"/confined/roomSet",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.roomSet(live::RoomSetInfo{}, r.success(), r.failure());
         },
         R"({"ticketPrice":0,"minRewardAmt":0,"isTrySee":false,"isAcceptTask":false,)"
         R"("isShowDialog":false,"secret":false})"},
        {"/confined/startLiveShow",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.startLiveShow(live::StartLiveRequestModel{}, r.success(), r.failure());
         },
         R"({"ticketPrice":0,"secret":false,"isTrySee":false,"isAgreeProtocol":false,)"
         R"("minRewardAmt":0})"},
        {"/confined/getDiscoverBanner",
         [](WebClient& c, CatalogueRecorder& r) {
             return c.getDiscoverBanner(std::nullopt, r.success(), r.failure());
         },
         "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        CatalogueRecorder r(valueText);
        const auto request = callOnce(c.path, c.call, Reply::json(R"({"success":true})"), r);
        // Compared as parsed JSON rather than as text; the raw body is printed on failure.
        EXPECT_EQ(OrderedJson::parse(request.body), OrderedJson::parse(c.body)) << request.body;
    }
}

TEST_F(BrowseCatalogueTest, PagedRequestModelsCarryTheirPageAndAlwaysSizeTwenty) {
    browse::ChannelLiveRequesModel channel("c1", 1);
    channel.p = 1;
    // The copy changes only p and is expected to keep size 20.
    browse::ChannelLiveRequesModel copied = channel;
    copied.p = 2;
    browse::SearchRequestModel search;
    search.keyWord = "abc";
    search.sortWay = 0;
    search.p = 3;
    browse::SearchRequestModel noKeyWord;
    noKeyWord.p = 1;
    // size() is 20 on the model itself, before any call.
    EXPECT_EQ(channel.size(), 20);
    EXPECT_EQ(search.size(), 20);

    struct Case {
        const char* name;
        std::string path;
        Start call;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"channel rooms", "/open/getChannelLive",
         [&](WebClient& c, CatalogueRecorder& r) {
             return c.getChannelLive(channel, r.success(), r.failure());
         },
         R"({"channelId":"c1","sortWay":1,"p":1,"size":20})"},
        {"a copy keeps its size", "/open/getChannelLive",
         [&](WebClient& c, CatalogueRecorder& r) {
             return c.getChannelLive(copied, r.success(), r.failure());
         },
         R"({"channelId":"c1","sortWay":1,"p":2,"size":20})"},
        {"channel without id", "/open/getChannelLive",
         [&](WebClient& c, CatalogueRecorder& r) {
             // Without a channel id the key is left out; sortWay and p go as 0.
             return c.getChannelLive(browse::ChannelLiveRequesModel{}, r.success(), r.failure());
         },
         R"({"sortWay":0,"p":0,"size":20})"},
        {"room search", "/open/searchLiveRoomList",
         [&](WebClient& c, CatalogueRecorder& r) {
             return c.searchLiveRoom(search, r.success(), r.failure());
         },
         R"({"keyWord":"abc","sortWay":0,"p":3,"size":20})"},
        {"host search without a key word", "/open/searchHostList",
         [&](WebClient& c, CatalogueRecorder& r) {
             return c.searchHostLiving(noKeyWord, r.success(), r.failure());
         },
         R"({"sortWay":0,"p":1,"size":20})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueRecorder r(valueText);
        const auto request = callOnce(c.path, c.call, Reply::json(R"({"success":true})"), r);
        // Exact text: "p" and "size" travel as numbers, in this order.
        EXPECT_EQ(request.body, c.body);
    }
}

// Missing parts read as empty and NO: a dataList that is an object gives [], and hasNextPage given
// as the text "true" still reads YES.
TEST_F(BrowseCatalogueTest, ListRepliesWithoutListOrFlagGiveEmptyAndNo) {
    const Row op = caseNamed(browseCases(), "getHotestLive");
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
        CatalogueRecorder r(valueText);
        callOnce(op.path, op.start, Reply::json(c.reply), r);
        EXPECT_EQ(r.successes, 1);
        EXPECT_EQ(r.received, c.value);
    }
}

TEST_F(BrowseCatalogueTest, GuestCallsCarryNoSessionHeaders) {
    const Row hottest = caseNamed(browseCases(), "getHotestLive");
    CatalogueRecorder guestCall(valueText);
    const auto guest =
        callOnce(hottest.path, hottest.start, Reply::json(R"({"success":true})"), guestCall);
    // The same body as the table row, with no session headers added.
    EXPECT_EQ(guest.body, R"({"p":1,"size":20})");
    EXPECT_FALSE(guest.hasHeader("userId"));
    EXPECT_FALSE(guest.hasHeader("ticket"));

    // After a user id and ticket have been cached, the next call carries both as headers.
    shell::QVAPPSingleton::instance().cacheUserIDAndTicket("10086", "tk-abc");
    const Row rich = caseNamed(browseCases(), "richRankList");
    CatalogueRecorder signedInCall(valueText);
    const auto signedIn =
        callOnce(rich.path, rich.start, Reply::json(R"({"success":true})"), signedInCall);
    EXPECT_EQ(signedIn.header("userId"), "10086");
    EXPECT_EQ(signedIn.header("ticket"), "tk-abc");
}

// --- models --------------------------------------------------------------------------------------

// Every field of each model, under its wire key and in its declared order: what the server sends
// maps onto the model and the model writes back the same text.
TEST(LiveBrowseModelsTest, FieldsMapUnderTheirWireKeysInOrder) {
    // Each case maps the JSON onto its model and writes it back; identical text shows both the
    // wire keys and the field order.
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
        // Text equality, so a renamed key or a moved field fails the case.
        EXPECT_EQ(c.roundTrip(c.json), c.json);
    }
}

TEST(LiveBrowseModelsTest, ProductGiftReadsItsIdFromIdOrGiftId) {
    struct Case {
        const char* json;
        std::optional<std::string> giftId;
    };
    // "id" wins over "giftId", a numeric 7 reads as "7", a null id falls back to giftId, and a
    // record with neither gives nullopt.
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
        // Fatal, so giftId is not read from an empty optional.
        ASSERT_TRUE(gift.has_value());
        EXPECT_EQ(gift->giftId, c.giftId);
    }
}

}  // namespace
