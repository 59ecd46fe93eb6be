// The withdrawal driven as a user drives it: the amount rules against the day's limit, the
// trade-password pop-up, one withdrawal at a time and the three ways a withdrawal ends (the
// worst: no answer, when it may have been carried out), and the bound card asked for on every
// appearance, with the answers that come after the user moved on.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WalletHomeFixture.h"
#include "support/TouchDriver.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "widgets/RLKTextFiled.h"

namespace {

using qvtest::FixtureServer;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using wallet::QVDrawMoneyViewController;
using wallet::QVDrawResultViewController;
using namespace wallethometest;

constexpr const char* kNoAmount = "请输入提现金额";
constexpr const char* kUnknown = "提现结果未知，请查看提现记录";

class DrawMoneyTest : public WalletHomeTest {
protected:
    // The withdrawal screen over a root screen, its card fetched.
    std::shared_ptr<QVDrawMoneyViewController> openDrawMoney(std::optional<std::string> todayAmt) {
        auto screen = QVDrawMoneyViewController::make();
        screen->setTodayAmt(std::move(todayAmt));
        return openOnRoot(screen, 1);
    }
    // Whatever the screen shows now goes: toasts run out, a pop-up finishes closing.
    void letItSettle() {
        advance(3);
        settle();
    }
    static std::string popUpText(const std::shared_ptr<QVDrawMoneyViewController>& screen) {
        auto pop = screen->pswView();
        return pop && pop->isOpen() ? pop->moneyLabel()->text() : std::string();
    }
};

// The amount confirmed is the amount sent: only a whole amount (up to ten integer digits and
// two decimals, white space around it left out) above 0 and, in cents, within the limit opens
// the pop-up; the server gets that trimmed text. A refusal keeps the screen for the next row.
TEST_F(DrawMoneyTest, AmountsAgainstTheLimit) {
    struct Row {
        std::optional<std::string> limit;
        std::string typed;
        std::string toast;     // empty: the pop-up opens
        std::string popUp{};   // what it shows
        std::string sent{};    // the amount the server gets
    };
    const std::string over100 = "当前可提现最高金额100.00元";
    const std::vector<Row> rows = {
        {"100.00", "12", "", "¥12.00", "12"},
        {"100.00", "12.5", "", "¥12.50", "12.5"},
        {"100.00", " 12 ", "", "¥12.00", "12"},
        {"100.00", "0.01", "", "¥0.01", "0.01"},
        {"100.00", "12abc", kNoAmount},
        {"100.00", "abc", kNoAmount},
        {"100.00", "", kNoAmount},
        {"100.00", "0", kNoAmount},
        {"100.00", "0.00", kNoAmount},
        {"100.00", "-1", kNoAmount},
        {"100.00", "12.999", kNoAmount},
        {"100.00", "012", kNoAmount},
        {"100.00", "nan", kNoAmount},
        {"100.00", "inf", kNoAmount},
        {"100.00", "0x10", kNoAmount},
        {"100.00", "1e3", kNoAmount},
        // The limit exactly, and one cent above.
        {"100.00", "100", "", "¥100.00", "100"},
        {"100.00", "100.00", "", "¥100.00", "100.00"},
        {"100.00", "100.01", over100},
        {"100.00", "99999999999", kNoAmount},
        {"100", "100.00", "", "¥100.00", "100.00"},
        {"100", "100.01", "当前可提现最高金额100元"},
        // The limit is read rounded down to the cent.
        {"0.999", "0.99", "", "¥0.99", "0.99"},
        {"0.999", "1", "当前可提现最高金额0.999元"},
        // Without a limit nothing may be withdrawn.
        {std::nullopt, "12", "当前可提现最高金额0元"},
        {std::nullopt, "0.01", "当前可提现最高金额0元"},
        {std::nullopt, "abc", kNoAmount},
        {"abc", "1", "当前可提现最高金额abc元"},
    };
    server.reply(api(kWithdrawPath), refused("交易密码错误"));
    auto screen = openDrawMoney(std::nullopt);
    std::size_t sends = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("limit " + row.limit.value_or("(none)") + ", typed \"" + row.typed + "\"");
        screen->setTodayAmt(row.limit);
        ASSERT_TRUE(typeAmount(screen, row.typed));
        ASSERT_TRUE(tapWithdraw(screen));
        runUntilIdle();
        if (!row.toast.empty()) {
            EXPECT_EQ(toasts(screen), std::vector<std::string>{row.toast});
            EXPECT_EQ(popUpText(screen), "");
        } else {
            EXPECT_EQ(toasts(screen), std::vector<std::string>{});
            EXPECT_EQ(popUpText(screen), row.popUp);
            ASSERT_TRUE(typePassword(screen, "123456"));
            ASSERT_TRUE(awaitReplies(1 + ++sends));
            const auto sent = requestsTo(kWithdrawPath).back();
            EXPECT_EQ(bodyField(sent, "amount"), row.sent);
            EXPECT_EQ(sent.body, R"({"amount":")" + row.sent + R"(","dealPwd":"123456"})") << "both strings";
        }
        letItSettle();
    }
    EXPECT_EQ(withdrawBodies().size(), sends);
}

