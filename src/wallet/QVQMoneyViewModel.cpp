/*
 * Loads the recharge and spending record lists page by page through the shared web client and
 * feeds each reply back into the matching paged list. Both public entry points hand `load` a
 * pointer to the member list and a lambda that starts the request. `load` takes a ticket from that
 * list, wraps the reply blocks so they reach the view model weakly, and registers the request with
 * the base view model. Replies come back to pageArrived or pageFailed, which give the ticket back
 * to the list so it can judge whether the reply still counts, and then run the caller's block.
 */
#include "wallet/QVQMoneyViewModel.h"

#include <utility>

#include "api/OperationRules.h"
#include "api/WebClient.h"

namespace wallet {

QVQMoneyViewModel::QVQMoneyViewModel() = default;

bool QVQMoneyViewModel::chargeDetailIsRefresh(bool refresh, Success success, Failure failure,
                                              ui::RefreshControl* footer) {
    return load(
        &QVQMoneyViewModel::recharges_,
        [](std::int64_t page, auto pageBlock, auto failureBlock) {
            return api::WebClient::sharedClient().getMyRechargeRecord(page, std::move(pageBlock), std::move(failureBlock));
        },
        refresh, std::move(success), std::move(failure), footer);
}

bool QVQMoneyViewModel::getMyConsumeRecordIsRefresh(bool refresh, Success success, Failure failure,
                                                    ui::RefreshControl* footer) {
    return load(
        &QVQMoneyViewModel::consumes_,
        [](std::int64_t page, auto pageBlock, auto failureBlock) {
            return api::WebClient::sharedClient().getMyConsumeRecord(page, std::move(pageBlock), std::move(failureBlock));
        },
        refresh, std::move(success), std::move(failure), footer);
}

template <class Record, class Start>
bool QVQMoneyViewModel::load(List<Record> QVQMoneyViewModel::*list, const Start& start, bool refresh, Success success,
                             Failure failure, ui::RefreshControl* footer) {
    auto& records = this->*list;
    // A refresh always yields a ticket; it is wrapped in optional only to match loadMore. loadMore
    // returns none when no next page may be asked now, and then nothing is started.
    const auto ticket = refresh ? std::optional(records.refresh()) : records.loadMore(footer);
    if (!ticket) return false;
    // One failure wrapper serves two paths: it is the transport failure block, and it goes to
    // refusalFails next to the success wrapper. So a refused page reaches pageFailed with the same
    // ticket.
    const auto failed = weakly(&QVQMoneyViewModel::pageFailed<Record>, list, *ticket, std::move(failure));
    registerRequest(start(ticket->page,
                          api::OperationRules::refusalFails(
                              weakly(&QVQMoneyViewModel::pageArrived<Record>, list, *ticket, std::move(success)), failed),
                          failed));
    return true;
}

template <class Record>
void QVQMoneyViewModel::pageArrived(List<Record> QVQMoneyViewModel::*list, const widgets::PagedList::Ticket& ticket,
                                    const Success& success, const api::Task&, const std::vector<Record>& records,
                                    bool hasNextPage) {
    (this->*list).arrived(ticket, records, hasNextPage);
    if (success) success();
}

template <class Record>
void QVQMoneyViewModel::pageFailed(List<Record> QVQMoneyViewModel::*list, const widgets::PagedList::Ticket& ticket,
                                   const Failure& failure, const std::optional<std::string>& msg) {
    // failed(ticket) reports whether the ticket is still the list's current request. A superseded
    // one yields nullopt, so the caller gets no text for a reply that was dropped.
    const bool current = (this->*list).failed(ticket);
    if (failure) failure(current ? msg : std::nullopt);
}

}  // namespace wallet
