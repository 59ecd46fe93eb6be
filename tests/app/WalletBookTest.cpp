// The fixture server's memory of each account's money, through the service the fixture
// process serves: a store purchase, a gift and a withdrawal move the figures every screen reads
// (the wallet summary, the user record, the cash figures), the record lists list them, and a
// gift or a withdrawal the account cannot pay is refused and changes nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ServedFixtures.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"

namespace {

using foundation::Json;

// 2026-12-16 20:00 at UTC+8, the zone of the test.
constexpr double kNoon = 1'797'422'400;
constexpr double kDay = 24 * 60 * 60;

class WalletBookTest : public qvtest::ServedFixturesTest {
protected:
    void SetUp() override {
        setNow(kNoon);
        ServedFixturesTest::SetUp();
    }

    // The prepaid balance as each screen reads it: the wallet summary and the user record agree.
    std::string balance(const std::string& who = kDemo) {
        const std::string summary = data("/confined/getMyWalletInfo", Json::object(), who)["quenvoxAmt"];
        const Json record = data("/confined/getUserData", {{"targetUserId", who}}, who);
        EXPECT_EQ(record["quenvoxcurrencyCount"], summary);
        return summary;
    }
    // The cash account as each screen reads it: summary, record and cash figures agree.
    std::string cash(const std::string& who = kDemo) {
        const std::string summary = data("/confined/getMyWalletInfo", Json::object(), who)["cashAmt"];
        EXPECT_EQ(data("/confined/getUserData", {{"targetUserId", who}}, who)["cashAccountCount"], summary);
        EXPECT_EQ(data("/confined/getCashAccAmts", Json::object(), who)["totalAmt"], summary);
        return summary;
    }
    std::string todayLimit() { return data("/confined/getCashAccAmts")["todayAmt"]; }
    // The first row of a record list's first page.
    Json newestRecord(const std::string& operation) { return data(operation, {{"p", 1}, {"size", 20}})["dataList"][0]; }

