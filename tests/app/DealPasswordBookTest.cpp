// The fixture server's memory of each account's trade password, through the service the fixture
// process serves: a password set, reset or found back is the one the next reset and the
// withdrawals must give, "/confined/isFirstModifyDealPwd" no longer says first time, the state
// holds no password in the clear, and a refused call changes nothing.

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServedFixtures.h"
#include "fixtures/PasswordHash.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"

namespace {

using foundation::Json;

class DealPasswordBookTest : public qvtest::ServedFixturesTest {
protected:
    void SetUp() override {
        ServedFixturesTest::SetUp();
        // The newcomer can withdraw once it has a card: only its password is in question here.
        ASSERT_EQ(
            call(
                "/confined/bindingBankCard",
                {{"name", "李新"}, {"card", "6217000000000000019"}, {"idNo", "110101199202021234"}},
                kNewcomer)["success"],
            true);
    }

    bool isFirst(const std::string& who) {
        return data("/confined/isFirstModifyDealPwd", Json::object(), who)["isFirst"] == true;
    }
    std::string reset(const std::string& current, const std::string& next,
                      const std::string& who = kDemo) {
        return call("/confined/resetDealPsw", {{"passPwd", current}, {"psw", next}}, who)["msg"];
    }
    std::string findBack(const std::string& code, const std::string& next,
                         const std::string& who = kDemo) {
        return call("/confined/findDealPsw",
                    {{"phone", "13800138000"}, {"code", code}, {"psw", next}}, who)["msg"];
    }
    // Whether a withdrawal of one yuan with this password is taken ("" when it is), else its
    // refusal.
    std::string withdrawWith(const std::string& password, const std::string& who = kDemo) {
        const Json reply =
            call("/confined/withdrawCash", {{"amount", "1"}, {"dealPwd", password}}, who);
        return reply["success"] == true ? std::string() : reply.value("msg", "?");
    }
};

constexpr const char* kWrongCurrent = "当前交易密码错误";
constexpr const char* kWrongForWithdrawal = "交易密码错误";
constexpr const char* kNotSixDigits = "交易密码须为6位数字";

// The newcomer has none, so it cannot withdraw; its first setting takes any current password;
// from then on the reset and the withdrawal check it, and a reset replaces it.
TEST_F(DealPasswordBookTest, TheNewcomersFirstPasswordIsTheOneItsResetsAndWithdrawalsMustGive) {
    EXPECT_TRUE(isFirst(kNewcomer));
    EXPECT_EQ(withdrawWith("123456", kNewcomer), "请先设置交易密码");
    for (const char* bad : {"12345", "1234567", "12345a", ""}) {
        EXPECT_EQ(reset("", bad, kNewcomer), kNotSixDigits) << bad;
    }
    EXPECT_TRUE(isFirst(kNewcomer));

    EXPECT_EQ(reset("", "135790", kNewcomer), "修改成功");
    EXPECT_FALSE(isFirst(kNewcomer));
    struct Case {
        const char* name;
        std::string current;
        std::string next;
        std::string msg;
        std::string takes;  // the password a withdrawal takes afterwards
        std::string refuses;
    };
    const std::vector<Case> cases = {
        {"the set screen again: no current password", "", "111111", kWrongCurrent, "135790",
         "111111"},
        {"a wrong current password", "135791", "111111", kWrongCurrent, "135790", "111111"},
        {"a new one of five digits", "135790", "11111", kNotSixDigits, "135790", "11111"},
        {"the right one", "135790", "246800", "修改成功", "246800", "135790"},
        {"000000 is a password like any", "246800", "000000", "修改成功", "000000", "246800"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reset(c.current, c.next, kNewcomer), c.msg);
        EXPECT_EQ(withdrawWith(c.refuses, kNewcomer), kWrongForWithdrawal);
        EXPECT_EQ(withdrawWith(c.takes, kNewcomer), "");
    }
    // The demo account's is its own: still the shipped one.
    EXPECT_EQ(withdrawWith("135790"), "");
    EXPECT_EQ(withdrawWith("000000"), kWrongForWithdrawal);
}

// The demo account answers as shipped (any current password but 000000) until it changes its
// password; a recovery by SMS code sets one too, and a wrong code or an unusable password
// changes nothing.
TEST_F(DealPasswordBookTest, TheShippedPasswordHoldsUntilAResetOrARecoveryReplacesIt) {
    EXPECT_EQ(reset("000000", "222222"), kWrongCurrent);
    EXPECT_EQ(withdrawWith("987654"), "");

    EXPECT_EQ(findBack("4321", "222222"), "验证码错误");
    EXPECT_EQ(findBack("1234", "22222x"), kNotSixDigits);
    EXPECT_EQ(withdrawWith("987654"), "");

    EXPECT_EQ(findBack("1234", "222222"), "找回成功");
    EXPECT_FALSE(isFirst(kDemo));
    EXPECT_EQ(withdrawWith("987654"), kWrongForWithdrawal);
    EXPECT_EQ(withdrawWith("222222"), "");
    EXPECT_EQ(reset("987654", "333333"), kWrongCurrent);
    EXPECT_EQ(reset("222222", "333333"), "修改成功");
    EXPECT_EQ(withdrawWith("222222"), kWrongForWithdrawal);
    EXPECT_EQ(withdrawWith("333333"), "");
}

// The passwords survive a restart, are kept only as salted hashes, and a fresh state folder
// starts over: the newcomer has none again and the demo account its shipped behaviour.
TEST_F(DealPasswordBookTest, ThePasswordsSurviveARestartAsHashesButNotAFreshFolder) {
    ASSERT_EQ(reset("", "135790", kNewcomer), "修改成功");
    ASSERT_EQ(reset("123456", "135790"), "修改成功");

    const auto file = foundation::FileUtil::readFile(stateDir() + "/dealpasswords.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("135790"), std::string::npos) << *file;
    Json state;
    ASSERT_TRUE(foundation::parseJsonObject(*file, state));
    // The same password, two salts: two hashes.
    EXPECT_NE(state["passwords"][kDemo]["hash"], state["passwords"][kNewcomer]["hash"]);

    restart();
    EXPECT_FALSE(isFirst(kNewcomer));
    EXPECT_EQ(withdrawWith("123456", kNewcomer), kWrongForWithdrawal);
    EXPECT_EQ(withdrawWith("135790", kNewcomer), "");
    EXPECT_EQ(withdrawWith("123456"), kWrongForWithdrawal);

    startFresh();
    EXPECT_TRUE(isFirst(kNewcomer));
    EXPECT_FALSE(isFirst(kDemo));
    EXPECT_EQ(withdrawWith("123456"), "");
}

// A hash of the state file naming other rounds than the server makes (or none it could run) is
// damaged: never run, so a call never waits on it, and the account's password is refused until
// it is found back by SMS code.
TEST_F(DealPasswordBookTest, AStoredHashOfOtherRoundsIsRefusedNeverRun) {
    const Json cheap = fixtures::PasswordHash::toJson(fixtures::PasswordHash::make("123456", 1));
    Json endless = cheap;
    endless["iterations"] = std::numeric_limits<int>::max();
    Json beyondInt = cheap;
    beyondInt["iterations"] = 1'000'000'000'000;
    Json noHash = fixtures::PasswordHash::toJson(fixtures::PasswordHash::make("123456"));
    noHash.erase("hash");
    struct Case {
        const char* what;
        Json record;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"one round", cheap, "a hash of 1 rounds, not 100000"},
        {"rounds no call could wait for", endless, "a hash of 2147483647 rounds, not 100000"},
        {"rounds beyond any count", beyondInt, "a hash of 1000000000000 rounds, not 100000"},
        {"no hash", noHash, "no whole hash record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = stateDir() + "/dealpasswords.json";
        ASSERT_TRUE(foundation::FileUtil::writeFileAtomic(
            file, foundation::toJsonText(Json{{"passwords", {{kDemo, c.record}}}}), 0600));
        restart();
        EXPECT_EQ(logLinesWith("dealpasswords.json: the trade password of account 10001 is " + c.logged +
                               "; taken as damaged, refused until it is set again")
                      .size(),
                  1u);
        EXPECT_FALSE(isFirst(kDemo));
        EXPECT_EQ(withdrawWith("123456"), kWrongForWithdrawal);
        EXPECT_EQ(reset("123456", "111111"), kWrongCurrent);
        // The damaged record stays in the file, for a later look, until the password is found back.
        EXPECT_NE(foundation::FileUtil::readFile(file).value_or("").find(c.record.dump()), std::string::npos);
        EXPECT_EQ(findBack("1234", "222222"), "找回成功");
        EXPECT_EQ(withdrawWith("222222"), "");
    }
}

}  // namespace
