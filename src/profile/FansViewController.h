#pragma once

// FansViewController ("粉丝"): the users who follow the signed-in user, pushed by the Mine tab
// (the screen registry's "FansViewController"): "/confined/getFollowList" {type "1", live
// "false", personId the signed-in user}, 65-pt FansCell rows.
//
// - The list loads when the screen is built (its pull-to-refresh header) and again, page 1,
//   each time the screen has appeared. It pages through a PagedRequest as the follow screen's
//   lists do (the counter moves on only while a next page exists, the footer shows while it
//   does; a refused page is a failure that toasts and keeps rows, page and footer).
// - A row's "关注" follows back: refused for oneself ("自己不能关注自己", nothing sent); else
//   "/confined/editFollowingStatus" {targetId, action 1}. Success marks that user's entries
//   followed and every row showing the user reads "已关注", disabled (so does a row reused for
//   the user later); a failure toasts.
// - A row tap opens the user's page (shell::OtherUserMainSeam). No swipe actions.
//
// The list requests are registered with the screen. Its view is the interface layout
// "FansViewController" (outlet tableView). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/profile/FocusUser.h"
#include "models/profile/FollowListRequestModel.h"
#include "profile/MyFocusController.h"
#include "shell/LayoutScreen.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "widgets/PagedRequest.h"

namespace ui {
class RefreshControl;
class TableView;
}  // namespace ui

namespace profile {

class FansViewController : public shell::LayoutScreen<FansViewController>,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
    QV_VIEW_CLASS(FansViewController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "FansViewController";
    static constexpr const char* kClassName = "FansViewController";
    static constexpr const char* kTitle = "粉丝";
    static constexpr const char* kCellId = "cellId";
    static constexpr const char* kFansType = "1";
    static constexpr const char* kAnyLive = "false";
    static constexpr const char* kFollowSelfText = "自己不能关注自己";

    static std::shared_ptr<FansViewController> make() { return foundation::Object::create<FansViewController>(); }

    static void registerLayout();

    std::shared_ptr<ui::TableView> tableView() const;
    const std::vector<FocusUser>& datas() const { return fans_.rows(); }
    const widgets::PagedList& paging() const { return fans_.paging(); }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return fans_.header(); }
    const std::shared_ptr<ui::RefreshControl>& refreshFooter() const { return fans_.footer(); }
    // The request model, made on first use.
    FollowListRequestModel& model();

    void loadNewDatas();
    void loadMoreDatas();
    // Follows back the user of an entry.
    void followBack(const FocusUser& entry);

    void initUIView() override;
    void viewDidAppear(bool animated) override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(fans_.rows().size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void request(const widgets::PagedList::Ticket& ticket);
    void onPage(const widgets::PagedList::Ticket& ticket, const api::Task&, const std::vector<FocusUser>& entries,
                bool hasNextPage);
    void onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg);
    void onFollowedBack(const std::optional<std::string>& userId);

    std::optional<FollowListRequestModel> model_;
    widgets::PagedRequest<FocusUser> fans_{MyFocusController::kPaging};
};

}  // namespace profile
