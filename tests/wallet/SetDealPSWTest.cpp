// The first trade password: input on touch, the exact body with the empty current password,
// the success (toast, the opener's block once, back to the root screen), a refusal kept and sent
// again by retyping the last digit, a success that comes once the screen has gone off the top;
// and the trade-password menu: its rows and where each goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DealPSWFixture.h"
#include "support/TouchDriver.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "wallet/DealPSWManagerController.h"
#include "wallet/QVFindBackDealPSWViewController.h"
#include "wallet/QVResetDealPSWViewController.h"
#include "wallet/QVSetDealPSWViewController.h"

namespace {

using namespace dealpswtest;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using wallet::DealPSWManagerController;
using wallet::QVSetDealPSWViewController;

class SetDealPSWTest : public DealPSWTest {
protected:
    // The set screen over a root and a screen standing for its opener, with a block counting
    // its runs.
    std::shared_ptr<QVSetDealPSWViewController> openSetScreen() {
        auto screen = QVSetDealPSWViewController::make([runs = blockRuns_] { ++*runs; });
        show(shell::BaseViewController::make());
        push(shell::BaseViewController::make());
        push(screen);
        settle();
        return screen;
    }
    int blockRuns() const { return *blockRuns_; }

private:
    std::shared_ptr<int> blockRuns_ = std::make_shared<int>(0);
};

TEST_F(SetDealPSWTest, TheSixthDigitSendsAnEmptyCurrentPasswordAndSuccessGoesBackToTheRoot) {
    auto screen = openSetScreen();
    EXPECT_EQ(screen->navigationItem()->title(), "设置交易密码");
    // Input waits for a touch on the boxes.
    EXPECT_FALSE(screen->dealPSWView()->tf()->isFirstResponder());
    ASSERT_TRUE(TouchDriver::tap(screen->dealPSWView()));
    EXPECT_TRUE(screen->dealPSWView()->tf()->isFirstResponder());

    ASSERT_TRUE(typeDigits(screen->dealPSWView(), "13579"));
    runUntilIdle();
    EXPECT_TRUE(bodies(kResetPath).empty());
    ASSERT_TRUE(typeDigits(screen->dealPSWView(), "0"));
    EXPECT_EQ(waitingText(screen), "加载中");
    ASSERT_TRUE(awaitReplies(1));
    // The empty text is a present key, not an absent one.
    EXPECT_EQ(bodies(kResetPath), (std::vector<std::string>{R"({"passPwd":"","psw":"135790"})"}));
    EXPECT_EQ(toasts(screen), (std::vector<std::string>{"设置成功"}));
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_EQ(blockRuns(), 1);
    settle();
    EXPECT_EQ(stackDepth(), 1u);
    advance(3);
    EXPECT_EQ(blockRuns(), 1);
}

TEST_F(SetDealPSWTest, ARefusalKeepsTheDigitsAndRetypingTheLastOneSendsAgain) {
    server.replyOnce(api(kResetPath), refused("设置失败"));
    auto screen = openSetScreen();
    ASSERT_TRUE(typeDigits(screen->dealPSWView(), "135790"));
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(toasts(screen), (std::vector<std::string>{"设置失败"}));
    EXPECT_EQ(screen->dealPSWView()->password(), "135790");
    EXPECT_EQ(blockRuns(), 0);
    EXPECT_EQ(top(), screen);

    ASSERT_TRUE(TouchDriver::tap(screen->dealPSWView()));
    ASSERT_TRUE(TextInputDriver::deleteBackward(screen->dealPSWView()->tf()));
    ASSERT_TRUE(typeDigits(screen->dealPSWView(), "1"));
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(bodies(kResetPath), (std::vector<std::string>{R"({"passPwd":"","psw":"135790"})",
                                                            R"({"passPwd":"","psw":"135791"})"}));
    EXPECT_EQ(blockRuns(), 1);
    settle();
    EXPECT_EQ(stackDepth(), 1u);
}

TEST_F(SetDealPSWTest, OneRequestAtATimeAndASuccessAfterTheScreenLeftTheTopMovesNoScreen) {
    server.replyOnce(api(kResetPath), stalled(shipped(kResetPath)));
    auto screen = openSetScreen();
    ASSERT_TRUE(typeDigits(screen->dealPSWView(), "135790"));
    screen->setDealPSW();
    EXPECT_EQ(api::WebClient::sharedClient().taskCount(), 1u);
    ASSERT_TRUE(server.waitForRequestsFor(api(kResetPath), 1, kWait));

    // The user goes back while the answer is out; the screen is still alive (held here).
    navigation()->popViewController(true);
    settle();
    EXPECT_EQ(stackDepth(), 2u);
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    settle();
    // The password was set: the opener hears it; the screen it left is not popped to the root.
    EXPECT_EQ(blockRuns(), 1);
    EXPECT_EQ(stackDepth(), 2u);
    EXPECT_EQ(bodies(kResetPath).size(), 1u);
}

TEST_F(SetDealPSWTest, TheMenuShowsItsTitlesAndOpensResetForTheFirstRowAndRecoveryForTheOther) {
    auto menu = openOnRoot(DealPSWManagerController::make());
    EXPECT_EQ(menu->navigationItem()->title(), "交易密码管理");
    EXPECT_EQ(menu->datas(), (std::vector<std::string>{"重置交易密码", "找回交易密码"}));
    auto table = menu->tableView();
    EXPECT_EQ(table->separatorStyle(), ui::TableView::SeparatorStyle::None);
    EXPECT_FALSE(table->showsVerticalScrollIndicator());

    struct Row {
        long row;
        const char* title;
        const char* opens;
    };
    for (const Row& r : {Row{0, "重置交易密码", "QVResetDealPSWViewController"},
                         Row{1, "找回交易密码", "QVFindBackDealPSWViewController"}}) {
        SCOPED_TRACE(r.title);
        auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(r.row, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), r.title);
        EXPECT_EQ(cell->frame().height(), 45);
        EXPECT_EQ(cell->accessoryType(), ui::TableViewCell::AccessoryType::DisclosureIndicator);
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
        ASSERT_TRUE(TouchDriver::tap(cell));
        settle();
        EXPECT_EQ(top()->className(), r.opens);
        navigation()->popToViewController(menu.get(), false);
        settle();
    }
}

}  // namespace
