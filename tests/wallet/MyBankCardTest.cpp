// The bank card screen: a preset card replaced by the fetch (or by the add row on a failure or
// a refusal), the masked number, swiping only the card row, the removal's three ends and its
// crossings with a fetch and with leaving the screen, the add row opening the form and a
// binding made there refetching here before the opener hears of it, the log without the card's
// numbers, and the registration's seam.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BankCardFixture.h"
#include "app/AppRegistration.h"
#include "shell/ToolMethod.h"
#include "ui/NavigationItem.h"

namespace {

using wallet::MyBankCardInfoModel;
using wallet::MyBankCardTableViewCell;
using wallet::MyBankCardViewController;
using namespace bankcardtest;
using namespace wallethometest;

MyBankCardInfoModel presetCard() {
    MyBankCardInfoModel card;
    card.name = "陈小明";
    card.card = "6222111122223333";
    card.idno = "110101199001011234";
    card.bankName = "旧银行";
    return card;
}

class MyBankCardTest : public BankCardTest {
protected:
    std::shared_ptr<MyBankCardViewController> openCard(std::optional<MyBankCardInfoModel> preset = std::nullopt,
                                                       std::function<void()> changed = {}) {
        return openOnRoot(MyBankCardViewController::make(false, std::move(changed), preset), 1);
    }
    static std::shared_ptr<MyBankCardTableViewCell> row(const std::shared_ptr<MyBankCardViewController>& screen) {
        screen->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<MyBankCardTableViewCell>(
            screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    }
    // "card <number> <bank>" or "add".
    static std::string shows(const std::shared_ptr<MyBankCardViewController>& screen) {
        auto cell = row(screen);
        if (!cell) return "(none)";
        if (!cell->lblCardNo()->isHidden()) return "card " + cell->lblCardNo()->text() + " " + cell->lblName()->text();
        return cell->lblAddNotice() && !cell->lblAddNotice()->isHidden() ? "add" : "(blank)";
    }
    static bool swipeOpens(const std::shared_ptr<MyBankCardViewController>& screen) {
        auto cell = row(screen);
        const bool opened = cell && cell->swipeOpen(false);
        if (opened) cell->hideSwipe(false);
        return opened;
    }
    // "删除" through the open swipe, as the user does; true when a removal went out.
    bool tapDelete(const std::shared_ptr<MyBankCardViewController>& screen) {
        auto cell = row(screen);
        if (!cell || !cell->swipeOpen(false)) return false;
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->rightButton(0)->currentTitle(), "删除");
        const auto sent = requestsTo(kRemovePath).size();
        EXPECT_TRUE(qvtest::TouchDriver::tap(cell->rightButton(0)));
        EXPECT_FALSE(cell->isSwipeOpen()) << "the button closes the swipe";
        // Still out, or already answered (a loopback reply may come back while the tap runs the
        // loop): a removal that ended was recorded by the server before it was answered.
        return screen->isRemoving() || requestsTo(kRemovePath).size() > sent;
    }
};

// The preset card shows at once and gives way to the fetch's answer: the shipped card, the add
// row for no card, and the add row with the toast for a refusal or a failure.
TEST_F(MyBankCardTest, APresetCardIsReplacedByTheFetch) {
    struct Case {
        const char* name;
        qvtest::FixtureServer::Reply reply;
        std::string after;
        bool toast;
    };
    const std::vector<Case> cases = {
        {"a card", shipped(kCardPath), "card **** **** **** ***3445 示范银行", false},
        {"no card", shipped(kCardPath, "noCard"), "add", false},
        {"refused", shipped(kCardPath, "refused"), "add", true},
        {"failed", qvtest::FixtureServer::Reply::json("down", 500), "add", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce(api(kCardPath), stalled(c.reply));
        show(shell::BaseViewController::make());
        const auto before = server.requestCount();
        auto screen = push(MyBankCardViewController::make(false, {}, presetCard()));
        ASSERT_TRUE(server.waitForRequests(before + 1, kWait));
        settle();
        EXPECT_EQ(shows(screen), "card **** **** **** 3333 旧银行") << "at once";
        EXPECT_EQ(waitingText(screen), "加载中");
        server.releaseHeldReplies();
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        EXPECT_EQ(shows(screen), c.after);
        EXPECT_EQ(waitingText(screen), "");
        EXPECT_EQ(toasts(screen).size(), c.toast ? 1u : 0u);
        if (c.name == std::string("refused")) {
            EXPECT_EQ(toasts(screen), (std::vector<std::string>{"银行卡查询失败"}));
        }
        EXPECT_EQ(swipeOpens(screen), c.after != "add");
        screen.reset();
        releaseScreens();
    }
}

TEST_F(MyBankCardTest, TheNumberIsMaskedAndOnlyTheCardRowSwipes) {
    for (const auto& [number, masked] : std::vector<std::pair<std::string, std::string>>{
             {"6222020200112233", "**** **** **** 2233"}, {"6222020200112233445", "**** **** **** ***3445"}}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(shell::ToolMethod::turnBankCardId(number), masked);
        MyBankCardInfoModel card = presetCard();
        card.card = number;
        server.replyOnce(api(kCardPath), ok(foundation::ModelMapper::toJsonText(card)));
        auto screen = openCard();
        EXPECT_EQ(shows(screen), "card " + masked + " 旧银行");
        auto cell = row(screen);
        EXPECT_EQ(cell->lblType()->text(), "储蓄卡");
        EXPECT_EQ(cell->rightButtonCount(), 1u);
        EXPECT_TRUE(swipeOpens(screen));
        EXPECT_EQ(dump().find(number), std::string::npos) << "the number is never on screen";
        EXPECT_EQ(dump().find("110101199001011234"), std::string::npos);
        screen.reset();
        releaseScreens();
    }
    server.replyOnce(api(kCardPath), shipped(kCardPath, "noCard"));
    auto screen = openCard();
    EXPECT_EQ(shows(screen), "add");
    EXPECT_EQ(row(screen)->rightButtonCount(), 0u);
    EXPECT_FALSE(swipeOpens(screen));
}

// True: "删除成功", the add row, the block once. False: "删除失败,请重试", the card stays.
// A transport error: its description, the card stays. No question is asked first.
TEST_F(MyBankCardTest, TheRemovalsThreeEnds) {
    int runs = 0;
    auto screen = openCard(std::nullopt, [&runs] { ++runs; });
    const std::string card = "card **** **** **** ***3445 示范银行";
    ASSERT_EQ(shows(screen), card);

    server.replyOnce(api(kRemovePath), shipped(kRemovePath, "refused"));
    ASSERT_TRUE(tapDelete(screen));
    EXPECT_FALSE(qvtest::WidgetFinder::currentAlert()) << "no confirmation";
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(toasts(screen).back(), "删除失败,请重试");
    EXPECT_EQ(shows(screen), card);

    server.replyOnce(api(kRemovePath), dropped());
    ASSERT_TRUE(tapDelete(screen));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_NE(toasts(screen).back(), "删除失败,请重试");
    EXPECT_FALSE(toasts(screen).back().empty());
    EXPECT_EQ(shows(screen), card);
    EXPECT_EQ(runs, 0);

    ASSERT_TRUE(tapDelete(screen));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(toasts(screen).back(), "删除成功");
    EXPECT_EQ(shows(screen), "add");
    EXPECT_FALSE(swipeOpens(screen));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(requestsTo(kRemovePath).size(), 3u);
    EXPECT_EQ(requestsTo(kCardPath).size(), 1u) << "no fetch after a removal";
}

// A fetch sent before the removal and answered after it cannot bring the card back; a second
// "删除" while one runs sends nothing; a removal answered after the screen has gone still tells
// the opener.
TEST_F(MyBankCardTest, RemovalsCrossingAFetchAndTheScreensDeparture) {
    int runs = 0;
    auto screen = openCard(std::nullopt, [&runs] { ++runs; });
    // The fetch's card comes after the removal.
    server.replyOnce(api(kCardPath), shipped(kCardPath));
    holdReplies(kCardPath, 1);
    screen->refreshMyBankCardInfo();
    ASSERT_TRUE(awaitHeld(kCardPath, 1));
    // The fetch's waiting overlay covers the row; the screen's own action still guards.
    screen->deleteCurrentBank();
    ASSERT_TRUE(screen->isRemoving());
    screen->deleteCurrentBank();
    ASSERT_TRUE(loop().runUntil([&] { return !screen->isRemoving(); }, kWait));
    settle();
    EXPECT_EQ(requestsTo(kRemovePath).size(), 1u);
    EXPECT_EQ(shows(screen), "add");
    ASSERT_TRUE(releaseInOrder({held(kCardPath, 1)}));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(shows(screen), "add") << "the older fetch's card stays forgotten";
    EXPECT_EQ(runs, 1);
    screen.reset();
    releaseScreens();

    runs = 0;
    screen = openCard(std::nullopt, [&runs] { ++runs; });
    server.replyOnce(api(kRemovePath), stalled(shipped(kRemovePath)));
    const auto sent = server.requestCount();
    ASSERT_TRUE(tapDelete(screen));
    ASSERT_TRUE(server.waitForRequests(sent + 1, kWait));
    navigation()->popViewController(false);
    settle();
    screen.reset();
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(runs, 1) << "the opener hears of the removal";
    EXPECT_EQ(stackDepth(), 1u);
}

// The add row pushes the real form with the flag; a card bound there refetches here first and
// then runs this screen's block, once; the card row opens nothing.
TEST_F(MyBankCardTest, ABindingFromTheFormRefetchesHereThenTellsTheOpener) {
    std::vector<std::string> heard;
    std::shared_ptr<MyBankCardViewController> screen;
    auto changed = [&] { heard.push_back(screen && waitingText(screen) == "加载中" ? "block after refetch" : "block"); };
    server.replyOnce(api(kCardPath), shipped(kCardPath, "noCard"));
    screen = openOnRoot(MyBankCardViewController::make(true, changed, std::nullopt), 1);
    ASSERT_EQ(shows(screen), "add");
    const auto before = server.requestCount();
    ASSERT_TRUE(qvtest::TouchDriver::tap(row(screen)));
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    auto form = std::dynamic_pointer_cast<wallet::AddBankCardViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->hasSetTransPSW);
    fill(form, {});
    ASSERT_TRUE(confirm(form));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"block after refetch"}));
    EXPECT_EQ(requestsTo(kCardPath).size(), 2u);
    EXPECT_EQ(shows(screen), "card **** **** **** ***3445 示范银行");
    auto result = std::dynamic_pointer_cast<wallet::BindCardSuccessViewController>(top());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->hasSetTransPSW());
    result->btnFinishClick();
    settle();
    EXPECT_EQ(top(), screen) << "the result returns to the card screen";
    result.reset();
    form.reset();

    const auto depth = stackDepth();
    ASSERT_TRUE(qvtest::TouchDriver::tap(row(screen)));
    settle();
    EXPECT_EQ(stackDepth(), depth) << "the card row opens nothing";
    EXPECT_EQ(requestsTo(kCardPath).size(), 2u) << "no fetch on appearing again";
    screen.reset();
}

