// The wallet's record lists (the cash account's withdrawals, the prepaid account's recharges and
// spending) keep the paging contract: qvtest::PagedScreenContract walks each through refreshes,
// load-mores to the last page, failures and a stale page. What is a list's own (its rows, its
// heading, its segments) stays in its screen's test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WalletRecordsFixture.h"
#include "support/PagedScreenContract.h"
#include "support/ServerError.h"
#include "ui/TableView.h"
#include "wallet/QVCashAccountViewController.h"
#include "wallet/QVQMoneyViewController.h"

namespace {

using qvtest::PagedScreen;
using qvtest::ScreenTest;
using wallet::QVCashAccountViewController;
using wallet::QVQMoneyViewController;

// Runs qvtest::PagedScreenContract once for each PagedScreen returned by lists(), as gtest value
// parameters: the cash account's withdrawals, and the prepaid account's recharges and spending.
// Each description gives the request path and a page builder that takes a page number, a row count
// and a next-page flag. It also gives how to open the screen, which table to watch, how many rows
// section 0 shows, the call that starts a refresh while a load-more is running, and the expected
// toasts and overlay text. The callbacks receive the contract's ScreenTest, which is this fixture,
// and cast it back to reach the fixture's helpers.
class WalletPagedListsTest : public walletrecordstest::WalletRecordsTest,
                             public ::testing::WithParamInterface<PagedScreen> {
public:
    static std::vector<PagedScreen> lists() {
        // The waiting overlay of a load-more keeps the user from pulling meanwhile.
        return {
            {.name = "CashWithdrawals",
             .path = wallethometest::kRecordsPath,
             .page = [](int p, int count, bool more) { return page(jsonTexts(wallethometest::withdrawals(100 * p, count)), more); },
             .open = [](ScreenTest& test) { return fixture(test).openOnRoot(QVCashAccountViewController::make(), 2); },
             .list = [](ui::ViewController& screen) { return as<QVCashAccountViewController>(screen).tableView(); },
             .rowsShown = [](ui::ViewController& screen) { return rows(*as<QVCashAccountViewController>(screen).tableView()); },
             .refreshOverLoadMore = [](ScreenTest&, ui::ViewController& screen) {
                 // Reloading the withdrawal records is the refresh that the contract starts over a
                 // running load-more.
                 as<QVCashAccountViewController>(screen).loadDrawRecord();
             },
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal},
             .loadMoreOverlay = "加载中"},
            prepaid("PrepaidRecharges", walletrecordstest::kRechargesPath,
                    [](int p, int count, bool more) {
                        // recharges numbers amounts from 100 * p, so page 2 with 20 rows holds 200
                        // to 219; pages stay apart as long as each has fewer than 100 rows.
                        return page(jsonTexts(walletrecordstest::recharges(100 * p, count)), more);
                    },
                    [](WalletPagedListsTest& self) { return self.openQMoney(); }),
            // The second segment, asked on its first visit.
            prepaid("PrepaidSpending", walletrecordstest::kConsumesPath,
                    [](int p, int count, bool more) {
                        return page(jsonTexts(walletrecordstest::consumes(100 * p, count)), more);
                    },
                    [](WalletPagedListsTest& self) {
                        auto screen = self.openQMoney();
                        // The first visit to the spending segment starts one request, which
                        // chooseSegment waits for; the same screen is then returned.
                        self.chooseSegment(screen, QVQMoneyViewController::kConsumes, 1);
                        return screen;
                    }),
        };
    }

private:
    // One list of the prepaid account (they share its table).
    static PagedScreen prepaid(std::string name, std::string path,
                               std::function<qvtest::FixtureServer::Reply(int, int, bool)> pageOf,
                               std::function<std::shared_ptr<QVQMoneyViewController>(WalletPagedListsTest&)> open) {
        // The two prepaid lists differ only in name, path, page builder and opening, because they
        // share the screen's single table.
        return {.name = std::move(name),
                .path = std::move(path),
                .page = std::move(pageOf),
                .open = [open](ScreenTest& test) { return open(fixture(test)); },
                .list = [](ui::ViewController& screen) { return as<QVQMoneyViewController>(screen).table(); },
                .rowsShown = [](ui::ViewController& screen) { return rows(*as<QVQMoneyViewController>(screen).table()); },
                .refreshOverLoadMore = [](ScreenTest&, ui::ViewController& screen) { as<QVQMoneyViewController>(screen).loadData(); },
                .failureToasts = {qvtest::ServerError::kText},
                .refusalToasts = {qvtest::PagedScreenContract::kRefusal},
                .loadMoreOverlay = "加载中"};
    }
    // The static_cast relies on the ScreenTest handed to the callbacks being this fixture.
    static WalletPagedListsTest& fixture(ScreenTest& test) { return static_cast<WalletPagedListsTest&>(test); }
    template <class Screen>
    static Screen& as(ui::ViewController& screen) {
        // A reference dynamic_cast throws std::bad_cast if the screen is of another type.
        return dynamic_cast<Screen&>(screen);
    }
    // Only section 0 is counted as rows shown.
    static std::size_t rows(const ui::TableView& table) { return static_cast<std::size_t>(table.numberOfRowsInSection(0)); }
};

TEST_P(WalletPagedListsTest, KeepsThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }

// caseName turns each PagedScreen into its test name.
INSTANTIATE_TEST_SUITE_P(Wallet, WalletPagedListsTest, ::testing::ValuesIn(WalletPagedListsTest::lists()),
                         qvtest::PagedScreenContract::caseName);

}  // namespace
