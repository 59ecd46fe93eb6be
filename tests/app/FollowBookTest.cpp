// What the fixture server keeps of the follows: follow and unfollow change the lists, the
// buttons and the counts of every reply that shows them, for the account that asks; accounts
// are kept apart; a restart keeps them and a fresh state folder starts over.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServedFixtures.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"

namespace {

using foundation::Json;
using Ids = std::vector<std::string>;

constexpr const char* kChange = "/confined/editFollowingStatus";
constexpr const char* kLists = "/confined/getFollowList";
constexpr const char* kFollowRecord = "/confined/getUserData";
constexpr const char* kFollowShortRecord = "/confined/getSimpleUserData";
constexpr const char* kFansRank = "/confined/starRankList";
constexpr const char* kFollowHost = "20001";  // the first room's host, not followed at first
constexpr const char* kFan = "20005";   // a fan not followed back

// The shipped follows of every account, newest first, and those live now.
const Ids kShippedFollows = {"20003", "20002", "20021", "20022", "20023", "20024", "20025", "20026", "20027"};

class FollowBookTest : public qvtest::ServedFixturesTest {
protected:
    Json change(const std::string& target, int action, const std::string& account = kDemo) {
        return call(kChange, {{"targetId", target}, {"action", action}}, account);
    }
    Json list(const char* type, const char* live, const std::string& account = kDemo, int page = 1, int size = 20) {
        return data(kLists, {{"type", type}, {"live", live}, {"personId", account}, {"p", page}, {"size", size}},
                    account);
    }
    Ids follows(const std::string& account = kDemo) { return idsOf(list("0", "false", account)); }
    Ids liveFollows() { return idsOf(list("0", "true")); }
    // The fans, each with whether the account follows it back ("20005:0").
    Ids fans(const std::string& account = kDemo) {
        Ids rows;
        const Json page = list("1", "false", account);
        for (const Json& row : page["dataList"]) {
            rows.push_back(row.value("userId", "?") + ":" + (row.value("isFollowed", false) ? "1" : "0"));
        }
        return rows;
    }
    // The follow state and fans of `user` on its page and its card ("1 1289"), as `account` sees them.
    std::string seen(const std::string& user, const std::string& account = kDemo) {
        const Json page = data(kFollowRecord, {{"targetUserId", user}}, account);
        const Json card = data(kFollowShortRecord, {{"targetId", "quenvox_" + user}}, account);
        EXPECT_EQ(page["userId"], user);
        EXPECT_EQ(card["isFollowed"], page["isFollowed"]) << "the card and the page disagree";
        EXPECT_EQ(card["followerCount"], page["followerCount"]) << "the card and the page disagree";
        return std::string(page.value("isFollowed", false) ? "1 " : "0 ") + page["followerCount"].dump();
    }
    Json rankRow(const std::string& user) {
        const Json rank = data(kFansRank);
        for (const Json& row : rank["dataList"]) {
            if (row.value("userId", "") == user) return row;
        }
        ADD_FAILURE() << "no rank row for " << user;
        return Json::object();
    }
    Json ownRecord(const std::string& account = kDemo) { return data(kFollowRecord, Json::object(), account); }
};

// One account's follows, step by step: the lists, the fans' buttons, the own count, and the
// followed user's page, card and rank row.
TEST_F(FollowBookTest, FollowAndUnfollowChangeTheListsButtonsAndCounts) {
    struct Step {
        const char* name;
        std::string target;
        int action;
        Ids follows;
        Ids live;
        Ids fans;
        std::string host;  // kFollowHost as seen: followed, fans
    };
    const Ids shippedFans = {"20002:1", "20022:1", "20005:0"};
    const Ids withHost = with(kShippedFollows, kFollowHost);
    const std::vector<Step> steps = {
        {"the first room's host followed: listed first, live", kFollowHost, 1, withHost,
         {kFollowHost, "20003", "20002", "20021"}, shippedFans, "1 1289"},
        {"followed again: nothing more", kFollowHost, 1, withHost, {kFollowHost, "20003", "20002", "20021"},
         shippedFans, "1 1289"},
        {"a fan followed back", kFan, 1, with(withHost, kFan), {kFollowHost, "20003", "20002", "20021"},
         {"20002:1", "20022:1", "20005:1"}, "1 1289"},
        {"a followed fan unfollowed", "20002", 0, without(with(withHost, kFan), "20002"), {kFollowHost, "20003", "20021"},
         {"20002:0", "20022:1", "20005:1"}, "1 1289"},
        {"the host unfollowed", kFollowHost, 0, without(with(kShippedFollows, kFan), "20002"), {"20003", "20021"},
         {"20002:0", "20022:1", "20005:1"}, "0 1288"},
    };
    ASSERT_EQ(follows(), kShippedFollows);
    ASSERT_EQ(liveFollows(), (Ids{"20003", "20002", "20021"}));
    ASSERT_EQ(fans(), shippedFans);
    ASSERT_EQ(seen(kFollowHost), "0 1288");
    ASSERT_EQ(ownRecord()["followingCount"], kShippedFollows.size());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const Json reply = change(step.target, step.action);
        EXPECT_EQ(reply["success"], true) << reply.dump();
        EXPECT_EQ(reply["data"]["status"], step.action);
        EXPECT_EQ(follows(), step.follows);
        EXPECT_EQ(liveFollows(), step.live);
        EXPECT_EQ(fans(), step.fans);
        EXPECT_EQ(seen(kFollowHost), step.host);
        EXPECT_EQ(ownRecord()["followingCount"], step.follows.size());
        EXPECT_EQ(ownRecord()["followerCount"], 3);
    }
    EXPECT_EQ(seen("20002"), "0 405");
    EXPECT_EQ(rankRow("20002")["isFollowed"], false);
    EXPECT_EQ(rankRow("20002")["followerCnt"], 405);
    EXPECT_EQ(rankRow(kFan)["isFollowed"], true);
    EXPECT_EQ(rankRow(kFan)["followerCnt"], 8481);
}

