#pragma once

// TaskListAlertView: the host's task list in a live room, as the room shows it (a bottom sheet
// from the toolbar's task button, through live::TaskListAlertSeam). Three pages side by side in
// a paging scroll view that only the tab bar (TaskListAlertTopView) moves:
//
//   0 accepted orders  "/confined/hosterList" hType "2" and the room's roomId  cell type 0
//   1 waiting orders   "/confined/hosterList" hType "1" and the room's roomId  cell type 1
//   2 the hall         "/open/getWantTaskList" with a fresh model (pnew 1)     cell type 2
//
// Each page is a table (tag 10000 + index, rows TaskListAlertCell, 60 points) with its own
// pull-to-refresh header and load-more footer. Nothing loads until a page is pulled; pages keep
// their rows across tab changes. Paging goes through one PagedRequest per page: page 2 after a
// refresh, every load-more moves on a page; the hosts' lists (no hasNextPage in their replies)
// show the footer while a reply holds rows, the hall by hasNextPage; the footer hides at the
// end and stays after a failure. A failure toasts on the pop-up (3 s, bottom) and ends only
// the control that started it; rows, counters and footers stay. A room without a roomId asks
// without that key.
//
// Row buttons go to the room through operation() (RoomTaskListPopup): on the waiting page
// "接受" reports (kAccept, the row's taskId) and "拒绝" (kRefuse, the row's taskId); on the hall
// page the row shows a display copy made from the want order, and "抢单" reports (kAccept, the
// want order's own taskId). The accepted page's buttons are disabled. Without an operation
// every button is inert. The pop-up neither closes nor reloads after a report.
//
// A zero-sized frame becomes (0, 0, screen width, 280). White, 5-point corners, clipped.
// Replies hold the pop-up weakly. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/tasks/HroomTaskOutroom.h"
#include "models/tasks/TaskInfo.h"
#include "shell/RoomTaskListPopup.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace ui {
class RefreshControl;
class ScrollView;
class TableView;
}  // namespace ui

namespace tasks {

class TaskListAlertTopView;

class TaskListAlertView : public live::RoomTaskListPopup,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate {
    QV_VIEW_CLASS(TaskListAlertView, live::RoomTaskListPopup)

public:
    static constexpr double kDefaultHeight = 280;
    static constexpr double kCornerRadius = 5;
    static constexpr long kFirstTableTag = 10000;
    static constexpr int kAcceptedPage = 0;
    static constexpr int kWaitingPage = 1;
    static constexpr int kHallPage = 2;
    static constexpr int kPageCount = 3;
    static constexpr const char* kAcceptedType = "2";
    static constexpr const char* kWaitingType = "1";

    static widgets::PagedList::Policy pagingPolicy(int page);

    static std::shared_ptr<TaskListAlertView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<TaskListAlertView>(frame);
    }
    explicit TaskListAlertView(const ui::Rect& frame = {});
    ~TaskListAlertView() override;

    void setLiveInfo(std::shared_ptr<live::LiveInfo> room) override { liveInfo_ = std::move(room); }
    const std::shared_ptr<live::LiveInfo>& liveInfo() const { return liveInfo_; }

    // --- parts
    const std::shared_ptr<TaskListAlertTopView>& topView() const { return topView_; }
    const std::shared_ptr<ui::ScrollView>& bottomScrollView() const { return bottomScrollView_; }
    const std::shared_ptr<ui::TableView>& table(int page) const { return tables_[page]; }
    const std::shared_ptr<ui::RefreshControl>& header(int page) const {
        return page == kHallPage ? hall_.header() : hostList(page).header();
    }
    const std::shared_ptr<ui::RefreshControl>& footer(int page) const {
        return page == kHallPage ? hall_.footer() : hostList(page).footer();
    }
    const widgets::PagedList& paging(int page) const {
        return page == kHallPage ? hall_.paging() : hostList(page).paging();
    }
    // The page the next load-more of `page` asks for.
    std::int64_t pageIndex(int page) const { return paging(page).nextPage(); }

    // --- rows
    const std::vector<HroomTaskOutroom>& leftDatas() const { return accepted_.rows(); }
    const std::vector<HroomTaskOutroom>& centerDatas() const { return waiting_.rows(); }
    const std::vector<TaskInfo>& rightDatas() const { return hall_.rows(); }
    // What a hall row shows: the want order's publisher, channel, reward and content.
    static HroomTaskOutroom displayCopy(const TaskInfo& order);

    // --- actions
    void loadNewDatas(int page);
    void loadMoreDatas(int page);
    // The tab bar's report: the page `index` comes into view.
    void showPage(long index);

    // --- table
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

protected:
    void didCreate() override;

private:
    using HostOrders = widgets::PagedRequest<HroomTaskOutroom>;
    // The list of a hosts' page (accepted or waiting).
    const HostOrders& hostList(int page) const { return page == kAcceptedPage ? accepted_ : waiting_; }
    HostOrders& hostList(int page) { return page == kAcceptedPage ? accepted_ : waiting_; }

    int pageOf(const ui::TableView& table) const;
    void request(int page, const widgets::PagedList::Ticket& ticket);
    void hallArrived(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<TaskInfo>& orders,
                     bool hasNextPage);
    void hostsArrived(int page, const widgets::PagedList::Ticket& ticket, const std::vector<HroomTaskOutroom>& orders);
    void failed(int page, const widgets::PagedList::Ticket& ticket,
                const std::optional<std::string>& msg);
    void report(int operation, const std::optional<std::string>& taskId) const;

    std::shared_ptr<live::LiveInfo> liveInfo_;
    std::shared_ptr<TaskListAlertTopView> topView_;
    std::shared_ptr<ui::ScrollView> bottomScrollView_;
    std::array<std::shared_ptr<ui::TableView>, kPageCount> tables_;
    HostOrders accepted_{pagingPolicy(kAcceptedPage)};
    HostOrders waiting_{pagingPolicy(kWaitingPage)};
    widgets::PagedRequest<TaskInfo> hall_{pagingPolicy(kHallPage)};
};

}  // namespace tasks
