#include "wallet/QVCashAccountViewModel.h"

#include <utility>

#include "api/WebClient.h"

namespace wallet {

QVCashAccountViewModel::QVCashAccountViewModel()
    : records_(PagedRecords<WithDrawRecord>::make([](std::int64_t page, auto success, auto failure) {
          return api::WebClient::sharedClient().getMyWithDrawRecord(page, std::move(success), std::move(failure));
      })) {}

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
    return records_->load(*this, refresh, std::move(success), std::move(failure), footer);
}

}  // namespace wallet
