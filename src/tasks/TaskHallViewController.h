#pragma once

// TaskHallViewController ("Quenvox看大厅"): the want orders published to the hall, page by page,
// under a header with four sort flags and a channel filter (TaskHallHeaderView). Each row
// (TaskHallCell) offers three actions: share the order, mark or unmark it as wanted, and grab
// it, which takes the host live for the order at once. The discovery tab's task hall entry
// (which keeps one hall for good) and the home list's want-order heading (a new one each time)
// push it through shell::TaskHallSeam.
//
// Loading: the view loads once (a kept hall shown again keeps its rows and asks nothing); its
// pull-to-refresh header starts at once. A refresh (pull, first load, every header change)
// shows the waiting overlay and asks "/open/getWantTaskList" page 1 with the hall's model;
// load-more asks the next page. Paging goes through a PagedRequest: page 2 after a refresh, a
// load-more advances by one whatever the reply says, the footer hides when the reply says no
// further page exists, a failure keeps it; only the latest refresh's replies land (a late
// load-more page never lands after a fresh page 1). Failures toast. List requests are
// registered, so destroying the hall cancels them.
//
// The model: the hall's own (made on first use with pnew 1) until the first header action,
// then the header's, which the hall and the header share from then on.
//
// Row actions:
// - share (no sign-in needed): the share panel (shell::SharePanel's entries, "分享至") as a
//   bottom sheet, or the toast "没有安装社交平台,请安装后重试"; a choice asks
//   "/open/generalContent" {taskId, gcType 2, userid (left out for a guest)} and posts the
//   content with its picture (shell::SharePanel::postWithPicture);
// - want (login gate): the hall's WantToggle ("/confined/wantAndCancelTask" {taskId, isWant =
//   not marked}, one request per order at a time); its success gives every row of that order
//   the sent mark and the new count and reloads those rows;
// - grab (login gate): the hall's GrabTaskFlow (question, "/confined/nowGrabTaskOutroom", the
//   host screen). The hall leaves the own-order check to the server.
// Want, grab and share requests are not registered: they run to completion, and their replies
// reach the hall only while it lives.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/tasks/TaskHallListRequestModel.h"
#include "models/tasks/TaskInfo.h"
#include "shell/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace ui {
class AlertPresenter;
class TableView;
}  // namespace ui

namespace tasks {

class GrabTaskFlow;
class TaskHallHeaderView;
class WantToggle;

class TaskHallViewController : public shell::BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    QV_VIEW_CLASS(TaskHallViewController, shell::BaseViewController)

public:
    static constexpr const char* kTitle = "Quenvox看大厅";
    static constexpr double kHeaderHeight = 151;
    static constexpr double kHeaderLineY = 150;
    static constexpr double kHeaderLineGrey = 0.8745;
    static constexpr std::int64_t kTaskShareKind = 2;

    static widgets::PagedList::Policy pagingPolicy();

    static std::shared_ptr<TaskHallViewController> make() {
        return foundation::Object::create<TaskHallViewController>();
    }
    TaskHallViewController();
    ~TaskHallViewController() override;

    // --- fields
    const std::vector<TaskInfo>& datas() const { return orders_.rows(); }
    // The page the next load-more asks for.
    std::int64_t currentPage() const { return orders_.paging().nextPage(); }
    const widgets::PagedList& paging() const { return orders_.paging(); }
    // The model the hall lists with: its own (pnew 1) until the first header action, then the
    // header's.
    const std::shared_ptr<TaskHallListRequestModel>& model();
    // Orders whose want request is running.
    const std::set<std::string>& markingTasks() const;

    // --- parts
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<TaskHallHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::RefreshControl>& header() const { return orders_.header(); }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return orders_.footer(); }
    const std::shared_ptr<GrabTaskFlow>& grabFlow() const { return grabFlow_; }
    // The grab question currently presented (null before the first).
    const std::shared_ptr<ui::AlertPresenter>& alertController() const;

    // --- actions
    void loadNewDatas();
    void loadMoreData();
    // The header's report: its model becomes the hall's, and the hall refreshes.
    void headerClicked(const std::shared_ptr<TaskHallListRequestModel>& headerModel);
    // A row's action (TaskHallCell::kShare, kWant, kGrab) for `order`.
    void cellAction(int action, const TaskInfo& order);
    void share(const TaskInfo& order);
    void reservation(const TaskInfo& order);
    void grab(const TaskInfo& order);

    // --- lifecycle
    void initUIView() override;

    // --- table
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

protected:
    void didCreate() override;

private:
    void requestPage(const widgets::PagedList::Ticket& ticket);
    void onPage(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<TaskInfo>& orders,
                bool hasNextPage);
    void onPageFailed(const widgets::PagedList::Ticket& ticket,
                      const std::optional<std::string>& msg);
    void shareTo(const std::string& taskId, const std::string& shareType);
    void onMarked(const std::string& taskId, bool isWant, std::int64_t reservationCount);

    widgets::PagedRequest<TaskInfo> orders_{pagingPolicy()};
    std::shared_ptr<TaskHallListRequestModel> model_;

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<TaskHallHeaderView> headerView_;
    std::shared_ptr<GrabTaskFlow> grabFlow_;
    std::shared_ptr<WantToggle> wantToggle_;
};

}  // namespace tasks
