// The host's order lists: what opening shows and asks, the header switching the two lists that
// share one place, paging by empty replies, failures, and the local "删除" of a card, also when
// the list changed between the swipe and the tap.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrderListFixture.h"
#include "support/ListDriver.h"
#include "support/RefreshDriver.h"
#include "support/ServerError.h"
#include "tasks/HostCell.h"
#include "tasks/HostViewController.h"
#include "tasks/ViewerHeaderView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewRowAction.h"

namespace {

using ordertest::hostOrders;
using ordertest::kHostListPath;
using qvtest::FixtureServer;
using qvtest::ListDriver;
using qvtest::RefreshDriver;
using tasks::HostCell;
using tasks::HostViewController;
using tasks::ViewerHeaderView;
using Which = HostViewController::Which;

// A fixture that opens the host lists. It also helps compare orders by id and refresh the NoSee
// list with a chosen reply.
class HostViewControllerTest : public ordertest::OrderListTest {
protected:
    // The screen pushed over a plain root, both lists answered.
    std::shared_ptr<HostViewController> openHost() {
        // showRoot gives a plain root to push onto, and awaitReplies(2) waits for the one page-1
        // request each list sends on opening.
        showRoot();
        auto screen = push(HostViewController::make());
        EXPECT_TRUE(awaitReplies(2));
        settle();
        return screen;
    }
    // A missing taskId becomes "?", so the comparison shows it instead of failing on an empty
    // optional.
    static std::vector<std::string> taskIds(const std::vector<HostViewController::Order>& orders) {
        std::vector<std::string> ids;
        for (const auto& order : orders) ids.push_back(order->taskId.value_or("?"));
        return ids;
    }
    void pull(const std::shared_ptr<HostViewController>& screen, const FixtureServer::Reply& reply) {
        // The reply goes to list type "1", page 1, because pull only refreshes the NoSee table.
        hostReplies().add("1", 1, reply);
        const auto before = server.requestCount();
        // Back to the top in code, so that no drag past the end asks the next page first.
        screen->noSeeTableView()->setContentOffset({0, 0});
        ASSERT_TRUE(RefreshDriver::pullToRefresh(screen->noSeeTableView()));
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
    }
};

TEST_F(HostViewControllerTest, OpensOnTheWaitingOrdersWithBothListsLoadedAndNoRoom) {
    // hostOrders(start, count) gives ids from h<start> onward: here h1–h3 for NoSee and h11–h12
    // for Seed.
    hostReplies().add("1", 1, hostList(hostOrders(1, 3)));
    hostReplies().add("2", 1, hostList(hostOrders(11, 2)));
    auto screen = openHost();
    EXPECT_EQ(screen->navigationItem()->title(), HostViewController::kTitle);
    EXPECT_EQ(waitingText(screen), "");

    // Both lists asked for page 1 of their own type, never with a room.
    std::set<std::string> bodies;
    for (const auto& r : requestsTo(kHostListPath)) bodies.insert(r.body);
    // A set is used because the two list requests may arrive in either order.
    EXPECT_EQ(bodies, (std::set<std::string>{R"({"hType":"1","p":1,"size":20})", R"({"hType":"2","p":1,"size":20})"}));

    // The header: the left button selected, titled by the screen.
    auto header = screen->headerView();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame(), (ui::Rect{0, 0, screen->view()->bounds().size.width, ViewerHeaderView::kHeight}));
    EXPECT_EQ(header->noSeeButton()->tag(), ViewerHeaderView::kNoSeeTag);
    EXPECT_EQ(header->seedButton()->tag(), ViewerHeaderView::kSeedTag);
    EXPECT_EQ(header->noSeeButton()->currentTitle(), "想看我");
    EXPECT_EQ(header->seedButton()->currentTitle(), "看过我");
    EXPECT_EQ(header->noSeeButton()->currentTitleColor(), ViewerHeaderView::selectedColor());
    EXPECT_EQ(header->seedButton()->currentTitleColor(), ViewerHeaderView::unselectedColor());
    // The two tables share one frame from the header's bottom to the view's bottom, so only alpha
    // decides which one is shown.
    EXPECT_EQ(screen->noSeeTableView()->alpha(), 1);
    EXPECT_EQ(screen->seedTableView()->alpha(), 0);
    EXPECT_EQ(screen->noSeeTableView()->frame(), screen->seedTableView()->frame());
    EXPECT_EQ(screen->noSeeTableView()->frame().minY(), ViewerHeaderView::kHeight);
    EXPECT_EQ(screen->noSeeTableView()->frame().maxY(), screen->view()->bounds().size.height);

