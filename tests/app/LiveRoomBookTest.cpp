// A host's room on the fixture server: the settings the host chose before going live and in the
// room, and the live's summary from what the room took while on air.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServedFixtures.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"

namespace {

using foundation::Json;

constexpr const char* kStart = "/confined/startLiveShow";
constexpr const char* kStop = "/confined/stopLiveShow";
constexpr const char* kSettings = "/confined/getRoomSet";
constexpr const char* kSave = "/confined/roomSet";
constexpr const char* kGift = "/confined/sendGift";
constexpr const char* kTicket = "/confined/tryseeConfirm";
constexpr const char* kViewers = "/confined/channelUsers";

// The pre-live form's request: a public room with a trial, the threshold and ticket chosen.
Json startBody(double ticketPrice, double minRewardAmt) {
    return {{"channelId", "c1"}, {"channelName", "音乐"}, {"title", "今晚唱歌"}, {"ticketPrice", ticketPrice},
            {"secret", false},  {"isTrySee", true},      {"isAgreeProtocol", true}, {"minRewardAmt", minRewardAmt},
            {"tags", Json::array({{{"tagId", "1"}, {"tagName", "唱歌"}, {"tagIndex", 1}}})},
            {"source", "1"},    {"outputRate", "1"}};
}

class LiveRoomBookTest : public qvtest::ServedFixturesTest {
protected:
    void SetUp() override {
        ServedFixturesTest::SetUp();
        ASSERT_FALSE(signIn(host).empty());
        ASSERT_FALSE(signIn(viewer).empty());
    }

    // Goes live from the form; the room the server opened.
    std::string goLive(double ticketPrice, double minRewardAmt) {
        return data(kStart, startBody(ticketPrice, minRewardAmt), host).value("roomId", "");
    }
    Json settingsOf(const std::string& roomId, const std::string& who) { return data(kSettings, {{"roomId", roomId}}, who); }

