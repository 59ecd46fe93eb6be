#pragma once

// MyFocusController: the users the signed-in user follows, pushed by the Mine tab (the screen
// registry's "MyFocusController"). Two lists of "/confined/getFollowList" (type "0", personId
// the signed-in user): the live-now list (live "true", 225-pt LivingFocusCell rows) in a table
// made in code over the all list (live "false", 65-pt MyFocusCell rows, the layout's table).
//
// - The title view (MyFocusTitleView) switches: "直播中" shows the live-now list, "全部关注"
//   the all list, by a 0.3-s cross-fade of the two tables; when it ends, a list still empty
//   starts its refresh. A list with rows is not loaded by switching.
// - The live-now list loads when the screen is built; every will-appear refreshes the list
//   shown (its pull-to-refresh header, which does nothing while that list refreshes).
// - Each list pages through its own PagedRequest: a refresh asks page 1 and replaces the rows, a
//   load-more from the footer asks the next page and appends; the counter moves on only when
//   a page says a next one exists, and the footer shows while it does. A refused page is a
//   failure: its message toasts, rows, page and footer stay. The one request model gets its
//   `live` set just before each request (a request reads its parameters when it starts).
// - A row tap opens the user's page (shell::OtherUserMainSeam) for the entry of the list
//   tapped.
// - The all list's rows swipe to "取消关注": "/confined/editFollowingStatus" {targetId, action
//   0}. Success deletes that user's rows from the all list as it is then (a refresh may have
//   replaced it meanwhile; none left, nothing changes); a failure toasts. The live-now list
//   keeps the user until its next refresh.
//
// The list requests are registered with the screen. Its view is the interface layout
// "MyFocusController" (outlet tableView). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/profile/FocusUser.h"
#include "models/profile/FollowListRequestModel.h"
#include "profile/MyFocusTitleView.h"
#include "shell/LayoutScreen.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace ui {
class RefreshControl;
class TableView;
}  // namespace ui

namespace profile {

class MyFocusController : public shell::LayoutScreen<MyFocusController>,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public MyFocusTitleViewDelegate {
    QV_VIEW_CLASS(MyFocusController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "MyFocusController";
    static constexpr const char* kClassName = "MyFocusController";
    static constexpr const char* kFollowingType = "0";
    static constexpr const char* kLiveNow = "true";
    static constexpr const char* kAnyLive = "false";
    static constexpr const char* kUnfollowTitle = "取消关注";
    static constexpr double kFadeDuration = 0.3;
    // currentIndex.
    static constexpr int kLivingIndex = 0;
    static constexpr int kAllIndex = 1;
    // The follow lists (and the fans list) page on only while the server says a next page exists.
    static constexpr widgets::PagedList::Policy kPaging{.advance = widgets::PagedList::Advance::WithNextPage};

    static std::shared_ptr<MyFocusController> make() { return foundation::Object::create<MyFocusController>(); }

    static void registerLayout();

    // The all list (the layout's table) and the live-now list (made on first use).
    std::shared_ptr<ui::TableView> tableView() const;
    const std::shared_ptr<ui::TableView>& livingTableView();
    const std::shared_ptr<MyFocusTitleView>& titleView() const { return titleView_; }
    const std::vector<FocusUser>& datas() const { return all_.rows(); }
    const std::vector<FocusUser>& livingDatas() const { return living_.rows(); }
    int currentIndex() const { return currentIndex_; }
    const widgets::PagedList& paging() const { return all_.paging(); }
    const widgets::PagedList& livingPaging() const { return living_.paging(); }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return all_.header(); }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter() const { return all_.footer(); }
    const std::shared_ptr<ui::RefreshControl>& livingRefreshHeader() const { return living_.header(); }
    const std::shared_ptr<ui::RefreshControl>& livingRefreshFooter() const { return living_.footer(); }
    // The request model, made on first use.
    FollowListRequestModel& model();

    void loadNewDatas();
    void loadMoreDatas();
    void loadNewLivingDatas();
    void loadMoreLivingDatas();
    // Unfollows the user of an entry of the all list.
    void unfollow(const FocusUser& entry);

    void initUIView() override;
    void viewWillAppear(bool animated) override;

    long numberOfRowsInSection(ui::TableView& table, long) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::vector<std::shared_ptr<ui::TableViewRowAction>> editActionsForRowAtIndexPath(
        ui::TableView& table, const ui::IndexPath& path) override;

protected:
    void didCreate() override;

private:
    widgets::PagedRequest<FocusUser>& list(bool live) { return live ? living_ : all_; }
    bool isLiving(const ui::TableView& table) const { return livingTableView_ && &table == livingTableView_.get(); }
    void request(bool live, const widgets::PagedList::Ticket& ticket);
    void onPage(bool live, const widgets::PagedList::Ticket& ticket, const api::Task&,
                const std::vector<FocusUser>& entries, bool hasNextPage);
    void onFailed(bool live, const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void titleTapped(ui::Button& button);
    // The cross-fade to a list has ended: a list still empty starts its refresh.
    void shown(bool live);
    void onUnfollowed(const std::optional<std::string>& userId);

    std::optional<FollowListRequestModel> model_;
    widgets::PagedRequest<FocusUser> all_{kPaging};
    widgets::PagedRequest<FocusUser> living_{kPaging};
    int currentIndex_ = kLivingIndex;
    std::shared_ptr<ui::TableView> livingTableView_;
    std::shared_ptr<MyFocusTitleView> titleView_;
};

}  // namespace profile
