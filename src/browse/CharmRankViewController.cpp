#include "browse/CharmRankViewController.h"

#include <utility>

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

constexpr double kFirstRowHeight = 160;
constexpr double kTopRowHeight = 125;
constexpr double kRowHeight = 60;

}  // namespace

CharmRankViewController::CharmRankViewController(std::string userId) : userId_(std::move(userId)) {}
CharmRankViewController::~CharmRankViewController() = default;

double CharmRankViewController::rowHeight(long row) {
    if (row == 0) return kFirstRowHeight;
    return row < static_cast<long>(kTopRows) ? kTopRowHeight : kRowHeight;
}

void CharmRankViewController::initUIView() {
    shell::BaseViewController::initUIView();
    auto& layouts = ui::LayoutRegistry::shared();
    if (!layouts.contains(CharmRankTopCell::kLayoutName)) CharmRankTopCell::registerLayout();
    if (!layouts.contains(CharmRankBottomCell::kLayoutName)) CharmRankBottomCell::registerLayout();
    navigationItem()->setTitle(std::string(kTitle));

    auto self = weakSelf<CharmRankViewController>();
    tableView_ = ui::TableView::make(view()->bounds());
    tableView_->setAccessibilityIdentifier("charmRankList");
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    tableView_->registerLayout(CharmRankBottomCell::kLayoutName, CharmRankBottomCell::reuseIdentifier());
    tableView_->registerLayout(CharmRankTopCell::kLayoutName, CharmRankTopCell::reuseIdentifier());
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    refreshHeader_ = addPullRefresh(tableView_, &CharmRankViewController::loadNewDatas);
    refreshFooter_ = addUpload(tableView_, &CharmRankViewController::loadMoreDatas);
    refreshHeader_->beginRefreshing();
}

// --- loading ------------------------------------------------------------------------------------

void CharmRankViewController::loadNewDatas() {
    showWaiting();
    request(paging_.refresh());
}

void CharmRankViewController::loadMoreDatas() {
    // None while a load-more runs: the footer shows no overlay, so a second trigger is easy.
    if (const auto ticket = paging_.loadMore(refreshFooter_.get())) request(*ticket);
}

void CharmRankViewController::request(const widgets::PagedList::Ticket& ticket) {
    auto self = weakSelf<CharmRankViewController>();
    api::WebClient::sharedClient().getUserCharmRank(
        ticket.page, userId_,
        [self, ticket](const std::vector<CharmUser>& entries, bool hasNextPage, bool accepted,
                       const std::optional<std::string>& msg) {
            auto screen = self.lock();
            if (!screen) return;
            if (accepted) {
                screen->onPage(ticket, entries, hasNextPage);
            } else {
                screen->onFailed(ticket, msg);
            }
        },
        [self, ticket](const std::optional<std::string>& msg) {
            if (auto screen = self.lock()) screen->onFailed(ticket, msg);
        });
}

void CharmRankViewController::onPage(const widgets::PagedList::Ticket& ticket, const std::vector<CharmUser>& entries,
                                     bool hasNextPage) {
    if (widgets::PagedList::merge(paging_.arrived(ticket, entries.size(), hasNextPage).rows, datas_, entries)) {
        tableView_->reloadData();
    }
    afterReply();
}

void CharmRankViewController::onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    if (paging_.failed(ticket).current) showFailure(msg);
    afterReply();
}

void CharmRankViewController::afterReply() {
    if (!paging_.isRefreshing()) hideWaiting();
    paging_.applyTo(refreshHeader_.get(), refreshFooter_.get());
}

void CharmRankViewController::openUser(const std::string& userId) {
    if (auto nav = navigationController()) nav->pushViewController(shell::OtherUserMainSeam::make(userId), true);
}

// --- table --------------------------------------------------------------------------------------

long CharmRankViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(datas_.size()); }

std::shared_ptr<ui::TableViewCell> CharmRankViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& path) {
    const bool top = path.row < static_cast<long>(kTopRows);
    auto cell = std::dynamic_pointer_cast<CharmRankCell>(table.dequeueReusableCell(
        top ? CharmRankTopCell::reuseIdentifier() : CharmRankBottomCell::reuseIdentifier(), path));
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    if (path.row >= 0 && path.row < static_cast<long>(datas_.size())) {
        cell->setCharmUser(datas_[static_cast<std::size_t>(path.row)]);
    }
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
