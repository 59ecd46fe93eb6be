/*
 * Checks that SystemNotiModel goes to and from JSON through ModelMapper, and how it turns mType
 * into a notice index. The first test reads a message that fills every content key, writes it back
 * and requires the same JSON, so a field read or written under the wrong key shows up. The second
 * feeds values in loose shapes (numbers for strings, strings for numbers, a count with text after
 * its digits). It also checks the defaults when content is absent, and that input which is not a
 * JSON object gives no model at all. The third runs noticeIndex over a table of mType strings and
 * checks three entries of kSystemNoticeNames.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "api/NotificationNames.h"
#include "foundation/Json.h"
#include "foundation/ModelMapper.h"
#include "models/shell/SystemNotiModel.h"

namespace {

using foundation::Json;
using foundation::ModelMapper;
using shell::SystemNotiModel;

// The round trip only holds if each key in `content` has a field of its own. A field mapped under
// another key would drop its value, and the comparison at the end would fail.
TEST(SystemNotiModelTest, EveryContentFieldReadsAndWritesUnderItsOwnKey) {
    const Json content = {
        {"giftId", "g1"},       {"roomId", "r1"},        {"count", "3"},          {"groupId", "grp"},
        {"conHit", "2"},        {"name", "小明"},        {"avatar", "a.png"},     {"giftUrl", "gift.png"},
        {"userId", "u1"},       {"giftName", "火箭"},    {"level", 12},           {"gifUrl", "x.gif"},
        {"rewardSource", "1"},  {"taskId", "t1"},        {"title", "唱首歌"},     {"content", "快来"},
        {"rewardAmt", "8.5"},   {"userWantTrysee", true}, {"sUserId", "s1"},      {"sName", "观众"},
        {"sAvatar", "s.png"},   {"rUserId", "h1"},       {"rName", "主播"},       {"rAvatar", "h.png"},
        {"sourceAddress", "rtmp://127.0.0.1/live"},      {"roomPersonCnt", 30},
    };
    // mType sits beside content at the top level; only the fields of content are nested.
    const Json text = {{"mType", "5"}, {"content", content}};
    auto model = ModelMapper::fromJsonText<SystemNotiModel>(text.dump());
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->mType, "5");
    // Written back, every key and value comes out as it went in: no field is missing or misnamed.
    EXPECT_EQ(ModelMapper::toJson<Json>(*model), text);
}

// Each value is coerced to its field's type. The number 7 becomes "7", "12" becomes 12, "30人" is
// read by its leading digits as 30, "1" becomes true, and 881 becomes "881".
TEST(SystemNotiModelTest, ServerValuesOfLooseShapesAreCoerced) {
    auto model = ModelMapper::fromJsonText<SystemNotiModel>(
        R"({"mType":7,"content":{"level":"12","roomPersonCnt":"30人","userWantTrysee":"1","roomId":881}})");
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->mType, "7");
    EXPECT_EQ(model->content.level, 12);
    EXPECT_EQ(model->content.roomPersonCnt, 30);
    EXPECT_TRUE(model->content.userWantTrysee);
    EXPECT_EQ(model->content.roomId, "881");

    // With no content object, optional string fields stay unset and counts stay 0, rather than the
    // whole message failing.
    auto bare = ModelMapper::fromJsonText<SystemNotiModel>(R"({"mType":"10"})");
    ASSERT_TRUE(bare.has_value());
    EXPECT_FALSE(bare->content.roomId.has_value());
    EXPECT_EQ(bare->content.roomPersonCnt, 0);

    // Plain text, an array, a bare JSON string, empty input and JSON cut off mid-value each give
    // nullopt, never a partly filled model.
    for (const char* notAnObject : {"系统维护", "[1]", "\"7\"", "", "{\"mType\":"}) {
        EXPECT_FALSE(ModelMapper::fromJsonText<SystemNotiModel>(notAnObject).has_value()) << notAnObject;
    }
}

// A plain decimal from 1 to 10 gives that number minus one: "7" gives 6, and so does "07". Signs,
// blanks, trailing characters, 0, 11, 100, the long zero-padded "…07", an empty string and an
// absent mType all give no index.
TEST(SystemNotiModelTest, OnlyTypesOneToTenNameANotice) {
    struct Case {
        std::optional<std::string> mType;
        std::optional<std::size_t> index;
    };
    const std::vector<Case> cases = {
        {"1", 0},  {"6", 5},         {"7", 6},          {"10", 9},         {"07", 6},
        {"0", {}}, {"11", {}},       {"-1", {}},        {"+7", {}},        {" 7", {}},
        {"7 ", {}}, {"7x", {}},      {"abc", {}},       {"", {}},          {"100", {}},
        {"00000000000000000007", {}}, {std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SystemNotiModel m;
        m.mType = c.mType;
        EXPECT_EQ(m.noticeIndex(), c.index) << c.mType.value_or("(none)");
    }
    // Index 0 is the name for "1", 6 the name for "7" and 9 the name for "10", the ends and the
    // middle of the table.
    EXPECT_STREQ(shell::kSystemNoticeNames[0], "RoomTaskNotification");
    EXPECT_STREQ(shell::kSystemNoticeNames[6], "ComeInRoomNotification");
    EXPECT_STREQ(shell::kSystemNoticeNames[9], "HostLiveOverNotification");
}

}  // namespace
