#include "wallet/QVCashAccountViewModel.h"

#include <utility>

#include "api/WebClient.h"

namespace wallet {

using widgets::PagedList;

void QVCashAccountViewModel::getCashAccAmtsOnSuccess(Success success, Failure failure) {
    auto weak = weakSelf<QVCashAccountViewModel>();
    registerRequest(api::WebClient::sharedClient().getCashAccAmts(
        [weak, success = std::move(success)](const api::Task&, const std::optional<CashAccAmts>& amounts) {
            auto self = weak.lock();
            if (!self) return;
            self->cashAccAmts_ = amounts.value_or(CashAccAmts{});
            if (success) success();
        },
        [weak, failure = std::move(failure)](const std::optional<std::string>& msg) {
            if (weak.lock() && failure) failure(msg);
        }));
}

bool QVCashAccountViewModel::getMyWithDrawRecordIsRefresh(bool refresh, Success success, Failure failure,
                                                          ui::RefreshControl* footer) {
    std::optional<PagedList::Ticket> ticket;
    if (refresh) {
        ticket = paging_.refresh();
    } else {
        ticket = paging_.loadMore(footer);
    }
    if (!ticket) return false;
    auto weak = weakSelf<QVCashAccountViewModel>();
    const PagedList::Ticket asked = *ticket;
    registerRequest(api::WebClient::sharedClient().getMyWithDrawRecord(
        asked.page,
        [weak, asked, success, failure](const api::Task&, const std::vector<WithDrawRecord>& records, bool hasNextPage,
                                        bool accepted, const std::optional<std::string>& msg) {
            auto self = weak.lock();
            if (!self) return;
            if (accepted) {
                self->pageArrived(asked, records, hasNextPage, success);
            } else {
                self->pageFailed(asked, msg, failure);
            }
        },
        [weak, asked, failure](const std::optional<std::string>& msg) {
            if (auto self = weak.lock()) self->pageFailed(asked, msg, failure);
        }));
    return true;
}

void QVCashAccountViewModel::pageArrived(const PagedList::Ticket& ticket, const std::vector<WithDrawRecord>& records,
                                         bool hasNextPage, const Success& success) {
    PagedList::merge(paging_.arrived(ticket, records.size(), hasNextPage).rows, darwRecordList_, records);
    if (success) success();
}

void QVCashAccountViewModel::pageFailed(const PagedList::Ticket& ticket, const std::optional<std::string>& msg,
                                        const Failure& failure) {
    const bool current = paging_.failed(ticket).current;
    if (failure) failure(current ? msg : std::nullopt);
}

}  // namespace wallet
