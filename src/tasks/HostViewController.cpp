/*
 * Runs the host's two order lists on one screen. initUIView sets each list's type and cell id,
 * builds both tables in the same frame under the header, and has the header's taps fade the second
 * table in or out, then refreshes both. Each list pages through its own PagedRequest, which issues
 * tickets. request sends a ticket's page, and onPage or onFailed hands the reply back with that
 * ticket, so stale replies can be dropped. afterReply hides the shared waiting overlay. The data
 * source methods find the list a table shows through whichOf, then use one section per order with
 * a single row in each.
 */
#include "tasks/HostViewController.h"

#include <algorithm>
#include <utility>

#include "api/WebClient.h"
#include "shell/ColorHex.h"
#include "tasks/HostCell.h"
#include "tasks/ViewerHeaderView.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewRowAction.h"
#include "ui/ViewAnimation.h"

namespace tasks {

using widgets::PagedList;

namespace {

constexpr double kSectionTitleInset = 15;
constexpr double kSectionTitleFontSize = 13;

}  // namespace

// Used by both lists. With this policy, the page counter moves only when a page arrives, an empty
// reply ends the list, and a failure keeps the footer so the same page can be asked again.
PagedList::Policy HostViewController::pagingPolicy() {
    PagedList::Policy policy;
    policy.advance = PagedList::Advance::Always;
    policy.moreBy = PagedList::MoreBy::NonEmptyReply;
    policy.atEnd = PagedList::AtEnd::Hide;
    policy.onFailure = PagedList::OnFailure::KeepFooter;
    return policy;
}

// --- building -------------------------------------------------------------------------------

void HostViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    // Set before buildList: the type is the hType sent with each request, and the cell id names
    // the table's reusable card.
    list(Which::NoSee).type = kNoSeeType;
    list(Which::NoSee).cellId = kNoSeeCellId;
    list(Which::Seed).type = kSeedType;
    list(Which::Seed).cellId = kSeedCellId;
    // The lists share one frame; "看过我" lies over "想看我", hidden until the header shows it.
    buildList(Which::NoSee);
    buildList(Which::Seed);
    // Both tables have the same frame. Seed is built second, so it lies on top, and alpha 0 lets
    // touches reach NoSee beneath it.
    seedTableView()->setAlpha(0);

    headerView_ = ViewerHeaderView::load();
    if (headerView_) {
        headerView_->setFrame({0, 0, view()->bounds().size.width, ViewerHeaderView::kHeight});
        headerView_->setTitles({kNoSeeTitle, kSeedTitle});
        // The closure holds the table weakly, so the header does not keep the table alive.
        std::weak_ptr<ui::TableView> seed = seedTableView();
        headerView_->setHeaderViewClick([seed](long index) {
            ui::ViewAnimation::animate(kFadeDuration, [seed, index] {
                // Index 0 fades Seed out and uncovers NoSee. Any other index fades Seed in.
                if (auto table = seed.lock()) table->setAlpha(index == 0 ? 0 : 1);
            });
        });
        view()->addSubview(headerView_);
    }

    // Each refresh shows the overlay. afterReply hides it only after both first pages are
    // answered.
    refresh(Which::NoSee);
    refresh(Which::Seed);
}

void HostViewController::buildList(Which which) {
    List& l = list(which);
    l.orders = widgets::PagedRequest<Order>(pagingPolicy());
    const auto bounds = view()->bounds();
    const double top = ViewerHeaderView::kHeight;
    const bool noSee = which == Which::NoSee;
    // The table fills the view below the 40-point header. For example, a view 600 points high
    // gives a table 560 points high starting at y 40.
    l.build(*this, {0, top, bounds.size.width, bounds.size.height - top}, noSee ? "noSeeTableView" : "seedTableView",
            kBackgroundColor, HostCell::kLayoutName,
            noSee ? &HostViewController::refreshNoSee : &HostViewController::refreshSeed,
            noSee ? &HostViewController::loadMoreNoSee : &HostViewController::loadMoreSeed);
    l.table->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
    // Heights are asked as cards come into view, so a long list reloads at the same cost.
    l.table->setEstimatedRowHeight(HostCell::kHeight);
}

// listShowing gives the index in lists_ of the list whose table this is. The cast holds because
// NoSee is 0 and Seed is 1, the same order as lists_.
std::optional<HostViewController::Which> HostViewController::whichOf(const ui::TableView& table) const {
    const auto index = listShowing(lists_, table);
    if (!index) return std::nullopt;
    return static_cast<Which>(*index);
}

// --- paging ---------------------------------------------------------------------------------

void HostViewController::refresh(Which which) {
    showWaiting();
    request(which, list(which).orders.refresh());
}

void HostViewController::loadMore(Which which) {
    // No ticket means the PagedRequest refuses: for example, a load-more already runs or the list
    // has ended.
    if (const auto ticket = list(which).orders.loadMore()) request(which, *ticket);
}

