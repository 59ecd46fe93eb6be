/*
 * Shows the list of users who sent charm to one user. initUIView registers both cell layouts,
 * builds the table and hands paging to ranks_, which calls loadNewDatas and loadMoreDatas from the
 * header and footer. Each request carries a ticket from ranks_; both the success and failure paths
 * give that ticket back, so ranks_ can decide whether a reply still applies before the table
 * reloads. Rows below kTopRows use top cells and fixed heights from rowHeight; later rows use
 * bottom cells.
 */
#include "browse/CharmRankViewController.h"

#include <utility>

#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "browse/CharmRankBottomCell.h"
#include "browse/CharmRankTopCell.h"
#include "shell/OtherUserMainSeam.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace browse {

namespace {

// Heights of row 0, rows 1 and 2, and every later row.
constexpr double kFirstRowHeight = 160;
constexpr double kTopRowHeight = 125;
constexpr double kRowHeight = 60;

}  // namespace

CharmRankViewController::CharmRankViewController(std::string userId) : userId_(std::move(userId)) {}
CharmRankViewController::~CharmRankViewController() = default;

double CharmRankViewController::rowHeight(long row) {
    // Row 0 is 160, rows 1-2 are 125, and from row 3 on each row is 60.
    if (row == 0) return kFirstRowHeight;
    return row < static_cast<long>(kTopRows) ? kTopRowHeight : kRowHeight;
}

void CharmRankViewController::initUIView() {
    shell::BaseViewController::initUIView();
    auto& layouts = ui::LayoutRegistry::shared();
    // The layouts must exist before the table registers them below; registering them only when
    // missing keeps a second screen from adding them twice.
    if (!layouts.contains(CharmRankTopCell::kLayoutName)) CharmRankTopCell::registerLayout();
    if (!layouts.contains(CharmRankBottomCell::kLayoutName)) CharmRankBottomCell::registerLayout();
    navigationItem()->setTitle(std::string(kTitle));

    auto self = weakSelf<CharmRankViewController>();
    tableView_ = ui::TableView::make(view()->bounds());
    tableView_->setAccessibilityIdentifier("charmRankList");
    // Zero insets here and in willDisplayCell let the separators run the table's full width.
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    tableView_->registerLayout(CharmRankBottomCell::kLayoutName, CharmRankBottomCell::reuseIdentifier());
    tableView_->registerLayout(CharmRankTopCell::kLayoutName, CharmRankTopCell::reuseIdentifier());
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    // Binds the header's pull to loadNewDatas and the footer's load-more to loadMoreDatas.
    ranks_.install(*this, tableView_, &CharmRankViewController::loadNewDatas, &CharmRankViewController::loadMoreDatas);
    // Starting the header's refresh is what asks for the first page.
    ranks_.header()->beginRefreshing();
}

// --- loading ------------------------------------------------------------------------------------

void CharmRankViewController::loadNewDatas() {
    showWaiting();
    // The refresh's ticket asks page 1, under the waiting overlay.
    request(ranks_.refresh());
}

void CharmRankViewController::loadMoreDatas() {
    // None while a load-more runs: the footer shows no overlay, so a second trigger is easy.
    if (const auto ticket = ranks_.loadMore()) request(*ticket);
}

void CharmRankViewController::request(const widgets::PagedList::Ticket& ticket) {
    // Success and both failure paths carry the same ticket, so a stale reply can be recognised
    // later; a reply the server refused is sent to onFailed instead of onPage.
    api::WebClient::sharedClient().getUserCharmRank(
        ticket.page, userId_,
        api::OperationRules::refusalFails(weakly(&CharmRankViewController::onPage, ticket),
                                          weakly(&CharmRankViewController::onFailed, ticket)),
        weakly(&CharmRankViewController::onFailed, ticket));
}

void CharmRankViewController::onPage(const widgets::PagedList::Ticket& ticket, const std::vector<CharmUser>& entries,
                                     bool hasNextPage) {
    // ranks_ decides whether this page still applies; the reload is passed as a closure so the
    // list calls it only if it does.
    ranks_.arrived(ticket, entries, hasNextPage, [this] { tableView_->reloadData(); });
    afterReply();
}

void CharmRankViewController::onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // Only a failure that ranks_ still counts is shown, so a dropped stale reply stays silent.
    if (ranks_.failed(ticket)) showFailure(msg);
    afterReply();
}

void CharmRankViewController::afterReply() {
    // While a refresh is still running, its overlay stays up even when a load-more reply arrives.
    if (!ranks_.paging().isRefreshing()) hideWaiting();
}

void CharmRankViewController::openUser(const std::string& userId) {
    // Opens the user's page directly, with no login check first.
    if (auto nav = navigationController()) nav->pushViewController(shell::OtherUserMainSeam::make(userId), true);
}

// --- table --------------------------------------------------------------------------------------

long CharmRankViewController::numberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(ranks_.rows().size());
}

std::shared_ptr<ui::TableViewCell> CharmRankViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& path) {
    // The first kTopRows rows use the top-cell layout; every later row uses the bottom one.
    const bool top = path.row < static_cast<long>(kTopRows);
    auto cell = std::dynamic_pointer_cast<CharmRankCell>(table.dequeueReusableCell(
        top ? CharmRankTopCell::reuseIdentifier() : CharmRankBottomCell::reuseIdentifier(), path));
    // A blank cell if the dequeued cell is not a CharmRankCell, so the table still gets a cell.
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // No entry at this row leaves the cell's previous content in place.
    if (const auto* user = ranks_.at(path.row)) cell->setCharmUser(*user);
    // Set again on every dequeue, because a reused cell keeps its old callback.
    cell->avatarClickBlock = weakly(&CharmRankViewController::openUser);
    return cell;
}

std::optional<double> CharmRankViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    return rowHeight(path.row);
}

void CharmRankViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

}  // namespace browse
