// The fixture server's memory of each account's bank card, through the service the fixture
// process serves: a card bound or removed is what "/confined/myBankCard" answers with, a
// withdrawal is recorded to the card bound now, and a refused call changes nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServedFixtures.h"
#include "foundation/Json.h"

namespace {

using foundation::Json;

// What the bind form sends (the bank from the list, the area picker's first entries).
Json bindBody(const std::string& card, const std::string& name = "陈小明") {
    return {{"name", name},
            {"card", card},
            {"idNo", "11010119900101123X"},
            {"bankId", "b2"},
            {"bankName", "工商示范银行"},
            {"branch", "海淀支行"},
            {"isAgreeProtocol", true},
            {"provId", "110000"},
            {"provName", "北京市"},
            {"cityId", "110100"},
            {"cityName", "北京市"}};
}

class BankCardBookTest : public qvtest::ServedFixturesTest {
protected:
    // The whole number of the account's card as the card screen gets it; "" for none.
    std::string cardNumber(const std::string& who = kDemo) {
        const Json reply = call("/confined/myBankCard", Json::object(), who);
        EXPECT_EQ(reply["success"], true) << reply.dump();
        return foundation::jsonText(foundation::jsonMember(reply, "data"), "card").value_or("");
    }
    Json bind(const std::string& card, const std::string& who = kDemo) {
        return call("/confined/bindingBankCard", bindBody(card), who);
    }
    Json remove(const std::string& who = kDemo) {
        return call("/confined/removeBankCard", Json::object(), who);
    }
};

// Each step's answer, and the card each account has afterwards: the change reads back for the
// account that made it only, and a refused call leaves the card as it was.
TEST_F(BankCardBookTest, ABindOrRemovalReadsBackForItsAccountAndARefusalChangesNothing) {
    constexpr const char* kShipped = "6222020200112233445";
    struct Step {
        const char* name;
        std::string who;
        bool bindIt;       // else remove
        std::string card;  // the bind's card number
        std::string msg;   // the answer's
        std::string demoCard;
        std::string newcomerCard;
    };
    const std::vector<Step> steps = {
        {"a second card while one is bound", kDemo, true, "6222020200112233", "该卡已被绑定",
         kShipped, ""},
        {"the demo account removes its card", kDemo, false, "", "删除成功", "", ""},
        {"a removal without a card is done", kDemo, false, "", "删除成功", "", ""},
        {"15 digits are no card", kDemo, true, "622202020011223", "银行卡号有误", "", ""},
        {"20 digits are no card", kDemo, true, "62220202001122334455", "银行卡号有误", "", ""},
        {"letters are no card", kDemo, true, "622202020011223X", "银行卡号有误", "", ""},
        {"a card bound elsewhere", kDemo, true, "6200000000000000000", "该卡已被绑定", "", ""},
        {"the demo account binds 16 digits", kDemo, true, "6222020200112233", "绑定成功",
         "6222020200112233", ""},
        {"the newcomer binds 19 digits", kNewcomer, true, "6217000000000000019", "绑定成功",
         "6222020200112233", "6217000000000000019"},
        {"the newcomer removes it", kNewcomer, false, "", "删除成功", "6222020200112233", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ((step.bindIt ? bind(step.card, step.who) : remove(step.who))["msg"], step.msg);
        EXPECT_EQ(cardNumber(kDemo), step.demoCard);
        EXPECT_EQ(cardNumber(kNewcomer), step.newcomerCard);
    }
    // The card as the bind sent it, whole (the screens mask it), with the bank's picture.
    const Json card = data("/confined/myBankCard");
    EXPECT_EQ(card["name"], "陈小明");
    EXPECT_EQ(card["idno"], "11010119900101123X");
    EXPECT_EQ(card["bankName"], "工商示范银行");
    EXPECT_EQ(card["bankId"], "b2");
    EXPECT_EQ(card["branch"], "海淀支行");
    EXPECT_NE(card.value("bankIconUrl", "").find("/images/bank-demo.png"), std::string::npos)
        << card.dump();
    // The account without a card again gets the shipped answer of none: no data at all.
    EXPECT_FALSE(call("/confined/myBankCard", Json::object(), kNewcomer).contains("data"));
}

// A withdrawal goes to the card bound now: its record names that card, the shipped records keep
// the card they went to, and without a card there is no withdrawal.
TEST_F(BankCardBookTest, AWithdrawalIsRecordedToTheCardBoundNow) {
    const Json withdrawal = {{"amount", "5"}, {"dealPwd", "123456"}};
    ASSERT_EQ(call("/confined/withdrawCash", withdrawal)["success"], true);
    ASSERT_EQ(remove()["success"], true);
    EXPECT_EQ(call("/confined/withdrawCash", withdrawal)["msg"], "请先绑定银行卡");
    ASSERT_EQ(bind("6222020200112233")["success"], true);
    ASSERT_EQ(call("/confined/withdrawCash", withdrawal)["success"], true);

    const Json rows = data("/confined/withdrawRecords", {{"p", 1}, {"size", 20}})["dataList"];
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0]["card"], "**** **** **** 2233");
    EXPECT_EQ(rows[1]["card"], "**** **** **** 3445");
    EXPECT_EQ(rows[2]["date"],
              "2026-12-14 10:30");  // the shipped ones follow: the refused one left no record
    EXPECT_EQ(rows[2]["card"], "**** **** **** 3445");
    EXPECT_EQ(data("/confined/getCashAccAmts")["totalAmt"], "46.80");
}

// The cards survive a restart of the server; a fresh state folder starts over from the shipped
// ones.
TEST_F(BankCardBookTest, TheCardsSurviveARestartButNotAFreshFolder) {
    ASSERT_EQ(remove()["success"], true);
    ASSERT_EQ(bind("6217000000000000019", kNewcomer)["success"], true);

    restart();
    EXPECT_EQ(cardNumber(kDemo), "");
    EXPECT_EQ(cardNumber(kNewcomer), "6217000000000000019");
    EXPECT_EQ(data("/confined/myBankCard", Json::object(), kNewcomer)["idno"],
              "11010119900101123X");

    startFresh();
    EXPECT_EQ(cardNumber(kDemo), "6222020200112233445");
    EXPECT_EQ(cardNumber(kNewcomer), "");
}

}  // namespace
