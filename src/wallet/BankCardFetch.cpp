/*
 * Sends the bound-card request and passes its reply to the caller's answer only while the shared
 * counter still holds this fetch's number.
 */
#include "wallet/BankCardFetch.h"

#include <utility>

#include "api/WebClient.h"
#include "shell/BaseViewController.h"

namespace wallet {

void BankCardFetch::start(shell::BaseViewController& screen, Answer answered) {
    const std::uint64_t fetch = ++*latest_;
    // Held weakly: once the owner is gone, the lock fails and both replies are dropped.
    std::weak_ptr<std::uint64_t> latest = latest_;
    auto current = [latest, fetch] {
        auto value = latest.lock();
        return value && *value == fetch;
    };
    // One copy is shared by the success and failure handlers, and an empty answer is never called.
    auto shared = std::make_shared<Answer>(std::move(answered));
    screen.registerRequest(api::WebClient::sharedClient().getMineBankCard(
        [current, shared](const api::Task&, const std::optional<MyBankCardInfoModel>& card, bool accepted,
                          const std::optional<std::string>& msg) {
            if (current() && *shared) (*shared)(accepted, card, msg);
        },
        [current, shared](const std::optional<std::string>& msg) {
            if (current() && *shared) (*shared)(false, std::nullopt, msg);
        }));
}

}  // namespace wallet