TEST_F(DrawMoneyTest, TheScreenShowsTheLimitAndTheMaskedCard) {
    auto screen = openDrawMoney("50.00");
    EXPECT_EQ(screen->navigationItem()->title(), QVDrawMoneyViewController::kTitle);
    EXPECT_EQ(screen->maxDrawMoneyLabel()->text(), "当前可提现最高金额50.00元");
    EXPECT_EQ(screen->bankName()->text(), "示范银行");
    EXPECT_EQ(screen->bankCardNumber()->text(), "**** **** **** ***3445") << "19 digits";
    EXPECT_EQ(screen->bankIcon()->layer()->cornerRadius(), 0) << "the bank's icon is not rounded";
    EXPECT_EQ(screen->bankCardBackgroundView()->layer()->cornerRadius(), QVDrawMoneyViewController::kCardCornerRadius);
    EXPECT_EQ(screen->drawMoneyButton()->layer()->cornerRadius(), QVDrawMoneyViewController::kButtonCornerRadius);
    EXPECT_EQ(screen->bankCardModel()->card, "6222020200112233445");
    EXPECT_EQ(waitingText(screen), "");

    // A three-character number follows the mask whole.
    server.replyOnce(api(kCardPath), ok(R"({"card":"123","bankName":"乙银行"})"));
    push(shell::BaseViewController::make());
    navigation()->popViewController(false);
    ASSERT_TRUE(awaitReplies(2));
    settle();
    EXPECT_EQ(screen->bankCardNumber()->text(), "**** **** **** 123");
    EXPECT_EQ(screen->bankName()->text(), "乙银行");
}

