// What the fixture server keeps of the live-start reminders: a switch on another user's page or
// in the reminder list changes that list and the switch the user's page shows, for the account
// that switched it; accounts are kept apart; a refused switch changes nothing; a restart keeps
// the reminders and a fresh state folder starts over.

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

constexpr const char* kSwitch = "/confined/changeLiveStartStatus";
constexpr const char* kList = "/confined/getMyLiveStartNotice";
constexpr const char* kReminderRecordPath = "/confined/getUserData";
constexpr const char* kReminderHost = "20001";      // the first room's host, no reminder at first
constexpr const char* kReminded = "20002";  // a host reminded of at first
constexpr const char* kRefusedHost = "20003";  // the server refuses its switch

// Every account's shipped reminders, in the list's order.
const Ids kShippedReminders = {"20002", "20003", "20004", "20005", "20006", "20007", "20008",
                               "20031", "20032", "20033", "20012", "20011", "20014"};

class ReminderBookTest : public qvtest::ServedFixturesTest {
protected:
    Json turn(const std::string& target, int status, const std::string& account = kDemo) {
        return call(kSwitch, {{"targetUserId", target}, {"status", status}}, account);
    }
    Json page(int p, int size, const std::string& account = kDemo) {
        return data(kList, {{"personId", account}, {"p", p}, {"size", size}}, account);
    }
    // The whole list as the app reads it, page after page.
    Ids reminders(const std::string& account = kDemo) {
        Ids ids;
        for (int p = 1; p <= 10; ++p) {
            const Json rows = page(p, 20, account);
            const Ids some = idsOf(rows);
            ids.insert(ids.end(), some.begin(), some.end());
            if (rows["hasNextPage"] != true) break;
        }
        return ids;
    }
    // The switch `user`'s page shows to `account`.
    bool switchOn(const std::string& user, const std::string& account = kDemo) {
        const Json record = data(kReminderRecordPath, {{"targetUserId", user}}, account);
        EXPECT_EQ(record["userId"], user);
        return record.value("isRemained", false);
    }
};

// One account's switches, step by step: the list and both hosts' pages read each back.
TEST_F(ReminderBookTest, ASwitchReadsBackInTheListAndOnTheUsersPage) {
    struct Step {
        const char* name;
        std::string target;
        int status;
        Ids reminders;
        bool host;      // kReminderHost's switch
        bool reminded;  // kReminded's switch
    };
    const Ids withHost = with(kShippedReminders, kReminderHost);
    const std::vector<Step> steps = {
        {"the host switched on: listed first", kReminderHost, 1, withHost, true, true},
        {"switched on again: nothing more", kReminderHost, 1, withHost, true, true},
        {"a reminded host switched off: gone", kReminded, 0, without(withHost, kReminded), true, false},
        {"switched off again: nothing more", kReminded, 0, without(withHost, kReminded), true, false},
        {"switched on again: first now", kReminded, 1, with(without(withHost, kReminded), kReminded), true, true},
        {"the host switched off", kReminderHost, 0, with(without(kShippedReminders, kReminded), kReminded), false, true},
    };
    ASSERT_EQ(reminders(), kShippedReminders);
    ASSERT_FALSE(switchOn(kReminderHost));
    ASSERT_TRUE(switchOn(kReminded));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const Json reply = turn(step.target, step.status);
        EXPECT_EQ(reply["success"], true) << reply.dump();
        EXPECT_EQ(reminders(), step.reminders);
        EXPECT_EQ(switchOn(kReminderHost), step.host);
        EXPECT_EQ(switchOn(kReminded), step.reminded);
        EXPECT_EQ(data(kReminderRecordPath)["isRemained"], false) << "the own record";
    }
}

TEST_F(ReminderBookTest, AUserSwitchedOnIsListedWithItsNameAndAvatar) {
    turn(kReminderHost, 1);
    const Json row = page(1, 20)["dataList"][0];
    EXPECT_EQ(row["userId"], kReminderHost);
    EXPECT_EQ(row["name"], "晚风小夜曲");
    const std::string avatar = row.value("avatar", "");
    EXPECT_EQ(avatar.rfind("http://127.0.0.1:", 0), 0u) << avatar;
    EXPECT_NE(avatar.find("/images/avatar-host1.png"), std::string::npos) << avatar;
}

