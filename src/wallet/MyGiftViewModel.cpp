/*
 * Fetches the list of received gifts and registers the request with the view model, so the model's
 * lifetime bounds it. An accepted reply is stored before `success` runs; a refusal or a transport
 * failure goes to `failure`.
 */
#include "wallet/MyGiftViewModel.h"

#include <utility>

#include "api/WebClient.h"

namespace wallet {

void MyGiftViewModel::getMyGiftOnSuccess(Success success, Failure failure) {
    auto weak = weakSelf<MyGiftViewModel>();
    registerRequest(api::WebClient::sharedClient().getReceiveGiftList(
        [weak, success, failure](const api::Task&, const std::vector<live::GiftRecord>& gifts, bool accepted,
                                 const std::optional<std::string>& msg) {
            // A reply that arrives after the model is gone runs neither block.
            auto self = weak.lock();
            if (!self) return;
            if (!accepted) {
                if (failure) failure(msg);
                return;
            }
            self->giftList_ = gifts;
            if (success) success();
        },
        [weak, failure](const std::optional<std::string>& msg) {
            if (weak.lock() && failure) failure(msg);
        }));
}

}  // namespace wallet