    // One section per order, in the reply's order, each card showing its own order.
    struct Case {
        Which which;
        std::vector<std::string> ids;
        const char* title;
    };
    for (const Case& c : {Case{Which::NoSee, {"h1", "h2", "h3"}, "以下是未接的直播订单"},
                          Case{Which::Seed, {"h11", "h12"}, "以下是完成的直播订单"}}) {
        SCOPED_TRACE(c.title);
        auto table = c.which == Which::NoSee ? screen->noSeeTableView() : screen->seedTableView();
        EXPECT_EQ(taskIds(screen->orders(c.which)), c.ids);
        EXPECT_EQ(table->numberOfSections(), static_cast<long>(c.ids.size()));
        // Only the first section has the taller header with the list's title; later sections get a
        // gap of kGapHeight and no header view.
        EXPECT_EQ(table->rectForHeaderInSection(0).height(), HostViewController::kFirstHeaderHeight);
        EXPECT_EQ(table->rectForHeaderInSection(1).height(), HostViewController::kGapHeight);
        EXPECT_EQ(qvtest::ViewFinder::byText(table->headerViewForSection(0), c.title).size(), 1u);
        EXPECT_EQ(table->headerViewForSection(1), nullptr);
        const auto cells = ListDriver::visibleCellsAs<HostCell>(table);
        ASSERT_EQ(cells.size(), c.ids.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto& order = *screen->orders(c.which)[i];
            EXPECT_EQ(cells[i]->frame().height(), HostCell::kHeight);
            EXPECT_EQ(cells[i]->nameLabel()->text(), order.sname);
            EXPECT_EQ(cells[i]->contentLabel()->text(), order.content);
            EXPECT_EQ(cells[i]->rewardLabel()->text(), order.rewardAmt);
            EXPECT_EQ(cells[i]->ticketLabel()->text(), order.ticketAmt);
            EXPECT_EQ(cells[i]->timeLabel()->text(), order.time);
            // Every card on these lists shows the same status text.
            EXPECT_EQ(cells[i]->statusLabel()->text(), "已同意");
        }
    }

    // The right button fades "看过我" in over 0.3 s; the left one fades it out again.
    ASSERT_TRUE(qvtest::TouchDriver::tap(header->seedButton()));
    EXPECT_EQ(header->seedButton()->currentTitleColor(), ViewerHeaderView::selectedColor());
    EXPECT_EQ(header->noSeeButton()->currentTitleColor(), ViewerHeaderView::unselectedColor());
    advance(HostViewController::kFadeDuration);
    EXPECT_EQ(screen->seedTableView()->alpha(), 1);
    ASSERT_TRUE(qvtest::TouchDriver::tap(header->noSeeButton()));
    advance(HostViewController::kFadeDuration);
    EXPECT_EQ(screen->seedTableView()->alpha(), 0);
    EXPECT_EQ(header->noSeeButton()->currentTitleColor(), ViewerHeaderView::selectedColor());
}

TEST_F(HostViewControllerTest, TouchesReachTheShownListThroughTheTransparentOne) {
    hostReplies().add("1", 1, hostList(hostOrders(1, 3)));
    hostReplies().add("2", 1, hostList(hostOrders(11, 3)));
    auto screen = openHost();
    const auto first = ui::IndexPath::forRow(0, 0);
    auto card = screen->noSeeTableView()->cellForRowAtIndexPath(first);
    ASSERT_TRUE(card);
    // Converting to nullptr gives window coordinates, which hitTest on the app window expects.
    const auto middle = card->convertRect(card->bounds(), nullptr);
    const ui::Point point{middle.midX(), middle.midY()};

    // The Seed table lies over the same frame at alpha 0, and the hit must still reach a view
    // inside NoSee.
    auto hit = appWindow()->hitTest(point);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOf(screen->noSeeTableView().get())) << hit;
    EXPECT_TRUE(ListDriver::swipeRow(screen->noSeeTableView(), first)) << "the swipe reaches the card beneath";
    // The open swipe is closed before switching lists, so it does not stay over the next hit test.
    screen->noSeeTableView()->hideSwipeActions();

    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->headerView()->seedButton()));
    advance(HostViewController::kFadeDuration);
    hit = appWindow()->hitTest(point);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOf(screen->seedTableView().get())) << hit;
    EXPECT_TRUE(ListDriver::swipeRow(screen->seedTableView(), first));
}

TEST_F(HostViewControllerTest, AnEmptyFirstPageHidesTheFooterAndARefreshUnderTheOverlayShowsItAgain) {
    // No replies are queued, so both first pages come back empty and both footers start hidden.
    auto screen = openHost();
    EXPECT_TRUE(screen->refreshFooter(Which::NoSee)->isHidden());
    EXPECT_TRUE(screen->refreshFooter(Which::Seed)->isHidden());

    hostReplies().add("1", 1, delayed(hostList(hostOrders(1, 3))));
    ASSERT_TRUE(RefreshDriver::pullToRefresh(screen->noSeeTableView()));
    // Three requests in total: the two sent on opening plus this refresh, whose reply is held.
    ASSERT_TRUE(server.waitForRequests(3, kWait));
    // Pending work is run so the overlay shows while the reply is still held.
    runUntilIdle();
    EXPECT_EQ(waitingText(screen), "加载中");
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(3));
    settle();
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_FALSE(screen->refreshHeader(Which::NoSee)->isRefreshing());
    // A non-empty page brings the footer back.
    EXPECT_FALSE(screen->refreshFooter(Which::NoSee)->isHidden());
    EXPECT_EQ(screen->noSeeDatas().size(), 3u);
}

