// The cash account: its header before and after the figures (and after their failure), the
// withdrawal it opens with the day's limit (none before the figures came), and the withdrawal
// records paging under their heading.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WalletHomeFixture.h"
#include "models/wallet/WithDrawRecord.h"
#include "net/JsonResponseSerializer.h"
#include "support/ListDriver.h"
#include "support/RefreshDriver.h"
#include "support/ServerError.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/QVCashAccountViewModel.h"

namespace {

using qvtest::FixtureServer;
using qvtest::ListDriver;
using wallet::QVCashAccountViewController;
using wallet::QVDrawMoneyViewController;
using namespace wallethometest;


// Cash account tests on the wallet home fixture; the helpers read the header and drive a
// withdrawal from it.
class CashAccountTest : public WalletHomeTest {
protected:
    static std::string headerAmount(const std::shared_ptr<QVCashAccountViewController>& screen) {
        return screen->header()->moneyLabel()->text();
    }
    // Taps "提现" and types an amount there; the withdrawal screen.
    std::shared_ptr<QVDrawMoneyViewController> withdraw(const std::shared_ptr<QVCashAccountViewController>& screen,
                                                        const std::string& amount) {
        // The header's bottom button is "提现"; the withdrawal screen is expected on top after the
        // push settles.
        EXPECT_TRUE(qvtest::TouchDriver::tap(screen->header()->bottomButton()));
        settle();
        // Null when the top screen is not a withdrawal; the expectation below then fails and
        // nothing is typed.
        auto draw = std::dynamic_pointer_cast<QVDrawMoneyViewController>(top());
        // Its card answered (other requests may be held meanwhile).
        EXPECT_TRUE(draw && loop().runUntil([&] { return draw->bankCardModel().has_value(); }, kWait));
        if (draw) {
            typeAmount(draw, amount);
            tapWithdraw(draw);
        }
        return draw;
    }
};

TEST_F(CashAccountTest, TheHeaderShowsTheStoredBalanceUntilTheFiguresAndKeepsItThroughTheirFailure) {
    // One row per answer to the figures query: the header, today's and total limits shown after
    // it, and the toasts it leaves.
    struct Row {
        const char* name;
        FixtureServer::Reply figures;
        std::string header, today, total;
        std::vector<std::string> toasts;
    };
    const std::vector<Row> rows = {
        {"answered", shipped(kAmountsPath), "￥56.80", "￥50.00", "￥56.80", {}},
        {"refused", shipped(kAmountsPath, "refused"), kStoredCash, "￥--", "￥--", {"查询失败"}},
        {"failed", FixtureServer::Reply::json("down", 500), kStoredCash, "￥--", "￥--",
         {qvtest::ServerError::kText}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The figures reply is held, so the checks before the release see the screen as it stands
        // without them.
        server.replyOnce(api(kAmountsPath), stalled(row.figures));
        const auto before = server.requestCount();
        auto screen = openOnRoot(QVCashAccountViewController::make());
        // Two requests must have gone out before the header is checked, so the figures query is
        // known to be pending.
        ASSERT_TRUE(server.waitForRequests(before + 2, kWait));
        EXPECT_EQ(screen->navigationItem()->title(), "现金账户");
        EXPECT_EQ(screen->header()->titleLabel()->text(), "当前可用现金:");
        // Before the figures the header shows the stored balance as text, not formatted with "￥".
        EXPECT_EQ(headerAmount(screen), kStoredCash) << "the stored record's balance, unformatted";
        EXPECT_EQ(screen->header()->bottomButton()->titleForState(ui::ControlState::Normal), "提现");
        server.releaseHeldReplies();
        ASSERT_TRUE(awaitReplies(before + 2));
        settle();
        EXPECT_EQ(headerAmount(screen), row.header);
        EXPECT_EQ(screen->todayDrawMoneyLabel()->text(), row.today);
        EXPECT_EQ(screen->canDrawMoneyLabel()->text(), row.total);
        EXPECT_EQ(toasts(screen), row.toasts);
        // Requests accumulate over the rows: the first row has 3 - 2 = 1, the second 2, the third
        // 3, so each screen asks exactly once.
        EXPECT_EQ(requestsTo(kAmountsPath).size(), rows.size() - (&rows.back() - &row)) << "asked once";
        // The screen is dropped before the screens are released, so the next row opens a fresh
        // one.
        screen.reset();
        releaseScreens();
    }
}

// "提现" hands over the figures' todayAmt: before they came there is none, and that withdrawal
// refuses every amount, also once the figures have come meanwhile.
TEST_F(CashAccountTest, AWithdrawalOpenedBeforeTheFiguresRefusesEveryAmount) {
    // The figures stay held, so the first withdrawal opens without todayAmt.
    server.replyOnce(api(kAmountsPath), stalled(shipped(kAmountsPath)));
    show(shell::BaseViewController::make());
    auto screen = push(QVCashAccountViewController::make());
    ASSERT_TRUE(server.waitForRequestsFor(api(kAmountsPath), 1, kWait));
    // The withdrawal records have arrived, so the only reply still missing is the held figures.
    ASSERT_TRUE(loop().runUntil([&] { return !screen->viewModel()->darwRecordList().empty(); }, kWait));
    settle();
    auto early = withdraw(screen, "1");
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->todayAmt());
    EXPECT_EQ(toasts(early), std::vector<std::string>{"当前可提现最高金额0元"});
    server.releaseHeldReplies();
    // Waits for an answer to every request sent so far, including the released figures.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    advance(3);
    // The early screen keeps its missing limit after the figures arrive and still refuses with the
    // zero limit.
    tapWithdraw(early);
    EXPECT_EQ(toasts(early), std::vector<std::string>{"当前可提现最高金额0元"}) << "the limit it was opened with";

    // The early withdrawal is popped; "提现" is tapped again now that the figures have arrived.
    navigation()->popViewController(false);
    settle();
    auto later = withdraw(screen, "50");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->todayAmt(), "50.00");
    EXPECT_EQ(later->maxDrawMoneyLabel()->text(), "当前可提现最高金额50.00元");
    // With a limit of 50.00 the amount 50 passes and the password view opens.
    EXPECT_TRUE(later->pswView() && later->pswView()->isOpen());
}

