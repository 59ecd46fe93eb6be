#pragma once

// LiveViewController: the home tab's root. One table: the hottest live rooms as a carousel
// header (LiveHeaderView) and under it the most wanted want orders as a paged list of
// HotWantSeeCell rows, headed by a SectionView. From here a user enters a room (ViewerEntry:
// login gate, password prompt, "/confined/enterChannel"), marks or unmarks an order as wanted,
// opens an order's detail, the task hall, the search screen and the channel management page.
//
// Refresh (the pull-to-refresh header, started when the view loads) asks the want orders'
// page 1 and, right after, the hottest lives; each reply touches only its own part: rows and
// footer, or the header (the carousel when the reply had rooms, a 0.1-pt empty view when it
// had none; a failure changes nothing). Only the latest refresh's hottest-lives reply applies.
//
// Paging goes through a PagedRequest: page 2 after every refresh, a load-more advances only when
// the reply says a further page exists, the footer is hidden until the first page, ready while
// more exist and says no more data at the end; a failure keeps it. No load-more starts while a
// refresh runs, and a load-more overtaken by a refresh is dropped.
//
// Marking: the login gate, then the list's tasks::WantToggle ("/confined/wantAndCancelTask"
// {taskId, isWant = not marked}, further taps on an order send nothing while its request
// runs); on success every row of that order takes the sent mark and the new count and only
// those rows reload.
//
// Reply blocks hold the screen weakly. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/live/LiveInfo.h"
#include "models/tasks/TaskInfo.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace tasks {
class WantToggle;
}

namespace ui {
class GestureRecognizer;
class TextField;
}  // namespace ui

namespace browse {

class LiveHeaderView;
class SectionView;
class ViewerEntry;

class LiveViewController : public shell::BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
    QV_VIEW_CLASS(LiveViewController, shell::BaseViewController)

public:
    static constexpr const char* kLogoImage = "logo";
    static constexpr double kLogoWidth = 55;
    static constexpr double kLogoHeight = 25;
    static constexpr const char* kSearchImage = "search";
    static constexpr double kSearchSide = 20;
    static constexpr double kHeaderHeight = 320;
    static constexpr double kEmptyHeaderHeight = 0.1;
    static constexpr double kRowHeight = 125;
    static constexpr double kSectionHeaderHeight = 50;

    static widgets::PagedList::Policy pagingPolicy();

    static std::shared_ptr<LiveViewController> make() { return foundation::Object::create<LiveViewController>(); }
    LiveViewController();
    ~LiveViewController() override;

    // --- fields
    // Rooms of the last successful hottest-lives reply; absent before it.
    const std::optional<std::vector<live::LiveInfo>>& hotestLive() const { return hotestLive_; }
    const std::vector<tasks::TaskInfo>& datas() const { return orders_.rows(); }
    // The page the next load-more asks for.
    std::int64_t currentPage() const { return orders_.paging().nextPage(); }
    const widgets::PagedList& paging() const { return orders_.paging(); }
    // Orders whose mark request is running.
    const std::set<std::string>& markingTasks() const;

    // --- parts
    const std::shared_ptr<LiveHeaderView>& hotestLiveView() const { return hotestLiveView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<SectionView>& sectionHeader() const { return sectionHeader_; }
    const std::shared_ptr<ui::RefreshControl>& header() const { return orders_.header(); }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return orders_.footer(); }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ViewerEntry>& entry() const { return entry_; }
    // The room-password prompt's field while the prompt is open.
    std::shared_ptr<ui::TextField> channelPswTextField() const;

    // --- actions
    void loadNewDatas();
    void loadMoreData();
    void enterChannelWithSecret(const std::optional<std::string>& password, const live::LiveInfo& room);
    void testMethod();
    void moreTask(ui::GestureRecognizer& tap);
    // The mark button of the row showing `order`.
    void reservation(const tasks::TaskInfo& order);

    // --- lifecycle
    void initUIView() override;

    // --- table
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

protected:
    void didCreate() override;

private:
    void requestTasks(const widgets::PagedList::Ticket& ticket);
    void onTasks(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<tasks::TaskInfo>& orders,
                 bool hasNextPage);
    void onTasksFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void onHotestLive(std::uint64_t generation, const std::vector<live::LiveInfo>& rooms);
    void onMarked(const std::string& taskId, bool isWant, std::int64_t reservationCount);
    void openChannelManagement();

    std::optional<std::vector<live::LiveInfo>> hotestLive_;
    widgets::PagedRequest<tasks::TaskInfo> orders_{pagingPolicy()};
    std::uint64_t hotGeneration_ = 0;
    std::shared_ptr<tasks::WantToggle> wantToggle_;

    std::shared_ptr<LiveHeaderView> hotestLiveView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<SectionView> sectionHeader_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ViewerEntry> entry_;
};

}  // namespace browse
