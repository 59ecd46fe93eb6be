// The task lists that page (the task hall, the host's "想看我" orders, the viewer's seen orders
// and the want-order form's host chooser) keep the paging contract: qvtest::PagedScreenContract walks each through refreshes,
// load-mores to the last page, failures and a stale page. What is a list's own (its rows, its
// sorts and channels, its other list) stays in its screen's test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrderListFixture.h"
#include "TaskHallFixture.h"
#include "WantOrderFixture.h"
#include "models/profile/FocusUser.h"
#include "tasks/ChooseHostViewController.h"
#include "support/PagedScreenContract.h"
#include "support/ServerError.h"
#include "support/TouchDriver.h"
#include "tasks/HostViewController.h"
#include "tasks/ViewerHeaderView.h"
#include "tasks/ViewerViewController.h"
#include "ui/TableView.h"

namespace {

using qvtest::PagedScreen;
using qvtest::ScreenTest;

// A reference dynamic_cast throws std::bad_cast when the screen is not a Screen, so a list entry
// paired with the wrong screen fails its case instead of reading through a null pointer.
template <class Screen>
Screen& taskListAs(ui::ViewController& screen) {
    return dynamic_cast<Screen&>(screen);
}

class TaskHallPagingTest : public halltest::TaskHallTest, public ::testing::WithParamInterface<PagedScreen> {
public:
    // One entry, for the hall. Its page lambda passes 100 * p as the first order's index, so page
    // 1 starts at 100 and page 2 at 200, and `more` tells the contract whether a next page
    // follows.
    static std::vector<PagedScreen> lists() {
        return {
            {.name = "TaskHall",
             .path = halltest::kHallPath,
             .page = [](int p, int count, bool more) { return page(jsonTexts(halltest::hallOrders(100 * p, count)), more); },
             .open = [](ScreenTest& test) { return static_cast<TaskHallPagingTest&>(test).openHall(); },
             .list = [](ui::ViewController& screen) { return taskListAs<tasks::TaskHallViewController>(screen).tableView(); },
             .rowsShown =
                 [](ui::ViewController& screen) {
                     // The contract counts rows in the table's first section; the count is cast to
                     // std::size_t to compare with the contract's own counts.
                     return static_cast<std::size_t>(
                         taskListAs<tasks::TaskHallViewController>(screen).tableView()->numberOfRowsInSection(0));
                 },
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal}},
        };
    }
};

// Runs the whole contract against the list that GetParam() picked for this instance.
TEST_P(TaskHallPagingTest, KeepsThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }

// lists() is read once, when the suite is instantiated, and caseName gives each list's case its
// name.
INSTANTIATE_TEST_SUITE_P(Tasks, TaskHallPagingTest, ::testing::ValuesIn(TaskHallPagingTest::lists()),
                         qvtest::PagedScreenContract::caseName);

// Groups the two order lists that load when a screen with two tables opens; each entry opens its
// screen through one of the private helpers below.
class OrderListsPagingTest : public ordertest::OrderListTest, public ::testing::WithParamInterface<PagedScreen> {
public:
    // Each entry shares its screen's path with that screen's other list, so `match` picks its
    // requests by hType "1" or vType "2". The host list ignores `more` in its page lambda because
    // its end is an empty page, not a flag.
    static std::vector<PagedScreen> lists() {
        return {
            // Each order is a section of its own; the list ends with an empty page.
            {.name = "HostOrdersNotSeen",
             .path = ordertest::kHostListPath,
             .match = {{"hType", "1"}},
             .page = [](int p, int count, bool) { return hostList(ordertest::hostOrders(100 * p, count)); },
             .open = [](ScreenTest& test) { return static_cast<OrderListsPagingTest&>(test).opened(tasks::HostViewController::make()); },
             .list = [](ui::ViewController& screen) { return taskListAs<tasks::HostViewController>(screen).noSeeTableView(); },
             .rowsShown =
                 [](ui::ViewController& screen) {
                     // Counted in sections, not rows, because each host order is a section of its
                     // own.
                     return static_cast<std::size_t>(
                         taskListAs<tasks::HostViewController>(screen).noSeeTableView()->numberOfSections());
                 },
             .endsBy = PagedScreen::EndsBy::EmptyPage,
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {"获取失败"}},
            // A failed page hides the footer until a refresh.
            {.name = "ViewerOrdersSeen",
             .path = ordertest::kViewerListPath,
             .match = {{"vType", "2"}},
             .page = [](int p, int count, bool more) { return viewerPage(ordertest::viewerOrders(100 * p, count), more); },
             .open = [](ScreenTest& test) { return static_cast<OrderListsPagingTest&>(test).openedSeen(); },
             .list = [](ui::ViewController& screen) { return taskListAs<tasks::ViewerViewController>(screen).seedTableView(); },
             .rowsShown =
                 [](ui::ViewController& screen) {
                     return static_cast<std::size_t>(
                         taskListAs<tasks::ViewerViewController>(screen).seedTableView()->numberOfRowsInSection(0));
                 },
             .failureHidesFooter = true,
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal}},
        };
    }

