/*
 * Runs one rank list screen. initUIView builds the table, puts the podium in its header and wires
 * the paged loading, whose replies rebuild both the podium and the rows from the same list of
 * entries. Every request carries the PagedRequest ticket that started it, so entries_ judges each
 * reply before it changes anything, and the waiting overlay stays up until no load is running.
 * Follows from rows and from the podium both end in markFollowed, which updates the stored entries
 * and the podium.
 */
#include "browse/RankListViewController.h"

#include <algorithm>
#include <utility>

#include "browse/RankListCell.h"
#include "browse/RankListHeaderView.h"
#include "browse/RankListItem.h"
#include "shell/ColorHex.h"
#include "shell/OtherUserMainSeam.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace browse {

std::shared_ptr<RankListViewController> RankListViewController::make(std::int64_t index) {
    const auto kind = RankListKind::fromOpenIndex(index);
    // An index outside 0-3 gives no screen at all, rather than a list of the wrong kind.
    if (!kind) return nullptr;
    auto screen = foundation::Object::create<RankListViewController>(*kind);
    screen->navigationItem()->setTitle(std::string(kind->title));
    return screen;
}

RankListViewController::RankListViewController(const RankListKind& kind) : kind_(kind) {}
RankListViewController::~RankListViewController() = default;

void RankListViewController::initUIView() {
    shell::BaseViewController::initUIView();
    // Registered before the table asks for the cell layout and before the podium loads its items.
    if (!ui::LayoutRegistry::shared().contains(RankListCell::kLayoutName)) RankListCell::registerLayout();
    if (!ui::LayoutRegistry::shared().contains(RankListItem::kLayoutName)) RankListItem::registerLayout();
    auto self = weakSelf<RankListViewController>();

    view()->setBackgroundColor(ui::Color::white());
    tableView_ = ui::TableView::make(view()->bounds());
    tableView_->setAccessibilityIdentifier("rankList");
    tableView_->setBackgroundColor(shell::ColorHex::hexStringToColor(kTableBackground));
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    tableView_->registerLayout(RankListCell::kLayoutName, RankListCell::kReuseIdentifier);
    // Every row is 63 high: a long list need not ask each row's height at every reload.
    tableView_->setEstimatedRowHeight(RankListCell::kHeight);
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    // The podium is as wide as the screen, which is the width setDatas lays the places out on.
    header_ = RankListHeaderView::make({0, 0, ui::Screen::main().size().width, RankListHeaderView::kHeight});
    header_->setBackgroundColor(ui::Color::white());
    header_->setAccessibilityIdentifier("rankPodium");
    header_->setType(kind_.type);
    // A follow from a podium item also marks the rows' copies of that entry through markFollowed.
    header_->followedBlock = weakly(&RankListViewController::markFollowed);
    tableView_->setTableHeaderView(header_);

    entries_.install(*this, tableView_, &RankListViewController::loadNewDatas, &RankListViewController::loadMoreDatas);
    // Puts the list into its first refresh as soon as the view is built.
    entries_.header()->beginRefreshing();
}

// --- loading ------------------------------------------------------------------------------------

void RankListViewController::loadNewDatas() {
    // The overlay stands in for the pull's own loading state.
    entries_.header()->endRefreshing();
    // Reapplied before each refresh, since the podium's items read it when setDatas rebuilds them.
    header_->setType(kind_.type);
    request(entries_.refresh());
}

void RankListViewController::loadMoreDatas() {
    entries_.footer()->endRefreshing();
    // None while a load-more runs: the same page is never asked twice at once.
    if (const auto ticket = entries_.loadMore()) request(*ticket);
}

void RankListViewController::request(const widgets::PagedList::Ticket& ticket) {
    // Shown for every request; afterReply hides it.
    showWaiting();
    // The screen's teardown cancels the request.
    registerRequest(kind_.request(ticket.page, weakly(&RankListViewController::onPage, ticket),
                                  weakly(&RankListViewController::onFailed, ticket)));
}

void RankListViewController::onPage(const widgets::PagedList::Ticket& ticket, const api::Task&,
                                    const std::vector<RichRankInfo>& entries, bool hasNextPage) {
    // entries_ decides from the ticket whether this page counts, and the podium and rows are
    // rebuilt through it from the same updated rows.
    entries_.arrived(ticket, entries, hasNextPage, [this] {
        header_->setDatas(podium());
        tableView_->reloadData();
    });
    // Runs for every reply, including one that entries_ drops, so the overlay is checked each
    // time.
    afterReply();
}

