/*
 * Drives the reminder list and the reminder changes. Pages flow through notices_: loadNewDatas and
 * loadMoreDatas take a ticket from it, request asks for the ticket's page, and onPage or onFailed
 * hand the ticket back so that notices_ can decide whether the reply still counts. Each row's
 * switch calls changeReminder for its user. positions_ records every choice and fills rows from
 * it, and onChanged and onChangeFailed undo a choice through moveBack when the server refuses it
 * or the request fails.
 */
#include "profile/LivingRemindViewController.h"

#include <utility>

#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "models/profile/ChangeLiveStartStatusRequestModel.h"
#include "profile/LivingRemindCell.h"
#include "shell/ColorHex.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "widgets/ProfileLayout.h"

namespace profile {

using widgets::PagedList;

void LivingRemindViewController::registerLayout() { ProfileLayout::registerTableLayout(kLayoutName); }

// Example: switchedText(true, "A") gives 已 + 开启 + 对 + A + 的开播提醒.
std::string LivingRemindViewController::switchedText(bool on, const std::string& name) {
    return std::string("已") + (on ? kSwitchedOn : kSwitchedOff) + "对" + name + "的开播提醒";
}

std::shared_ptr<ui::TableView> LivingRemindViewController::tableView() const {
    return outlet<ui::TableView>("tableView");
}

// A user with no recorded choice shows on; only a stored false shows off.
bool LivingRemindViewController::positionFor(const std::string& userId) const {
    const auto it = positions_.find(userId);
    return it == positions_.end() || it->second;
}

// --- building -------------------------------------------------------------------------------

void LivingRemindViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    auto table = tableView();
    if (!table) return;
    table->setBackgroundColor(shell::ColorHex::hexStringToColor("f7f7f7"));
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setTableFooterView(ui::View::make(ui::Rect{}));
    table->setShowsVerticalScrollIndicator(false);
    table->setShowsHorizontalScrollIndicator(false);
    table->setSeparatorInset({});
    table->setLayoutMargins({});
    // The cell layout is registered under the same reuse identifier that cellForRowAtIndexPath
    // dequeues with.
    table->registerLayout(LivingRemindCell::kLayoutName, LivingRemindCell::reuseIdentifier());
    auto self = weakSelf<LivingRemindViewController>();
    table->setDataSource(self);
    table->setTableDelegate(self);
}

void LivingRemindViewController::viewDidLoad() {
    shell::BaseViewController::viewDidLoad();
    auto table = tableView();
    if (!table) return;
    // install binds the header to loadNewDatas and the footer to loadMoreDatas; starting the
    // header then fetches the first page.
    notices_.install(*this, table, &LivingRemindViewController::loadNewDatas, &LivingRemindViewController::loadMoreDatas);
    notices_.header()->beginRefreshing();
}

// --- the list -------------------------------------------------------------------------------

void LivingRemindViewController::loadNewDatas() {
    // The overlay shows the wait; the header closes at once.
    if (notices_.header()) notices_.header()->endRefreshing();
    showWaiting();
    // refresh() gives the ticket for page 1, which supersedes any load-more in flight.
    request(notices_.refresh());
}

void LivingRemindViewController::loadMoreDatas() {
    // No ticket is given while another load-more is running, which keeps at most one in flight.
    if (const auto ticket = notices_.loadMore()) request(*ticket);
}

void LivingRemindViewController::request(const PagedList::Ticket& ticket) {
    // Registered, so leaving the screen cancels it; refusalFails sends a refused reply to onFailed
    // with the same ticket.
    registerRequest(api::WebClient::sharedClient().getMyLiveStartNotice(
        ticket.page,
        api::OperationRules::refusalFails(weakly(&LivingRemindViewController::onPage, ticket),
                                          weakly(&LivingRemindViewController::onFailed, ticket)),
        weakly(&LivingRemindViewController::onFailed, ticket)));
}