    // An order whose store check reply lists these purchases, newest first.
    Json order(const std::vector<std::pair<std::string, std::string>>& purchases) {
        Json inApp = Json::array();
        for (const auto& [product, transaction] : purchases) {
            inApp.push_back({{"product_id", product}, {"transaction_id", transaction}});
        }
        const Json check = {{"status", 0}, {"receipt", {{"bundle_id", "net.quenvox.live"}, {"in_app", inApp}}}};
        return {{"jsonStr", foundation::toJsonText(check)}, {"base64", "UkVDRUlQVA=="}};
    }
    std::vector<std::pair<std::string, std::string>> bought;
    // Buys one of the product (the receipt lists every purchase so far, as the store's does).
    void buy(const std::string& product) {
        bought.insert(bought.begin(), std::make_pair(product, "t" + std::to_string(bought.size() + 1)));
        EXPECT_EQ(call("/confined/iapOrderInfo", order(bought))["success"], true);
    }
    Json sendGift(const std::string& giftId) {
        return call("/confined/sendGift", {{"roomId", "30001"}, {"giftId", giftId}, {"groupId", "G"}, {"count", 1}, {"conHit", 0}});
    }
    Json withdraw(const std::string& amount, const std::string& password = "123456") {
        return call("/confined/withdrawCash", {{"amount", amount}, {"dealPwd", password}});
    }
};

// Every product the store sells credits the Q码 its title names and the bonus its row promises,
// once per store transaction however often its order comes, and heads the recharge records as
// that many Q码 in all.
TEST_F(WalletBookTest, APurchaseRaisesTheBalanceByWhatItsProductCreditsOncePerTransaction) {
    const std::vector<std::pair<std::string, long>> credits = {
        {"QVP_61", 60}, {"QVP_600", 600}, {"QVP_980", 980 + 10}, {"QVP_1680", 1680 + 20}, {"QVP_6480", 6480 + 100}};
    ASSERT_EQ(balance(), "1280");
    long expected = 1280;
    int minute = 0;
    for (const auto& [id, qMoney] : credits) {
        SCOPED_TRACE(id);
        advanceNow(60);
        buy(id);
        expected += qMoney;
        EXPECT_EQ(balance(), std::to_string(expected));
        // The same order again, its answer lost: answered alike, credited nothing.
        EXPECT_EQ(call("/confined/iapOrderInfo", order(bought))["success"], true);
        EXPECT_EQ(balance(), std::to_string(expected));
        const Json record = newestRecord("/confined/chargeDetail");
        EXPECT_EQ(record["amount"], qMoney);
        EXPECT_EQ(record["date"], "2026-12-16 20:0" + std::to_string(++minute));
    }

    // The account's five recharges come first, then the shipped 24, twenty a page.
    const Json first = data("/confined/chargeDetail", {{"p", 1}, {"size", 20}});
    const Json second = data("/confined/chargeDetail", {{"p", 2}, {"size", 20}});
    ASSERT_EQ(first["dataList"].size(), 20u);
    EXPECT_EQ(first["hasNextPage"], true);
    EXPECT_EQ(first["dataList"][4]["amount"], 60);  // QVP_61, the first bought
    EXPECT_EQ(first["dataList"][5]["date"], "2026-11-28 20:10");
    ASSERT_EQ(second["dataList"].size(), 9u);
    EXPECT_EQ(second["hasNextPage"], false);
    EXPECT_EQ(second["dataList"][8]["date"], "2026-11-17 14:33");
}

// A gift costs the price the panel shows; the spending records list it at that price; one the
// balance cannot pay is refused with the message the room shows and leaves everything.
TEST_F(WalletBookTest, AGiftLowersTheBalanceByItsPriceAndOneItCannotPayIsRefused) {
    struct Step {
        const char* name;
        std::string giftId;  // "" buys QVP_6480 instead
        bool sent;
        std::string balance;
        std::string recordUrl;  // the picture of the newest spending record
        double recordAmt;
    };
    const std::vector<Step> steps = {
        {"a rose", "1", true, "1279", "/images/gift-rose.png", 1},
        {"a sports car at the panel's 520", "6", true, "759", "/images/gift-car.png", 520},
        {"a castle of 5200: refused", "9", false, "759", "/images/gift-car.png", 520},
        {"a plane of 2000: refused", "8", false, "759", "/images/gift-car.png", 520},
        {"6480 Q码 and 100 more bought", "", true, "7339", "/images/gift-car.png", 520},
        {"now the castle goes", "9", true, "2139", "/images/gift-castle.png", 5200},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.giftId.empty()) {
            buy("QVP_6480");
        } else {
            const Json reply = sendGift(step.giftId);
            EXPECT_EQ(reply["success"], step.sent);
            EXPECT_EQ(reply["msg"], step.sent ? "赠送成功" : "余额不足，请充值");
        }
        EXPECT_EQ(balance(), step.balance);
        const Json record = newestRecord("/confined/getMyConsumeRecord");
        EXPECT_EQ(record["giftUrl"], step.recordUrl);
        EXPECT_EQ(record["amt"], step.recordAmt);
        EXPECT_EQ(record["typeId"], 0);
        EXPECT_EQ(record["giftCount"], "1");
    }
    const Json spending = data("/confined/getMyConsumeRecord", {{"p", 1}, {"size", 20}});
    EXPECT_EQ(spending["dataList"].size(), 3u + 7u);  // the three sent, then the shipped seven
    EXPECT_EQ(spending["dataList"][3]["dateStr"], "2026-12-14 20:01");
    // A gift the catalogue does not hold costs nothing and is listed nowhere.
    EXPECT_EQ(sendGift("no-such-gift")["success"], true);
    EXPECT_EQ(balance(), "2139");
    EXPECT_EQ(data("/confined/getMyConsumeRecord", {{"p", 1}, {"size", 20}})["dataList"].size(), 10u);
}

