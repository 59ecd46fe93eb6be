/*
 * Keeps the cash account's figures and its paged withdrawal records, turning each web-client reply
 * into stored state before running the caller's block. Both requests go through registerRequest,
 * so they belong to this object's life. Every reply callback first checks that the model still
 * exists. Record requests carry a PagedList ticket, so records_ can tell the current request from
 * one it has dropped.
 */
#include "wallet/QVCashAccountViewModel.h"

#include <utility>

#include "api/OperationRules.h"
#include "api/WebClient.h"

namespace wallet {

QVCashAccountViewModel::QVCashAccountViewModel() = default;

void QVCashAccountViewModel::getCashAccAmtsOnSuccess(Success success, Failure failure) {
    auto weak = weakSelf<QVCashAccountViewModel>();
    registerRequest(api::WebClient::sharedClient().getCashAccAmts(
        [weak, success = std::move(success)](const api::Task&, const std::optional<CashAccAmts>& amounts) {
            auto self = weak.lock();
            if (!self) return;
            // An accepted answer without figures still stores default-built figures, so
            // cashAccAmts() is never empty after a success.
            self->cashAccAmts_ = amounts.value_or(CashAccAmts{});
            if (success) success();
        },
        [weak, failure = std::move(failure)](const std::optional<std::string>& msg) {
            if (weak.lock() && failure) failure(msg);
        }));
}

bool QVCashAccountViewModel::getMyWithDrawRecordIsRefresh(bool refresh, Success success, Failure failure,
                                                          ui::RefreshControl* footer) {
    // A refresh always gets a ticket; a load-more may get none (for example while one is running),
    // and then nothing is sent.
    const auto ticket = refresh ? std::optional(records_.refresh()) : records_.loadMore(footer);
    if (!ticket) return false;
    registerRequest(api::WebClient::sharedClient().getMyWithDrawRecord(
        ticket->page,
        api::OperationRules::refusalFails(weakly(&QVCashAccountViewModel::recordsArrived, *ticket, success),
                                          weakly(&QVCashAccountViewModel::recordsFailed, *ticket, failure)),
        weakly(&QVCashAccountViewModel::recordsFailed, *ticket, failure)));
    return true;
}

void QVCashAccountViewModel::recordsArrived(const widgets::PagedList::Ticket& ticket, const Success& success,
                                            const api::Task&, const std::vector<WithDrawRecord>& records,
                                            bool hasNextPage) {
    records_.arrived(ticket, records, hasNextPage);
    if (success) success();
}

void QVCashAccountViewModel::recordsFailed(const widgets::PagedList::Ticket& ticket, const Failure& failure,
                                           const std::optional<std::string>& msg) {
    // The message passes on only when this ticket is still the current one; a dropped request's
    // failure reaches the screen without text.
    const bool current = records_.failed(ticket);
    if (failure) failure(current ? msg : std::nullopt);
}

}  // namespace wallet