// How the records show; their paging is the contract's (WalletPagedListsTest).
TEST_F(CashAccountTest, RecordsShowUnderTheirHeadingAndAPullReplacesThem) {
    // A first page of 20 withdrawals starting at ￥1.00, marked as having more.
    server.replyOnce(api(kRecordsPath), page(jsonTexts(withdrawals(1, 20)), true));
    auto screen = openOnRoot(QVCashAccountViewController::make(), 2);
    auto table = screen->tableView();
    auto heading = screen->viewForHeaderInSection(*table, 0);
    EXPECT_EQ(heading->frame().height(), QVCashAccountViewController::kSectionHeaderHeight);
    EXPECT_EQ(ListDriver::visibleTexts(table).front(), "提现 ￥1.00 2026-12-11");
    EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->frame().height(), 44);

    // A refused page toasts its own text.
    server.replyOnce(api(kRecordsPath), shipped(kRecordsPath, "refused"));
    // Bringing the footer into view asks for the next page; its refused answer is scripted just
    // above.
    qvtest::RefreshDriver::scrollFooterIntoView(table);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(toasts(screen), std::vector<std::string>{"记录查询失败"});
    advance(3);

    server.replyOnce(api(kRecordsPath), page(jsonTexts(withdrawals(100, 2)), false));
    // The list is scrolled back to the top so the pull-to-refresh can begin.
    table->setContentOffset({0, 0});
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(table));
    advance(0.1);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // Only the refreshed page's two records remain; the earlier twenty are replaced.
    EXPECT_EQ(ListDriver::visibleTexts(table),
              (std::vector<std::string>{"提现 ￥100.00 2026-12-10", "提现 ￥101.00 2026-12-11"}));
}

}  // namespace
