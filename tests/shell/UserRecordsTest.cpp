/*
 * Checks how ModelMapper turns the shell user records into JSON and back. A fully filled UserInfo
 * must round-trip, and a loose server reply must be coerced field by field with unknown keys
 * dropped. A UserBaseInfo read from a UserInfo reply must write only its base keys, and a room
 * line without a type must default it. Request models must send only their own fields, and the
 * main page record must accept nested level info. Absent optional texts are left out when writing,
 * while numbers and flags are always written.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"
#include "models/shell/GetUserMainPageDataModel.h"
#include "models/shell/TagModel.h"
#include "models/shell/UserBase.h"
#include "models/shell/UserBaseInfo.h"
#include "models/shell/UserInfo.h"
#include "models/shell/UserMainPageData.h"

namespace {

using foundation::Json;
using foundation::ModelMapper;
using shell::UserBaseInfo;
using shell::UserInfo;

// Every field is set so the round trip covers them all; location is set to an empty text on
// purpose, so the tests can tell an empty text from an absent one, and tags holds one well-formed
// tag object.
UserInfo fullUser() {
    UserInfo u;
    u.userId = "1001";
    u.sigLine = "hello";
    u.gender = 1;
    u.name = "Ann";
    u.avatar = "http://img/a.jpg";
    u.level = 7;
    u.location = "";
    u.uno = "88001";
    u.txIdentifier = "im_1001";
    u.followingCount = 3;
    u.followerCount = 12;
    u.isFollowed = true;
    u.text = "hi";
    u.type = 2;
    u.txUserSig = "sig";
    u.phone = "13800000000";
    u.city = "c";
    u.lat = "31.2";
    u.lng = "121.5";
    u.videoCount = 4;
    u.isHost = true;
    u.birth = "1990-01-02";
    u.isRemained = true;
    u.hobby = "run";
    u.expandCode = "X1";
    u.liveCoverUrl = "http://img/c.jpg";
    u.provId = "31";
    u.provName = "P";
    u.cityId = "3101";
    u.cityName = "C";
    u.areaId = "310101";
    u.areaName = "A";
    u.age = "30";
    u.constellation = "Leo";
    u.quenvoxcurrencyCount = "120";
    u.cashAccountCount = "5.50";
    u.evaluateValue = 4.5;
    u.tags = Json::parse(R"([{"tagId": "t1", "tagName": "music", "tagIndex": 2}])");
    return u;
}

TEST(ShellUserRecordsTest, UserInfoRoundTripKeepsInheritedAndOwnFields) {
    const UserInfo original = fullUser();
    const Json json = ModelMapper::toJson<Json>(original);

    // Every declared field is present under its own name; the IM identifier once.
    EXPECT_EQ(json.size(), 38u);
    EXPECT_EQ(json.at("txIdentifier"), "im_1001");
    EXPECT_EQ(json.at("location"), "");  // an empty text is kept, unlike an absent one

    // fromJson answers something that tests false on failure, so it is asserted before any field
    // is read through it.
    const auto back = ModelMapper::fromJson<UserInfo>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->userId, "1001");
    EXPECT_EQ(back->txIdentifier, "im_1001");
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->gender, 1);
    EXPECT_TRUE(back->isFollowed);
    EXPECT_EQ(back->location, "");
    EXPECT_EQ(back->txUserSig, "sig");
    EXPECT_TRUE(back->isRemained);
    EXPECT_DOUBLE_EQ(back->evaluateValue, 4.5);
    // The tags are compared as raw JSON, and tagModels() then gives the typed view of the same
    // data.
    EXPECT_EQ(back->tags, original.tags);
    const auto tags = back->tagModels();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].tagId, "t1");
    EXPECT_EQ(tags[0].tagName, "music");
    EXPECT_EQ(tags[0].tagIndex, 2);
    // Writing the parsed record again must give the very same JSON, so no field is lost, renamed
    // or retyped on the way through.
    EXPECT_EQ(ModelMapper::toJson<Json>(*back), json);
}

TEST(ShellUserRecordsTest, UserInfoFromServerReplyCoercesAndIgnoresUnknownKeys) {
    // The reply mixes types on purpose: numbers where texts are declared (userId, age), texts
    // where numbers or flags are (level, evaluateValue, isHost), 1 for a flag, a null name, an
    // unknown key, and a tags array with a non-object entry.
    const Json reply = Json::parse(R"({
        "userId": 1001, "level": "5", "isFollowed": 1, "evaluateValue": "3.5",
        "isHost": "true", "age": 30, "unknownKey": "x", "name": null,
        "tags": [{"tagId": "t1", "tagName": "a", "tagColor": "#f00"}, "junk", {"tagIndex": 9}]
    })");
    const auto user = ModelMapper::fromJson<UserInfo>(reply);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId, "1001");
    EXPECT_EQ(user->level, 5);
    EXPECT_TRUE(user->isFollowed);
    EXPECT_TRUE(user->isHost);
    EXPECT_DOUBLE_EQ(user->evaluateValue, 3.5);
    EXPECT_EQ(user->age, "30");
    // A JSON null leaves the optional text absent, not empty.
    EXPECT_FALSE(user->name);
    // The tags stay as received, whatever their entries are; the typed view reads the objects.
    EXPECT_EQ(user->tags.json(), reply.at("tags"));
    EXPECT_EQ(ModelMapper::toJson<Json>(*user).at("tags"), reply.at("tags"));
    const auto tags = user->tagModels();
    // The non-object entry "junk" is skipped by the typed view, so three entries give two tags;
    // the extra tagColor key is ignored.
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].tagIndex, 0);  // no "tagIndex": 0
    EXPECT_FALSE(tags[1].tagId);     // no "tagId": absent
    EXPECT_EQ(tags[1].tagIndex, 9);
}

TEST(ShellUserRecordsTest, BaseInfoParsedFromUserInfoReplyKeepsOnlyBaseFields) {
    // The full UserInfo JSON serves as the reply, so every extra key must be dropped when
    // UserBaseInfo reads it.
    const Json reply = ModelMapper::toJson<Json>(fullUser());
    const auto base = ModelMapper::fromJson<UserBaseInfo>(reply);
    ASSERT_TRUE(base);
    const Json written = ModelMapper::toJson<Json>(*base);
    const Json expectedKeys = Json::array({"avatar", "followerCount", "followingCount", "gender",
                                           "isFollowed", "level", "location", "name", "sigLine",
                                           "text", "txIdentifier", "type", "uno", "userId"});
    Json keys = Json::array();
    // Keys are collected in the order items() yields them; the expected list is alphabetical, and
    // the comparison allows exactly these fourteen keys and no others.
    for (const auto& item : written.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(base->txIdentifier, "im_1001");
    EXPECT_EQ(base->followerCount, 12);
}

TEST(ShellUserRecordsTest, RoomLineWithoutTypeIsALike) {
    // The line carries no "type" key, so the parsed type falls back to the like value.
    const auto line = ModelMapper::fromJsonText<UserBaseInfo>(
        R"({"text":"为主播点赞","userId":"9","level":3})");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, UserBaseInfo::kRoomLineLike);
    EXPECT_EQ(line->text, "为主播点赞");
    EXPECT_EQ(line->level, 3);
    EXPECT_FALSE(line->name);
}

TEST(ShellUserRecordsTest, RoomLineTextOmitsAbsentTextsAndAlwaysCarriesNumbersAndFlags) {
    UserBaseInfo line;
    line.text = "进入直播间";
    line.userId = "9";
    line.name = "Bo";
    line.type = UserBaseInfo::kRoomLineEnter;

    // Absent texts such as avatar, sigLine, uno, txIdentifier and location are left out, while
    // zero counts and the false flag are written; the keys follow the order in which fullUser sets
    // the fields, and the non-ASCII text is written unescaped.
    const std::string text = ModelMapper::toJsonText(line);
    EXPECT_EQ(text,
              R"({"userId":"9","gender":0,"name":"Bo","level":0,"followingCount":0,)"
              R"("followerCount":0,"isFollowed":false,"text":"进入直播间","type":3})");

    const auto back = ModelMapper::fromJsonText<UserBaseInfo>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, 3);
    EXPECT_EQ(back->text, "进入直播间");
    EXPECT_FALSE(back->avatar);
}

TEST(ShellUserRecordsTest, RequestModelsSendOnlyTheirOwnFields) {
    shell::UserBase tagsOf;
    // A default UserBase has nothing set, so its parameter dictionary is an empty object.
    EXPECT_EQ(api::parameterDictionary<Json>(tagsOf), Json::object());
    tagsOf.ownerId = "7";
    EXPECT_EQ(ModelMapper::toJsonText(tagsOf), R"({"ownerId":"7"})");

    shell::GetUserMainPageDataModel page;
    page.targetUserId = "8";
    EXPECT_EQ(ModelMapper::toJsonText(page), R"({"targetUserId":"8"})");

    shell::TagModel tag;
    tag.tagName = "music";
    // tagIndex is a number and is therefore written as 0 even when unset, while the unset tagId is
    // left out.
    EXPECT_EQ(ModelMapper::toJsonText(tag), R"({"tagName":"music","tagIndex":0})");
}

TEST(ShellUserRecordsTest, MainPageDataAcceptsLevelInfoAndKeepsTagsAsReceived) {
    // charm is sent as a number but read into a text; age 3000000000 does not fit in 32 bits;
    // receivingScore arrives as the text "2".
    const auto page = ModelMapper::fromJsonText<shell::UserMainPageData>(R"({
        "charm": 12, "levelInfo": {"level": 3, "exp": 100}, "nickName": "N", "gender": 1,
        "tags": ["a", {"tagId": "t"}], "age": "3000000000", "publishScore": 4.5,
        "receivingScore": "2"
    })");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->charm, "12");
    EXPECT_TRUE(page->levelInfo);
    EXPECT_EQ(page->tags.json(), Json::parse(R"(["a", {"tagId": "t"}])"));
    EXPECT_EQ(page->age, INT32_MAX);  // 32-bit: clamped
    EXPECT_DOUBLE_EQ(page->publishScore, 4.5);
    EXPECT_DOUBLE_EQ(page->receivingScore, 2.0);

    const Json written = ModelMapper::toJson<Json>(*page);
    EXPECT_EQ(written.at("levelInfo"), Json::object());  // its keys are not carried
    EXPECT_FALSE(written.contains("honour"));

    // With an empty object, levelInfo stays absent and tags stays a JSON null.
    const auto bare = ModelMapper::fromJsonText<shell::UserMainPageData>("{}");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->levelInfo);
    EXPECT_TRUE(bare->tags.isNull());
}

}  // namespace