TEST_F(FollowBookTest, AHostJustFollowedIsListedAsItsRoomAndRecordShowIt) {
    change(kFollowHost, 1);
    const Json row = list("0", "true")["dataList"][0];
    EXPECT_EQ(row["userId"], kFollowHost);
    EXPECT_EQ(row["name"], "晚风小夜曲");
    EXPECT_EQ(row["level"], 12);
    EXPECT_EQ(row["signLine"], "每晚九点，唱给你听");
    EXPECT_EQ(row["live"], "1");
    EXPECT_EQ(row["viewerCount"], "1532");
    EXPECT_EQ(row["isFollowed"], true);
}

TEST_F(FollowBookTest, FollowingOneselfIsRefusedAndChangesNothing) {
    const Json reply = change(kDemo, 1);
    EXPECT_EQ(reply["success"], false);
    EXPECT_EQ(reply["msg"], "关注失败");
    EXPECT_EQ(follows(), kShippedFollows);
    EXPECT_EQ(ownRecord()["followingCount"], kShippedFollows.size());
    EXPECT_EQ(ownRecord()["isFollowed"], false);
}

// Each account follows for itself; the counts are everybody's.
TEST_F(FollowBookTest, AccountsFollowForThemselvesAndTheCountsAddUp) {
    change(kFollowHost, 1, kNewcomer);
    EXPECT_EQ(seen(kFollowHost, kNewcomer), "1 1289");
    EXPECT_EQ(seen(kFollowHost), "0 1289");
    EXPECT_EQ(follows(), kShippedFollows);
    EXPECT_EQ(follows(kNewcomer), with(kShippedFollows, kFollowHost));

    // The newcomer follows the demo account: a new fan, first in its list, not followed back.
    change(kDemo, 1, kNewcomer);
    EXPECT_EQ(fans(), (Ids{"10005:0", "20002:1", "20022:1", "20005:0"}));
    EXPECT_EQ(list("1", "false")["dataList"][0]["name"], "新朋友");
    EXPECT_EQ(ownRecord()["followerCount"], 4);
    EXPECT_EQ(seen(kDemo, kNewcomer), "1 4");
    change(kNewcomer, 1);
    EXPECT_EQ(fans(), (Ids{"10005:1", "20002:1", "20022:1", "20005:0"}));
    EXPECT_EQ(fans(kNewcomer).front(), "10001:1");
    EXPECT_EQ(ownRecord(kNewcomer)["followerCount"], 4);
    EXPECT_EQ(ownRecord(kNewcomer)["followingCount"], kShippedFollows.size() + 2);
}

TEST_F(FollowBookTest, AListIsPagedBySizeWithoutRepeatingARow) {
    Ids paged;
    for (int page = 1; page <= 4; ++page) {
        const Json rows = list("0", "false", kDemo, page, 4);
        const Ids ids = idsOf(rows);
        EXPECT_EQ(ids.size(), page < 3 ? 4u : page == 3 ? 1u : 0u) << "page " << page;
        EXPECT_EQ(rows["hasNextPage"], page < 3) << "page " << page;
        paged.insert(paged.end(), ids.begin(), ids.end());
    }
    EXPECT_EQ(paged, kShippedFollows);
}

TEST_F(FollowBookTest, FollowsSurviveARestartAndAFreshStateFolderStartsOver) {
    change(kFollowHost, 1);
    change("20002", 0);
    const Ids changed = without(with(kShippedFollows, kFollowHost), "20002");
    restart();
    EXPECT_EQ(follows(), changed);
    EXPECT_EQ(seen(kFollowHost), "1 1289");
    // The file's format, which the state folders of earlier runs hold.
    const std::string file = stateDir() + "/follows.json";
    Json kept;
    ASSERT_TRUE(foundation::parseJsonObject(foundation::FileUtil::readFile(file).value_or(""), kept));
    EXPECT_EQ(kept, Json({{"follows", {{kDemo, changed}}}}));
    ASSERT_TRUE(foundation::FileUtil::writeFileAtomic(file, R"({"follows": {"10005": ["20001", "20002"]}})", 0600));
    restart();
    EXPECT_EQ(follows(kNewcomer), (Ids{"20001", "20002"}));
    EXPECT_EQ(follows(), kShippedFollows);
    startFresh();
    EXPECT_EQ(follows(), kShippedFollows);
    EXPECT_EQ(seen(kFollowHost), "0 1288");
}

}  // namespace
