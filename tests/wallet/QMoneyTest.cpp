// The prepaid account: the pages each list asks through refreshes, load-mores, failures and
// refusals, a refresh overtaking a load-more, the segments keeping each list, rows of both
// kinds through one reused cell, "充值", and a credited order bringing balance and records in
// line.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WalletRecordsFixture.h"
#include "api/NotificationNames.h"
#include "api/ServerAddress.h"
#include "foundation/NotificationCenter.h"
#include "net/JsonResponseSerializer.h"
#include "support/ListDriver.h"
#include "support/RefreshDriver.h"
#include "support/ServerError.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/QVQMoneyTableViewCell.h"
#include "wallet/QVQMoneyViewModel.h"
#include "wallet/RechargeQMoneyViewController.h"
#include "webimage/FakeImageFetcher.h"

namespace {

using qvtest::FixtureServer;
using qvtest::ListDriver;
using wallet::QVQMoneyTableViewCell;
using wallet::QVQMoneyViewController;
using namespace walletrecordstest;

class QMoneyTest : public WalletRecordsTest {
protected:
    static std::size_t rowCount(const std::shared_ptr<QVQMoneyViewController>& screen) {
        return screen->numberOfRowsInSection(*screen->table(), 0);
    }
    static bool footerShown(const std::shared_ptr<QVQMoneyViewController>& screen) {
        return !screen->refreshFooter()->isHidden();
    }
    static std::string headerAmount(const std::shared_ptr<QVQMoneyViewController>& screen) {
        return screen->header()->moneyLabel()->text();
    }
    // Runs the screen's action and waits for the request it sends and its reply.
    void act(const std::shared_ptr<QVQMoneyViewController>& screen, bool refresh) {
        const auto before = server.requestCount();
        refresh ? screen->loadData() : screen->loadMoreData();
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
    }
};

// The user's way in: a pull asks page 1 again, the footer asks the next page.
TEST_F(QMoneyTest, APullAndTheFooterLoadThroughTheTable) {
    server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(1, 20)), true));
    auto screen = openQMoney();
    auto table = screen->table();
    EXPECT_EQ(ListDriver::visibleTexts(table).front(), "1.00Q码 2026-11-1");
    EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->frame().height(), 60);

    server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(21, 4)), false));
    qvtest::RefreshDriver::scrollFooterIntoView(table);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(rowCount(screen), 24u);
    EXPECT_FALSE(footerShown(screen));

    server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(100, 2)), false));
    table->setContentOffset({0, 0});
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(table));
    advance(0.1);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(ListDriver::visibleTexts(table), (std::vector<std::string>{"100.00Q码 2026-11-100", "101.00Q码 2026-11-101"}));
    EXPECT_FALSE(footerShown(screen));
    EXPECT_EQ(pagesAsked(kRechargesPath), (std::vector<std::string>{"1", "2", "1"}));
}

// The first visit to "消费记录" asks its page 1; going back to "充值记录" asks nothing and shows the
// rows kept; the footer follows the list shown; a failure on one list keeps its rows.
TEST_F(QMoneyTest, SegmentsKeepEachListAndTheFooterFollowsTheOneShown) {
    server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(1, 20)), true));
    auto screen = openQMoney();
    auto table = screen->table();
    EXPECT_EQ(screen->navigationItem()->title(), "Q码");
    EXPECT_EQ(screen->segmentedControl()->items(), (std::vector<std::string>{"充值记录", "消费记录"}));
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    const auto rechargeRows = ListDriver::visibleTexts(table);
    EXPECT_TRUE(footerShown(screen));
    EXPECT_TRUE(requestsTo(kConsumesPath).empty()) << "the spending is asked only when chosen";

    // Read down to the end of the recharges first: the spending still shows from its top.
    server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(21, 3)), false));
    ListDriver::scrollToEnd(table);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    ListDriver::scrollToEnd(table);
    server.replyOnce(api(kConsumesPath), page(jsonTexts(consumes(1, 20)), true));
    chooseSegment(screen, 1, 1);
    EXPECT_EQ(screen->currentIndex(), QVQMoneyViewController::kConsumes);
    EXPECT_EQ(pagesAsked(kConsumesPath), std::vector<std::string>{"1"});
    const auto spendingRows = ListDriver::visibleTexts(table);
    ASSERT_FALSE(spendingRows.empty());
    EXPECT_EQ(spendingRows.front(), "X 1 1.00Q码 2026-12-1");
    EXPECT_TRUE(footerShown(screen)) << "the spending has a further page";

    const auto asked = server.requestCount();
    chooseSegment(screen, 0);
    EXPECT_EQ(server.requestCount(), asked) << "kept in memory";
    EXPECT_EQ(ListDriver::visibleTexts(table), rechargeRows);
    EXPECT_FALSE(footerShown(screen)) << "the recharges' last page came";
    chooseSegment(screen, 1);
    EXPECT_EQ(server.requestCount(), asked);
    EXPECT_EQ(ListDriver::visibleTexts(table), spendingRows);
    EXPECT_TRUE(footerShown(screen));

    // A refused pull of the spending toasts and keeps its rows.
    server.replyOnce(api(kConsumesPath), refused("消费记录查询失败"));
    act(screen, true);
    EXPECT_EQ(toasts(screen), std::vector<std::string>{"消费记录查询失败"});
    EXPECT_EQ(ListDriver::visibleTexts(table), spendingRows);
    EXPECT_EQ(screen->viewModel()->rechargeRecordList().size(), 23u) << "the other list untouched";
}