TEST_F(HostViewControllerTest, AFailureToastsItsTextAndKeepsTheCards) {
    // A list longer than the screen: a pull at its top asks nothing of the footer.
    hostReplies().add("1", 1, hostList(hostOrders(1, 20)));
    auto screen = openHost();
    struct Case {
        const char* what;
        FixtureServer::Reply reply;
        std::string toast;
    };
    // A refusal shows the screen's fixed "获取失败", whatever text the server sent; an HTTP 500 shows
    // ServerError::kText.
    for (const Case& c : {Case{"refused", refused("服务器忙"), "获取失败"},
                          Case{"transport", FixtureServer::Reply::json("down", 500), qvtest::ServerError::kText}}) {
        SCOPED_TRACE(c.what);
        pull(screen, c.reply);
        EXPECT_EQ(toasts(screen), std::vector<std::string>{c.toast});
        // A failed refresh keeps the previous twenty cards, still starting at h1.
        EXPECT_EQ(screen->noSeeDatas().size(), 20u);
        EXPECT_EQ(screen->noSeeDatas().front()->taskId, "h1");
        EXPECT_FALSE(screen->refreshHeader(Which::NoSee)->isRefreshing()) << "the list can be pulled again";
        EXPECT_FALSE(screen->refreshFooter(Which::NoSee)->isHidden());
        EXPECT_EQ(waitingText(screen), "");
        // Letting time pass clears this case's toast, so the next case counts only its own.
        advance(2.5);
    }
}

TEST_F(HostViewControllerTest, DeleteTakesOutTheSwipedCardOnTheDeviceAndARefreshBringsItBack) {
    hostReplies().add("1", 1, hostList(hostOrders(1, 3)));
    auto screen = openHost();
    auto table = screen->noSeeTableView();
    const auto requests = server.requestCount();
    // Each order is its own section, so row 0 of section 2 is the third card, h3.
    ASSERT_TRUE(ListDriver::swipeRow(table, ui::IndexPath::forRow(0, 2)));
    ASSERT_EQ(table->swipeActionButtons().size(), 1u);
    EXPECT_EQ(table->swipeActionButtons()[0]->currentTitle(), HostViewController::kDeleteTitle);
    ASSERT_TRUE(ListDriver::tapSwipeAction(table, 0));
    runUntilIdle();
    EXPECT_EQ(taskIds(screen->noSeeDatas()), (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(table->numberOfSections(), 2);
    // The request count is unchanged: delete only edits the local list.
    EXPECT_EQ(server.requestCount(), requests) << "nothing is sent";

    // A refresh returns h3, which shows the delete never reached the server.
    pull(screen, hostList(hostOrders(1, 3)));
    EXPECT_EQ(taskIds(screen->noSeeDatas()), (std::vector<std::string>{"h1", "h2", "h3"}));

    // A double tap on the first card's "删除" takes out that card only, not the one that moved up.
    ASSERT_TRUE(ListDriver::swipeRow(table, ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(ListDriver::tapSwipeAction(table, 0));
    // The second tap's result is ignored. The action is tied to the order it was offered for, so
    // h2, now first, stays.
    ListDriver::tapSwipeAction(table, 0);
    runUntilIdle();
    EXPECT_EQ(taskIds(screen->noSeeDatas()), (std::vector<std::string>{"h2", "h3"}));
}

TEST_F(HostViewControllerTest, ADeleteTakesTheOrderItsCardShowedWhateverHappenedToTheListSince) {
    hostReplies().add("1", 1, hostList(hostOrders(1, 4)));
    auto screen = openHost();
    auto table = screen->noSeeTableView();
    // This asks the screen for a card's actions directly, without a swipe, so an action can be
    // kept and performed after the list changes.
    auto deleteOf = [&](long section) {
        auto actions = screen->editActionsForRowAtIndexPath(*table, ui::IndexPath::forRow(0, section));
        EXPECT_EQ(actions.size(), 1u);
        return actions.empty() ? nullptr : actions[0];
    };
    // Offered on the fourth card, tapped after the first card went: still the fourth order.
    auto fourth = deleteOf(3);
    // Deleting h1 first leaves h2, h3, h4, so index 3 now points past the end.
    deleteOf(0)->perform(ui::IndexPath::forRow(0, 0));
    // Even with that stale index, the kept action removes h4, leaving h2 and h3.
    fourth->perform(ui::IndexPath::forRow(0, 3));
    EXPECT_EQ(taskIds(screen->noSeeDatas()), (std::vector<std::string>{"h2", "h3"}));

    // Offered before a refresh that shortened the list: that order is no longer there.
    auto stale = deleteOf(1);
    pull(screen, hostList(hostOrders(1, 2)));
    // After the refresh to h1, h2, h3 is gone, so nothing is removed even though index 1 now holds
    // h2.
    stale->perform(ui::IndexPath::forRow(0, 1));
    EXPECT_EQ(taskIds(screen->noSeeDatas()), (std::vector<std::string>{"h1", "h2"}));
    // A section past the end of the list gets no actions.
    EXPECT_TRUE(screen->editActionsForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 2)).empty());
}

}  // namespace
