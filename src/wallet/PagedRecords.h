#pragma once

// PagedRecords<Record>: one paged record list of the wallet (recharges, spending, withdrawals):
// its rows and where its paging stands, for the view model that owns it.
//
//   auto recharges = PagedRecords<RechargeRecord>::make([](std::int64_t page, auto success, auto failure) {
//       return api::WebClient::sharedClient().getMyRechargeRecord(page, success, failure);
//   });
//   recharges->load(*viewModel, refresh, success, failure, footer);  // registered with the view model
//
// The list pages through a widgets::PagedList {Always, HasNextPage, Hide, KeepFooter}: a refresh
// asks page 1 and starts a new generation (what a request of an earlier one brings is dropped),
// a load-more asks the next page and only one runs at a time; the counter moves only when a
// page arrives, so a failed page is asked again by the next load-more. A refresh's page
// replaces the rows when it arrives, a load-more's is appended. A page the server refused is a
// failure: its message, rows, counter and footer kept (a refused refresh never empties a money
// history). `success` and `failure` run for every reply of a request made here, a dropped one
// included (then `success` with nothing changed, `failure` without a text), so that the screen
// can always bring its controls in line with paging().
//
// Reply blocks hold the list weakly: a reply after its owner has gone changes nothing.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/ApiTypes.h"
#include "api/BaseViewModel.h"
#include "api/WalletOperations.h"
#include "widgets/PagedList.h"

namespace ui {
class RefreshControl;
}

namespace wallet {

template <class Record>
class PagedRecords : public std::enable_shared_from_this<PagedRecords<Record>> {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::optional<std::string>& message)>;
    using PageBlock = api::WalletOperations::WalletAnsweredPageBlock<Record>;
    // Sends the request of one page.
    using Start = std::function<api::Task(std::int64_t page, PageBlock success, api::FailureBlock failure)>;

    static constexpr widgets::PagedList::Policy kPolicy{.advance = widgets::PagedList::Advance::Always,
                                                       .moreBy = widgets::PagedList::MoreBy::HasNextPage,
                                                       .atEnd = widgets::PagedList::AtEnd::Hide,
                                                       .onFailure = widgets::PagedList::OnFailure::KeepFooter};

    static std::shared_ptr<PagedRecords> make(Start start) {
        return std::shared_ptr<PagedRecords>(new PagedRecords(std::move(start)));
    }

    const std::vector<Record>& rows() const { return rows_; }
    const widgets::PagedList& paging() const { return paging_; }
    // Whether the server has a further page (the footer shows).
    bool hasNextPage() const { return paging_.footer() == widgets::PagedList::Footer::Ready; }
    // A request of this list runs.
    bool isLoading() const { return paging_.isRefreshing() || paging_.isLoadingMore(); }

    // Page 1 (refresh) or the next page, its request registered with `owner`; false when no
    // load-more may be asked now (`footer`, when given, is then brought in line at once and no
    // block runs).
    bool load(api::BaseViewModel& owner, bool refresh, Success success, Failure failure,
              ui::RefreshControl* footer = nullptr) {
        const auto ticket = refresh ? std::optional(paging_.refresh()) : paging_.loadMore(footer);
        if (!ticket || !start_) return false;
        const widgets::PagedList::Ticket asked = *ticket;
        std::weak_ptr<PagedRecords> weak = this->shared_from_this();
        owner.registerRequest(start_(
            asked.page,
            [weak, asked, success, failure](const api::Task&, const std::vector<Record>& records, bool hasNextPage,
                                            bool accepted, const std::optional<std::string>& msg) {
                auto self = weak.lock();
                if (!self) return;
                if (accepted) {
                    self->arrived(asked, records, hasNextPage, success);
                } else {
                    self->failed(asked, msg, failure);
                }
            },
            [weak, asked, failure](const std::optional<std::string>& msg) {
                if (auto self = weak.lock()) self->failed(asked, msg, failure);
            }));
        return true;
    }

private:
    explicit PagedRecords(Start start) : start_(std::move(start)), paging_(kPolicy) {}

    void arrived(const widgets::PagedList::Ticket& ticket, const std::vector<Record>& records, bool hasNextPage,
                 const Success& success) {
        widgets::PagedList::merge(paging_.arrived(ticket, records.size(), hasNextPage).rows, rows_, records);
        if (success) success();
    }
    void failed(const widgets::PagedList::Ticket& ticket, const std::optional<std::string>& msg,
                const Failure& failure) {
        const bool current = paging_.failed(ticket).current;
        if (failure) failure(current ? msg : std::nullopt);
    }

    Start start_;
    std::vector<Record> rows_;
    widgets::PagedList paging_;
};

}  // namespace wallet
