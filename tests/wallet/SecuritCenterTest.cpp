// The security centre: its row texts over what the card fetch and the trade-password query
// answered and the review flag; where each row goes (doubles behind the wallet seams), the
// question asked before a tap when the answer is not known; a card change asking both again;
// and logout with its answers, in every order.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WalletHomeFixture.h"
#include "api/NotificationNames.h"
#include "foundation/NotificationCenter.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "wallet/QVSecuritCenterViewController.h"
#include "wallet/SecuritCenterTableViewCell.h"

namespace {

using qvtest::FixtureServer;
using qvtest::WidgetFinder;
using wallet::QVSecuritCenterViewController;
using wallet::SecuritCenterTableViewCell;
using namespace wallethometest;

class SecuritCenterTest : public WalletHomeTest {
protected:
    static std::shared_ptr<SecuritCenterTableViewCell> cellAt(const std::shared_ptr<QVSecuritCenterViewController>& screen,
                                                              long row) {
        return std::dynamic_pointer_cast<SecuritCenterTableViewCell>(
            screen->securitTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // "title|note|right" of each row.
    static std::vector<std::string> rowTexts(const std::shared_ptr<QVSecuritCenterViewController>& screen) {
        std::vector<std::string> texts;
        for (long row = 0; row < 4; ++row) {
            auto cell = cellAt(screen, row);
            texts.push_back(cell ? cell->lblTitle()->text() + "|" + cell->lblDes()->text() + "|" +
                                       cell->lblRight()->text()
                                 : "(none)");
        }
        return texts;
    }
    // Taps a row; what the doubles made, or the class of the screen on top.
    std::string tapRow(const std::shared_ptr<QVSecuritCenterViewController>& screen, long row) {
        clearOpened();
        screen->securitTableView()->selectRow(ui::IndexPath::forRow(row, 0), false);
        screen->didSelectRowAtIndexPath(*screen->securitTableView(), ui::IndexPath::forRow(row, 0));
        settle();
        std::string made = opened().empty() ? (top() == screen ? "nothing" : top()->className()) : opened().front();
        navigation()->popToViewController(screen.get(), false);
        settle();
        return made;
    }
    std::shared_ptr<QVSecuritCenterViewController> openCentre(std::size_t answered = 2) {
        return openOnRoot(QVSecuritCenterViewController::make(), answered);
    }
};

// Card (card, none, failed) x password (has, none, failed, unanswered) x review flag.
TEST_F(SecuritCenterTest, RowTextsOverTheTwoAnswersAndTheReviewFlag) {
    struct Card {
        const char* name;
        FixtureServer::Reply reply;
        std::string right;
        std::vector<std::string> toasts;
    };
    struct Password {
        const char* name;
        std::optional<FixtureServer::Reply> reply;  // none: unanswered while looked at
        std::string right;
    };
    const std::vector<Card> cards = {
        {"card", shipped(kCardPath), "已绑定", {}},
        {"no card", shipped(kCardPath, "noCard"), "未绑定", {}},
        {"card fetch refused", shipped(kCardPath, "refused"), "未绑定", {"银行卡查询失败"}},
    };
    const std::vector<Password> passwords = {
        {"has a password", shipped(kPasswordPath), ""},
        {"no password", shipped(kPasswordPath, "firstTime"), "去设置"},
        {"query refused", shipped(kPasswordPath, "refused"), "去设置"},
        {"query failed", FixtureServer::Reply::json("down", 500), "去设置"},
        {"unanswered", std::nullopt, "去设置"},
    };
    for (const bool inReview : {false, true}) {
        for (const auto& card : cards) {
            for (const auto& password : passwords) {
                SCOPED_TRACE(std::string(inReview ? "in review, " : "") + card.name + ", " + password.name);
                shell::QVAPPSingleton::instance().setIsInReview(inReview);
                server.replyOnce(api(kCardPath), card.reply);
                server.replyOnce(api(kPasswordPath), password.reply ? *password.reply : stalled(shipped(kPasswordPath)));
                const auto requestsBefore = server.requestCount();
                show(shell::BaseViewController::make());
                auto screen = push(QVSecuritCenterViewController::make());
                ASSERT_TRUE(server.waitForRequests(requestsBefore + 2, kWait));
                ASSERT_TRUE(loop().runUntil([&] { return waitingText(screen).empty(); }, kWait));
                if (password.reply) { ASSERT_TRUE(awaitReplies(server.requestCount())); }
                settle();
                const std::string cardRow = inReview ? "||" : "我的银行卡|(用于提现)|" + card.right;
                EXPECT_EQ(rowTexts(screen), (std::vector<std::string>{"推广码||QV8001", cardRow,
                                                                      "交易密码||" + password.right, "登录密码||重置"}));
                EXPECT_EQ(screen->securitTableView()->rectForRow(ui::IndexPath::forRow(1, 0)).height(),
                          inReview ? 0 : 55);
                EXPECT_EQ(screen->securitTableView()->rectForRow(ui::IndexPath::forRow(2, 0)).height(), 55);
                EXPECT_EQ(toasts(screen), card.toasts);
                server.releaseHeldReplies();
                ASSERT_TRUE(awaitReplies(server.requestCount()));
                screen.reset();
                releaseScreens();
            }
        }
    }
}

TEST_F(SecuritCenterTest, TheScreenAsBuilt) {
    auto screen = openCentre();
    EXPECT_EQ(screen->navigationItem()->title(), "安全中心");
    EXPECT_EQ(screen->btnLogout()->titleForState(ui::ControlState::Normal), "退出登录");
    EXPECT_EQ(screen->btnLogout()->frame().height(), 44);
    EXPECT_EQ(screen->securitTableView()->separatorStyle(), ui::TableView::SeparatorStyle::None);
    const auto cell = cellAt(screen, 0);
    EXPECT_EQ(cell->layer()->shadowOpacity(), 0.3);
    EXPECT_EQ(cell->layer()->shadowRadius(), 1);
    EXPECT_EQ(cell->layer()->shadowOffset(), (ui::Size{1, 1}));
    // Both questions were asked at once, both registered with the screen.
    EXPECT_EQ(requestsTo(kCardPath).size(), 1u);
    EXPECT_EQ(requestsTo(kPasswordPath).size(), 1u);
    EXPECT_EQ(screen->registeredRequestCount(), 2u);
}

// Where each row goes; the blocks handed over ask both questions again.
TEST_F(SecuritCenterTest, RowsOpenTheirScreensAndAReportedChangeAsksBothAgain) {
    auto screen = openCentre();
    EXPECT_EQ(tapRow(screen, 0), "nothing");
    EXPECT_EQ(tapRow(screen, 1), "MyBankCardViewController 1 6222020200112233445 block");
    EXPECT_EQ(tapRow(screen, 2), "DealPSWManagerController");
    EXPECT_EQ(tapRow(screen, 3), "ResetLoginViewController");

    // The card screen reports a removed card: both asked again, the rows follow.
    server.replyOnce(api(kCardPath), shipped(kCardPath, "noCard"));
    server.replyOnce(api(kPasswordPath), shipped(kPasswordPath, "firstTime"));
    ASSERT_EQ(handedBlocks().size(), 1u);
    handedBlocks().back()();
    ASSERT_TRUE(awaitReplies(4));
    settle();
    EXPECT_EQ(requestsTo(kCardPath).size(), 2u);
    EXPECT_EQ(requestsTo(kPasswordPath).size(), 2u);
    EXPECT_EQ(rowTexts(screen)[1], "我的银行卡|(用于提现)|未绑定");
    EXPECT_EQ(tapRow(screen, 1), "MyBankCardViewController 0 - block");

    // No password: the set screen, whose success asks both again.
    EXPECT_EQ(tapRow(screen, 2), "QVSetDealPSWViewController block");
    handedBlocks().back()();
    ASSERT_TRUE(awaitReplies(6));
    settle();
    EXPECT_EQ(rowTexts(screen)[2], "交易密码||") << "set meanwhile";

    // In review mode the card row opens nothing.
    shell::QVAPPSingleton::instance().setIsInReview(true);
    EXPECT_EQ(tapRow(screen, 1), "nothing");
}

// Without an answer (none yet, or the last query failed or was refused) a tap on the
// trade-password row asks first and goes by that answer; a failed ask opens nothing, so the
// set screen never opens for a user who has a password.
TEST_F(SecuritCenterTest, ATapWithoutAnAnswerAsksFirst) {
    struct Row {
        const char* name;
        std::optional<FixtureServer::Reply> first;  // none: still unanswered at the tap
        FixtureServer::Reply ask;
        std::string opens;
        std::vector<std::string> toasts;  // "*": any one text
    };
    const std::vector<Row> rows = {
        {"unanswered, has one", std::nullopt, shipped(kPasswordPath), "DealPSWManagerController", {}},
        {"unanswered, none", std::nullopt, shipped(kPasswordPath, "firstTime"), "QVSetDealPSWViewController block", {}},
        {"failed, has one", FixtureServer::Reply::json("down", 500), shipped(kPasswordPath), "DealPSWManagerController",
         {}},
        {"refused, then the ask refused", shipped(kPasswordPath, "refused"), shipped(kPasswordPath, "refused"),
         "nothing", {"查询失败"}},
        {"refused, then the ask fails", shipped(kPasswordPath, "refused"), dropped(), "nothing", {"*"}},
    };
    // A first query still out at the tap answers after the ask, and also before it.
    std::vector<std::pair<const Row*, bool>> runs;
    for (const auto& row : rows) {
        runs.emplace_back(&row, true);
        if (!row.first) runs.emplace_back(&row, false);
    }
    for (const auto& [each, firstLast] : runs) {
        const Row& row = *each;
        SCOPED_TRACE(std::string(row.name) + (row.first ? "" : firstLast ? ", the first last" : ", the first first"));
        server.clearRequests();
        server.replyOnce(api(kPasswordPath), row.first ? *row.first : shipped(kPasswordPath, "firstTime"));
        server.replyOnce(api(kPasswordPath), row.ask);
        holdReplies(kPasswordPath);
        show(shell::BaseViewController::make());
        auto screen = push(QVSecuritCenterViewController::make());
        ASSERT_TRUE(awaitHeld(kPasswordPath, 1));
        ASSERT_TRUE(loop().runUntil([&] { return waitingText(screen).empty(); }, kWait));
        if (row.first) { ASSERT_TRUE(releaseInOrder({held(kPasswordPath, 1)})); }
        settle();
        EXPECT_FALSE(screen->passwordAnswered());
        clearOpened();
        ASSERT_TRUE(qvtest::TouchDriver::tap(cellAt(screen, 2)));
        ASSERT_TRUE(awaitHeld(kPasswordPath, 2));
        EXPECT_EQ(waitingText(screen), "加载中");
        // A second tap while it asks sends nothing more.
        screen->didSelectRowAtIndexPath(*screen->securitTableView(), ui::IndexPath::forRow(2, 0));
        // The ask answers; a first query still out decides nothing any more.
        if (row.first) {
            ASSERT_TRUE(releaseInOrder({held(kPasswordPath, 2)}));
        } else if (firstLast) {
            ASSERT_TRUE(releaseInOrder({held(kPasswordPath, 2), held(kPasswordPath, 1)}));
        } else {
            ASSERT_TRUE(releaseInOrder({held(kPasswordPath, 1), held(kPasswordPath, 2)}));
        }
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        EXPECT_EQ(waitingText(screen), "");
        EXPECT_EQ(requestsTo(kPasswordPath).size(), 2u);
        EXPECT_EQ(opened(), row.opens == "nothing" ? std::vector<std::string>{} : std::vector<std::string>{row.opens});
        auto shown = toasts(screen);
        if (row.toasts == std::vector<std::string>{"*"} && shown.size() == 1) shown = {"*"};
        EXPECT_EQ(shown, row.toasts);
        screen.reset();
        releaseScreens();
    }
}

TEST_F(SecuritCenterTest, LogoutAsksAndEndsTheSessionOnlyWhenTheServerDid) {
    std::vector<std::string> notices;
    auto observation = foundation::NotificationCenter::defaultCenter().addObserver(
        shell::kUserLogOutNotificationName,
        [&notices](const foundation::Notification& note) { notices.push_back(note.name()); });
    auto screen = openCentre();

    // "取消" sends nothing.
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->btnLogout()));
    auto alert = WidgetFinder::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "确定退出登录?");
    EXPECT_FALSE(alert->message());
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    ASSERT_TRUE(WidgetFinder::tapAlertButton(0));
    runUntilIdle();
    EXPECT_TRUE(requestsTo(kLogoutPath).empty());