// A withdrawal lowers the cash account everywhere and today's limit; the records list it; an
// amount that is none, one above today's limit and a wrong trade password change nothing; the
// next day the limit is the day's again, as far as the account holds.
TEST_F(WalletBookTest, AWithdrawalLowersTheCashAccountAndTodaysLimit) {
    struct Step {
        const char* name;
        std::string amount;
        std::string password;
        std::string msg;  // the answer's
        std::string cash;
        std::string today;
    };
    const std::vector<Step> steps = {
        {"12.5 as typed", "12.5", "123456", "提现申请已提交", "44.30", "37.50"},
        {"more than today leaves", "40", "123456", "可提现金额不足", "44.30", "37.50"},
        {"no amount", "12abc", "123456", "请输入提现金额", "44.30", "37.50"},
        {"nothing", "0", "123456", "请输入提现金额", "44.30", "37.50"},
        {"a wrong trade password", "10", "000000", "交易密码错误", "44.30", "37.50"},
        {"the rest of today", "37.50", "123456", "提现申请已提交", "6.80", "0.00"},
        {"nothing is left today", "0.01", "123456", "可提现金额不足", "6.80", "0.00"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(withdraw(step.amount, step.password)["msg"], step.msg);
        EXPECT_EQ(cash(), step.cash);
        EXPECT_EQ(todayLimit(), step.today);
    }
    const Json records = data("/confined/withdrawRecords", {{"p", 1}, {"size", 20}});
    ASSERT_EQ(records["dataList"].size(), 2u + 12u + 3u);
    EXPECT_EQ(records["hasNextPage"], false);
    EXPECT_EQ(records["dataList"][0],
              Json({{"date", "2026-12-16 20:00"}, {"amount", "37.50"}, {"card", "**** **** **** 3445"}, {"status", "处理中"}}));
    EXPECT_EQ(records["dataList"][1]["amount"], "12.50");

    advanceNow(kDay);
    EXPECT_EQ(todayLimit(), "6.80");
    EXPECT_EQ(withdraw("6.8")["success"], true);
    EXPECT_EQ(cash(), "0.00");
    EXPECT_EQ(data("/confined/getCashAccAmts")["totalFoz"], "0.00");
}

// What an account did is its own, survives a restart of the server, and a fresh state folder
// starts over from the shipped figures.
TEST_F(WalletBookTest, AccountsAreKeptApartAndTheirMoneySurvivesARestartButNotAFreshFolder) {
    buy("QVP_980");
    EXPECT_EQ(sendGift("2")["success"], true);
    EXPECT_EQ(withdraw("6.80")["success"], true);
    EXPECT_EQ(balance(), "2265");
    EXPECT_EQ(cash(), "50.00");

    EXPECT_EQ(balance(kNewcomer), "1280");
    EXPECT_EQ(cash(kNewcomer), "56.80");
    EXPECT_EQ(data("/confined/chargeDetail", {{"p", 1}}, kNewcomer)["dataList"][0]["date"], "2026-11-28 20:10");

    restart();
    EXPECT_EQ(balance(), "2265");
    EXPECT_EQ(cash(), "50.00");
    EXPECT_EQ(newestRecord("/confined/getMyConsumeRecord")["giftUrl"], "/images/gift-heart.png");

    startFresh();
    EXPECT_EQ(balance(), "1280");
    EXPECT_EQ(cash(), "56.80");
    EXPECT_EQ(newestRecord("/confined/withdrawRecords")["date"], "2026-12-14 10:30");
}

// A record of the state file with a figure no account has (a cost or an amount below nothing,
// or at the top of what a figure holds, where a sum of two passes it; a count no panel sends)
// is dropped with a line in the log; the account's other records are kept.
TEST_F(WalletBookTest, ARecordOfTheStateFileWithAFigureNoAccountHasIsDropped) {
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    const auto gift = [](const Json& cost, const Json& count) {
        return Json{{"time", kNoon}, {"giftId", "1"}, {"cost", cost}, {"count", count}, {"giftUrl", "/images/gift-rose.png"}};
    };
    const auto withdrawal = [](const Json& amount) {
        return Json{{"time", kNoon}, {"amount", amount}, {"card", "**** **** **** 3445"}};
    };
    const Json gifts = Json::array({gift(100, 1), gift(-100000, 1), gift(top, 1), gift(top, 1), gift(100, 0), gift(100, 1000000)});
    const Json withdrawals = Json::array({withdrawal(680), withdrawal(-5000), withdrawal(top), withdrawal(top)});
    const Json state = {{"accounts", {{kDemo, {{"gifts", gifts}, {"withdrawals", withdrawals}}}}}};
    ASSERT_TRUE(foundation::FileUtil::writeFileAtomic(stateDir() + "/wallet.json", foundation::toJsonText(state), 0600));
    restart();

    EXPECT_EQ(balance(), "1279");
    EXPECT_EQ(cash(), "50.00");
    EXPECT_EQ(todayLimit(), "43.20");
    EXPECT_EQ(logLinesWith("wallet.json: a gift record of account 10001 holds a figure no gift has; dropped").size(), 5u);
    EXPECT_EQ(logLinesWith("wallet.json: a withdrawal record of account 10001 holds a figure no withdrawal has; dropped").size(), 3u);
    EXPECT_EQ(data("/confined/getMyConsumeRecord", {{"p", 1}, {"size", 20}})["dataList"].size(), 1u + 7u);
}

}  // namespace