// One reuse identifier serves both kinds of rows: cells that showed spending of every type show
// recharges afterwards with no gift picture, count or centre amount left behind.
TEST_F(QMoneyTest, CellsReusedFromSpendingToRechargesShowNothingOfTheirEarlierRows) {
    server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(1, 20)), false));
    auto screen = openQMoney();
    const std::vector<wallet::ConsumeRecord> spending = {
        consume(1, 0, "/images/gift-rose.png", "3"), consume(2, 1), consume(3, 2), consume(4, 7),
        consume(5, 0, std::nullopt, "2")};
    server.replyOnce(api(kConsumesPath), page(jsonTexts(spending), false));
    chooseSegment(screen, 1, 1);
    auto table = screen->table();
    EXPECT_EQ(ListDriver::visibleTexts(table),
              (std::vector<std::string>{"X 3 1.00Q码 2026-12-1", "门票 2.00Q码 2026-12-2", "点播奖励 3.00Q码 2026-12-3",
                                        "4.00Q码 2026-12-4", "X 2 5.00Q码 2026-12-5"}));
    const auto cells = ListDriver::visibleCellsAs<QVQMoneyTableViewCell>(table);
    ASSERT_EQ(cells.size(), 5u);
    // The gift row's picture is asked from the server; the ticket's row shows none.
    const std::string rose = "http://" + api::kServerHost() + "/images/gift-rose.png";
    EXPECT_EQ(awaitImageRequest(rose), 1);
    EXPECT_EQ(cells[0]->iconImageView()->layer()->cornerRadius(), cells[0]->iconImageView()->bounds().width() / 2);
    EXPECT_FALSE(cells[1]->iconImageView()->image()) << "门票 shows no gift picture";

    chooseSegment(screen, 0);
    const auto reused = ListDriver::visibleCellsAs<QVQMoneyTableViewCell>(table);
    ASSERT_GE(reused.size(), 5u);
    const std::set<std::shared_ptr<QVQMoneyTableViewCell>> before(cells.begin(), cells.end());
    int seen = 0;
    for (std::size_t row = 0; row < reused.size(); ++row) {
        SCOPED_TRACE(row);
        const auto& cell = reused[row];
        seen += before.count(cell) ? 1 : 0;
        EXPECT_EQ(cell->displayedText(), std::to_string(row + 1) + ".00Q码 2026-11-" + std::to_string(row + 1));
        EXPECT_EQ(cell->centerLabel()->text(), "");
        ASSERT_TRUE(cell->iconImageView()->image());
        EXPECT_EQ(cell->iconImageView()->image()->name(), QVQMoneyTableViewCell::kRecordIcon);
        EXPECT_EQ(cell->iconImageView()->layer()->cornerRadius(), 0);
        EXPECT_EQ(cell->iconImageView()->layer()->borderWidth(), 0);
    }
    EXPECT_EQ(seen, 5) << "every spending row's cell shows a recharge now";
}

// "充值" opens the recharge screen with the balance text this screen was made with.
TEST_F(QMoneyTest, RechargeOpensTheRechargeScreenWithTheBalanceText) {
    struct Case {
        std::optional<std::string> money;
        std::string header;
    };
    for (const auto& c : {Case{"1280", "1280"}, Case{std::nullopt, ""}}) {
        SCOPED_TRACE(c.header);
        auto screen = openQMoney(c.money);
        EXPECT_EQ(screen->header()->titleLabel()->text(), "当前可用Q码:");
        EXPECT_EQ(headerAmount(screen), c.header);
        EXPECT_EQ(screen->header()->bottomButton()->titleForState(ui::ControlState::Normal), "充值");
        EXPECT_EQ(screen->header()->frame().height(), QVQMoneyViewController::kHeaderHeight);
        ASSERT_TRUE(qvtest::TouchDriver::tap(screen->header()->bottomButton()));
        settle();
        auto recharge = std::dynamic_pointer_cast<wallet::RechargeQMoneyViewController>(top());
        ASSERT_TRUE(recharge);
        EXPECT_EQ(recharge->money(), c.money);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        screen.reset();
        recharge.reset();
        releaseScreens();
    }
}

// A credited order asks the summary and the recharges' page 1 again, once each and quietly: the
// header follows the balance, and keeps its text when the summary is refused.
TEST_F(QMoneyTest, ACreditedOrderBringsTheBalanceAndTheRechargesInLine) {
    server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(1, 20)), true));
    auto screen = openQMoney("1280");
    EXPECT_TRUE(requestsTo(wallethometest::kSummaryPath).empty()) << "the header shows the text it was made with";
    server.replyOnce(api(wallethometest::kSummaryPath), ok(R"({"quenvoxAmt":"1340","cashAmt":"1","giftCount":"2"})"));
    server.replyOnce(api(kRechargesPath), page(jsonTexts(recharges(60, 1)), false));
    auto credit = [] {
        foundation::NotificationCenter::defaultCenter().post(shell::kIapOrderCreditedNotification,
                                                             std::make_shared<std::string>("t-1"));
    };
    credit();
    EXPECT_EQ(waitingText(screen), "") << "no overlay for a refresh the user did not ask for";
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(headerAmount(screen), "1340");
    EXPECT_EQ(requestsTo(wallethometest::kSummaryPath).size(), 1u);
    EXPECT_EQ(pagesAsked(kRechargesPath), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(ListDriver::visibleTexts(screen->table()), std::vector<std::string>{"60.00Q码 2026-11-60"});

    // Refused, both: the header and the rows stay, silently.
    server.replyOnce(api(wallethometest::kSummaryPath), refused("查询失败"));
    server.replyOnce(api(kRechargesPath), refused("记录查询失败"));
    credit();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(headerAmount(screen), "1340");
    EXPECT_EQ(rowCount(screen), 1u);
    EXPECT_EQ(toasts(screen), std::vector<std::string>{});
    EXPECT_EQ(requestsTo(wallethometest::kSummaryPath).size(), 2u);
}

}  // namespace
