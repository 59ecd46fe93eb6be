#pragma once

// MyGiftViewModel: the gifts the user has received ("/confined/getRevGiftList"), one entry per
// kind of gift with its count, in one unpaged list. Destroying it cancels the request it still
// runs.
//
// getMyGiftOnSuccess: an accepted answer replaces giftList whole (empty when it carried none)
// and runs `success`; a refusal keeps giftList and runs `failure` with the server's message (a
// refusal is no empty list); a failed request runs `failure` with the transport's text (none
// when cancelled).
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/BaseViewModel.h"
#include "models/live/GiftRecord.h"

namespace wallet {

class MyGiftViewModel : public api::BaseViewModel {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::optional<std::string>& message)>;

    static std::shared_ptr<MyGiftViewModel> make() { return foundation::Object::create<MyGiftViewModel>(); }

    std::string className() const override { return "MyGiftViewModel"; }

    const std::vector<live::GiftRecord>& giftList() const { return giftList_; }

    void getMyGiftOnSuccess(Success success, Failure failure);

private:
    friend class foundation::Object;
    MyGiftViewModel() = default;

    std::vector<live::GiftRecord> giftList_;
};

}  // namespace wallet