// The pop-up: five digits send nothing, the cover closes it unsent, the next tap makes a fresh,
// empty one, the sixth digit sends once and closes it; while the withdrawal is out nothing
// starts another.
TEST_F(DrawMoneyTest, ThePopUpSendsOnceAtTheSixthDigitAndOneWithdrawalAtATime) {
    server.replyOnce(api(kWithdrawPath), stalled(ok()));
    auto screen = openDrawMoney("100.00");
    ASSERT_TRUE(typeAmount(screen, "12"));
    ASSERT_TRUE(tapWithdraw(screen));
    auto first = screen->pswView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->alpha(), 1) << "the model value is set at once";
    EXPECT_EQ(first->coverView()->backgroundColor(), ui::Color::rgb(0, 0, 0, 0.2));
    EXPECT_EQ(first->textField()->keyboardType(), ui::TextInput::KeyboardType::NumberPad);
    advance(0.3);
    EXPECT_FALSE(first->textField()->isFirstResponder()) << "the number pad waits for the fade";
    advance(0.05);
    EXPECT_TRUE(first->textField()->isFirstResponder());
    ASSERT_TRUE(typePassword(screen, "12345"));
    EXPECT_FALSE(first->textField()->dot(4)->isHidden());
    EXPECT_TRUE(first->textField()->dot(5)->isHidden());
    ASSERT_TRUE(TouchDriver::tap(first->coverView()));
    advance(wallet::RLKPSWView::kFadeDuration);
    EXPECT_FALSE(first->isOpen());
    EXPECT_FALSE(first->superview()) << "taken off the screen after the closing fade";
    EXPECT_FALSE(first->coverView()->superview());

    // A touch ending on the pop-up itself closes it too.
    ASSERT_TRUE(tapWithdraw(screen));
    auto second = screen->pswView();
    ASSERT_NE(second, first);
    advance(wallet::RLKPSWView::kFadeDuration);
    EXPECT_EQ(TouchDriver::tapAt(appWindow(), second->convertPoint({20, 20}, nullptr)), second);
    EXPECT_FALSE(second->isOpen());
    advance(wallet::RLKPSWView::kFadeDuration);

    ASSERT_TRUE(tapWithdraw(screen));
    auto third = screen->pswView();
    ASSERT_NE(third, second);
    EXPECT_EQ(third->textField()->text(), "") << "a fresh, empty pop-up";
    EXPECT_EQ(popUpText(screen), "¥12.00");
    ASSERT_TRUE(typePassword(screen, "123456"));
    EXPECT_FALSE(third->isOpen()) << "the sixth digit closes it";
    ASSERT_TRUE(server.waitForRequestsFor(api(kWithdrawPath), 1, kWait));
    EXPECT_TRUE(screen->isWithdrawing());
    EXPECT_EQ(waitingText(screen), "加载中");

    // While it is out: the button opens nothing, the old pop-up's end sends nothing.
    advance(1);
    screen->drawMoneyAction();
    EXPECT_EQ(screen->pswView(), third);
    if (third->endEditBlock()) third->endEditBlock()("654321");
    runUntilIdle();
    EXPECT_EQ(withdrawBodies(), std::vector<std::string>{R"({"amount":"12","dealPwd":"123456"})"});

    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(2));
    settle();
    EXPECT_FALSE(screen->isWithdrawing());
    auto result = std::dynamic_pointer_cast<QVDrawResultViewController>(top());
    ASSERT_TRUE(result) << "the result screen is pushed";
    EXPECT_EQ(result->money(), "12");
    EXPECT_EQ(stackDepth(), 3u) << "the withdrawal stays below it";
    EXPECT_EQ(withdrawBodies().size(), 1u);
}

