// The host's in-room task list: its pages and tabs, what each page asks and when, paging by
// each list's own rule, and what a row's buttons report to the room.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TaskListAlertFixture.h"
#include "foundation/Settings.h"
#include "shell/BaseViewController.h"
#include "support/ListDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraint.h"
#include "ui/ScrollView.h"

using listtest::hostOrder;
using listtest::hostOrders;
using listtest::kHostsPath;
using listtest::wantOrders;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::TaskListAlertCell;
using tasks::TaskListAlertView;

namespace {

class TaskListAlertViewTest : public listtest::TaskListAlertTest {
protected:
    // A page's footer counts as shown exactly when it is not hidden.
    bool footerShows(int page) const { return !list->footer(page)->isHidden(); }
};

}  // namespace

TEST_F(TaskListAlertViewTest, ThreePagesThatOnlyTheTabsTurnAndNothingAskedUntilAPull) {
    // make() replaces a zero frame, or one with zero height, with 375 by 280. The given width of
    // 300 is replaced too. Only a frame with a height is kept as given.
    EXPECT_EQ(TaskListAlertView::make()->frame(), (ui::Rect{0, 0, 375, 280})) << "a zero frame";
    EXPECT_EQ(TaskListAlertView::make({0, 0, 300, 0})->frame(), (ui::Rect{0, 0, 375, 280}))
        << "no height";
    EXPECT_EQ(TaskListAlertView::make({0, 0, 375, 300})->frame(), (ui::Rect{0, 0, 375, 300}))
        << "a frame given";

    open();
    EXPECT_EQ(list->backgroundColor(), ui::Color::white());
    EXPECT_EQ(list->layer()->cornerRadius(), 5);
    EXPECT_TRUE(list->layer()->masksToBounds());
    EXPECT_EQ(list->topView()->frame(), (ui::Rect{0, 0, 375, 44}));
    const auto& pages = list->bottomScrollView();
    // The top view takes 44, so the pages get the rest of the default height: 280 - 44 = 236.
    EXPECT_EQ(pages->frame(), (ui::Rect{0, 44, 375, 236}));
    // The content is three pages wide, 1125. Paging is on but scrolling is off, so only the tabs
    // change the offset.
    EXPECT_EQ(pages->contentSize(), (ui::Size{3 * 375, 236}));
    EXPECT_TRUE(pages->isPagingEnabled());
    EXPECT_FALSE(pages->isScrollEnabled());
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // Tables are tagged 10000 + page and laid side by side at x = 375 × page.
        EXPECT_EQ(list->table(page)->tag(), 10000 + page);
        EXPECT_EQ(list->table(page)->frame(), (ui::Rect{375.0 * page, 0, 375, 236}));
        EXPECT_TRUE(list->footer(page)->isHidden());
        EXPECT_EQ(list->header(page)->lastUpdatedKey(), "TaskListAlertView");
    }
    const auto& top = list->topView();
    EXPECT_EQ(top->acceptButton()->tag(), 100);
    EXPECT_EQ(top->noAcceptButton()->tag(), 101);
    EXPECT_EQ(top->taskHallButton()->tag(), 102);

    // A drag across the pages turns nothing; the tabs do.
    qvtest::ListDriver::drag(pages, {-200, 0});
    // With scrolling off, a drag of -200 leaves the offset at 0.
    EXPECT_EQ(pages->contentOffset().x, 0);
    // The tabs are tapped from the last page back to the first, so every tap really moves the
    // offset.
    for (int page : {2, 1, 0}) {
        SCOPED_TRACE(page);
        tapTab(page);
        EXPECT_EQ(pages->contentOffset().x, 375.0 * page);
        const std::shared_ptr<ui::Button> tabs[] = {top->acceptButton(), top->noAcceptButton(),
                                                    top->taskHallButton()};
        for (int i = 0; i < 3; ++i) {
            // Only the selected tab takes the theme colour; the others are grey 0x2b.
            EXPECT_EQ(tabs[i]->currentTitleColor(),
                      i == page ? shell::BaseViewController::themeColor()
                                : ui::Color::rgb(0x2b / 255.0, 0x2b / 255.0, 0x2b / 255.0));
        }
    }
    advance(5);
    // After five seconds nothing has been asked: neither opening nor turning pages loads a list
    // until a pull.
    EXPECT_EQ(server.requestCount(), 0u) << "opening and switching ask nothing";
}

