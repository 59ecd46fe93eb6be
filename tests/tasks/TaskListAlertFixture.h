#pragma once

// The room's task pop-ups on their own: a plain screen presenting them as the room does (a
// bottom sheet closed by a background tap). For the host's task list: a room with a roomId, the
// list's reports recorded, scripted pages and the user's tab taps, pulls and load-mores.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/live/LiveInfo.h"
#include "models/tasks/HroomTaskOutroom.h"
#include "models/tasks/TaskInfo.h"
#include "shell/BaseViewController.h"
#include "support/RefreshDriver.h"
#include "support/ScreenTest.h"
#include "support/TouchDriver.h"
#include "tasks/TaskListAlertCell.h"
#include "tasks/TaskListAlertTopView.h"
#include "tasks/TaskListAlertView.h"
#include "tasks/TaskScreens.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/IndexPath.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"

namespace listtest {

inline constexpr const char* kHostsPath = "/confined/hosterList";
inline constexpr const char* kHallPath = "/open/getWantTaskList";

// An order of the host's lists numbered `n` (task id "o<n>").
inline tasks::HroomTaskOutroom hostOrder(int n, const std::string& oStatus = "1") {
    tasks::HroomTaskOutroom o;
    o.taskId = "o" + std::to_string(n);
    o.sendUserId = "101" + std::to_string(n);
    o.sname = "用户" + std::to_string(n);
    o.savatar = "http://127.0.0.1/images/avatar-demo.png";
    o.title = "唱一首歌";
    o.content = "唱一首晴天";
    o.rewardAmt = "50";
    o.ticketAmt = "5";
    o.channelName = "音乐";
    o.oStatus = oStatus;
    o.time = "2026-12-20 20:00";
    return o;
}
inline std::vector<tasks::HroomTaskOutroom> hostOrders(int first, int count) {
    std::vector<tasks::HroomTaskOutroom> out;
    for (int i = 0; i < count; ++i) out.push_back(hostOrder(first + i));
    return out;
}
// A want order of the hall numbered `n` (task id "w<n>").
inline tasks::TaskInfo wantOrder(int n) {
    tasks::TaskInfo o;
    o.taskId = "w" + std::to_string(n);
    o.sname = "发布人" + std::to_string(n);
    o.savatar = "http://127.0.0.1/images/avatar-host1.png";
    o.channelName = "户外";
    o.quenvoxAmt = "80";
    o.taskContent = "夜爬城市最高的山";
    o.taskTitle = "夜爬";
    return o;
}
inline std::vector<tasks::TaskInfo> wantOrders(int first, int count) {
    std::vector<tasks::TaskInfo> out;
    for (int i = 0; i < count; ++i) out.push_back(wantOrder(first + i));
    return out;
}

class TaskListAlertTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        tasks::TaskScreens::registerAll();
        // Unscripted asks (a footer that comes into view under a short page asks the next one
        // at once) find nothing more.
        server.reply(api(kHostsPath), ok(R"({"dataList": []})"));
        server.reply(api(kHallPath), page({}, false));
        screen = show(shell::BaseViewController::make());
    }
    void TearDown() override {
        if (presenter) presenter->dismiss(false);
        presenter.reset();
        list.reset();
        screen.reset();
        tasks::TaskScreens::reset();
        ScreenTest::TearDown();
    }

    // The list for a room (none: a room without a roomId), presented as the room does; its
    // reports recorded as "<operation> <taskId>" unless `recording` is false.
    std::shared_ptr<tasks::TaskListAlertView> open(
        const std::optional<std::string>& roomId = "30100", bool recording = true) {
        list = tasks::TaskListAlertView::make();
        auto room = std::make_shared<live::LiveInfo>();
        room->roomId = roomId;
        list->setLiveInfo(room);
        if (recording) {
            list->setOperation([this](int operation, const std::optional<std::string>& taskId) {
                reports.push_back(std::to_string(operation) + " " + taskId.value_or("none"));
            });
        }
        present(list, list->frame().size);
        return list;
    }
    // `popup` at `size` as a bottom sheet over the screen, as the room shows it.
    void present(const std::shared_ptr<ui::View>& popup, ui::Size size) {
        popup->setFrame({0, 0, size.width, size.height});
        presenter = ui::AlertPresenter::make(popup, ui::AlertPresenter::Style::ActionSheet, true);
        presenter->present(screen, true);
        settle();
    }

    // The tab of `page` tapped and the page scrolled into view.
    void tapTab(int page) {
        const auto& top = list->topView();
        const std::shared_ptr<ui::Button> tabs[] = {top->acceptButton(), top->noAcceptButton(),
                                                    top->taskHallButton()};
        ASSERT_TRUE(qvtest::TouchDriver::tap(tabs[page]));
        advance(0.5);
        settle();
    }
    // The next reply of a hosts' list (none: refused) or of the hall (none: refused).
    void scriptHosts(const std::optional<std::vector<tasks::HroomTaskOutroom>>& orders) {
        server.replyOnce(api(kHostsPath), orders ? hostsReply(*orders) : refused("获取失败"));
    }
    // The first page of each hosts' list by its type ("2" accepted, "1" waiting), whatever
    // order the two lists' requests reach the server in: a page with rows asks the next one as
    // soon as its footer shows, which may be before or after the other list's pull. Later
    // pages are empty.
    void scriptHostsByType(const std::vector<tasks::HroomTaskOutroom>& accepted,
                           const std::vector<tasks::HroomTaskOutroom>& waiting) {
        server.onRequest(api(kHostsPath), [first = hostsReply(accepted), second = hostsReply(waiting)](
                                              const qvtest::FixtureServer::RecordedRequest& request) {
            if (bodyField(request, "p") != "1") return ok(R"({"dataList": []})");
            return bodyField(request, "hType") == "2" ? first : second;
        });
    }
    static qvtest::FixtureServer::Reply hostsReply(const std::vector<tasks::HroomTaskOutroom>& orders) {
        return ok(R"({"dataList": [)" + joined(jsonTexts(orders)) + "]}");
    }
    void scriptHall(const std::optional<std::vector<tasks::TaskInfo>>& orders,
                    bool hasNext = false) {
        server.replyOnce(api(kHallPath),
                         orders ? page(jsonTexts(*orders), hasNext) : refused("大厅加载失败"));
    }
    // A pull on `page` (its tab tapped first), answered once the pull has ended: a reply that
    // landed while the finger was still moving would show the footer under the drag, which
    // then asks the next page.
    void pull(int page) {
        tapTab(page);
        const std::string path = page == tasks::TaskListAlertView::kHallPage ? kHallPath : kHostsPath;
        holdReplies(path, 1);
        const auto& table = list->table(page);
        table->setContentOffset({0, 0});
        ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(table));
        advance(0.1);
        ASSERT_TRUE(awaitHeld(path, 1));
        ASSERT_TRUE(releaseInOrder({held(path)}));
        settle();
    }
    // `page` scrolled to its end; answered when a request went out.
    void scrollToEnd(int page) {
        const auto before = server.requestCount();
        qvtest::RefreshDriver::scrollFooterIntoView(list->table(page));
        advance(0.1);
        if (list->paging(page).isLoadingMore()) { EXPECT_TRUE(awaitReplies(before + 1)); }
        settle();
        list->table(page)->setContentOffset({0, 0});
    }
    // The row `row` of `page`, scrolled into view.
    std::shared_ptr<tasks::TaskListAlertCell> rowCell(int page, long row) const {
        const auto& table = list->table(page);
        const auto path = ui::IndexPath::forRow(row, 0);
        table->scrollToRow(path, ui::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<tasks::TaskListAlertCell>(
            table->cellForRowAtIndexPath(path));
    }
    // The pages a path was asked for since the record was last cleared.
    std::vector<std::string> pagesAsked(const std::string& path) const {
        std::vector<std::string> pages;
        for (const auto& r : requestsTo(path)) pages.push_back(bodyField(r, "p").value_or("-"));
        return pages;
    }

    std::shared_ptr<shell::BaseViewController> screen;
    std::shared_ptr<tasks::TaskListAlertView> list;
    std::shared_ptr<ui::AlertPresenter> presenter;
    std::vector<std::string> reports;

private:
    static std::string joined(const std::vector<std::string>& items) {
        std::string out;
        for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
        return out;
    }
};

}  // namespace listtest