private:
    // `screen` pushed over a plain root, both its lists answered.
    std::shared_ptr<ui::ViewController> opened(const std::shared_ptr<ui::ViewController>& screen) {
        showRoot();
        push(screen);
        // Two replies because opening asks both lists of the screen. EXPECT is used rather than
        // ASSERT because this helper returns a value.
        EXPECT_TRUE(awaitReplies(2));
        settle();
        return screen;
    }
    // The viewer's orders with the seen list shown (the header's right button, its fade run).
    std::shared_ptr<ui::ViewController> openedSeen() {
        auto screen = tasks::ViewerViewController::make();
        opened(screen);
        // The tap only starts the switch; advancing by kFadeDuration lets the seen table finish
        // fading in before the contract reads it.
        EXPECT_TRUE(qvtest::TouchDriver::tap(screen->headerView()->seedButton()));
        advance(tasks::ViewerViewController::kFadeDuration);
        settle();
        return screen;
    }
};

TEST_P(OrderListsPagingTest, KeepsThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Tasks, OrderListsPagingTest, ::testing::ValuesIn(OrderListsPagingTest::lists()),
                         qvtest::PagedScreenContract::caseName);

class HostChooserPagingTest : public wantordertest::WantOrderTest, public ::testing::WithParamInterface<PagedScreen> {
public:
    // One entry: the chooser of followed hosts, opened from the want-order form.
    static std::vector<PagedScreen> lists() {
        return {
            {.name = "FollowedHostChooser",
             .path = wantordertest::kFollowPath,
             .page = [](int p, int count, bool more) { return page(jsonTexts(followedHosts(100 * p, count)), more); },
             .open =
                 [](ScreenTest& test) -> std::shared_ptr<ui::ViewController> {
                     // The cast holds because the contract runs with this fixture as its
                     // ScreenTest.
                     auto& self = static_cast<HostChooserPagingTest&>(test);
                     // The form is kept in form_ so it stays alive while the chooser opened over
                     // it is tested.
                     self.form_ = self.openForm();
                     return self.openChooser(*self.form_);
                 },
             .list = [](ui::ViewController& screen) { return taskListAs<tasks::ChooseHostViewController>(screen).tableView(); },
             .rowsShown =
                 [](ui::ViewController& screen) {
                     return static_cast<std::size_t>(
                         taskListAs<tasks::ChooseHostViewController>(screen).tableView()->numberOfRowsInSection(0));
                 },
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal}},
        };
    }

private:
    // Builds hosts numbered from first to first + count - 1, each with its id, name, avatar and
    // sign line built from its number. followedHosts(200, 2) gives h200 and h201, and a count of
    // zero or less gives none.
    static std::vector<profile::FocusUser> followedHosts(int first, int count) {
        std::vector<profile::FocusUser> out;
        for (int n = first; n < first + count; ++n) {
            profile::FocusUser u;
            u.userId = "h" + std::to_string(n);
            u.name = "主播" + std::to_string(n);
            u.avatar = "http://127.0.0.1/images/avatar-" + std::to_string(n) + ".png";
            u.signLine = "签名" + std::to_string(n);
            u.gender = 1;
            u.live = "1";
            out.push_back(u);
        }
        return out;
    }

    // Holds the want-order form that .open creates, for the length of the case.
    std::shared_ptr<Form> form_;
};

TEST_P(HostChooserPagingTest, KeepsThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Tasks, HostChooserPagingTest, ::testing::ValuesIn(HostChooserPagingTest::lists()),
                         qvtest::PagedScreenContract::caseName);

}  // namespace