// How a withdrawal ends: accepted, the result screen and the amount gone; refused by the
// server, its message and the amount kept; no answer at all (a dropped connection, an error page), the withdrawal may
// have been carried out: the amount goes and the user is sent to the records.
TEST_F(DrawMoneyTest, EachEndOfAWithdrawal) {
    struct Row {
        const char* name;
        FixtureServer::Reply reply;
        bool pushed;
        std::string fieldAfter;
        std::vector<std::string> toasts;
    };
    const std::vector<Row> rows = {
        {"accepted", shipped(kWithdrawPath), true, "", {}},
        {"refused", shipped(kWithdrawPath, "wrongPassword"), false, "12.50", {"交易密码错误"}},
        {"refused without a message", FixtureServer::Reply::json(R"({"success":false,"code":3})"), false, "12.50", {}},
        {"no answer", dropped(), false, "", {kUnknown}},
        {"an error page", FixtureServer::Reply::json("down", 502), false, "", {kUnknown}},
        {"not JSON", FixtureServer::Reply{.garbage = true}, false, "", {kUnknown}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        server.replyOnce(api(kWithdrawPath), row.reply);
        auto screen = openDrawMoney("100.00");
        ASSERT_TRUE(typeAmount(screen, "12.50"));
        ASSERT_TRUE(tapWithdraw(screen));
        ASSERT_TRUE(typePassword(screen, "123456"));
        ASSERT_TRUE(awaitReplies(2));
        settle();
        EXPECT_FALSE(screen->isWithdrawing());
        EXPECT_EQ(waitingText(screen), "");
        EXPECT_EQ(screen->drawMoneyTextField()->text(), row.fieldAfter);
        EXPECT_EQ(toasts(screen), row.toasts);
        EXPECT_EQ(top()->isKindOfClassNamed(QVDrawResultViewController::kClassName), row.pushed);
        if (!row.pushed) {
            // Another try is possible once the pop-up has faded out.
            advance(wallet::RLKPSWView::kFadeDuration);
            ASSERT_TRUE(typeAmount(screen, "1"));
            ASSERT_TRUE(tapWithdraw(screen));
            EXPECT_EQ(popUpText(screen), "¥1.00");
        }
        screen.reset();
        releaseScreens();
    }
}

// A withdrawal accepted while another screen covers the form (pushed over it, or presented
// over its container): nothing is pushed under the cover, the amount goes at once so the form
// cannot send it again, and the result screen comes as soon as the form is on top again,
// without a card fetch first.
TEST_F(DrawMoneyTest, AWithdrawalAcceptedUnderAnotherScreenShowsItsResultWhenTheFormIsBack) {
    for (const bool pushed : {true, false}) {
        SCOPED_TRACE(pushed ? "pushed" : "presented");
        server.clearRequests();
        auto screen = openDrawMoney("100.00");
        holdReplies(kWithdrawPath);
        ASSERT_TRUE(typeAmount(screen, "12"));
        ASSERT_TRUE(tapWithdraw(screen));
        ASSERT_TRUE(typePassword(screen, "123456"));
        ASSERT_TRUE(awaitHeld(kWithdrawPath, 1));
        std::shared_ptr<ui::ViewController> cover = shell::BaseViewController::make();
        if (pushed) {
            push(cover);
        } else {
            navigation()->presentViewController(cover, true);
            settle();
        }
        ASSERT_TRUE(releaseInOrder({held(kWithdrawPath)}));
        settle();
        EXPECT_FALSE(screen->isWithdrawing());
        EXPECT_EQ(screen->drawMoneyTextField()->text(), "") << "nothing left to send again";
        EXPECT_EQ(top(), pushed ? cover : screen) << "nothing pushed under the cover";
        EXPECT_EQ(stackDepth(), pushed ? 3u : 2u);

        const auto cards = requestsTo(kCardPath).size();
        if (pushed) {
            navigation()->popViewController(true);
        } else {
            navigation()->dismissViewController(true);
        }
        cover.reset();
        settle();
        auto result = std::dynamic_pointer_cast<QVDrawResultViewController>(top());
        ASSERT_TRUE(result) << "the result screen once the form is back";
        EXPECT_EQ(result->money(), "12");
        EXPECT_EQ(stackDepth(), 3u) << "the form stays below it";
        EXPECT_EQ(requestsTo(kCardPath).size(), cards) << "no card fetch for a form that is done";
        EXPECT_EQ(withdrawBodies().size(), 1u);

        // Shown once: back on the form, nothing comes again.
        navigation()->popToViewController(screen.get(), false);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        EXPECT_EQ(top(), screen);
        result.reset();
        screen.reset();
        releaseScreens();
    }
}

TEST_F(DrawMoneyTest, WithoutACardTheAlertLeadsBackOrToTheCardScreenAndTheReturnAsksAgain) {
    server.reply(api(kCardPath), shipped(kCardPath, "noCard"));
    auto screen = openDrawMoney("50.00");
    auto alert = WidgetFinder::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "您还没有绑定银行卡，请先去绑定！");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "不提了");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "去绑卡");
    EXPECT_FALSE(screen->bankCardModel());

    // "去绑卡": a plain card screen; coming back asks again, and without a card asks again.
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));
    settle();
    EXPECT_EQ(opened(), std::vector<std::string>{"MyBankCardViewController 0 - -"});
    EXPECT_TRUE(top()->isKindOfClassNamed("MyBankCardViewController"));
    EXPECT_FALSE(WidgetFinder::currentAlert());
    navigation()->popViewController(false);
    ASSERT_TRUE(awaitReplies(2));
    settle();
    ASSERT_TRUE(WidgetFinder::currentAlert()) << "still no card";
    EXPECT_EQ(ui::BlockAlertView::visibleAlerts().size(), 1u);

    // A card bound meanwhile shows on the next return.
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));
    settle();
    server.reply(api(kCardPath), shipped(kCardPath));
    navigation()->popViewController(false);
    ASSERT_TRUE(awaitReplies(3));
    settle();
    EXPECT_FALSE(WidgetFinder::currentAlert());
    EXPECT_EQ(screen->bankName()->text(), "示范银行");

    // "不提了" pops the withdrawal screen.
    server.reply(api(kCardPath), shipped(kCardPath, "noCard"));
    navigation()->pushViewController(shell::BaseViewController::make(), false);
    settle();
    navigation()->popViewController(false);
    ASSERT_TRUE(awaitReplies(4));
    settle();
    ASSERT_TRUE(WidgetFinder::tapAlertButton(0));
    settle();
    EXPECT_EQ(stackDepth(), 1u);
}

