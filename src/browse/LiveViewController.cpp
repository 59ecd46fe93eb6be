/*
 * Drives the home screen: a grouped table of the hottest want orders, paged through orders_, under
 * a carousel header of the hottest live rooms. initUIView builds the bar, header and table and
 * then starts a refresh. A refresh asks for the orders' first page and, alongside it, the hot
 * rooms; loadMoreData asks for the next page. Order replies carry their ticket and room replies
 * their hotGeneration_ value, so stale replies can be dropped, and weak captures mean a closed
 * screen ignores them. Marking an order passes through showLoginViewController and wantToggle_,
 * and only the changed rows are reloaded.
 */
#include "browse/LiveViewController.h"

#include <utility>

#include "api/WebClient.h"
#include "browse/ChannelManagementController.h"
#include "browse/HotWantSeeCell.h"
#include "browse/LiveHeaderView.h"
#include "browse/SearchViewController.h"
#include "browse/SectionView.h"
#include "browse/ViewerEntry.h"
#include "models/browse/ChannelRequestModel.h"
#include "shell/TaskDetailSeam.h"
#include "shell/TaskHallSeam.h"
#include "ui/BarButtonItem.h"
#include "ui/Control.h"
#include "ui/GestureRecognizer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "widgets/WantToggle.h"

namespace browse {

widgets::PagedList::Policy LiveViewController::pagingPolicy() {
    // The footer stays at the end, saying there is no more; a failed page keeps it ready.
    return {.pageAfterRefresh = 2,
            .advance = widgets::PagedList::Advance::WithNextPage,
            .moreBy = widgets::PagedList::MoreBy::HasNextPage,
            .atEnd = widgets::PagedList::AtEnd::NoMoreData,
            .onFailure = widgets::PagedList::OnFailure::KeepFooter};
}

LiveViewController::LiveViewController() = default;
LiveViewController::~LiveViewController() = default;

void LiveViewController::didCreate() {
    shell::BaseViewController::didCreate();
    // Both are made at creation, and later callbacks dereference them without a null check.
    entry_ = ViewerEntry::make(weakSelf<shell::BaseViewController>());
    wantToggle_ = tasks::WantToggle::make();
}

// The task ids whose mark request wantToggle_ is still running.
const std::set<std::string>& LiveViewController::markingTasks() const { return wantToggle_->running(); }

std::shared_ptr<ui::TextField> LiveViewController::channelPswTextField() const {
    // Null until entry_ exists.
    return entry_ ? entry_->passwordField() : nullptr;
}

void LiveViewController::initUIView() {
    shell::BaseViewController::initUIView();
    auto self = weakSelf<LiveViewController>();

    // The bar: the logo on the left (a tab root has no back item), the search button right.
    auto logo = ui::ImageView::make({0, 0, kLogoWidth, kLogoHeight});
    logo->setImage(ui::Image::named(kLogoImage));
    logo->setAccessibilityIdentifier("homeLogo");
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(logo));
    searchButton_ = ui::Button::make(ui::Button::Type::Custom, {0, 0, kSearchSide, kSearchSide});
    searchButton_->setBackgroundImage(ui::Image::named(kSearchImage));
    searchButton_->setAccessibilityIdentifier("searchButton");
    // The search button's action is testMethod, which pushes the search screen.
    searchButton_->addTarget(sharedSelf<LiveViewController>(), &LiveViewController::testMethod,
                             ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(searchButton_));

    // The carousel header, made once; the table shows it once a reply brought rooms.
    hotestLiveView_ = LiveHeaderView::make({0, 0, ui::Screen::main().size().width, kHeaderHeight});
    hotestLiveView_->onClickLiveBlock = [self](const live::LiveInfo& room) {
        if (auto screen = self.lock()) screen->entry_->enter(room);
    };
    // A touch on the header's title row opens the channel management flow.
    hotestLiveView_->onGotoMoreHotLiveBlock = weakly(&LiveViewController::openChannelManagement);
    hotestLiveView_->setLivesData(hotestLive_);