void LivingRemindViewController::onPage(const PagedList::Ticket& ticket, const api::Task&,
                                        const std::vector<NoticeUser>& entries, bool hasNextPage) {
    // The reload runs through the callback, so notices_ decides whether this page is applied.
    notices_.arrived(ticket, entries, hasNextPage, [this] {
        if (auto table = tableView()) table->reloadData();
    });
    afterReply();
}

void LivingRemindViewController::onFailed(const PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // failed returns false for a ticket that is no longer current, so an overtaken load-more shows
    // no toast.
    if (notices_.failed(ticket)) showFailure(msg);
    afterReply();
}

void LivingRemindViewController::afterReply() {
    // While a refresh runs, the overlay stays up, so a load-more reply arriving first does not
    // hide the refresh's wait.
    if (!notices_.paging().isRefreshing()) hideWaiting();
}

// --- rows -----------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> LivingRemindViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    auto cell =
        std::dynamic_pointer_cast<LivingRemindCell>(table.dequeueReusableCell(LivingRemindCell::reuseIdentifier(), path));
    // If the dequeue gives back some other type, a plain cell is used so that the table still gets
    // a row.
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // A row outside the list is returned unfilled and without an action.
    if (path.row < 0 || path.row >= static_cast<long>(notices_.rows().size())) return cell;
    const NoticeUser& user = notices_.rows()[static_cast<std::size_t>(path.row)];
    auto self = weakSelf<LivingRemindViewController>();
    // The closure copies the user and holds the screen weakly, so it does not rely on the row
    // index staying valid or keep the screen alive.
    cell->switchClickAction = [self, user](bool on) {
        if (auto screen = self.lock()) screen->changeReminder(user, on);
    };
    // A user without an id is looked up under the empty key.
    cell->setUser(user, positionFor(user.userId.value_or("")));
    return cell;
}

std::optional<double> LivingRemindViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return LivingRemindCell::kHeight;
}

void LivingRemindViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void LivingRemindViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
}

// --- switches -------------------------------------------------------------------------------

void LivingRemindViewController::changeReminder(const NoticeUser& user, bool on) {
    // The choice is stored before sending, so rows filled meanwhile show it, and moveBack can tell
    // whether the user has chosen again.
    positions_[user.userId.value_or("")] = on;
    ChangeLiveStartStatusRequestModel request;
    request.targetUserId = user.userId;
    request.status = on ? 1 : 0;
    auto self = weakSelf<LivingRemindViewController>();
    // Not registered: a change the user made goes through even when the screen is left.
    api::WebClient::sharedClient().changeLiveStartStatus(
        request,
        [self, user, on](const api::Task&, bool flag) {
            if (auto screen = self.lock()) screen->onChanged(user, on, flag);
        },
        [self, user, on](const std::optional<std::string>& msg) {
            if (auto screen = self.lock()) screen->onChangeFailed(user, on, msg);
        });
}

void LivingRemindViewController::onChanged(const NoticeUser& user, bool on, bool flag) {
    // A refused reply moves the switch back without a toast.
    if (!flag) return moveBack(user.userId.value_or(""), on);
    showSuccess(switchedText(on, user.name.value_or("")));
    hideWaiting();
}

void LivingRemindViewController::onChangeFailed(const NoticeUser& user, bool on, const std::optional<std::string>& msg) {
    hideWaiting();
    showFailure(msg);
    moveBack(user.userId.value_or(""), on);
}

void LivingRemindViewController::moveBack(const std::string& userId, bool refused) {
    // The user has chosen again meanwhile: that choice stands.
    if (positionFor(userId) != refused) return;
    // Example: the user turned a reminder off (refused false) and it failed; the position becomes
    // true again. Visible rows move through showPosition, which sends nothing, and rows off screen
    // take the value from positions_ when they are filled.
    positions_[userId] = !refused;
    auto table = tableView();
    if (!table) return;
    for (const auto& visible : table->visibleCells()) {
        auto cell = std::dynamic_pointer_cast<LivingRemindCell>(visible);
        if (cell && cell->user() && cell->user()->userId.value_or("") == userId) cell->showPosition(!refused);
    }
}

}  // namespace profile