void RankListViewController::onFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // A failure is shown only when entries_ accepts it for this ticket.
    if (entries_.failed(ticket)) showFailure(msg);
    afterReply();
}

void RankListViewController::afterReply() {
    // With a refresh and a load-more out together, the first reply leaves the overlay up for the
    // other.
    if (!entries_.isLoading()) hideWaiting();
}

std::vector<RichRankInfo> RankListViewController::podium() const {
    const auto count = std::min(entries_.rows().size(), RankListHeaderView::kPlaces);
    // Fewer than three entries give a shorter podium, and the rows then number zero.
    return {entries_.rows().begin(), entries_.rows().begin() + static_cast<long>(count)};
}

// --- following ----------------------------------------------------------------------------------

void RankListViewController::followFromRow(const std::weak_ptr<RankListCell>& weakCell) {
    auto cell = weakCell.lock();
    if (!cell || !cell->richRankInfo()) return;
    // Taken at the tap, so the follow targets the entry the cell showed then.
    const auto userId = cell->richRankInfo()->userId;
    auto self = weakSelf<RankListViewController>();
    showLoginViewController([self, weakCell, userId] {
        RankListKind::follow(
            userId,
            [self, weakCell, userId] {
                auto screen = self.lock();
                if (!screen) return;
                screen->showSuccess(std::string(RankListKind::kFollowedToast));
                // Without a user id nothing is marked, though the success message still shows.
                if (userId) screen->markFollowed(*userId);
                // The cell may show another entry by now (scrolled, reloaded).
                auto cell = weakCell.lock();
                if (cell && cell->richRankInfo() && cell->richRankInfo()->userId == userId) cell->showFollowed();
            },
            [self](const std::optional<std::string>& msg) {
                if (auto screen = self.lock()) screen->showFailure(msg);
            });
    });
}

void RankListViewController::markFollowed(const std::string& userId) {
    // Every row holding that user id is marked; the table is not reloaded here.
    for (auto& entry : entries_.rows()) {
        if (entry.userId == userId) entry.isFollowed = true;
    }
    if (header_) header_->markFollowed(userId);
}

// --- table --------------------------------------------------------------------------------------

long RankListViewController::numberOfRowsInSection(ui::TableView&, long) {
    // The first three entries stand on the podium: 10 entries give 7 rows, and 3 or fewer give
    // none.
    return entries_.rows().size() > RankListHeaderView::kPlaces
               ? static_cast<long>(entries_.rows().size() - RankListHeaderView::kPlaces)
               : 0;
}

std::shared_ptr<ui::TableViewCell> RankListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<RankListCell>(table.dequeueReusableCell(RankListCell::kReuseIdentifier, path));
    // A dequeued cell of another class is replaced by a plain, empty cell.
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // Row r shows entry 3 + r; a row beyond the entries keeps whatever the cell showed before.
    const auto index = RankListHeaderView::kPlaces + static_cast<std::size_t>(path.row);
    if (path.row >= 0 && index < entries_.rows().size()) {
        cell->setType(kind_.type);
        cell->setRichRankInfo(entries_.rows()[index]);
    }
    auto self = weakSelf<RankListViewController>();
    std::weak_ptr<RankListCell> weakCell = cell;
    // Reset on every dequeue, so a reused cell follows through its current entry. It holds the
    // cell weakly because the cell owns this block.
    cell->attentButtonBlock = [self, weakCell] {
        if (auto screen = self.lock()) screen->followFromRow(weakCell);
    };
    return cell;
}

std::optional<double> RankListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Constant, matching the estimated row height set in initUIView.
    return RankListCell::kHeight;
}

void RankListViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Separators run the full width.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void RankListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    const auto index = RankListHeaderView::kPlaces + static_cast<std::size_t>(path.row);
    if (path.row < 0 || index >= entries_.rows().size()) return;
    // Copied before the login gate, so a reload during login does not change the page that opens;
    // a missing id becomes an empty string.
    const std::string userId = entries_.rows()[index].userId.value_or("");
    auto self = weakSelf<RankListViewController>();
    showLoginViewController([self, userId] {
        auto screen = self.lock();
        if (!screen) return;
        if (auto nav = screen->navigationController()) nav->pushViewController(shell::OtherUserMainSeam::make(userId), true);
    });
}

}  // namespace browse