    tableView_ = ui::TableView::make(view()->bounds(), ui::TableView::Style::Grouped);
    tableView_->setAccessibilityIdentifier("homeList");
    // Separators run the full width (set once: nothing else changes them).
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    view()->addSubview(tableView_);
    ui::LayoutConstraintMaker::make(tableView_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    // Gives the table to the paged list with the two loaders: loadNewDatas for a refresh and
    // loadMoreData for the next page.
    orders_.install(*this, tableView_, &LiveViewController::loadNewDatas, &LiveViewController::loadMoreData);
    // Starts a refresh at once, so the first load needs no pull.
    orders_.header()->beginRefreshing();
}

// --- loading ------------------------------------------------------------------------------------

void LiveViewController::loadNewDatas() {
    requestTasks(orders_.refresh());

    // Each refresh raises the generation, and its reply carries the value it was sent with. If
    // refreshes 3 and 4 both run and reply 3 comes last, onHotestLive drops it.
    const std::uint64_t generation = ++hotGeneration_;
    auto self = weakSelf<LiveViewController>();
    auto task = api::WebClient::sharedClient().getHotestLive(
        1,
        [self, generation](const api::Task&, const std::vector<live::LiveInfo>& rooms, bool) {
            if (auto screen = self.lock()) screen->onHotestLive(generation, rooms);
        },
        // A failed header changes nothing, not even a toast.
        [](const std::optional<std::string>&) {});
    registerRequest(task);
}

void LiveViewController::loadMoreData() {
    // No ticket means the paged list starts no page, so nothing is sent.
    if (const auto ticket = orders_.loadMore()) requestTasks(*ticket);
}

void LiveViewController::requestTasks(const widgets::PagedList::Ticket& ticket) {
    // The ticket is bound into both callbacks so the paged list can tell which request each reply
    // answers.
    registerRequest(api::WebClient::sharedClient().getHottestTasks(ticket.page, weakly(&LiveViewController::onTasks, ticket),
                                                                   weakly(&LiveViewController::onTasksFailed, ticket)));
}

void LiveViewController::onTasks(const widgets::PagedList::Ticket& ticket, const api::Task&,
                                 const std::vector<tasks::TaskInfo>& orders, bool hasNextPage) {
    orders_.arrived(ticket, orders, hasNextPage);
    tableView_->reloadData();
}

void LiveViewController::onTasksFailed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // The failure is shown only when the paged list accepts the ticket.
    if (orders_.failed(ticket)) showFailure(msg);
}

void LiveViewController::onHotestLive(std::uint64_t generation, const std::vector<live::LiveInfo>& rooms) {
    // A reply of an older refresh would put back rooms a newer one has replaced.
    if (generation != hotGeneration_) return;
    if (!rooms.empty()) {
        // With rooms, the carousel becomes the table header. With none, a blank spacer of
        // kEmptyHeaderHeight replaces it.
        tableView_->setTableHeaderView(hotestLiveView_);
    } else {
        tableView_->setTableHeaderView(
            ui::View::make({0, 0, ui::Screen::main().size().width, kEmptyHeaderHeight}));
    }
    hotestLive_ = rooms;
    hotestLiveView_->setLivesData(hotestLive_);
}

// --- marking an order as wanted -----------------------------------------------------------------

void LiveViewController::reservation(const tasks::TaskInfo& order) {
    // The toggle runs inside the closure given to showLoginViewController. The order is captured
    // by value, so reloads in the meantime don't alter it.
    showLoginViewController([self = weakSelf<LiveViewController>(), order] {
        auto screen = self.lock();
        if (!screen) return;
        auto task = screen->wantToggle_->toggle(
            order,
            [self](const std::string& taskId, bool isWant, std::int64_t count) {
                if (auto s = self.lock()) s->onMarked(taskId, isWant, count);
            },
            [self](const std::optional<std::string>& msg) {
                if (auto s = self.lock()) s->showFailure(msg);
            });
        screen->registerRequest(task);
    });
}

void LiveViewController::onMarked(const std::string& taskId, bool isWant, std::int64_t reservationCount) {
    // apply updates the matching rows' mark and count and returns the rows it changed; if none
    // changed, nothing is reloaded.
    const auto changed = tasks::WantToggle::apply(orders_.rows(), taskId, isWant, reservationCount);
    if (!changed.empty()) tableView_->reloadRows(changed, ui::TableView::RowAnimation::None);
}