void HostViewController::request(Which which, const PagedList::Ticket& ticket) {
    // Both callbacks are bound weakly, with the list and the ticket, so a reply that arrives after
    // the screen is gone reaches nothing. The nullopt is the absent roomId.
    registerRequest(api::WebClient::sharedClient().hosterList(ticket.page, list(which).type, std::nullopt,
                                                              weakly(&HostViewController::onPage, which, ticket),
                                                              weakly(&HostViewController::onFailed, which, ticket)));
}

void HostViewController::onPage(Which which, const PagedList::Ticket& ticket,
                                const std::vector<HroomTaskOutroom>& orders) {
    List& l = list(which);
    // Each order is held once, so the cell actions find it again by identity.
    std::vector<Order> page;
    page.reserve(orders.size());
    // Each record is copied once into a shared pointer. The swipe action later compares these
    // pointers, not the contents.
    for (const auto& order : orders) page.push_back(std::make_shared<const HroomTaskOutroom>(order));
    // The list's hasNextPage is not read: an empty reply ends it.
    l.orders.arrived(ticket, page, false, [&l] {
        if (l.table) l.table->reloadData();
    });
    // Runs even when the page is dropped as stale, so the overlay cannot stay up waiting for it.
    afterReply();
}

void HostViewController::onFailed(Which which, const PagedList::Ticket& ticket, const std::optional<std::string>& msg) {
    // The toast depends on failed's answer, so a failure for a ticket that is no longer current
    // does not toast.
    if (list(which).orders.failed(ticket)) showFailure(msg);
    afterReply();
}

void HostViewController::afterReply() {
    // For example, when NoSee's page 1 arrives while Seed is still refreshing, the overlay stays
    // until Seed answers.
    if (!list(Which::NoSee).orders.paging().isRefreshing() && !list(Which::Seed).orders.paging().isRefreshing()) {
        hideWaiting();
    }
}

void HostViewController::removeOrder(Which which, const Order& order) {
    List& l = list(which);
    // The search compares pointers. A different record with the same contents does not match, and
    // an order a refresh replaced is not found.
    const auto it = std::find(l.orders.rows().begin(), l.orders.rows().end(), order);
    if (it == l.orders.rows().end()) return;
    l.orders.rows().erase(it);
    if (l.table) l.table->reloadData();
}

// --- the cards ------------------------------------------------------------------------------

long HostViewController::numberOfSectionsInTableView(ui::TableView& table) {
    const auto which = whichOf(table);
    // An unknown table has no sections. Otherwise there is one section for each order.
    return which ? static_cast<long>(list(*which).orders.rows().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> HostViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    const auto which = whichOf(table);
    if (!which) return ui::TableViewCell::make();
    const List& l = list(*which);
    auto cell = std::dynamic_pointer_cast<HostCell>(table.dequeueReusableCell(l.cellId, path));
    if (!cell) return ui::TableViewCell::make();
    // A section outside the rows leaves the card as it was dequeued.
    if (path.section >= 0 && path.section < static_cast<long>(l.orders.rows().size())) {
        cell->setTaskInfo(*l.orders.rows()[static_cast<std::size_t>(path.section)]);
    }
    return cell;
}

std::optional<double> HostViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return HostCell::kHeight;
}

std::optional<double> HostViewController::heightForHeaderInSection(ui::TableView&, long section) {
    // The first section has a 45-point title header. Every later section has a 10-point gap above
    // its card.
    return section == 0 ? kFirstHeaderHeight : kGapHeight;
}

std::shared_ptr<ui::View> HostViewController::viewForHeaderInSection(ui::TableView& table, long section) {
    // Only section 0 gets a view. The other sections show the table's own background in their
    // 10-point gap.
    if (section != 0) return nullptr;
    const auto which = whichOf(table);
    if (!which) return nullptr;
    const double width = table.bounds().size.width;
    auto header = ui::View::make(ui::Rect{0, 0, width, kFirstHeaderHeight});
    header->setBackgroundColor(shell::ColorHex::hexStringToColor(kBackgroundColor));
    auto title = ui::Label::make(
        ui::Rect{kSectionTitleInset, 0, width - 2 * kSectionTitleInset, kFirstHeaderHeight});
    title->setFont(ui::Font::systemFont(kSectionTitleFontSize));
    title->setTextColor(shell::ColorHex::hexStringToColor("9C9C9C"));
    title->setText(*which == Which::NoSee ? kNoSeeSectionTitle : kSeedSectionTitle);
    header->addSubview(title);
    return header;
}

std::vector<std::shared_ptr<ui::TableViewRowAction>> HostViewController::editActionsForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
    const auto which = whichOf(table);
    if (!which) return {};
    const List& l = list(*which);
    if (path.section < 0 || path.section >= static_cast<long>(l.orders.rows().size())) return {};
    // The order the card shows now, not its place: the list may change before the tap.
    Order order = l.orders.rows()[static_cast<std::size_t>(path.section)];
    auto self = weakSelf<HostViewController>();
    return {ui::TableViewRowAction::make(ui::TableViewRowAction::Style::Default, kDeleteTitle,
                                         [self, which = *which, order](ui::TableViewRowAction&, const ui::IndexPath&) {
                                             if (auto screen = self.lock()) screen->removeOrder(which, order);
                                         })};
}

}  // namespace tasks