TEST_F(MyBankCardTest, TheLogShowsNeitherTheCardNumberNorTheIdentityNumber) {
    clearLog();
    auto screen = openCard();
    ASSERT_EQ(shows(screen), "card **** **** **** ***3445 示范银行");
    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(kShippedCard), std::string::npos) << line;
        EXPECT_EQ(line.find("110101199001011234"), std::string::npos) << line;
    }
}

TEST_F(MyBankCardTest, TheScreenAsSeen) {
    auto screen = openCard();
    EXPECT_EQ(screen->navigationItem()->title(), "我的银行卡");
    EXPECT_EQ(screen->footerLabel()->text(),
              "温馨提示：只能使用一张卡进行充值、提现。更换银行卡请联系客服：4000000000，"
              "为保证您的账户安全同时请提供相关身份证明。");
    EXPECT_EQ(screen->tableView()->rectForRow(ui::IndexPath::forRow(0, 0)).height(), 135);
    expectSeen("wallet/my_bank_card", appWindow(),
               {.picture = "wallet_my_bank_card", .drawnIn = {row(screen)->btnBg()}});
    screen.reset();
    releaseScreens();

    server.replyOnce(api(kCardPath), shipped(kCardPath, "noCard"));
    screen = openCard();
    expectSeen("wallet/my_bank_card_add", appWindow(),
               {.picture = "wallet_my_bank_card_add", .drawnIn = {row(screen)->imgAddIcon()}});
}

// The registration fills the card seam with this screen, carrying what the opener gives.
TEST_F(MyBankCardTest, TheRegistrationFillsTheCardSeam) {
    int runs = 0;
    {
        const auto registration = shell::AppRegistration::registerAll();
        auto screen = std::dynamic_pointer_cast<MyBankCardViewController>(
            wallet::MyBankCardSeam::make(true, [&runs] { ++runs; }, presetCard()));
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->hasSetTransPSW);
        ASSERT_TRUE(screen->myBankCardInfoModel);
        EXPECT_EQ(screen->myBankCardInfoModel->card, "6222111122223333");
        ASSERT_TRUE(screen->onBankCardStatusChangeBlock);
        screen->onBankCardStatusChangeBlock();
        EXPECT_EQ(runs, 1);
    }
    shell::AppRegistration::resetAll();
    wallet::QVQMoneyTableViewCell::registerLayout();
    wallet::RechargeView::registerLayout();
    wallettest::WalletTest::startFlow();
    wallet::WalletScreenLayouts::registerAll();
    wallet::MyBankCardTableViewCell::ensureLayout();
}

}  // namespace
