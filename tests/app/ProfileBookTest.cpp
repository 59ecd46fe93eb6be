// What the fixture server keeps of the profiles: an account's edits and tags read back by the
// record operations, kept apart per account, across a restart, and gone in a fresh state
// folder; and a record asked for any user is that user's.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServedFixtures.h"
#include "foundation/Json.h"

namespace {

using foundation::Json;

constexpr const char* kEdit = "/confined/editMyInfo";
constexpr const char* kSetTags = "/confined/setMyTags";
constexpr const char* kProfileRecord = "/confined/getUserData";
constexpr const char* kProfileShortRecord = "/confined/getSimpleUserData";
constexpr const char* kOwnTags = "/confined/getSettedTags";

class ProfileBookTest : public qvtest::ServedFixturesTest {
protected:
    Json ownRecord(const std::string& account = kDemo) { return data(kProfileRecord, Json::object(), account); }
    Json shortRecordOf(const std::string& target, const std::string& account = kDemo) {
        return data(kProfileShortRecord, {{"targetId", target}}, account);
    }
    static std::vector<std::string> tagNames(const Json& tags) {
        std::vector<std::string> names;
        for (const Json& tag : tags) names.push_back(tag.value("tagName", "?"));
        return names;
    }
};

// Each edit the profile screens send, and where it reads back: the full record (the profile
// page, the Mine tab) and, for what it carries, the short one (by user id and by IM identity).
TEST_F(ProfileBookTest, EachEditReadsBackFromTheRecordsWhileTheRestStays) {
    struct Case {
        const char* name;
        Json edit;
        Json record;       // what the full record then says
        Json shortRecord;  // what the short record then says
    };
    const std::string picture = "http://127.0.0.1:9/storage/avatar/10001.jpg";
    const std::vector<Case> cases = {
        {"the hobby (sent as \"hoby\")", {{"hoby", "爬山、摄影"}}, {{"hobby", "爬山、摄影"}}, Json::object()},
        {"the nickname", {{"name", "体验用户新"}}, {{"name", "体验用户新"}}, {{"name", "体验用户新"}}},
        {"the signature (sent as \"signLine\")", {{"signLine", "明天见"}}, {{"sigLine", "明天见"}}, {{"sigLine", "明天见"}}},
        {"the birth date with age and sign",
         {{"age", "28"}, {"constellation", "天蝎座"}, {"birth", "1998-10-24"}},
         {{"age", "28"}, {"constellation", "天蝎座"}, {"birth", "1998-10-24"}},
         Json::object()},
        {"the avatar", {{"avatar", picture}}, {{"avatar", picture}}, {{"avatar", picture}}},
        {"the live cover (sent as \"coverUrl\")", {{"coverUrl", picture}}, {{"liveCoverUrl", picture}}, Json::object()},
        {"the located area",
         {{"provId", "1"}, {"provName", "浙江省"}, {"cityId", "2"}, {"cityName", "杭州市"}, {"areaId", "3"}, {"areaName", "西湖区"}},
         {{"provId", "1"}, {"provName", "浙江省"}, {"cityId", "2"}, {"cityName", "杭州市"}, {"areaId", "3"}, {"areaName", "西湖区"}},
         Json::object()},
    };
    Json expected = ownRecord();
    ASSERT_EQ(expected["hobby"], "唱歌、旅行");
    Json expectedShort = shortRecordOf(kDemo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json reply = call(kEdit, c.edit);
        EXPECT_EQ(reply["success"], true) << reply.dump();
        expected.update(c.record);
        expectedShort.update(c.shortRecord);
        EXPECT_EQ(ownRecord(), expected);
        EXPECT_EQ(data(kProfileRecord, {{"targetUserId", kDemo}}), expected);
        EXPECT_EQ(shortRecordOf(kDemo), expectedShort);
        EXPECT_EQ(shortRecordOf("quenvox_10001"), expectedShort);
    }
}

TEST_F(ProfileBookTest, TheTagsSetAreTheOwnTagsAndTheRecordsTags) {
    EXPECT_EQ(tagNames(data(kOwnTags, {{"ownerId", kDemo}})["dataList"]),
              (std::vector<std::string>{"唱歌", "聊天", "户外"}));
    const Json tags = Json::array({{{"tagId", "2"}, {"tagName", "跳舞"}, {"tagIndex", 1}},
                                   {{"tagName", "夜跑"}, {"tagIndex", 2}}});
    EXPECT_EQ(call(kSetTags, {{"tagArray", tags}})["success"], true);
    EXPECT_EQ(data(kOwnTags, {{"ownerId", kDemo}})["dataList"], tags);
    EXPECT_EQ(ownRecord()["tags"], tags);
    // Another account's tags are its own.
    EXPECT_EQ(tagNames(data(kOwnTags, {{"ownerId", kNewcomer}}, kNewcomer)["dataList"]),
              (std::vector<std::string>{"唱歌", "聊天", "户外"}));
}

TEST_F(ProfileBookTest, AnAccountsEditsAreItsOwnAndShowWhereverItsRecordIsRead) {
    call(kEdit, {{"hoby", "跑步"}, {"name", "新朋友二号"}}, kNewcomer);
    EXPECT_EQ(ownRecord(kNewcomer)["hobby"], "跑步");
    EXPECT_EQ(ownRecord()["hobby"], "唱歌、旅行");
    EXPECT_EQ(ownRecord()["name"], "体验用户");
    // The newcomer's page as the demo account opens it: its record, with its edits, without
    // the IM signature of its own log-in.
    const Json page = data(kProfileRecord, {{"targetUserId", kNewcomer}});
    EXPECT_EQ(page["userId"], kNewcomer);
    EXPECT_EQ(page["name"], "新朋友二号");
    EXPECT_EQ(page["hobby"], "跑步");
    EXPECT_FALSE(page.contains("txUserSig"));
    EXPECT_EQ(shortRecordOf(kNewcomer)["name"], "新朋友二号");
}

TEST_F(ProfileBookTest, EditsSurviveARestartAndAFreshStateFolderStartsOver) {
    call(kEdit, {{"hoby", "爬山、摄影"}});
    call(kSetTags, {{"tagArray", Json::array({{{"tagId", "2"}, {"tagName", "跳舞"}, {"tagIndex", 1}}})}});
    restart();
    EXPECT_EQ(ownRecord()["hobby"], "爬山、摄影");
    EXPECT_EQ(tagNames(data(kOwnTags, {{"ownerId", kDemo}})["dataList"]), std::vector<std::string>{"跳舞"});
    startFresh();
    EXPECT_EQ(ownRecord()["hobby"], "唱歌、旅行");
    EXPECT_EQ(tagNames(data(kOwnTags, {{"ownerId", kDemo}})["dataList"]),
              (std::vector<std::string>{"唱歌", "聊天", "户外"}));
}

// The conditions choose a default record for a user no variant names (another user's); the
// answer is the asked user's record as the replies show that user.
TEST_F(ProfileBookTest, ARecordAskedForAnyKnownUserIsThatUsers) {
    struct Case {
        const char* path;
        Json body;
        const char* userId;
        const char* name;
        int level;
        const char* sign;
    };
    const std::vector<Case> cases = {
        {kProfileRecord, {{"targetUserId", "20001"}}, "20001", "晚风小夜曲", 12, "每晚九点，唱给你听"},
        {kProfileRecord, {{"targetUserId", "20005"}}, "20005", "小鹿乱撞", 2, "来听歌的"},
        {kProfileRecord, {{"targetUserId", "20023"}}, "20023", "深夜食堂", 7, "一碗面，一个故事"},
        {kProfileShortRecord, {{"targetId", "20003"}}, "20003", "深夜电台", 7, "夜深了，陪你聊聊天"},
        {kProfileShortRecord, {{"targetId", "quenvox_20002"}}, "20002", "户外探险阿杰", 8, "带你去看山看海"},
        {kProfileShortRecord, {{"targetId", "20021"}}, "20021", "唱歌的猫", 5, "唱歌给你听"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + c.body.dump());
        const Json record = data(c.path, c.body);
        EXPECT_EQ(record["userId"], c.userId);
        EXPECT_EQ(record["name"], c.name);
        EXPECT_EQ(record["level"], c.level);
        EXPECT_EQ(record["sigLine"], c.sign);
    }
}

}  // namespace
