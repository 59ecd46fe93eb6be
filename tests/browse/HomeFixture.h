#pragma once

// The home tab's fixture: the channel fixture (a signed-in viewer in the main tab bar, the
// server answering with the shipped fixtures, rooms 30001-30003 with their groups) plus the home
// screen pushed on the home tab's stack with scripted want orders and hottest rooms, recording
// doubles behind the task screens' seams, and the user's pulls, load-mores and taps.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChannelFixture.h"
#include "browse/HotWantSeeCell.h"
#include "browse/LiveHeaderView.h"
#include "browse/LiveViewController.h"
#include "models/tasks/TaskInfo.h"
#include "support/RefreshDriver.h"
#include "support/ScreenSeamRecorder.h"
#include "support/TouchDriver.h"
#include "ui/IndexPath.h"

namespace hometest {

inline constexpr const char* kTasksPath = "/open/getHottestTasks";
inline constexpr const char* kHotPath = "/open/getHotestLive";
inline constexpr const char* kMarkPath = "/confined/wantAndCancelTask";

// A want order numbered `n` (task id "t<n>") with `tagCount` tags.
inline tasks::TaskInfo order(int n, std::size_t tagCount = 2, bool marked = false, std::int64_t count = 10) {
    tasks::TaskInfo o;
    o.taskId = "t" + std::to_string(n);
    o.taskTitle = "想看的第" + std::to_string(n) + "件事";
    o.savatar = "";
    o.taskBeginDate = "2026-12-20 20:00";
    o.quenvoxAmt = "50";
    o.ticketAmt = "5";
    o.expectTicketIncome = "250";
    o.reservationCount = count;
    o.reservationed = marked;
    for (std::size_t i = 0; i < tagCount; ++i) {
        shell::TagModel tag;
        tag.tagId = std::to_string(i);
        tag.tagName = "标签" + std::to_string(i);
        o.tags.push_back(tag);
    }
    return o;
}

// `count` orders numbered from `first`.
inline std::vector<tasks::TaskInfo> orders(int first, int count) {
    std::vector<tasks::TaskInfo> out;
    for (int i = 0; i < count; ++i) out.push_back(order(first + i));
    return out;
}

class HomeTest : public channeltest::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        // The app's registrations put the real task detail behind its seam; the doubles take
        // it back unless the test goes on to the real screens.
        if (recordTaskScreens) seams.fill();
    }

    // The next want-order page the server answers (none: refused with "服务器忙").
    void scriptOrders(const std::optional<std::vector<tasks::TaskInfo>>& list, bool hasNext = false,
                      double delay = 0) {
        auto reply = list ? page(jsonTexts(*list), hasNext) : refused("服务器忙");
        reply.delaySeconds = delay;
        server.replyOnce(api(kTasksPath), reply);
    }
    // The next hottest-lives reply (none: refused).
    void scriptHot(const std::optional<std::vector<live::LiveInfo>>& rooms, double delay = 0) {
        auto reply = rooms ? page(jsonTexts(*rooms), false) : refused("服务器忙");
        reply.delaySeconds = delay;
        server.replyOnce(api(kHotPath), reply);
    }

    // The home screen pushed on the home tab's stack, its first refresh answered.
    std::shared_ptr<browse::LiveViewController> openHome() {
        const auto before = server.requestCount();
        auto screen = browse::LiveViewController::make();
        homeNavigation()->pushViewController(screen, true);
        settle();
        advance(0.1);
        EXPECT_TRUE(awaitReplies(before + 2));
        settle();
        return screen;
    }

    // A pull from the top of the list, answered.
    void pull(const browse::LiveViewController& screen, std::size_t replies = 2) {
        const auto before = server.requestCount();
        screen.tableView()->setContentOffset({0, 0});
        ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen.tableView()));
        advance(0.1);
        ASSERT_TRUE(awaitReplies(before + replies));
        settle();
    }
    // The list scrolled to its end; answered when a request went out.
    void scrollToEnd(const browse::LiveViewController& screen) {
        const auto before = server.requestCount();
        screen.tableView()->setContentOffset({0, 0});
        qvtest::RefreshDriver::scrollFooterIntoView(screen.tableView());
        advance(0.1);
        if (screen.paging().isLoadingMore()) {
            EXPECT_TRUE(awaitReplies(before + 1));
        }
        settle();
    }

    // The row showing `row`, scrolled into view.
    static std::shared_ptr<browse::HotWantSeeCell> rowCell(const browse::LiveViewController& screen, long row) {
        const auto path = ui::IndexPath::forRow(row, 0);
        screen.tableView()->scrollToRow(path, ui::TableView::ScrollPosition::Middle, false);
        screen.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<browse::HotWantSeeCell>(screen.tableView()->cellForRowAtIndexPath(path));
    }

    std::vector<std::string> taskIds(const browse::LiveViewController& screen) const {
        std::vector<std::string> ids;
        for (const auto& o : screen.datas()) ids.push_back(o.taskId.value_or(""));
        return ids;
    }

    qvtest::ScreenSeamRecorder seams;
    // Whether the doubles stand behind the task screens' seams (set before SetUp).
    bool recordTaskScreens = true;
};

}  // namespace hometest
