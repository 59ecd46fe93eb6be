#pragma once

// The task hall's fixture: the task detail's (the room fixture with a signed-in user in the
// main tab bar, the app's registrations, the shipped replies, the grab's question and the host
// screens it pushed) plus the hall pushed on the home tab with scripted pages, the user's pulls,
// load-mores, sort taps and row taps, and a social kit with every app installed that records
// its posts and completes each with 200.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TaskDetailFixture.h"
#include "shell/ShareAlertView.h"
#include "shell/ShareImage.h"
#include "social/SocialKit.h"
#include "social/SocialPlatform.h"
#include "support/InstalledApps.h"
#include "support/RefreshDriver.h"
#include "tasks/SortButton.h"
#include "tasks/TaskHallCell.h"
#include "tasks/TaskHallHeaderView.h"
#include "tasks/TaskHallHeaderViewBottom.h"
#include "tasks/TaskHallViewController.h"
#include "ui/AlertPresenter.h"
#include "ui/IndexPath.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "widgets/RLKDownMenuView.h"

namespace halltest {

inline constexpr const char* kHallPath = "/open/getWantTaskList";
inline constexpr const char* kChannelsPath = "/open/homeChannels";
inline constexpr const char* kWantPath = "/confined/wantAndCancelTask";
inline constexpr const char* kSharePath = "/open/generalContent";

// A want order numbered `n` (task id "h<n>") of another user.
inline tasks::TaskInfo hallOrder(int n, bool wanted = false, std::int64_t count = 10) {
    tasks::TaskInfo o = tasktest::order("h" + std::to_string(n));
    o.reservationed = wanted;
    o.reservationCount = count;
    return o;
}
// `count` orders numbered from `first`.
inline std::vector<tasks::TaskInfo> hallOrders(int first, int count) {
    std::vector<tasks::TaskInfo> out;
    for (int i = 0; i < count; ++i) out.push_back(hallOrder(first + i));
    return out;
}

class TaskHallTest : public tasktest::TaskDetailTest {
protected:
    void SetUp() override {
        TaskDetailTest::SetUp();
        qvtest::InstalledApps::only(social::kAllPlatforms);
        social::SocialKit::resetShared();
        kit().setup(social::SocialKeys::fromSettings());
        kit().setRecording(true);
        kit().scriptPosts(social::SocialKit::PostScript::complete(social::code::kSuccess));
    }
    void TearDown() override {
        widgets::RLKDownMenuView::hiddenMenu();
        shell::ShareImage::setFetcher(nullptr);
        TaskDetailTest::TearDown();
        social::SocialKit::resetShared();
    }

    static social::SocialKit& kit() { return social::SocialKit::shared(); }

    // The next hall page the server answers (none: refused with "大厅加载失败"), held back
    // `delay` real seconds (until released) when given.
    void scriptPage(const std::optional<std::vector<tasks::TaskInfo>>& orders, bool hasNext = false,
                    double delay = 0) {
        auto reply = orders ? page(jsonTexts(*orders), hasNext) : refused("大厅加载失败");
        reply.delaySeconds = delay;
        server.replyOnce(api(kHallPath), reply);
    }

    // A new hall pushed on the home tab, its first page and its channels answered.
    std::shared_ptr<tasks::TaskHallViewController> openHall() {
        return showHall(tasks::TaskHallViewController::make(), 2);
    }
    // `hall` pushed on the home tab; `requests` (the first page and the channels of a new
    // hall, none for a kept one) awaited.
    std::shared_ptr<tasks::TaskHallViewController> showHall(
        std::shared_ptr<tasks::TaskHallViewController> hall, std::size_t requests) {
        const auto before = server.requestCount();
        homeNavigation()->pushViewController(hall, true);
        settle();
        advance(0.1);
        EXPECT_TRUE(awaitReplies(before + requests));
        settle();
        return hall;
    }

    // A pull from the top of the list, answered.
    void pull(const tasks::TaskHallViewController& hall) {
        const auto before = server.requestCount();
        hall.tableView()->setContentOffset({0, 0});
        ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(hall.tableView()));
        advance(0.1);
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
    }
    // The list scrolled to its end; answered when a request went out.
    void scrollToEnd(const tasks::TaskHallViewController& hall) {
        const auto before = server.requestCount();
        qvtest::RefreshDriver::scrollFooterIntoView(hall.tableView());
        advance(0.1);
        if (hall.paging().isLoadingMore()) { EXPECT_TRUE(awaitReplies(before + 1)); }
        settle();
        hall.tableView()->setContentOffset({0, 0});
    }

    // The strip under the header's banner.
    static std::shared_ptr<tasks::TaskHallHeaderViewBottom> strip(
        const tasks::TaskHallViewController& hall) {
        return hall.headerView()->bottom();
    }
    // The user's tap on sort button `index` (0 "奖励" ... 3 "门票"), the refresh answered.
    void tapSort(const tasks::TaskHallViewController& hall, std::size_t index) {
        const auto before = server.requestCount();
        hall.tableView()->setContentOffset({0, 0});
        ASSERT_TRUE(qvtest::TouchDriver::tap(strip(hall)->sortButtons().at(index)));
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
    }

    // The channel menu's titles, and the user's tap on one of its rows.
    static std::vector<std::string> menuTitles() {
        return widgets::RLKDownMenuView::sharedInstance()->datas();
    }
    void tapMenuRow(long row) {
        auto table = widgets::RLKDownMenuView::sharedInstance()->tableView();
        table->layoutIfNeeded();
        ASSERT_TRUE(
            qvtest::TouchDriver::tap(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))));
        runUntilIdle();
    }

    // The row showing `row`, scrolled into view.
    static std::shared_ptr<tasks::TaskHallCell> rowCell(const tasks::TaskHallViewController& hall,
                                                        long row) {
        const auto path = ui::IndexPath::forRow(row, 0);
        hall.tableView()->scrollToRow(path, ui::TableView::ScrollPosition::Middle, false);
        hall.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<tasks::TaskHallCell>(
            hall.tableView()->cellForRowAtIndexPath(path));
    }

    // The pages the hall asked for since the record was last cleared.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& r : requestsTo(kHallPath))
            pages.push_back(bodyField(r, "p").value_or("-"));
        return pages;
    }
    // The sort flags and channel of a hall request as "pfma pnew phot pticket channel".
    static std::string flagsOf(const qvtest::FixtureServer::RecordedRequest& request) {
        std::string out;
        for (const char* key : {"pfma", "pnew", "phot", "pticket"})
            out += bodyField(request, key).value_or("-") + " ";
        return out + bodyField(request, "channelId").value_or("none");
    }
    std::vector<std::string> taskIds(const tasks::TaskHallViewController& hall) const {
        std::vector<std::string> ids;
        for (const auto& o : hall.datas()) ids.push_back(o.taskId.value_or(""));
        return ids;
    }
    // The share panel presented over the window, or null.
    std::shared_ptr<shell::ShareAlertView> sharePanel() const {
        auto sheet = qvtest::WidgetFinder::presentedSheet(*appWindow());
        return sheet ? std::dynamic_pointer_cast<shell::ShareAlertView>(sheet->contentView())
                     : nullptr;
    }
};

}  // namespace halltest
