/*
 * Tracks one paged list's request state. refresh and loadMore hand out tickets stamped with a
 * generation and a serial. arrived and failed act on a reply only when its ticket equals the
 * running one of its kind. applyTo pushes the resulting footer state and running flags onto the
 * refresh controls.
 */
#include "widgets/PagedList.h"

#include "ui/RefreshControl.h"

namespace widgets {

PagedList::Ticket PagedList::refresh() {
    ++generation_;
    // A load-more still running belongs to the rows being replaced: its reply is stale now.
    loadMore_.reset();
    refresh_ = Ticket{Kind::Refresh, 1, generation_, ++serial_};
    return *refresh_;
}

std::optional<PagedList::Ticket> PagedList::loadMore() {
    if (refresh_ || loadMore_ || footer_ != Footer::Ready) return std::nullopt;
    // A retried load-more asks for the same page in the same generation. Only the new serial makes
    // the old ticket unequal, so its late reply is treated as stale.
    loadMore_ = Ticket{Kind::LoadMore, nextPage_, generation_, ++serial_};
    return loadMore_;
}

std::optional<PagedList::Ticket> PagedList::loadMore(ui::RefreshControl* footer) {
    auto ticket = loadMore();
    if (!ticket) applyTo(nullptr, footer);
    return ticket;
}

bool PagedList::isCurrent(const Ticket& ticket) const {
    const auto& running = ticket.kind == Kind::Refresh ? refresh_ : loadMore_;
    // Compares the whole ticket, so a reply whose ticket was cleared or replaced by a newer one of
    // its kind gets false.
    return running && *running == ticket;
}

void PagedList::footerAfterPage(bool more) {
    if (more) {
        footer_ = Footer::Ready;
    } else {
        footer_ = policy_.atEnd == AtEnd::Hide ? Footer::Hidden : Footer::NoMoreData;
    }
}

PagedList::Outcome PagedList::arrived(const Ticket& ticket, std::size_t count, bool hasNextPage) {
    if (!isCurrent(ticket)) return {};
    // With NonEmptyReply, a page of 0 rows counts as the end, whatever hasNextPage says.
    const bool more = policy_.moreBy == MoreBy::HasNextPage ? hasNextPage : count > 0;
    Outcome outcome;
    outcome.current = true;
    if (ticket.kind == Kind::Refresh) {
        refresh_.reset();
        nextPage_ = policy_.pageAfterRefresh;
        outcome.rows = Rows::Replace;
    } else {
        loadMore_.reset();
        // Example: after a refresh nextPage_ is 2. When a load-more of page 2 arrives, it becomes
        // 3 under Always or when more is true; otherwise it stays 2.
        if (policy_.advance == Advance::Always || more) ++nextPage_;
        outcome.rows = Rows::Append;
    }
    footerAfterPage(more);
    return outcome;
}

PagedList::Outcome PagedList::failed(const Ticket& ticket) {
    if (!isCurrent(ticket)) return {};
    (ticket.kind == Kind::Refresh ? refresh_ : loadMore_).reset();
    // The page counter is left untouched, so the next load-more asks for the same page again.
    if (policy_.onFailure == OnFailure::HideFooter) footer_ = Footer::Hidden;
    Outcome outcome;
    outcome.current = true;
    return outcome;
}

void PagedList::applyTo(ui::RefreshControl* header, ui::RefreshControl* footer) const {
    if (header && !refresh_) header->endRefreshing();
    if (!footer) return;
    switch (footer_) {
        case Footer::Hidden:
            footer->setHidden(true);
            if (!loadMore_) footer->endRefreshing();
            break;
        case Footer::Ready:
            footer->resetNoMoreData();
            if (!loadMore_) footer->endRefreshing();
            footer->setHidden(false);
            break;
        case Footer::NoMoreData:
            footer->endRefreshingWithNoMoreData();
            footer->setHidden(false);
            break;
    }
}

}  // namespace widgets
