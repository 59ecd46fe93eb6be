#pragma once

// BankCardFetch: the bound card ("/confined/myBankCard") asked for a screen that may ask again
// before an earlier answer came. Only the latest fetch's answer is handed over; an earlier one,
// or one overtaken by overtake() (the card was removed meanwhile), is dropped. A refusal and a
// failed request both arrive as not accepted, with their text.
//
//   cardFetch_.start(*this, weakly(&MyBankCardViewController::cardAnswered));
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/wallet/MyBankCardInfoModel.h"

namespace shell {
class BaseViewController;
}

namespace wallet {

class BankCardFetch {
public:
    using Answer = std::function<void(bool accepted, const std::optional<MyBankCardInfoModel>& card,
                                      const std::optional<std::string>& msg)>;

    // Sends the request, registered with `screen`; `answered` (which holds the screen weakly)
    // hears it unless a later start() or overtake() came first.
    void start(shell::BaseViewController& screen, Answer answered);
    // Drops the answers of the fetches sent so far.
    void overtake() { ++*latest_; }

private:
    // Shared with the replies, which may outlive the owner.
    std::shared_ptr<std::uint64_t> latest_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace wallet
