/*
 * Lists the blocked users and lets each be unblocked. The pull-to-refresh header drives loadData,
 * and loadData's asynchronous reply reaches onLoaded or onLoadFailed, which drop any reply that is
 * not for the newest read. Each row's button leads to askToUnblock, which stores the record and
 * presents a card. The card's buttons reach cancel and enterDelete by the names registered in
 * didCreate. A successful unblock removes the matching rows from whatever list is current at that
 * moment.
 */
#include "profile/BlackListViewController.h"

#include <utility>

#include "profile/FansCell.h"
#include "profile/TableRows.h"
#include "shell/ImClientExtension.h"
#include "shell/OtherUserMainSeam.h"
#include "ui/AlertPresenter.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "widgets/ProfileLayout.h"
#include "widgets/RLKAlertView.h"

namespace profile {

void BlackListViewController::registerLayout() { ProfileLayout::registerTableLayout(kLayoutName); }

// The base setup runs first; then the alert card's action names are mapped to methods, and those
// names must match the ones passed in askToUnblock.
void BlackListViewController::didCreate() {
    shell::LayoutScreen<BlackListViewController>::didCreate();
    actions_ = {{"cancel", weakly(&BlackListViewController::cancel)},
                {"enterDelete", weakly(&BlackListViewController::enterDelete)}};
}

std::shared_ptr<ui::TableView> BlackListViewController::tableView() const {
    return outlet<ui::TableView>("tableView");
}

// --- building -------------------------------------------------------------------------------

void BlackListViewController::viewDidLoad() {
    // Without the outlet the screen stays empty: no cell layout, data source or refresh header is
    // set up.
    shell::LayoutScreen<BlackListViewController>::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    navigationItem()->setTitle(kTitle);
    auto table = tableView();
    if (!table) return;
    table->setTableFooterView(ui::View::make(ui::Rect{}));
    table->setShowsVerticalScrollIndicator(false);
    table->setShowsHorizontalScrollIndicator(false);
    table->setSeparatorInset({});
    table->setLayoutMargins({});
    // Cells are built from FansCell's layout under kCellId, which cellForRowAtIndexPath relies on
    // when it casts the dequeued cell.
    table->registerLayout(FansCell::kLayoutName, kCellId);
    auto self = weakSelf<BlackListViewController>();
    table->setDataSource(self);
    table->setTableDelegate(self);
    // The header calls loadData each time it starts refreshing; it is kept so later code can start
    // and stop it.
    refreshHeader_ = addPullRefresh(table, &BlackListViewController::loadData);
}

void BlackListViewController::viewDidAppear(bool animated) {
    shell::LayoutScreen<BlackListViewController>::viewDidAppear(animated);
    // A user blocked on another page meanwhile shows up.
    if (refreshHeader_) refreshHeader_->beginRefreshing();
}

// --- the list -------------------------------------------------------------------------------

void BlackListViewController::loadData() {
    showWaiting();
    // Each read gets a new number. If read 1 answers after read 2 has started, its serial 1 no
    // longer equals loadSerial_ 2, and the reply is ignored.
    const std::uint64_t serial = ++loadSerial_;
    auto self = weakSelf<BlackListViewController>();
    shell::ImClientExtension::getBlackList(
        weakly(&BlackListViewController::onLoaded, serial),
        [self, serial](int, const std::string&) {
            if (auto screen = self.lock()) screen->onLoadFailed(serial);
        });
}

void BlackListViewController::onLoaded(std::uint64_t serial, std::vector<shell::UserBaseInfo> profiles) {
    // A stale reply leaves the rows, the overlay and the header untouched; only the newest read
    // ends them.
    if (serial != loadSerial_) return;
    datas_ = std::move(profiles);
    if (refreshHeader_) refreshHeader_->endRefreshing();
    hideWaiting();
    if (auto table = tableView()) table->reloadData();
}

void BlackListViewController::onLoadFailed(std::uint64_t serial) {
    if (serial != loadSerial_) return;
    if (refreshHeader_) refreshHeader_->endRefreshing();
    hideWaiting();
    // The previous rows stay in datas_ and on screen.
    showFailure(std::string(kLoadFailedText));
}

// --- rows -----------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> BlackListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<FansCell>(table.dequeueReusableCell(kCellId, path));
    // A dequeued cell that is not a FansCell is replaced by a plain, empty cell.
    if (!cell) return ui::TableViewCell::make();
    // A row outside the list keeps whatever the reused cell showed before.
    if (path.row < 0 || path.row >= static_cast<long>(datas_.size())) return cell;
    const shell::UserBaseInfo& record = datas_[static_cast<std::size_t>(path.row)];
    // The cell's button is bound to this row's record, so the card asks about that user.
    cell->attentAction = weakly(&BlackListViewController::askToUnblock, record);
    cell->setUserInfo(record);
    return cell;
}

std::optional<double> BlackListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return FansCell::kHeight;
}

void BlackListViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Each cell gets the same zero insets and margins that viewDidLoad gives the table.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void BlackListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= static_cast<long>(datas_.size())) return;
    // A record without a user id opens the page with an empty id.
    const auto userId = datas_[static_cast<std::size_t>(path.row)].userId.value_or("");
    if (auto nav = navigationController()) nav->pushViewController(shell::OtherUserMainSeam::make(userId), true);
}

// --- unblocking -----------------------------------------------------------------------------

void BlackListViewController::askToUnblock(const shell::UserBaseInfo& record) {
    selectBaseInfo_ = record;
    // The row is found by IM identifier. The first match wins, and no match leaves the index path
    // empty.
    selectIndexPath_.reset();
    for (std::size_t row = 0; row < datas_.size(); ++row) {
        if (datas_[row].txIdentifier == record.txIdentifier) {
            selectIndexPath_ = ui::IndexPath::forRow(static_cast<long>(row), 0);
            break;
        }
    }
    auto card = widgets::RLKAlertView::alertViewWithTitles(
        {kQuestion, kCancelTitle, kUnblockTitle},
        {weakSelf<BlackListViewController>(), {"", "cancel", "enterDelete"}}, widgets::RLKAlertView::kCard);
    alertController_ = ui::AlertPresenter::make(card, ui::AlertPresenter::Style::Alert, false);
    // The presenter is kept in alertController_ so cancel can dismiss it later.
    alertController_->present(sharedSelf<BlackListViewController>(), true);
}

void BlackListViewController::cancel() {
    if (alertController_) alertController_->dismiss(true);
}

void BlackListViewController::enterDelete() {
    // The card is dismissed before the request starts, whatever the request's outcome.
    cancel();
    if (!selectBaseInfo_) return;
    // A record without an IM identifier is sent as an empty string.
    const std::string identifier = selectBaseInfo_->txIdentifier.value_or("");
    auto self = weakSelf<BlackListViewController>();
    shell::ImClientExtension::delBlackUser(
        identifier,
        weakly(&BlackListViewController::onUnblocked, identifier),
        [self](int, const std::string&) {
            // The toast appears only while the screen still exists; the rows stay as they are.
            if (auto screen = self.lock()) screen->showFailure(std::string(kDeleteFailedText));
        });
}

void BlackListViewController::onUnblocked(const std::string& identifier) {
    // The rows as they are now: a read may have replaced the list since the button was tapped.
    TableRows::deleteWhere(tableView().get(), datas_, [&](const shell::UserBaseInfo& record) {
        return record.txIdentifier.value_or("") == identifier;
    });
}

}  // namespace profile