TEST_F(TaskListAlertViewTest, EachPageAsksItsOwnListAndARoomWithoutIdLeavesTheKeyOut) {
    struct Case {
        const char* what;
        std::optional<std::string> roomId;
        int page;
        std::string path;
        std::vector<std::pair<std::string, std::optional<std::string>>> fields;
    };
    // The accepted list is hType "2" with size 20, and the waiting list is hType "1". A nullopt
    // value means the key must be absent from the body: the hall sends no channelId or roomId, and
    // a room without an id sends no roomId.
    const Case cases[] = {
        {"accepted",
         "30100",
         0,
         kHostsPath,
         {{"hType", "2"}, {"roomId", "30100"}, {"p", "1"}, {"size", "20"}}},
        {"waiting", "30100", 1, kHostsPath, {{"hType", "1"}, {"roomId", "30100"}, {"p", "1"}}},
        {"the hall",
         "30100",
         2,
         listtest::kHallPath,
         {{"pnew", "1"},
          {"pfma", "1"},
          {"phot", "1"},
          {"pticket", "1"},
          {"channelId", std::nullopt},
          {"roomId", std::nullopt},
          {"p", "1"}}},
        {"a room without roomId",
         std::nullopt,
         1,
         kHostsPath,
         {{"hType", "1"}, {"roomId", std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests are cleared for each case, so asked holds only this case's pull. requestCount
        // of 1 also shows that no footer asked another page.
        server.clearRequests();
        open(c.roomId);
        pull(c.page);
        const auto asked = requestsTo(c.path);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(server.requestCount(), 1u);
        for (const auto& [key, value] : c.fields) EXPECT_EQ(bodyField(asked[0], key), value) << key;
        // Each case's pop-up is dismissed here, since TearDown only dismisses the last presenter.
        presenter->dismiss(false);
        settle();
    }
}

TEST_F(TaskListAlertViewTest, ARowsButtonsReportTheOperationAndTheTaskIdOfTheirPage) {
    // The accepted page gets one live order ("1"), and the waiting page gets two waiting orders
    // ("0"). Each is answered whichever order the two hosts' requests arrive in.
    scriptHostsByType({hostOrder(1, "1")}, {hostOrder(2, "0"), hostOrder(3, "0")});
    scriptHall(wantOrders(7, 1));
    open();
    for (int page = 0; page < 3; ++page) pull(page);

    struct Case {
        const char* what;
        int page;
        long row;
        bool sub;  // subRightButton, else rightButton
        std::vector<std::string> reported;
    };
    // Reports read "<operation> <taskId>". On the waiting page the right button gives 1 and the
    // sub button gives 2. The hall's button gives 1 with the want order's id. The accepted page's
    // button is disabled, so it reports nothing.
    const Case cases[] = {
        {"waiting 接受", 1, 0, false, {"1 o2"}},
        {"waiting 拒绝", 1, 1, true, {"2 o3"}},
        {"hall 抢单: the order's own id", 2, 0, false, {"1 w7"}},
        {"accepted: a disabled state", 0, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // reports is cleared for each case, so each expectation sees only its own tap.
        reports.clear();
        tapTab(c.page);
        auto cell = rowCell(c.page, c.row);
        ASSERT_TRUE(cell);
        const auto& button = c.sub ? cell->subRightButton() : cell->rightButton();
        TouchDriver::tap(button);
        runUntilIdle();
        EXPECT_EQ(reports, c.reported);
    }
    // The hall cell's taskInfo has no id, while rightDatas still holds w7. So the reported id
    // comes from the list's own data, not from the cell.
    EXPECT_EQ(rowCell(2, 0)->taskInfo().taskId, std::nullopt)
        << "the hall row shows a copy without the id";
    EXPECT_EQ(list->rightDatas()[0].taskId, "w7");
    EXPECT_TRUE(presenter->presentingViewController() && !presenter->isBeingDismissed()) << "the list stays open";
}

TEST_F(TaskListAlertViewTest, WithoutAnOperationEveryButtonIsInert) {
    scriptHosts(std::vector<tasks::HroomTaskOutroom>{hostOrder(2, "0")});
    scriptHall(wantOrders(7, 1));
    // recording is false, so no operation block is set. The taps below still land (tap returns
    // true), yet nothing may be recorded.
    open("30100", false);
    pull(1);
    pull(2);
    for (auto [page, sub] : {std::pair{1, false}, std::pair{1, true}, std::pair{2, false}}) {
        tapTab(page);
        auto cell = rowCell(page, 0);
        EXPECT_TRUE(TouchDriver::tap(sub ? cell->subRightButton() : cell->rightButton()));
    }
    runUntilIdle();
    EXPECT_TRUE(reports.empty());
}

TEST_F(TaskListAlertViewTest, TheHostsListsPageByRowsAndTheHallByHasNextPage) {
    struct Step {
        const char* what;
        int page;
        std::string act;                  // "pull", "more"
        std::optional<std::size_t> rows;  // the reply's rows; none: refused
        bool hasNext;                     // the hall's only
        std::vector<std::string> asked;
        std::size_t shown;
        bool footer;
        std::int64_t next;
        std::vector<std::string> toasts;
    };
    // The steps run in order on one open list, and each expects the state the previous step left.
    // Hosts' lists keep their footer while a reply has rows and hide it on an empty reply. The
    // hall follows hasNext instead. For example, page 3 with 5 rows keeps the footer and next
    // becomes 4. A refusal keeps 4. An empty reply hides the footer and moves next to 5.
    const std::vector<Step> steps = {
        {.what = "a full hosts' page shows the footer", .page = 1, .act = "pull", .rows = 20, .hasNext = false,
         .asked = {"1"}, .shown = 20, .footer = true, .next = 2, .toasts = {}},
        {.what = "pulled again: one copy of page 1", .page = 1, .act = "pull", .rows = 20, .hasNext = false,
         .asked = {"1"}, .shown = 20, .footer = true, .next = 2, .toasts = {}},
        {.what = "page 2", .page = 1, .act = "more", .rows = 20, .hasNext = false, .asked = {"2"}, .shown = 40,
         .footer = true, .next = 3, .toasts = {}},
        {.what = "page 3", .page = 1, .act = "more", .rows = 5, .hasNext = false, .asked = {"3"}, .shown = 45,
         .footer = true, .next = 4, .toasts = {}},
        {.what = "a failed load-more keeps rows, page and footer", .page = 1, .act = "more", .rows = std::nullopt,
         .hasNext = false, .asked = {"4"}, .shown = 45, .footer = true, .next = 4, .toasts = {"获取失败"}},
        {.what = "an empty reply ends it: the footer hides", .page = 1, .act = "more", .rows = 0, .hasNext = false,
         .asked = {"4"}, .shown = 45, .footer = false, .next = 5, .toasts = {}},
        {.what = "a refresh starts again at page 2", .page = 1, .act = "pull", .rows = 20, .hasNext = false,
         .asked = {"1"}, .shown = 20, .footer = true, .next = 2, .toasts = {}},
        {.what = "and asks it next", .page = 1, .act = "more", .rows = 20, .hasNext = false, .asked = {"2"},
         .shown = 40, .footer = true, .next = 3, .toasts = {}},
        {.what = "the accepted page keeps its own counter", .page = 0, .act = "pull", .rows = 20, .hasNext = false,
         .asked = {"1"}, .shown = 20, .footer = true, .next = 2, .toasts = {}},
        {.what = "a hall page with more", .page = 2, .act = "pull", .rows = 20, .hasNext = true, .asked = {"1"},
         .shown = 20, .footer = true, .next = 2, .toasts = {}},
        {.what = "a hall page with rows but no more hides the footer", .page = 2, .act = "more", .rows = 4,
         .hasNext = false, .asked = {"2"}, .shown = 24, .footer = false, .next = 3, .toasts = {}},
    };
    open();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // Clearing per step makes pagesAsked list only the pages this step asked.
        server.clearRequests();
        const std::string path = s.page == 2 ? listtest::kHallPath : kHostsPath;
        if (s.page == 2) {
            // One reply is scripted for the one request expected. rows of none scripts a refusal
            // with that list's message.
            scriptHall(
                s.rows ? std::optional(wantOrders(100, static_cast<int>(*s.rows))) : std::nullopt,
                s.hasNext);
        } else {
            scriptHosts(s.rows ? std::optional(hostOrders(100, static_cast<int>(*s.rows)))
                               : std::nullopt);
        }
        // A pull goes through pull(), which holds the reply until the drag ends. A load-more turns
        // to the page and scrolls its footer into view.
        if (s.act == "pull") {
            pull(s.page);
        } else {
            tapTab(s.page);
            scrollToEnd(s.page);
        }
        EXPECT_EQ(pagesAsked(path), s.asked);
        // Page 0 reads leftDatas, page 1 centerDatas and page 2 rightDatas.
        const std::size_t shown = s.page == 0   ? list->leftDatas().size()
                                  : s.page == 1 ? list->centerDatas().size()
                                                : list->rightDatas().size();
        EXPECT_EQ(shown, s.shown);
        EXPECT_EQ(list->table(s.page)->numberOfRowsInSection(0), static_cast<long>(s.shown));
        EXPECT_EQ(footerShows(s.page), s.footer);
        // pageIndex is the next page the list will ask for.
        EXPECT_EQ(list->pageIndex(s.page), s.next);
        EXPECT_FALSE(list->header(s.page)->isRefreshing());
        EXPECT_FALSE(list->footer(s.page)->isRefreshing());
        EXPECT_EQ(WidgetFinder::toastTexts(list), s.toasts) << "failures toast on the pop-up";
        advance(3.5);  // the toasts run out
    }
    // centerDatas still holds the 40 rows from the refresh and load-more steps; the later accepted
    // and hall steps did not touch it.
    EXPECT_EQ(list->centerDatas().size(), 40u) << "the other pages kept theirs";
}

TEST_F(TaskListAlertViewTest, AFailedLoadMoreEndsOnlyTheFooter) {
    // A full first page with hasNext keeps the hall's footer, so scrolling to it asks page 2.
    scriptHall(wantOrders(1, 20), true);
    open();
    pull(2);
    server.clearRequests();
    auto held = refused("大厅加载失败");
    // The refusal is held for 30 seconds, so the request can be seen in flight with the footer
    // spinning before releaseHeldReplies delivers it.
    held.delaySeconds = 30;
    server.replyOnce(api(listtest::kHallPath), held);
    qvtest::RefreshDriver::scrollFooterIntoView(list->table(2));
    advance(0.1);
    ASSERT_TRUE(server.waitForRequestsFor(api(listtest::kHallPath), 1, kWait));
    EXPECT_TRUE(list->footer(2)->isRefreshing());
    EXPECT_FALSE(list->header(2)->isRefreshing());
    server.releaseHeldReplies();
    // Waiting for as many replies as requests so far means the held refusal has been answered.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_FALSE(list->footer(2)->isRefreshing()) << "the spinner stops";
    EXPECT_EQ(list->header(2)->state(), ui::RefreshControl::State::Idle) << "the header stays idle";
    EXPECT_EQ(WidgetFinder::toastTexts(list), std::vector<std::string>{"大厅加载失败"});
    // After the refusal, the 20 rows and the next page, 2, are both kept.
    EXPECT_EQ(list->rightDatas().size(), 20u);
    EXPECT_EQ(list->pageIndex(2), 2);
}

TEST_F(TaskListAlertViewTest, OpeningsWithEveryPagePulledLeaveNothingBehind) {
    // Each visit opens the list, pulls all three pages and dismisses with animation. It then drops
    // the presenter and the list, so the fixture holds no reference to the visit's views, and
    // waits 3.5 seconds for toasts and animations to end.
    const auto cycle = [&] {
        open();
        for (int page = 0; page < 3; ++page) pull(page);
        presenter->dismiss(true);
        settle();
        presenter.reset();
        list.reset();
        advance(3.5);
    };
    expectVisitsLeaveNothingBehind(cycle);
}