// --- rooms, channels, search --------------------------------------------------------------------

void LiveViewController::enterChannelWithSecret(const std::optional<std::string>& password,
                                                const live::LiveInfo& room) {
    // Forwards to entry_; note the argument order is swapped.
    entry_->enterChannelWithSecret(room, password);
}

void LiveViewController::openChannelManagement() {
    // Both reply paths hide the waiting indicator before doing anything else.
    showWaiting();
    auto self = weakSelf<LiveViewController>();
    auto task = api::WebClient::sharedClient().getChannels(
        [self](const api::Task&, const std::vector<ChannelRequestModel>& channels) {
            auto screen = self.lock();
            if (!screen) return;
            screen->hideWaiting();
            auto page = ChannelManagementController::make();
            page->setChannelsArray(channels);
            // The page is pushed only when the screen sits in a navigation controller.
            if (auto nav = screen->navigationController()) nav->pushViewController(page, true);
        },
        [self](const std::optional<std::string>& msg) {
            auto screen = self.lock();
            if (!screen) return;
            screen->hideWaiting();
            screen->showFailure(msg);
        });
    registerRequest(task);
}

void LiveViewController::testMethod() {
    if (auto nav = navigationController()) nav->pushViewController(SearchViewController::make(), true);
}

// --- table --------------------------------------------------------------------------------------

long LiveViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(orders_.rows().size()); }

std::shared_ptr<ui::TableViewCell> LiveViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    auto cell = HotWantSeeCell::cellWithTableView(table);
    // A row outside the data returns an unfilled cell rather than reading past orders_.
    if (path.row < 0 || path.row >= static_cast<long>(orders_.rows().size())) return cell;
    const tasks::TaskInfo& order = orders_.rows()[static_cast<std::size_t>(path.row)];
    cell->setHotSee(order);
    // Replaced on every fill, so a reused cell reports the order it now shows.
    cell->reservationBlock = [self = weakSelf<LiveViewController>(), order] {
        if (auto screen = self.lock()) screen->reservation(order);
    };
    return cell;
}

std::optional<double> LiveViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> LiveViewController::heightForHeaderInSection(ui::TableView&, long section) {
    // Only section 0 has a header.
    if (section != 0) return std::nullopt;
    return kSectionHeaderHeight;
}

std::shared_ptr<ui::View> LiveViewController::viewForHeaderInSection(ui::TableView&, long section) {
    if (section != 0) return nullptr;
    auto header = SectionView::viewFromXib();
    header->setUserInteractionEnabled(true);
    // A tap anywhere on the header opens the task hall, except in the top strip that moreTask
    // rejects.
    header->addGestureRecognizer(ui::TapGestureRecognizer::make(weakly(&LiveViewController::moreTask)));
    header->setFrame({0, 0, ui::Screen::main().size().width, SectionView::kHeight});
    // Keeps only the newest header; the table may make several.
    sectionHeader_ = header;
    return header;
}

void LiveViewController::moreTask(ui::GestureRecognizer& tap) {
    // Located in the header that was tapped: the table may have made a newer one since.
    auto tapped = tap.view();
    if (!tapped) return;
    const ui::Point point = tap.locationInView(tapped.get());
    // A tap in the top kDeadStripHeight strip, across the screen's width, does nothing.
    const ui::Rect deadStrip{0, 0, ui::Screen::main().size().width, SectionView::kDeadStripHeight};
    if (deadStrip.contains(point)) return;
    if (auto nav = navigationController()) nav->pushViewController(shell::TaskHallSeam::make(), true);
}

void LiveViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Zero inset and margins on each shown cell, to match the table's full-width separators.
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void LiveViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= static_cast<long>(orders_.rows().size())) return;
    // The detail screen gets the tapped order.
    auto detail = shell::TaskDetailSeam::make(orders_.rows()[static_cast<std::size_t>(path.row)]);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

}  // namespace browse
