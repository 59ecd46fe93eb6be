#pragma once

// PurchaseListener: what a front end of the purchase flow (the recharge screen, the room's
// recharge pop-up) hears of a purchase it started. It hands one to PurchaseFlow::buy; the flow
// keeps it from the buy until the purchase's outcome, also when the front end has gone
// meanwhile, so blocks that must not keep their front end alive hold it weakly.
//
// Per purchase: `began` at most once (the store's first purchasing update), then exactly one
// `ended`. Either may be empty.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>

namespace wallet {

class PurchaseListener {
public:
    struct Outcome {
        enum class Kind {
            // The server accepted the order: the balance has grown.
            Succeeded,
            // No order was accepted and none went up: the store failed the payment, the
            // receipt check failed, or the payer's session ended.
            Failed,
            // The store took the payment, but the order that went up was not accepted (the
            // server refused or could not be reached): it goes up again until it is.
            Crediting,
            // The store waits for someone else's approval (ask to buy): the wait ends here; a
            // later approval is credited without a front end.
            Deferred,
        };
        Kind kind = Kind::Failed;
        // Failed: the text to show ("购买失败"), none when the session ended; Crediting: the
        // text that says the payment is being credited.
        std::optional<std::string> message;

        bool operator==(const Outcome&) const = default;
    };

    std::function<void()> began;
    std::function<void(const Outcome&)> ended;
};

}  // namespace wallet
