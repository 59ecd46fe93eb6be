/*
 * Runs the fans list. initUIView wires the table, installs the PagedRequest with the page-1 and
 * next-page loaders, and starts the header refresh. Each ticket goes through request; its replies
 * come back to onPage or onFailed carrying that ticket, so the pager can accept or drop them. Each
 * row's cell captures its entry and calls followBack weakly. A successful follow-back reaches
 * onFollowedBack, which updates both the stored entries and the visible cells. model_ is built
 * once and reused for every page.
 */
#include "profile/FansViewController.h"

#include <utility>

#include "api/OperationRules.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"
#include "profile/FansCell.h"
#include "shell/OtherUserMainSeam.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "widgets/ProfileLayout.h"

namespace profile {

using widgets::PagedList;

void FansViewController::registerLayout() { ProfileLayout::registerTableLayout(kLayoutName); }

std::shared_ptr<ui::TableView> FansViewController::tableView() const { return outlet<ui::TableView>("tableView"); }

FollowListRequestModel& FansViewController::model() {
    if (!model_) {
        // The user id is read only when the model is first made, so every later page asks for that
        // same user.
        model_ = FollowListRequestModel::ofUser(kFansType, shell::QVAPPSingleton::instance().recordOrSessionUserId());
        model_->live = kAnyLive;
    }
    return *model_;
}

// --- building -------------------------------------------------------------------------------

void FansViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    auto table = tableView();
    if (!table) return;
    table->setBackgroundColor(ui::Color::rgb(245 / 255.0, 245 / 255.0, 245 / 255.0));
    table->setTableHeaderView(ui::View::make(ui::Rect{}));
    table->setTableFooterView(ui::View::make(ui::Rect{}));
    table->registerLayout(FansCell::kLayoutName, kCellId);
    // The table gets weak references as its data source and delegate.
    auto self = weakSelf<FansViewController>();
    table->setDataSource(self);
    table->setTableDelegate(self);
    // The pager calls back loadNewDatas for a refresh and loadMoreDatas for the next page.
    fans_.install(*this, table, &FansViewController::loadNewDatas, &FansViewController::loadMoreDatas);
    // This first load runs with the header's refreshing animation.
    fans_.header()->beginRefreshing();
}

void FansViewController::viewDidAppear(bool animated) {
    shell::LayoutScreen<FansViewController>::viewDidAppear(animated);
    // Page 1 again, without the header's animation.
    loadNewDatas();
}

// --- the list -------------------------------------------------------------------------------

void FansViewController::loadNewDatas() { request(fans_.refresh()); }

void FansViewController::loadMoreDatas() {
    // An empty result means there is no page to ask for, and then nothing is sent.
    if (const auto ticket = fans_.loadMore()) request(*ticket);
}

void FansViewController::request(const PagedList::Ticket& ticket) {
    // The request is registered with the screen. A refused reply is turned into a failure with the
    // same ticket, so both a refusal and a failed request end in onFailed.
    registerRequest(api::WebClient::sharedClient().getMyFullFocus(
        ticket.page, model(),
        api::OperationRules::refusalFails(weakly(&FansViewController::onPage, ticket),
                                          weakly(&FansViewController::onFailed, ticket)),
        weakly(&FansViewController::onFailed, ticket)));
}

void FansViewController::onPage(const PagedList::Ticket& ticket, const api::Task&, const std::vector<FocusUser>& entries,
                                bool hasNextPage) {
    // The table reload is handed to the pager as a callback rather than run here directly.
    fans_.arrived(ticket, entries, hasNextPage, [this] {
        if (auto table = tableView()) table->reloadData();
    });
}

void FansViewController::onFailed(const PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // The toast shows only when the pager reports the failure for this ticket.
    if (fans_.failed(ticket)) showFailure(msg);
}

// --- rows -----------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> FansViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
    // A cell of another type gives a blank default cell.
    auto cell = std::dynamic_pointer_cast<FansCell>(table.dequeueReusableCell(kCellId, path));
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // For a row outside the stored entries, the dequeued cell is returned unfilled.
    if (path.row < 0 || path.row >= static_cast<long>(fans_.rows().size())) return cell;
    const FocusUser& entry = fans_.rows()[static_cast<std::size_t>(path.row)];
    // The entry is copied by value, so the follow-back acts on the user the cell was filled with,
    // whatever the list holds by then.
    cell->attentAction = [self = weakSelf<FansViewController>(), entry] {
        if (auto screen = self.lock()) screen->followBack(entry);
    };
    cell->setFocusUser(entry);
    return cell;
}

std::optional<double> FansViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return FansCell::kHeight;
}

void FansViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Zero insets and margins let the separators run across the full width.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void FansViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= static_cast<long>(fans_.rows().size())) return;
    // An entry without a userId opens the user page with an empty string.
    const auto userId = fans_.rows()[static_cast<std::size_t>(path.row)].userId.value_or("");
    if (auto nav = navigationController()) nav->pushViewController(shell::OtherUserMainSeam::make(userId), true);
}

// --- following back -------------------------------------------------------------------------

void FansViewController::followBack(const FocusUser& entry) {
    // The check compares against the signed-in user, not the listed user, and returns before
    // anything is sent.
    if (entry.userId == shell::QVAPPSingleton::instance().currentLoginUserId()) {
        showFailure(std::string(kFollowSelfText));
        return;
    }
    ChangeToUserFocusStatusRequestModel request;
    request.targetId = entry.userId;
    request.action = 1;
    auto self = weakSelf<FansViewController>();
    // Not registered: the user's follow goes through when the screen is left.
    api::WebClient::sharedClient().changeToUserFocusStatus(
        request,
        [self, userId = entry.userId](const api::Task&, std::int64_t) {
            if (auto screen = self.lock()) screen->onFollowedBack(userId);
        },
        weakly(&FansViewController::showFailure));
}

void FansViewController::onFollowedBack(const std::optional<std::string>& userId) {
    // The entries, so a row filled again shows it; and the rows showing the user now (a row's
    // cell may show another user by the time the reply comes).
    for (auto& entry : fans_.rows()) {
        // Every entry for that user is marked, duplicates included.
        if (entry.userId == userId) entry.isFollowed = true;
    }
    auto table = tableView();
    if (!table) return;
    for (const auto& visible : table->visibleCells()) {
        auto cell = std::dynamic_pointer_cast<FansCell>(visible);
        // Cells with no focus user, such as those showing black-list records, are skipped.
        if (cell && cell->focusUser() && cell->focusUser()->userId == userId) {
            cell->setAttentionTitle(FansCell::kFollowedTitle);
        }
    }
}

}  // namespace profile
