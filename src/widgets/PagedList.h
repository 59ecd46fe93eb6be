#pragma once

// PagedList: where one paged list of a screen stands (which page the next load-more asks, the
// footer's state, what is running) and what a reply may change. It owns no rows, no controls
// and no requests, and never builds "p" or "size": the screen asks it for a ticket, puts the
// ticket's page into its own request, and hands the reply back with the ticket.
//
//   auto ticket = list_.refresh();                  // page 1, a new generation
//   model.p = ticket.page;
//   client.getChannelLive(model, [weak, ticket](auto&, auto& rooms, bool more) { ... });
//   ...
//   PagedList::merge(list_.arrived(ticket, rooms.size(), more).rows, lives_, rooms);
//   list_.applyTo(header_.get(), footer_.get());    // end loading states, show the footer
//
// Rules:
// - refresh() hands out a ticket for page 1 and starts a new generation; loadMore() hands out
//   one for the next page, or none while a refresh or a load-more of the list runs, or while
//   the footer is hidden or at no-more-data.
// - A reply (arrived or failed) applies only when its ticket is of the latest generation and
//   still running; any other is stale: it changes nothing and only lets its control leave its
//   loading state (when no newer request of the same kind runs).
// - The counter moves only when a page arrives: a failed refresh leaves it where it was, a
//   failed load-more is asked again by the next one.
// - Policies (per list) decide the counter after a refresh, whether a load-more advances it
//   always or only with hasNextPage, whether the footer follows hasNextPage or an empty reply
//   (and hides or shows no-more-data at the end), and whether a failure keeps or hides it.
//
// Main thread only (it is a plain value).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ui {
class RefreshControl;
}

namespace widgets {

class PagedList {
public:
    // How the counter moves after a load-more page has arrived.
    enum class Advance {
        Always,           // the next page, whatever the reply says
        WithNextPage,     // only when the reply says a further page exists
    };
    // What says whether a further page exists.
    enum class MoreBy {
        HasNextPage,      // the reply's hasNextPage
        NonEmptyReply,    // a reply holding rows (lists whose replies carry no hasNextPage)
    };
    // What the footer does when no further page exists.
    enum class AtEnd {
        Hide,             // the footer goes away until a page says more exist
        NoMoreData,       // the footer stays and says there is no more
    };
    // What a failed page does to the footer.
    enum class OnFailure {
        KeepFooter,
        HideFooter,
    };

    struct Policy {
        // The page the first load-more after a successful refresh asks for.
        std::int64_t pageAfterRefresh = 2;
        Advance advance = Advance::Always;
        MoreBy moreBy = MoreBy::HasNextPage;
        AtEnd atEnd = AtEnd::Hide;
        OnFailure onFailure = OnFailure::KeepFooter;
    };

    enum class Footer { Hidden, Ready, NoMoreData };
    enum class Kind { Refresh, LoadMore };

    // One request of the list: the page to ask and the generation it belongs to.
    struct Ticket {
        Kind kind = Kind::Refresh;
        std::int64_t page = 1;
        std::uint64_t generation = 0;
        std::uint64_t serial = 0;  // tells two tickets of one generation apart

        bool operator==(const Ticket&) const = default;
    };

    // What to do with the rows once a reply has come.
    enum class Rows {
        Keep,     // stale or failed: leave the rows as they are
        Replace,  // a refresh: the reply's rows replace the list's
        Append,   // a load-more: the reply's rows go after the list's
    };
    struct Outcome {
        Rows rows = Rows::Keep;
        bool current = false;  // the reply was of the latest generation and still running
    };

    // Puts a reply's rows into the screen's own as `rows` says; answers whether they changed.
    template <class Vector>
    static bool merge(Rows rows, Vector& list, const Vector& reply) {
        switch (rows) {
            case Rows::Replace:
                list = reply;
                return true;
            case Rows::Append:
                list.insert(list.end(), reply.begin(), reply.end());
                return true;
            case Rows::Keep:
                break;
        }
        return false;
    }

    PagedList() = default;
    explicit PagedList(Policy policy) : policy_(policy) {}

    const Policy& policy() const { return policy_; }

    // A ticket for page 1; every reply of an earlier ticket is stale from now on.
    Ticket refresh();
    // A ticket for the next page, or none (see the rules above).
    std::optional<Ticket> loadMore();
    // The same for a load-more the footer started: with no ticket, `footer` is brought in line
    // at once (it stops loading unless a load-more already runs), since no reply will do it.
    std::optional<Ticket> loadMore(ui::RefreshControl* footer);

    // A page arrived for `ticket`: `count` rows and the reply's hasNextPage.
    Outcome arrived(const Ticket& ticket, std::size_t count, bool hasNextPage);
    // The request of `ticket` failed (or was cancelled).
    Outcome failed(const Ticket& ticket);

    // The page the next load-more asks for (1 before the first refresh has arrived).
    std::int64_t nextPage() const { return nextPage_; }
    Footer footer() const { return footer_; }
    bool isRefreshing() const { return refresh_.has_value(); }
    bool isLoadingMore() const { return loadMore_.has_value(); }

    // Brings a list's controls in line with the state: a control whose kind of request no
    // longer runs leaves its loading state; the footer shows, hides or says no more data as
    // footer() says. Either control may be null.
    void applyTo(ui::RefreshControl* header, ui::RefreshControl* footer) const;

private:
    bool isCurrent(const Ticket& ticket) const;
    void footerAfterPage(bool more);

    Policy policy_;
    std::int64_t nextPage_ = 1;
    Footer footer_ = Footer::Hidden;
    std::uint64_t generation_ = 0;
    std::uint64_t serial_ = 0;
    std::optional<Ticket> refresh_;
    std::optional<Ticket> loadMore_;
};

}  // namespace widgets