// What the server refuses changes nothing: the switch of a host it refuses, and one on oneself.
TEST_F(ReminderBookTest, ARefusedSwitchChangesNothing) {
    struct Case {
        const char* name;
        std::string target;
        int status;
    };
    const std::vector<Case> cases = {
        {"a host the server refuses, off", kRefusedHost, 0},
        {"oneself, on", kDemo, 1},
        {"oneself by IM identity, on", std::string("quenvox_") + kDemo, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json reply = turn(c.target, c.status);
        EXPECT_EQ(reply["success"], false) << reply.dump();
        EXPECT_EQ(reply["msg"], "操作失败");
        EXPECT_EQ(reminders(), kShippedReminders);
        EXPECT_EQ(data(kReminderRecordPath)["isRemained"], false) << "the own record";
    }
    EXPECT_TRUE(switchOn(kRefusedHost));
}

TEST_F(ReminderBookTest, EachAccountSwitchesForItself) {
    turn(kReminderHost, 1, kNewcomer);
    turn(kReminded, 0, kNewcomer);
    EXPECT_EQ(reminders(kNewcomer), without(with(kShippedReminders, kReminderHost), kReminded));
    EXPECT_TRUE(switchOn(kReminderHost, kNewcomer));
    EXPECT_FALSE(switchOn(kReminded, kNewcomer));
    EXPECT_EQ(reminders(), kShippedReminders);
    EXPECT_FALSE(switchOn(kReminderHost));
    EXPECT_TRUE(switchOn(kReminded));
    EXPECT_EQ(reminders(kEndedSession), kShippedReminders);
}

TEST_F(ReminderBookTest, TheListIsPagedBySizeWithoutRepeatingARow) {
    turn(kReminderHost, 1);
    const Ids all = with(kShippedReminders, kReminderHost);
    Ids paged;
    for (int p = 1; p <= 4; ++p) {
        const Json rows = page(p, 5);
        const Ids ids = idsOf(rows);
        EXPECT_EQ(ids.size(), p < 3 ? 5u : p == 3 ? 4u : 0u) << "page " << p;
        EXPECT_EQ(rows["hasNextPage"], p < 3) << "page " << p;
        paged.insert(paged.end(), ids.begin(), ids.end());
    }
    EXPECT_EQ(paged, all);
    EXPECT_EQ(page(1, 20)["hasNextPage"], false);
}

TEST_F(ReminderBookTest, RemindersSurviveARestartAndAFreshStateFolderStartsOver) {
    turn(kReminderHost, 1);
    turn(kReminded, 0);
    const Ids changed = without(with(kShippedReminders, kReminderHost), kReminded);
    restart();
    EXPECT_EQ(reminders(), changed);
    EXPECT_TRUE(switchOn(kReminderHost));
    EXPECT_FALSE(switchOn(kReminded));
    // The file's format, which the state folders of earlier runs hold.
    const std::string file = stateDir() + "/reminders.json";
    Json kept;
    ASSERT_TRUE(foundation::parseJsonObject(foundation::FileUtil::readFile(file).value_or(""), kept));
    EXPECT_EQ(kept, Json({{"reminders", {{kDemo, changed}}}}));
    ASSERT_TRUE(foundation::FileUtil::writeFileAtomic(file, R"({"reminders": {"10005": ["20001"]}})", 0600));
    restart();
    EXPECT_EQ(reminders(kNewcomer), (Ids{"20001"}));
    EXPECT_EQ(reminders(), kShippedReminders);
    startFresh();
    EXPECT_EQ(reminders(), kShippedReminders);
    EXPECT_FALSE(switchOn(kReminderHost));
    EXPECT_TRUE(switchOn(kReminded));
}

}  // namespace