// A failed or refused fetch: its text, at once replaced by "获取银行卡信息失败，请返回重试" (one toast
// at a time), and back 0.3 s later.
TEST_F(DrawMoneyTest, AFailedCardFetchSaysSoAndGoesBack) {
    struct Row {
        const char* name;
        FixtureServer::Reply reply;
        std::vector<std::string> toasts;
    };
    const std::vector<Row> rows = {
        {"refused", shipped(kCardPath, "refused"), {"获取银行卡信息失败，请返回重试"}},
        {"failed", FixtureServer::Reply::json("down", 500),
         {"获取银行卡信息失败，请返回重试"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Answered once the push has settled, so that the clock starts with the answer.
        server.replyOnce(api(kCardPath), stalled(row.reply));
        const auto before = server.requestCount();
        const auto cards = requestsTo(kCardPath).size();
        show(shell::BaseViewController::make());
        auto screen = push(QVDrawMoneyViewController::make());
        ASSERT_TRUE(server.waitForRequestsFor(api(kCardPath), cards + 1, kWait));
        server.releaseHeldReplies();
        ASSERT_TRUE(awaitReplies(before + 1));
        EXPECT_EQ(toasts(screen), row.toasts);
        EXPECT_FALSE(WidgetFinder::currentAlert()) << "a refusal is not \"no card\"";
        advance(0.25);
        EXPECT_EQ(top(), screen);
        advance(0.1);
        settle();
        EXPECT_EQ(stackDepth(), 1u);
        screen.reset();
        releaseScreens();
    }
}

// Answers that come after the user moved on: a fetch still out when the screen is covered is
// dropped (no alert over another screen); a failure's way back finds another screen on top and
// pops nothing.
TEST_F(DrawMoneyTest, AnswersForAScreenTheUserLeftChangeNothing) {
    server.replyOnce(api(kCardPath), stalled(shipped(kCardPath, "noCard")));
    auto screen = QVDrawMoneyViewController::make();
    show(shell::BaseViewController::make());
    push(screen);
    ASSERT_TRUE(server.waitForRequestsFor(api(kCardPath), 1, kWait));
    auto cover = push(shell::BaseViewController::make());
    server.releaseHeldReplies();
    ASSERT_TRUE(loop().runUntil([&] { return api::WebClient::sharedClient().taskCount() == 0; }, kWait));
    runUntilIdle();
    EXPECT_FALSE(WidgetFinder::currentAlert());
    EXPECT_EQ(top(), cover);

    // Back on the screen: a fetch that fails; the user leaves for another screen before the
    // way back: it stays where the user went.
    server.replyOnce(api(kCardPath), refused("银行卡查询失败"));
    navigation()->popViewController(false);
    ASSERT_TRUE(awaitReplies(2));
    auto elsewhere = push(shell::BaseViewController::make());
    advance(1);
    settle();
    EXPECT_EQ(top(), elsewhere);
    EXPECT_EQ(stackDepth(), 3u);
}

}  // namespace
