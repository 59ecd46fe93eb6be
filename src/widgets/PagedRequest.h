#pragma once

// PagedRequest<Row>: one paged list of a screen, whole: its rows, where its paging stands (a
// PagedList with the list's Policy), its pull-to-refresh header and load-more footer, and what a
// reply does to all of them. The screen still makes the requests: it asks for a ticket, puts the
// ticket's page into its own request model and hands the reply back with the ticket.
//
//   rooms_.install(*this, table_, &RoomsScreen::getInit, &RoomsScreen::getMore);  // initUIView
//
//   void RoomsScreen::getInit() { request(rooms_.refresh()); }
//   void RoomsScreen::getMore() {
//       if (auto ticket = rooms_.loadMore()) request(*ticket);  // none: the footer stops loading
//   }
//   void RoomsScreen::request(const Ticket& ticket) {
//       model.p = ticket.page;
//       registerRequest(client.getRooms(model, weakly(&RoomsScreen::onPage, ticket),
//                                       weakly(&RoomsScreen::onFailed, ticket)));
//   }
//   void RoomsScreen::onPage(const Ticket& t, const api::Task&, const std::vector<Room>& rows, bool more) {
//       rooms_.arrived(t, rows, more, [this] { table_->reloadData(); });
//   }
//   void RoomsScreen::onFailed(const Ticket& t, const std::optional<std::string>& msg) {
//       if (rooms_.failed(t)) showFailure(msg);
//   }
//
// The rules are PagedList's: a refresh's page replaces the rows, a load-more's is appended, a
// stale reply (an earlier generation, or a ticket already answered) changes no row and only
// lets its control leave its loading state. After every reply the controls are brought in line
// with the state. A page the server refused reaches the failure block (the page operations hand
// it there), so a refusal never empties or shortens a list.
//
// The controls are optional: a list whose rows live in a view model keeps none and lets the
// screen apply paging() to its own.
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"
#include "widgets/PagedList.h"

namespace widgets {

template <class Row>
class PagedRequest {
public:
    using Ticket = PagedList::Ticket;

    PagedRequest() = default;
    explicit PagedRequest(PagedList::Policy policy) : paging_(policy) {}

    // Installs the screen's pull-to-refresh header and load-more footer on `list` (the base
    // screen's helpers: both call `screen` weakly).
    template <class Screen>
    void install(Screen& screen, const std::shared_ptr<ui::ScrollView>& list, void (Screen::*refresh)(),
                 void (Screen::*loadMore)()) {
        header_ = screen.addPullRefresh(list, refresh);
        footer_ = screen.addUpload(list, loadMore);
    }
    // Controls made elsewhere; either may be null.
    void setControls(std::shared_ptr<ui::RefreshControl> header, std::shared_ptr<ui::RefreshControl> footer) {
        header_ = std::move(header);
        footer_ = std::move(footer);
    }

    const std::vector<Row>& rows() const { return rows_; }
    // For edits of single rows between pages (a row deleted, a mark changed).
    std::vector<Row>& rows() { return rows_; }
    // The row at `index`, when there is one.
    const Row* at(long index) const {
        return index >= 0 && index < static_cast<long>(rows_.size()) ? &rows_[static_cast<std::size_t>(index)]
                                                                     : nullptr;
    }
    const PagedList& paging() const { return paging_; }
    const std::shared_ptr<ui::RefreshControl>& header() const { return header_; }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return footer_; }
    // A request of the list runs.
    bool isLoading() const { return paging_.isRefreshing() || paging_.isLoadingMore(); }
    // Whether a page has arrived since the list was made (rows shown, even none).
    bool hasArrived() const { return hasArrived_; }

    // A ticket for page 1; every reply of an earlier ticket is stale from now on.
    Ticket refresh() { return paging_.refresh(); }
    // A ticket for the next page, or none; with none the footer is brought in line at once (it
    // stops loading unless a load-more already runs), since no reply will do it.
    std::optional<Ticket> loadMore() { return paging_.loadMore(footer_.get()); }
    // The same for a list that keeps no controls of its own (its rows live in a view model): with
    // no ticket, the footer that asked is brought in line.
    std::optional<Ticket> loadMore(ui::RefreshControl* footer) { return paging_.loadMore(footer); }

    // A page arrived for `ticket`: its rows replace or follow the list's (or change nothing when
    // the reply is stale), `changed` runs when they did, then the controls are brought in line.
    // Answers whether the rows changed.
    bool arrived(const Ticket& ticket, const std::vector<Row>& page, bool hasNextPage,
                 const std::function<void()>& changed = {}) {
        const auto outcome = paging_.arrived(ticket, page.size(), hasNextPage);
        if (outcome.current) hasArrived_ = true;
        const bool merged = PagedList::merge(outcome.rows, rows_, page);
        if (merged && changed) changed();
        apply();
        return merged;
    }
    // The request of `ticket` failed, was refused or cancelled: the rows stay, the controls are
    // brought in line. Answers whether the failure was current (the screen says so; a stale one
    // is dropped silently).
    bool failed(const Ticket& ticket) {
        const bool current = paging_.failed(ticket).current;
        apply();
        return current;
    }
    // Ends whatever runs: every reply still out is stale from now on, the rows stay.
    void drop() { paging_.failed(paging_.refresh()); }

    // Brings the controls in line with the state (PagedList::applyTo).
    void apply() const { paging_.applyTo(header_.get(), footer_.get()); }

private:
    std::vector<Row> rows_;
    PagedList paging_;
    std::shared_ptr<ui::RefreshControl> header_;
    std::shared_ptr<ui::RefreshControl> footer_;
    bool hasArrived_ = false;
};

}  // namespace widgets
