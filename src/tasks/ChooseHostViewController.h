#pragma once

// ChooseHostViewController ("我的关注"): the followed users who are live now, one ChooseHostCell
// (68 points) per user, paged through "/confined/getFollowList" with {type "0", live "true",
// personId: the signed-in user's record} and "p" / "size".
//
// Pull-to-refresh asks page 1 and replaces the rows; the footer's load-more asks the page after
// the last one shown and appends. The counter moves only when a reply says a further page
// exists; without one the footer hides. A refused reply is a failure like a failed request:
// a centre toast with the server's message, and the rows, the counter and the footer stay. The
// first refresh starts as the view loads.
//
// A pick (the cell's button, only for a user who is live) takes the options screen below out of
// the stack, pops this screen and posts the host through SelectHostNotice; the form is on top
// again. A tap on the row itself does nothing but deselect it.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/profile/FocusUser.h"
#include "models/profile/FollowListRequestModel.h"
#include "shell/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace ui {
class RefreshControl;
class TableView;
}  // namespace ui

namespace tasks {

class ChooseHostViewController : public shell::BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    QV_VIEW_CLASS(ChooseHostViewController, shell::BaseViewController)

public:
    static constexpr const char* kTitle = "我的关注";
    // The follow list of the users one follows, only those live now.
    static constexpr const char* kFollowingType = "0";
    static constexpr const char* kLiveOnly = "true";

    static std::shared_ptr<ChooseHostViewController> make() {
        return foundation::Object::create<ChooseHostViewController>();
    }
    ChooseHostViewController();
    ~ChooseHostViewController() override;

    // The request model, made on first use.
    const profile::FollowListRequestModel& model();
    const std::vector<profile::FocusUser>& datas() const { return hosts_.rows(); }
    // The last page shown (0 before the first has arrived).
    std::int64_t currentPage() const { return hosts_.paging().nextPage() - 1; }
    const widgets::PagedList& paging() const { return hosts_.paging(); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return hosts_.header(); }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter() const { return hosts_.footer(); }

    // The header's and the footer's actions.
    void loadNewDatas();
    void loadMoreDatas();
    // A cell's pick.
    void selectHost(const std::string& name, const std::string& userId);

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void request(const widgets::PagedList::Ticket& ticket);
    void onPage(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<profile::FocusUser>& users,
                bool hasNextPage);
    void onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);

    std::optional<profile::FollowListRequestModel> model_;
    widgets::PagedRequest<profile::FocusUser> hosts_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace tasks
