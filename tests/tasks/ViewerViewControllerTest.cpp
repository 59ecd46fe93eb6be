// The viewer's order lists: the buttons each state offers, the row's texts, what opening asks,
// the row actions against the server (by the order's id, whatever the list did meanwhile),
// their failures, and the paging of the seen list.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OrderListFixture.h"
#include "foundation/Settings.h"
#include "support/ListDriver.h"
#include "support/RefreshDriver.h"
#include "support/ServerError.h"
#include "support/TextInputDriver.h"
#include "tasks/RefundViewController.h"
#include "tasks/ViewerCell.h"
#include "tasks/ViewerCellBottomView.h"
#include "tasks/ViewerHeaderView.h"
#include "tasks/ViewerViewController.h"
#include "ui/AlertPresenter.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextView.h"
#include "widgets/HintAlertView.h"
#include "widgets/QFStarRateView.h"

namespace {

using ordertest::kViewerListPath;
using ordertest::viewerOrder;
using ordertest::viewerOrders;
using qvtest::FixtureServer;
using qvtest::ListDriver;
using qvtest::RefreshDriver;
using qvtest::TouchDriver;
using tasks::ViewerCell;
using tasks::ViewerCellBottomView;
using tasks::ViewerViewController;
using Texts = std::vector<std::string>;
using Which = ViewerViewController::Which;

// The action paths a test answers, holds and reads back; the list itself goes to
// ordertest::kViewerListPath.
constexpr const char* kCancelPath = "/confined/cancelTask";
constexpr const char* kDeletePath = "/confined/notShowTask";
constexpr const char* kEvaluatePath = "/confined/evaluate";

// Opens the viewer's screen over a plain root, switches to the seen list, finds a row's cell and
// taps its buttons by title.
class ViewerViewControllerTest : public ordertest::OrderListTest {
protected:
    // The screen pushed over a plain root, both lists answered: not-seen `notSeen`, seen `seen`.
    std::shared_ptr<ViewerViewController> openViewer(const std::vector<tasks::VRoomTaskOutroom>& notSeen,
                                                     const std::vector<tasks::VRoomTaskOutroom>& seen,
                                                     bool seenHasNext = false) {
        // One first page per list: vType "1" is the not-seen list and "2" the seen one. Only the
        // seen list can be told that a next page follows.
        viewerReplies().add("1", 1, viewerPage(notSeen, false));
        viewerReplies().add("2", 1, viewerPage(seen, seenHasNext));
        showRoot();
        auto screen = push(ViewerViewController::make());
        // Opening asks both lists, hence two replies. EXPECT is used because an ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(awaitReplies(2));
        settle();
        return screen;
    }
    // Shows the seen list (the header's right button, its fade run).
    void showSeen(const std::shared_ptr<ViewerViewController>& screen) {
        // An ASSERT that fails here ends only this helper, so the caller's next steps still run.
        ASSERT_TRUE(TouchDriver::tap(screen->headerView()->seedButton()));
        // The seen table reaches full alpha only after the fade has run.
        advance(ViewerViewController::kFadeDuration);
    }
    // Scrolls the row to the top first so the table has a cell for it. Any cell that is not a
    // ViewerCell comes back null.
    static std::shared_ptr<ViewerCell> row(const std::shared_ptr<ViewerViewController>& screen, Which which, long r) {
        auto table = which == Which::NoSee ? screen->noSeeTableView() : screen->seedTableView();
        table->scrollToRow(ui::IndexPath::forRow(r, 0), ui::TableView::ScrollPosition::Top, false);
        return std::dynamic_pointer_cast<ViewerCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
    // A missing cell or bar gives no titles, and an untitled button counts as an empty title.
    static Texts buttonTitles(const std::shared_ptr<ViewerCell>& cell) {
        Texts titles;
        if (cell && cell->bottomView()) {
            for (const auto& button : cell->bottomView()->buttons()) titles.push_back(button->currentTitle().value_or(""));
        }
        return titles;
    }
    // Taps the row's button titled `title`.
    static bool tapButton(const std::shared_ptr<ViewerCell>& cell, const std::string& title) {
        // Returns false when the row has no button with that title, so an ASSERT_TRUE on the call
        // also checks that the button is offered. The second taps below are left unasserted.
        if (!cell || !cell->bottomView()) return false;
        for (const auto& button : cell->bottomView()->buttons()) {
            if (button->currentTitle() == title) return TouchDriver::tap(button);
        }
        return false;
    }
    static Texts taskIds(const std::vector<tasks::VRoomTaskOutroom>& orders) {
        Texts ids;
        // An order without an id shows as "?".
        for (const auto& order : orders) ids.push_back(order.taskId.value_or("?"));
        return ids;
    }
    std::string lastBody(const char* path) const {
        const auto requests = requestsTo(path);
        // Empty when nothing was sent to `path`.
        return requests.empty() ? "" : requests.back().body;
    }
    // The pages asked of the viewer list for one vType, in the order they were asked. An open
    // followed by one reload reads {"1", "1"}.
    Texts pages(const std::string& vType) const { return pagesAsked(kViewerListPath, "vType", vType); }
};

TEST_F(ViewerViewControllerTest, ASeenOrdersButtonsFollowItsStatesReadAsNumbers) {
    struct Case {
        const char* oStatus;
        Texts evaluable;  // eStatus "1"
        Texts other;      // eStatus "0"
    };
    // Each case gives the buttons for oStatus with eStatus "1" and with eStatus "0"; the only
    // difference is 评价, offered only when eStatus is "1". " 1" gets the buttons of "1" because the
    // state is read as a number, while "0" and "" get none.
    const Case cases[] = {
        {"1", {"申请退款", "评价", "删除"}, {"申请退款", "删除"}},
        {"2", {"联系客服", "评价"}, {"联系客服"}},
        {"3", {"删除", "评价"}, {"删除"}},
        {"4", {"联系客服", "评价"}, {"联系客服"}},
        {"0", {}, {}},
        {"", {}, {}},
        {" 1", {"申请退款", "评价", "删除"}, {"申请退款", "删除"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("oStatus \"") + c.oStatus + "\"");
        EXPECT_EQ(ViewerViewController::seenOrderButtons(c.oStatus, std::string("1")), c.evaluable);
        EXPECT_EQ(ViewerViewController::seenOrderButtons(c.oStatus, std::string("0")), c.other);
    }
    // With both codes absent there are no buttons.
    EXPECT_EQ(ViewerViewController::seenOrderButtons(std::nullopt, std::nullopt), Texts{});

    // Rightmost first, 70 points apart, whatever the width of the bar.
    for (const double width : {320.0, 414.0}) {
        SCOPED_TRACE(width);
        auto bar = ViewerCellBottomView::viewerCellBottomViewWithTitle({"申请退款", "评价", "删除"}, {},
                                                                       {0, 0, width, 26});
        ASSERT_EQ(bar->buttons().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& button = bar->buttons()[i];
            // Button i sits at x = width - 70 * (i + 1). On a 320-point bar the three stand at
            // 250, 180 and 110, and on a 414-point bar at 344, 274 and 204.
            EXPECT_EQ(button->frame(), (ui::Rect{width - 70.0 * static_cast<double>(i + 1), 0.5, 60, 25}));
            // The tag is the button's index, counted from the rightmost.
            EXPECT_EQ(button->tag(), static_cast<long>(i));
            EXPECT_EQ(button->layer()->cornerRadius(), ViewerCellBottomView::kCornerRadius);
            EXPECT_EQ(button->backgroundColor(), shell::BaseViewController::themeColor());
        }
    }
}

TEST_F(ViewerViewControllerTest, RowsShowTheirSixTextsAndTheirButtonsUnderTheTimeLine) {
    // Order 2 loses its host name, so its row shows the 不限 fallback.
    auto anyHost = viewerOrder(2, "2", "1");
    anyHost.pname.reset();
    // Each row reads as order n: 门票 n, 奖励 50 + n, 频道 n.
    auto screen = openViewer({viewerOrder(1, "4", "0"), anyHost}, {viewerOrder(3, "1", "1"), viewerOrder(4, "0", "1")});
    struct Case {
        Which which;
        long r;
        Texts texts;  // ticket, reward, host, time, state, channel
        Texts buttons;
    };
    const Case cases[] = {
        {Which::NoSee, 0, {"门票：1", "奖励：51", "指定主播：主播1", "发起时间：2026-05-02 10:00", "申请失败", "频道1"}, {"取消"}},
        {Which::NoSee, 1, {"门票：2", "奖励：52", "指定主播：不限", "发起时间：2026-05-03 10:00", "退款申请中", "频道2"}, {"取消"}},
        {Which::Seed, 0, {"门票：3", "奖励：53", "指定主播：主播3", "发起时间：2026-05-04 10:00", "订单已完成", "频道3"},
         {"申请退款", "评价", "删除"}},
        {Which::Seed, 1, {"门票：4", "奖励：54", "指定主播：主播4", "发起时间：2026-05-05 10:00", "申请失败", "频道4"}, {}},
    };
    // Each case fetches its row from the named list and checks the height, the six texts in order
    // and the bar's buttons.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0]);
        auto cell = row(screen, c.which, c.r);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().height(), ViewerCell::kHeight);
        EXPECT_EQ((Texts{cell->ticketLabel()->text(), cell->rewardLabel()->text(), cell->specifiLabel()->text(),
                         cell->timeLabel()->text(), cell->sourceLabel()->text(), cell->liveTypeLabel()->text()}),
                  c.texts);
        EXPECT_EQ(buttonTitles(cell), c.buttons);
        // The bar starts kBarGap under the time line and runs across the screen's width to the
        // row's bottom edge.
        const double y = cell->timeLabel()->frame().maxY() + ViewerCell::kBarGap;
        EXPECT_EQ(cell->bottomView()->frame(), (ui::Rect{0, y, ui::Screen::main().size().width, ViewerCell::kHeight - y}));
        // The buttons stand inside their row, clear of its bottom edge and of the next row.
        for (const auto& button : cell->bottomView()->buttons()) {
            const ui::Rect inRow = button->convertRect(button->bounds(), cell.get());
            EXPECT_GE(inRow.minY(), cell->timeLabel()->frame().maxY());
            // At least 4 points are kept between a button and the bottom of its row.
            EXPECT_LE(inRow.maxY(), ViewerCell::kHeight - 4) << button->currentTitle().value_or("");
        }
    }
    // A reused row gets a new bar: the first seen row's old buttons are gone.
    auto reused = row(screen, Which::Seed, 0);
    EXPECT_EQ(qvtest::ViewFinder::byClassName(reused, "ViewerCellBottomView").size(), 1u);
}

TEST_F(ViewerViewControllerTest, OpensOnTheNotSeenOrdersWithBothListsLoaded) {
    auto screen = openViewer(viewerOrders(1, 3), viewerOrders(11, 2));
    EXPECT_EQ(screen->navigationItem()->title(), ViewerViewController::kTitle);
    std::set<std::string> bodies;
    for (const auto& r : requestsTo(kViewerListPath)) bodies.insert(r.body);
    // Compared as a set, so either list's request may go first; both ask page 1 with a size of 20.
    EXPECT_EQ(bodies, (std::set<std::string>{R"({"p":1,"size":20,"vType":"1"})", R"({"p":1,"size":20,"vType":"2"})"}));
    EXPECT_EQ(taskIds(screen->willSeeArray()), (Texts{"v1", "v2", "v3"}));
    EXPECT_EQ(taskIds(screen->sawArray()), (Texts{"v11", "v12"}));
    auto header = screen->headerView();
    EXPECT_EQ(header->noSeeButton()->currentTitle(), tasks::ViewerHeaderView::kNoSeeCaption);
    EXPECT_EQ(header->seedButton()->currentTitle(), tasks::ViewerHeaderView::kSeedCaption);
    EXPECT_EQ(header->noSeeButton()->currentTitleColor(), tasks::ViewerHeaderView::selectedColor());
    // The not-seen list starts at full alpha and the seen list at 0, until the seen button is
    // tapped.
    EXPECT_EQ(screen->noSeeTableView()->alpha(), 1);
    EXPECT_EQ(screen->seedTableView()->alpha(), 0);
    EXPECT_EQ(screen->noSeeTableView()->frame().minY(), header->frame().maxY());
    EXPECT_EQ(screen->seedTableView()->frame(), screen->noSeeTableView()->frame());
    // The not-seen page came with no next page, so its footer stays hidden.
    EXPECT_TRUE(screen->refreshFooter(Which::NoSee)->isHidden()) << "no next page";

    // The right button hides the not-seen list at once and fades the seen one in.
    ASSERT_TRUE(TouchDriver::tap(header->seedButton()));
    // Read before any advance: the outgoing list is hidden at once, and only the incoming one
    // fades.
    EXPECT_EQ(screen->noSeeTableView()->alpha(), 0);
    advance(ViewerViewController::kFadeDuration);
    EXPECT_EQ(screen->seedTableView()->alpha(), 1);
    ASSERT_TRUE(TouchDriver::tap(header->noSeeButton()));
    EXPECT_EQ(screen->seedTableView()->alpha(), 0);
    advance(ViewerViewController::kFadeDuration);
    EXPECT_EQ(screen->noSeeTableView()->alpha(), 1);
}

TEST_F(ViewerViewControllerTest, CancelTakesOutTheOrderAndAsksTheFirstPageAgain) {
    auto screen = openViewer(viewerOrders(1, 3), {});
    // A successful cancel is followed by a fresh first page, queued next, in which v2 is gone and
    // v4 has joined.
    server.replyOnce(api(kCancelPath), ok("{}"));
    viewerReplies().add("1", 1, viewerPage({viewerOrder(1), viewerOrder(3), viewerOrder(4)}, false));
    ASSERT_TRUE(tapButton(row(screen, Which::NoSee, 1), "取消"));
    // Four replies: the two lists on opening, the cancel, and the reloaded not-seen page.
    ASSERT_TRUE(awaitReplies(4));
    settle();
    // The cancel names the order by its id, here row 1's v2.
    EXPECT_EQ(lastBody(kCancelPath), R"({"taskId":"v2"})");
    EXPECT_EQ(toasts(screen), Texts{"取消成功"});
    EXPECT_EQ(pages("1"), (Texts{"1", "1"})) << "the list is asked from its first page, not its next";
    EXPECT_EQ(taskIds(screen->willSeeArray()), (Texts{"v1", "v3", "v4"}));
}

TEST_F(ViewerViewControllerTest, ACancelAnsweredAfterARefreshTakesOutItsOwnOrder) {
    auto screen = openViewer(viewerOrders(1, 3), {});
    server.replyOnce(api(kCancelPath), ok("{}"));
    // The cancel's answer is held so the list can change under it before it lands.
    holdReplies(kCancelPath);
    ASSERT_TRUE(tapButton(row(screen, Which::NoSee, 1), "取消"));
    ASSERT_TRUE(awaitHeld(kCancelPath, 1));

    // Meanwhile a refresh puts the cancelled order first: its old row now holds another.
    viewerReplies().add("1", 1, viewerPage({viewerOrder(2), viewerOrder(5), viewerOrder(1)}, false));
    // The table goes back to the top so the pull can start a refresh.
    screen->noSeeTableView()->setContentOffset({0, 0});
    ASSERT_TRUE(RefreshDriver::pullToRefresh(screen->noSeeTableView()));
    // Waits for the refresh to land, which leaves v2 first and row 1 holding v5.
    ASSERT_TRUE(runUntil([&] { return !screen->willSeeArray().empty() && screen->willSeeArray()[0].taskId == "v2"; }));

    // The first page that the cancel's reload will get, with v2 gone.
    viewerReplies().add("1", 1, viewerPage({viewerOrder(5), viewerOrder(1)}, false));
    ASSERT_TRUE(releaseInOrder({held(kCancelPath, 1)}));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(toasts(screen), Texts{"取消成功"});
    // The list ends as the reload after the cancel left it: v2 is out, while v5, which row 1 held
    // when the answer came, is still in.
    EXPECT_EQ(taskIds(screen->willSeeArray()), (Texts{"v5", "v1"}));
}

TEST_F(ViewerViewControllerTest, ADoubleTapOnARowButtonSendsOneRequestForItsOrder) {
    auto screen = openViewer(viewerOrders(1, 2), {viewerOrder(11, "1", "0"), viewerOrder(12, "3", "0")});
    struct Case {
        const char* path;
        Which which;
        const char* button;
        std::string toast;
    };
    const Case cases[] = {
        {kCancelPath, Which::NoSee, "取消", "取消成功"},
        {kDeletePath, Which::Seed, "删除", "删除成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Delete is offered on the seen list, so that case switches to it first.
        if (c.which == Which::Seed) showSeen(screen);
        server.reply(api(c.path), ok("{}"));
        holdReplies(c.path);
        // Both taps land before the first answer: the second is the one a slow network invites.
        ASSERT_TRUE(tapButton(row(screen, c.which, 0), c.button));
        // Its result is not asserted; what counts is the request count below.
        tapButton(row(screen, c.which, 0), c.button);
        ASSERT_TRUE(awaitHeld(c.path, 1));
        // The other order's button is not held back by this one's request.
        ASSERT_TRUE(tapButton(row(screen, c.which, 1), c.button));
        // The second row's tap is held as the second request, beside the first row's.
        ASSERT_TRUE(awaitHeld(c.path, 2));
        // The two held requests are released in the order they were sent.
        ASSERT_TRUE(releaseInOrder({held(c.path, 1), held(c.path, 2)}));
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        // Two held requests in all: one per row, and none from the double tap.
        EXPECT_EQ(server.heldCount(api(c.path)), 2u) << "one request per order";
        // One toast at a time: the second order's takes the first one's place.
        EXPECT_EQ(toasts(screen), (Texts{c.toast}));
        // Moves the clock 2.5 seconds on before the next case, whose toast check expects its own
        // text alone.
        advance(2.5);
    }
    // The two delete taps took out both seen orders.
    EXPECT_TRUE(screen->sawArray().empty());
}

TEST_F(ViewerViewControllerTest, ADoubleTapOnTheOtherRowButtonsOpensOnceAndSendsOnce) {
    auto screen = openViewer({}, {viewerOrder(7, "1", "1")});
    showSeen(screen);
    auto doubleTap = [&](long r, const char* title) {
        ASSERT_TRUE(tapButton(row(screen, Which::Seed, r), title));
        tapButton(row(screen, Which::Seed, r), title);
        settle();
    };

    // The stack depth before the taps; a double tap on 申请退款 must push one refund screen, not two.
    const auto depth = navigation()->viewControllers().size();
    doubleTap(0, "申请退款");
    EXPECT_EQ(navigation()->viewControllers().size(), depth + 1) << "one refund screen";
    // Goes back to the list before the evaluation part.
    navigation()->popViewController(false);
    settle();

    // The dialog's button is what sends the evaluation.
    server.replyOnce(api(kEvaluatePath), ok("{}"));
    holdReplies(kEvaluatePath);
    ASSERT_TRUE(tapButton(row(screen, Which::Seed, 0), "评价"));
    settle();
    auto presenter = screen->notiAlertController();
    // The 评价 button opens a dialog through the screen's presenter, and nothing is sent until the
    // dialog's button is tapped.
    ASSERT_TRUE(presenter && presenter->presentingViewController());
    auto dialog = std::dynamic_pointer_cast<live::HintAlertView>(presenter->contentView());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(TouchDriver::tap(dialog->buttons()[0]));
    // The second tap on the dialog's button is not asserted; the single evaluation request at the
    // end is what counts.
    TouchDriver::tap(dialog->buttons()[0]);
    ASSERT_TRUE(awaitHeld(kEvaluatePath, 1));
    ASSERT_TRUE(releaseInOrder({held(kEvaluatePath, 1)}));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(requestsTo(kEvaluatePath).size(), 1u);
}

TEST_F(ViewerViewControllerTest, AnOrderDeletedWhileAnOlderPageIsOutStaysDeleted) {
    auto screen = openViewer({}, {viewerOrder(1, "1", "0"), viewerOrder(2, "3", "0")});
    showSeen(screen);
    server.replyOnce(api(kDeletePath), ok("{}"));
    // Both the list answers and the delete answers are held, so the order in which they land can
    // be chosen.
    holdReplies(kViewerListPath);
    holdReplies(kDeletePath);
    // A pull asked before the delete: the server still lists the order then.
    viewerReplies().add("2", 1, viewerPage({viewerOrder(1, "1", "0"), viewerOrder(2, "3", "0")}, false));
    screen->seedTableView()->setContentOffset({0, 0});
    ASSERT_TRUE(RefreshDriver::pullToRefresh(screen->seedTableView()));
    // The pull's request is held before the delete is tapped, which makes it the older of the two.
    ASSERT_TRUE(awaitHeld(kViewerListPath, 1));
    ASSERT_TRUE(tapButton(row(screen, Which::Seed, 1), "删除"));
    ASSERT_TRUE(awaitHeld(kDeletePath, 1));

    // The delete is answered first, the older pull after it.
    viewerReplies().add("2", 1, viewerPage({viewerOrder(1, "1", "0")}, false));
    // The delete lands before the older pull, whose page still carries v2.
    ASSERT_TRUE(releaseInOrder({held(kDeletePath, 1), held(kViewerListPath, 1)}));
    settle();
    EXPECT_EQ(taskIds(screen->sawArray()), (Texts{"v1"})) << "the older pull does not bring it back";
    // A second seen-list request follows and is held until it is released below.
    ASSERT_TRUE(awaitHeld(kViewerListPath, 2)) << "the seen list is asked again";
    ASSERT_TRUE(releaseInOrder({held(kViewerListPath, 2)}));
    settle();
    EXPECT_EQ(taskIds(screen->sawArray()), (Texts{"v1"}));
    EXPECT_EQ(toasts(screen), Texts{"删除成功"});
    // The refresh header is not left spinning after the stale pull.
    EXPECT_FALSE(screen->refreshHeader(Which::Seed)->isRefreshing());
}

TEST_F(ViewerViewControllerTest, DeleteHidesTheSeenOrderOnTheServerAndTakesItOut) {
    auto screen = openViewer({}, {viewerOrder(1, "1", "0"), viewerOrder(2, "3", "0")});
    showSeen(screen);
    server.replyOnce(api(kDeletePath), ok("{}"));
    ASSERT_TRUE(tapButton(row(screen, Which::Seed, 1), "删除"));
    // Three replies: the two lists on opening and the delete.
    ASSERT_TRUE(awaitReplies(3));
    settle();
    // The delete body carries the order's id together with which "1".
    EXPECT_EQ(lastBody(kDeletePath), R"({"taskId":"v2","which":"1"})");
    EXPECT_EQ(toasts(screen), Texts{"删除成功"});
    EXPECT_EQ(taskIds(screen->sawArray()), (Texts{"v1"}));
    // Unlike a cancel, a delete asks no page again; only the opening page 1 is recorded.
    EXPECT_EQ(pages("2"), (Texts{"1"})) << "nothing more is asked";
}

TEST_F(ViewerViewControllerTest, AFailedActionToastsItsTextAndKeepsTheRows) {
    auto screen = openViewer(viewerOrders(1, 2), {viewerOrder(11, "1", "0")});
    struct Case {
        const char* what;
        const char* path;
        Which which;
        const char* button;
        FixtureServer::Reply reply;
        std::string toast;
    };
    // A refusal toasts the screen's own text for the action, 取消失败 or 操作失败, rather than the
    // server's message, while a 500 toasts ServerError::kText.
    const Case cases[] = {
        {.what = "cancel refused", .path = kCancelPath, .which = Which::NoSee, .button = "取消",
         .reply = refused("主播已接单"), .toast = "取消失败"},
        {.what = "cancel lost", .path = kCancelPath, .which = Which::NoSee, .button = "取消",
         .reply = FixtureServer::Reply::json("down", 500), .toast = qvtest::ServerError::kText},
        {.what = "delete refused", .path = kDeletePath, .which = Which::Seed, .button = "删除", .reply = refused("订单不存在"),
         .toast = "操作失败"},
        {.what = "delete lost", .path = kDeletePath, .which = Which::Seed, .button = "删除",
         .reply = FixtureServer::Reply::json("down", 500), .toast = qvtest::ServerError::kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.which == Which::Seed) showSeen(screen);
        server.replyOnce(api(c.path), c.reply);
        // Counted before the tap, so exactly one more reply is waited for.
        const auto before = server.requestCount();
        ASSERT_TRUE(tapButton(row(screen, c.which, 0), c.button));
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
        EXPECT_EQ(toasts(screen), Texts{c.toast});
        // Neither list loses its rows on a failure.
        EXPECT_EQ(taskIds(screen->willSeeArray()), (Texts{"v1", "v2"}));
        EXPECT_EQ(taskIds(screen->sawArray()), (Texts{"v11"}));
        advance(2.5);
    }
    // No failure asks the not-seen list again: only the opening page 1 is recorded.
    EXPECT_EQ(pages("1"), (Texts{"1"}));
}

TEST_F(ViewerViewControllerTest, ARefundIsAskedOnItsOwnScreenWithTheOrdersIdAndReward) {
    auto screen = openViewer({}, {viewerOrder(7, "1", "1")});
    showSeen(screen);
    ASSERT_TRUE(tapButton(row(screen, Which::Seed, 0), "申请退款"));
    settle();
    // The refund screen is pushed onto the navigation stack above the list.
    auto refund = std::dynamic_pointer_cast<tasks::RefundViewController>(navigation()->topViewController());
    ASSERT_TRUE(refund);
    EXPECT_EQ(refund->taskId(), "v7");
    // Order 7's reward, 50 + 7, passed on as text.
    EXPECT_EQ(refund->qValue(), "57");
    EXPECT_EQ(refund->QValueLabel()->text(), "57");
}

TEST_F(ViewerViewControllerTest, AnEvaluationSendsTheDialogsScoreAndTextThenRefreshesTheSeenList) {
    auto screen = openViewer({}, {viewerOrder(3, "2", "1")});
    showSeen(screen);
    struct Case {
        const char* what;
        bool oneStar;
        std::optional<std::string> text;
        FixtureServer::Reply reply;
        std::string body;
        std::string toast;
        Texts seenPages;
    };
    // Each success asks the seen list's first page again, so seenPages grows from {"1"} on opening
    // to two entries and then three. The refused case asks none and stays at three. An untouched
    // dialog sends cnt "100" and no content key.
    const Case cases[] = {
        {.what = "one star and a text", .oneStar = true, .text = "很好看", .reply = ok("{}"),
         .body = R"({"taskId":"v3","cnt":"40","content":"很好看","source":"2"})", .toast = "评价成功",
         .seenPages = {"1", "1"}},
        {.what = "untouched", .oneStar = false, .text = std::nullopt, .reply = ok("{}"),
         .body = R"({"taskId":"v3","cnt":"100","source":"2"})", .toast = "评价成功", .seenPages = {"1", "1", "1"}},
        {.what = "refused", .oneStar = false, .text = std::nullopt, .reply = refused("已经评价过了"),
         .body = R"({"taskId":"v3","cnt":"100","source":"2"})", .toast = "操作失败", .seenPages = {"1", "1", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A seen page is queued in each case for the reload that follows a successful evaluation.
        viewerReplies().add("2", 1, viewerPage({viewerOrder(3, "2", "1")}, false));
        ASSERT_TRUE(tapButton(row(screen, Which::Seed, 0), "评价"));
        settle();
        auto presenter = screen->notiAlertController();
        ASSERT_TRUE(presenter && presenter->presentingViewController());
        EXPECT_EQ(presenter->style(), ui::AlertPresenter::Style::Alert);
        EXPECT_TRUE(presenter->closesOnBackgroundTap());
        auto dialog = std::dynamic_pointer_cast<live::HintAlertView>(presenter->contentView());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->alertType(), live::HintAlertView::kEvaluation);
        ASSERT_EQ(dialog->buttons().size(), 1u);
        EXPECT_EQ(dialog->buttons()[0]->currentTitle(), "发表评价");
        // Order 3's reward, 53, appears in the dialog's first body label.
        EXPECT_EQ(dialog->bodyLabels()[0]->text(), "您的直播奖励：53Q码");
        if (c.oneStar) {
            // The star view's frame in window coordinates, which is where tapAt takes its point.
            const auto stars = dialog->starView()->convertRect(dialog->starView()->bounds(), nullptr);
            // A fifth of the way along the stars: one star.
            TouchDriver::tapAt(appWindow(), {stars.minX() + stars.width() / 5, stars.midY()});
        }
        if (c.text) { ASSERT_TRUE(qvtest::TextInputDriver::type(dialog->assessTextView(), *c.text)); }
        server.replyOnce(api(kEvaluatePath), c.reply);
        // Counted before the tap, so the one reply awaited is the evaluation's.
        const auto before = server.requestCount();
        ASSERT_TRUE(TouchDriver::tap(dialog->buttons()[0]));
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
        EXPECT_EQ(lastBody(kEvaluatePath), c.body);
        // The dialog closes whether the answer is a success or a refusal.
        EXPECT_FALSE(presenter->presentingViewController()) << "the dialog has closed";
        EXPECT_EQ(toasts(screen), Texts{c.toast});
        EXPECT_EQ(pages("2"), c.seenPages);
        advance(2.5);
    }
}

TEST_F(ViewerViewControllerTest, AnEvaluationAnsweredLateClosesNoLaterDialog) {
    auto screen = openViewer({}, {viewerOrder(3, "2", "1"), viewerOrder(4, "4", "1")});
    showSeen(screen);
    server.replyOnce(api(kEvaluatePath), ok("{}"));
    holdReplies(kEvaluatePath);
    // The first dialog's answer is held so that a second dialog can open before it lands.
    ASSERT_TRUE(tapButton(row(screen, Which::Seed, 0), "评价"));
    settle();
    auto first = screen->notiAlertController();
    auto dialog = std::dynamic_pointer_cast<live::HintAlertView>(first->contentView());
    ASSERT_TRUE(dialog && TouchDriver::tap(dialog->buttons()[0]));
    ASSERT_TRUE(awaitHeld(kEvaluatePath, 1));
    settle();
    EXPECT_FALSE(first->presentingViewController()) << "its button closed it";

    // The viewer opens the next one before the first is answered.
    ASSERT_TRUE(tapButton(row(screen, Which::Seed, 1), "评价"));
    settle();
    auto second = screen->notiAlertController();
    // The second 评价 gets a new presenter rather than reusing the first one.
    ASSERT_NE(second, first);
    ASSERT_TRUE(second->presentingViewController());
    // The seen page for the reload that the first evaluation's success brings.
    viewerReplies().add("2", 1, viewerPage({viewerOrder(3, "2", "0"), viewerOrder(4, "4", "1")}, false));
    ASSERT_TRUE(releaseInOrder({held(kEvaluatePath, 1)}));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(toasts(screen), Texts{"评价成功"});
    // Landing late, the first answer still toasts but leaves the later dialog open.
    EXPECT_TRUE(second->presentingViewController()) << "the later dialog stays open";
    // The held body is the first order's, v3, with the untouched score.
    EXPECT_EQ(lastBody(kEvaluatePath), R"({"taskId":"v3","cnt":"100","source":"2"})");
    // Closed by hand so that no dialog stays up after the test.
    second->dismiss(false);
    settle();
}

TEST_F(ViewerViewControllerTest, CustomerServiceIsCalledAtTheConfiguredNumber) {
    foundation::Settings::shared().set("service.phone", "4008123456");
    auto screen = openViewer({}, {viewerOrder(4, "4", "0")});
    showSeen(screen);
    // Counted before the tap, so exactly one opened URL is checked.
    const auto opened = ui::Application::shared().openedURLs().size();
    ASSERT_TRUE(tapButton(row(screen, Which::Seed, 0), "联系客服"));
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), opened + 1);
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://4008123456");
}

}  // namespace