    // Refused: "退出失败", still signed in.
    server.replyOnce(api(kLogoutPath), stalled(refused("会话异常")));
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->btnLogout()));
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));
    ASSERT_TRUE(server.waitForRequestsFor(api(kLogoutPath), 1, kWait));
    EXPECT_EQ(waitingText(screen), "加载中");
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(3));
    EXPECT_EQ(toasts(screen), std::vector<std::string>{"退出失败"});
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_TRUE(shell::QVAPPSingleton::instance().hasLogin());
    EXPECT_TRUE(notices.empty());

    // Accepted: the session ends and the logout notice goes out.
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->btnLogout()));
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));
    ASSERT_TRUE(awaitReplies(4));
    EXPECT_EQ(requestsTo(kLogoutPath).size(), 2u);
    EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
    EXPECT_EQ(notices, std::vector<std::string>{"kUserLogOutNotificationName"});
    EXPECT_EQ(waitingText(screen), "");
}

// The server ends the session after the user has left the screen: it ends here too.
TEST_F(SecuritCenterTest, ALogoutAnsweredAfterTheScreenWentStillEndsTheSession) {
    server.replyOnce(api(kLogoutPath), stalled(shipped(kLogoutPath)));
    auto screen = openCentre();
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->btnLogout()));
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));
    // A second "确定" while the first is out sends nothing.
    screen->showLogotAlert();
    ASSERT_TRUE(WidgetFinder::tapAlertButton(1));
    ASSERT_TRUE(server.waitForRequestsFor(api(kLogoutPath), 1, kWait));
    screen.reset();
    releaseScreens();
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(requestsTo(kLogoutPath).size(), 1u);
    EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
}

}  // namespace
