// The browse lists that page (the home tab's want orders, a channel's rooms, the rank lists and
// the charm rank) keep the paging contract: qvtest::PagedScreenContract walks each through
// refreshes, load-mores to the last page, failures and a stale page. What is a list's own (its
// rows, its sort choices, its texts) stays in its screen's test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "RankFixture.h"
#include "browse/CharmRankViewController.h"
#include "browse/RankListHeaderView.h"
#include "browse/RankListViewController.h"
#include "support/PagedScreenContract.h"
#include "support/ServerError.h"
#include "ui/CollectionView.h"
#include "ui/TableView.h"

namespace {

using qvtest::PagedScreen;
using qvtest::ScreenTest;

class BrowsePagedListsTest : public hometest::HomeTest, public ::testing::WithParamInterface<PagedScreen> {
public:
    // Where a load-more's waiting overlay keeps the user from pulling meanwhile, the refresh over
    // it is started in code.
    static std::vector<PagedScreen> lists() {
        return {
            {.name = "HomeWantOrders",
             .path = hometest::kTasksPath,
             .page = [](int p, int count, bool more) { return page(jsonTexts(hometest::orders(100 * p, count)), more); },
             .open = [](ScreenTest& test) { return fixture(test).openHome(); },
             .list = [](ui::ViewController& screen) { return as<browse::LiveViewController>(screen).tableView(); },
             .rowsShown = [](ui::ViewController& screen) { return rows(*as<browse::LiveViewController>(screen).tableView()); },
             .atEnd = PagedScreen::AtEnd::NoMoreData,
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal}},
            {.name = "ChannelRooms",
             .path = channeltest::kChannelLivePath,
             .page = [](int p, int count, bool more) { return page(jsonTexts(rooms(100 * p, count)), more); },
             .open = [](ScreenTest& test) { return fixture(test).openChannel(); },
             .list = [](ui::ViewController& screen) { return as<browse::ChannelViewController>(screen).collectionView(); },
             .rowsShown =
                 [](ui::ViewController& screen) {
                     return static_cast<std::size_t>(
                         as<browse::ChannelViewController>(screen).collectionView()->numberOfItemsInSection(0));
                 },
             .refreshOverLoadMore =
                 [](ScreenTest&, ui::ViewController& screen) { as<browse::ChannelViewController>(screen).getInitChannelLive(); },
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal},
             .loadMoreOverlay = "加载中"},
            {.name = "PopularityRank",
             .path = "/confined/popularRankList",
             .page = [](int p, int count, bool more) { return page(jsonTexts(ranktest::rankEntries(100 * p, count)), more); },
             .open = [](ScreenTest& test) { return fixture(test).pushed(browse::RankListViewController::make(0)); },
             .list = [](ui::ViewController& screen) { return as<browse::RankListViewController>(screen).tableView(); },
             // The first three stand on the podium above the rows.
             .rowsShown =
                 [](ui::ViewController& screen) {
                     const auto& rank = as<browse::RankListViewController>(screen);
                     return rank.header()->items().size() + rows(*rank.tableView());
                 },
             .refreshOverLoadMore =
                 [](ScreenTest&, ui::ViewController& screen) { as<browse::RankListViewController>(screen).loadNewDatas(); },
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal},
             .loadMoreOverlay = "加载中"},
            {.name = "CharmRank",
             .path = ranktest::kCharmPath,
             .page = [](int p, int count, bool more) { return page(jsonTexts(ranktest::charmEntries(100 * p, count)), more); },
             .open = [](ScreenTest& test) { return fixture(test).pushed(browse::CharmRankViewController::make("h1")); },
             .list = [](ui::ViewController& screen) { return as<browse::CharmRankViewController>(screen).tableView(); },
             .rowsShown = [](ui::ViewController& screen) { return rows(*as<browse::CharmRankViewController>(screen).tableView()); },
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal}},
        };
    }

private:
    static BrowsePagedListsTest& fixture(ScreenTest& test) { return static_cast<BrowsePagedListsTest&>(test); }
    template <class Screen>
    static Screen& as(ui::ViewController& screen) {
        return dynamic_cast<Screen&>(screen);
    }
    static std::size_t rows(const ui::TableView& table) {
        return static_cast<std::size_t>(table.numberOfRowsInSection(0));
    }
    static std::vector<live::LiveInfo> rooms(int first, int count) {
        std::vector<live::LiveInfo> out;
        for (int i = 0; i < count; ++i) out.push_back(channeltest::room(first + i));
        return out;
    }
    // `screen` pushed on the home tab's stack, its first page answered.
    std::shared_ptr<ui::ViewController> pushed(const std::shared_ptr<ui::ViewController>& screen) {
        const auto before = server.requestCount();
        homeNavigation()->pushViewController(screen, true);
        settle();
        advance(0.1);
        EXPECT_TRUE(awaitReplies(before + 1));
        settle();
        return screen;
    }
};

TEST_P(BrowsePagedListsTest, KeepsThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Browse, BrowsePagedListsTest, ::testing::ValuesIn(BrowsePagedListsTest::lists()),
                         qvtest::PagedScreenContract::caseName);

}  // namespace
