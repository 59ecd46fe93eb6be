/*
 * Fetches the wallet summary, numbering each request so that only the newest reply is applied, and
 * adapts the result to the room's live::PurseBalance callback form.
 */
#include "wallet/MyPurseViewModel.h"

#include <utility>

#include "api/WebClient.h"

namespace wallet {

std::string MyPurseViewModel::quenvoxAmt() const {
    return walletInfoModel_ ? walletInfoModel_->quenvoxAmt.value_or("") : std::string();
}

void MyPurseViewModel::getMyWalletInfoOnSuccess(Success success, Failure failure) {
    // Example: the first load gets 1, and a credited order's refetch gets 2 before load 1 replies;
    // reply 1 then sees latest_ at 2 and is dropped.
    const std::uint64_t number = ++latest_;
    auto weak = weakSelf<MyPurseViewModel>();
    registerRequest(api::WebClient::sharedClient().getMyWalletInfo(
        [weak, number, success = std::move(success), failure](const api::Task&, const std::optional<MyWalletInfo>& info,
                                                              bool accepted, const std::optional<std::string>& msg) {
            auto self = weak.lock();
            if (!self || number != self->latest_) return;
            if (!accepted) {
                if (failure) failure(msg);
                return;
            }
            // Stored before success runs, so success reads the new summary through
            // walletInfoModel().
            self->walletInfoModel_ = info;
            if (success) success();
        },
        [weak, number, failure](const std::optional<std::string>& message) {
            auto self = weak.lock();
            if (self && number == self->latest_ && failure) failure(message);
        }));
}

void MyPurseViewModel::getMyWalletInfo(live::PurseBalance::Success success, live::PurseBalance::Failure failure) {
    auto weak = weakSelf<MyPurseViewModel>();
    getMyWalletInfoOnSuccess(
        [weak, success = std::move(success)] {
            auto self = weak.lock();
            // Reads the summary after getMyWalletInfoOnSuccess has stored it and reports only the
            // prepaid balance; failures pass through unchanged.
            if (self && success) success(self->walletInfoModel_ ? self->walletInfoModel_->quenvoxAmt : std::nullopt);
        },
        std::move(failure));
}

}  // namespace wallet
