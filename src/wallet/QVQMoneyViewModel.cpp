#include "wallet/QVQMoneyViewModel.h"

#include <utility>

#include "api/WebClient.h"

namespace wallet {

QVQMoneyViewModel::QVQMoneyViewModel()
    : recharges_(PagedRecords<RechargeRecord>::make([](std::int64_t page, auto success, auto failure) {
          return api::WebClient::sharedClient().getMyRechargeRecord(page, std::move(success), std::move(failure));
      })),
      consumes_(PagedRecords<ConsumeRecord>::make([](std::int64_t page, auto success, auto failure) {
          return api::WebClient::sharedClient().getMyConsumeRecord(page, std::move(success), std::move(failure));
      })) {}

bool QVQMoneyViewModel::chargeDetailIsRefresh(bool refresh, Success success, Failure failure,
                                              ui::RefreshControl* footer) {
    return recharges_->load(*this, refresh, std::move(success), std::move(failure), footer);
}

bool QVQMoneyViewModel::getMyConsumeRecordIsRefresh(bool refresh, Success success, Failure failure,
                                                    ui::RefreshControl* footer) {
    return consumes_->load(*this, refresh, std::move(success), std::move(failure), footer);
}

}  // namespace wallet
