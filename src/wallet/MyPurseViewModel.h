#pragma once

// MyPurseViewModel: the wallet summary ("/confined/getMyWalletInfo") for whoever shows a balance:
// the wallet home, the recharge screen's header, the room's recharge pop-up and the room's gift
// panel (as its live::PurseBalance). Each user makes its own and keeps it as long as it lives;
// destroying it cancels the request it still runs.
//
// getMyWalletInfoOnSuccess: an accepted reply becomes walletInfoModel (none when it carried no
// summary, so its users show empty values) and then runs `success`; a reply the server refused
// keeps walletInfoModel and runs `failure` with its message, so shown balances keep their text;
// a failed request runs `failure` with the transport's text (none when cancelled).
// Only the latest request answers: one overtaken by a later request of the same model (the
// first load and the refetch after a credited order, say) runs neither block and stores
// nothing, whenever its reply comes, so an older balance never replaces a newer one.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/BaseViewModel.h"
#include "models/wallet/MyWalletInfo.h"
#include "shell/RechargeSeam.h"

namespace wallet {

class MyPurseViewModel : public api::BaseViewModel, public live::PurseBalance {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::optional<std::string>& message)>;

    static std::shared_ptr<MyPurseViewModel> make() { return foundation::Object::create<MyPurseViewModel>(); }

    std::string className() const override { return "MyPurseViewModel"; }

    // The last accepted summary; none before the first, or when it carried none.
    const std::optional<MyWalletInfo>& walletInfoModel() const { return walletInfoModel_; }
    // walletInfoModel's prepaid balance, "" without one.
    std::string quenvoxAmt() const;

    void getMyWalletInfoOnSuccess(Success success, Failure failure);

    // The room's balance: `quenvoxAmt` of an accepted summary (none when it carried none).
    void getMyWalletInfo(live::PurseBalance::Success success, live::PurseBalance::Failure failure) override;

private:
    friend class foundation::Object;
    MyPurseViewModel() = default;

    std::optional<MyWalletInfo> walletInfoModel_;
    // The number of the latest request; an answer of an earlier one is dropped.
    std::uint64_t latest_ = 0;
};

}  // namespace wallet