    const std::string host = kDemo;
    const std::string viewer = kNewcomer;
};

TEST_F(LiveRoomBookTest, TheRoomShowsWhatTheHostChoseOnTheFormAndInTheRoomAlsoAfterARestart) {
    const std::string room = goLive(0, 20);
    ASSERT_FALSE(room.empty());
    Json settings = settingsOf(room, host);
    EXPECT_EQ(settings.value("roomId", ""), room);
    EXPECT_EQ(settings.value("ticketPrice", -1.0), 0.0) << "免费";
    EXPECT_EQ(settings.value("minRewardAmt", -1.0), 20.0);
    EXPECT_EQ(settings.value("isTrySee", false), true);
    EXPECT_EQ(settings.value("secret", true), false);
    EXPECT_FALSE(settings.contains("secretNumber")) << "a public room has no password";
    EXPECT_EQ(settings.value("isAcceptTask", false), true) << "what the form does not set reads as canned";

    data(kSave,
         {{"roomId", room}, {"ticketPrice", 12.5}, {"minRewardAmt", 100}, {"isTrySee", false}, {"isAcceptTask", false},
          {"isShowDialog", true}, {"secret", true}, {"secretNumber", "1234"}},
         host);
    restart();  // what the server keeps survives its restart
    settings = settingsOf(room, host);
    EXPECT_EQ(settings.value("ticketPrice", -1.0), 12.5);
    EXPECT_EQ(settings.value("minRewardAmt", -1.0), 100.0);
    EXPECT_EQ(settings.value("isAcceptTask", true), false);
    EXPECT_EQ(settings.value("secretNumber", ""), "1234");
    EXPECT_EQ(settingsOf(room, viewer), settings) << "a viewer reads the settings of the room on air";

    // A room nobody went live in is answered as canned.
    EXPECT_EQ(settingsOf("30001", viewer).value("ticketPrice", -1.0), 15.0);
}

TEST_F(LiveRoomBookTest, TheSummaryCountsWhatTheRoomTookWhileOnAir) {
    struct Case {
        std::string what;
        double ticketPrice;
        int tickets;
        int cars;  // 跑车, 520 Q码 each
        std::string ticketIncome;
        std::string cashIncome;
    };
    const std::vector<Case> cases = {
        {"a free room with no gifts has earned nothing", 0, 0, 0, "0", "0"},
        {"a free room's tickets earn nothing", 0, 2, 0, "0", "0"},
        {"tickets at the room's price and gifts, ten Q码 a yuan", 12.5, 1, 2, "12.5", "105.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string room = goLive(c.ticketPrice, 20);
        for (int i = 0; i < c.tickets; ++i) data(kTicket, {{"roomId", room}, {"taskId", "t1"}}, viewer);
        if (c.cars > 0) data(kGift, {{"roomId", room}, {"giftId", "6"}, {"groupId", "room-" + room}, {"count", c.cars}, {"conHit", 1}}, viewer);
        // A gift the server refuses for lack of money counts nothing.
        EXPECT_EQ(call(kGift, {{"roomId", room}, {"giftId", "9"}, {"count", 1}}, viewer).value("success", true), false);

        const Json summary = data(kStop, {{"roomId", room}}, host);
        EXPECT_EQ(summary.value("ticketIncome", ""), c.ticketIncome);
        EXPECT_EQ(summary.value("taskIncome", ""), "0");
        EXPECT_EQ(summary.value("cashIncome", ""), c.cashIncome);
        const Json expectedGifts =
            c.cars > 0 ? Json::array({{{"giftId", "6"}, {"giftName", "跑车"}, {"giftUrl", "/images/gift-car.png"}, {"giftCount", c.cars}}})
                       : Json::array();
        EXPECT_EQ(summary["giftList"], expectedGifts);

        // Off the air, the room takes nothing more.
        data(kGift, {{"roomId", room}, {"giftId", "1"}, {"count", 1}}, viewer);
        EXPECT_EQ(data(kStop, {{"roomId", room}}, host)["giftList"], expectedGifts);
    }
}

TEST_F(LiveRoomBookTest, OnlyTheHostSetsARoomAndARoomNeverStartedIsSetByItsHost) {
    const std::string room = goLive(0, 20);
    // A save of the room by someone who does not host it changes nothing.
    data(kSave, {{"roomId", room}, {"ticketPrice", 99}}, viewer);
    EXPECT_EQ(settingsOf(room, host).value("ticketPrice", -1.0), 0.0);
    EXPECT_EQ(settingsOf(room, viewer).value("ticketPrice", -1.0), 0.0);
    // A room the server never saw start (a want order's) is its host's once saved.
    data(kSave, {{"roomId", "30200"}, {"ticketPrice", 8}, {"minRewardAmt", 10}}, host);
    EXPECT_EQ(settingsOf("30200", host).value("ticketPrice", -1.0), 8.0);
    EXPECT_EQ(data(kStop, {{"roomId", "30200"}}, host).value("ticketIncome", ""), "0");
    // The summary of a live the server never saw start nor set is the canned one.
    EXPECT_EQ(data(kStop, {{"roomId", "30300"}}, host).value("ticketIncome", ""), "12.5");
}

// A gift count no panel sends is refused and counts for no room, however often it comes: the
// room's sums stay what the gifts it took add up to.
TEST_F(LiveRoomBookTest, AGiftCountNoPanelSendsIsRefusedAndCountsNothing) {
    const std::string room = goLive(0, 20);
    const Json nearTheTop = std::int64_t{1} << 62;
    struct Case {
        const char* what;
        Json count;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"2^62 of a gift that costs nothing", nearTheTop, false},
        {"the same again: the sum would pass 2^63", nearTheTop, false},
        {"beyond any whole number", "99999999999999999999", false},
        {"the most one send gives", 9999, true},
        {"one more", 10000, false},
        {"none", 0, false},
        {"below none", -1, false},
        {"as text", "2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json reply = call(kGift, {{"roomId", room}, {"giftId", "no-such-gift"}, {"count", c.count}}, viewer);
        EXPECT_EQ(reply.value("success", !c.sent), c.sent) << reply.dump();
        // Refused for its count, not for the balance.
        if (!c.sent) {
            EXPECT_EQ(reply.value("msg", ""), "礼物数量有误");
        }
    }
    const Json summary = data(kStop, {{"roomId", room}}, host);
    EXPECT_EQ(summary["giftList"],
              Json::array({{{"giftId", "no-such-gift"}, {"giftName", ""}, {"giftUrl", ""}, {"giftCount", 10001}}}));
}

// A price or reward threshold below nothing, or beyond any amount the server keeps, is not taken:
// the room keeps what it had.
TEST_F(LiveRoomBookTest, APriceBelowNothingOrBeyondAnyAmountIsNotKept) {
    const std::string room = goLive(5, 20);
    for (const Json& price : {Json(-5), Json(1e300), Json("1e999"), Json("-0.01")}) {
        SCOPED_TRACE(price.dump());
        data(kSave, {{"roomId", room}, {"ticketPrice", price}, {"minRewardAmt", price}}, host);
        const Json settings = settingsOf(room, host);
        EXPECT_EQ(settings.value("ticketPrice", -1.0), 5.0);
        EXPECT_EQ(settings.value("minRewardAmt", -1.0), 20.0);
    }
    data(kTicket, {{"roomId", room}, {"taskId", "t1"}}, viewer);
    EXPECT_EQ(data(kStop, {{"roomId", room}}, host).value("ticketIncome", ""), "5");
}

// A room of the state file whose counts no room takes (below nothing, or at the top of what a
// figure holds, where one more ticket would pass it) is dropped with a line in the log, and
// answered as canned; the other rooms are kept.
TEST_F(LiveRoomBookTest, ARoomOfTheStateFileWithACountNoRoomTakesIsDropped) {
    const auto roomOf = [](const std::string& roomId, double ticketPrice, const Json& tickets, const Json& gifts) {
        return Json{{"host", kDemo},   {"roomId", roomId}, {"onAir", true}, {"settings", {{"ticketPrice", ticketPrice}}},
                    {"tickets", tickets}, {"gifts", gifts}};
    };
    const Json rooms = Json::array({
        roomOf("30100", 10, std::numeric_limits<std::int64_t>::max(), Json::object()),
        roomOf("30200", 8, 2, {{"6", 1}}),
        roomOf("30300", 5, 1, {{"1", -3}}),
    });
    ASSERT_TRUE(foundation::FileUtil::writeFileAtomic(stateDir() + "/rooms.json", foundation::toJsonText(Json{{"rooms", rooms}}), 0600));
    restart();
    EXPECT_EQ(logLinesWith("rooms.json: room 30100 of host 10001 holds a count of tickets or gifts no room takes; dropped").size(), 1u);
    EXPECT_EQ(logLinesWith("rooms.json: room 30300 of host 10001 holds").size(), 1u);

    for (const char* roomId : {"30100", "30200", "30300"}) data(kTicket, {{"roomId", roomId}, {"taskId", "t1"}}, viewer);
    const Json kept = data(kStop, {{"roomId", "30200"}}, host);
    EXPECT_EQ(kept.value("ticketIncome", ""), "24");
    EXPECT_EQ(kept.value("cashIncome", ""), "54.4");
    for (const char* dropped : {"30100", "30300"}) {
        SCOPED_TRACE(dropped);
        const Json canned = data(kStop, {{"roomId", dropped}}, host);
        EXPECT_EQ(canned.value("ticketIncome", ""), "12.5");
    }
}

// A room's viewer strip lists viewers only where the room lists count some: the room a host has
// just opened, from the form or by grabbing an order, is in no list, so its header reads 0人 and
// its strip is empty, for the host and for anyone who looks in; a room the lists show watched
// keeps its viewers.
TEST_F(LiveRoomBookTest, ARoomListsViewersOnlyWhereTheRoomListsCountSome) {
    const std::string opened = goLive(0, 20);
    const std::string grabbed = data("/confined/nowGrabTaskOutroom", {{"taskId", "t1"}}, host).value("roomId", "");
    ASSERT_FALSE(opened.empty());
    ASSERT_FALSE(grabbed.empty());
    const std::vector<std::string> watched = {"20002", "10001", "20003"};
    struct Case {
        std::string what;
        std::string roomId;
        std::vector<std::string> viewers;
    };
    const std::vector<Case> cases = {
        {"the room the host opened from the form", opened, {}},
        {"the room of the order it grabbed", grabbed, {}},
        {"a room no list knows", "39999", {}},
        {"the first room, 1532 watching", "30001", watched},
        {"the room of 77", "30003", watched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& who : {host, viewer}) {
            EXPECT_EQ(idsOf(data(kViewers, {{"roomId", c.roomId}}, who)), c.viewers) << who;
        }
    }
}

}  // namespace
