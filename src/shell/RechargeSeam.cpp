#include "shell/RechargeSeam.h"

#include <utility>

#include "api/BaseViewModel.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "models/wallet/MyWalletInfo.h"

namespace live {

namespace {

// Both factories are empty std::functions until set.
struct Seams {
    RechargeSeam::PopUpFactory popUp;
    RechargeSeam::PurseFactory purse;
};

// Created on first use and shared by every call.
Seams& seams() {
    static Seams s;
    return s;
}

// The balance until the wallet's view model is in: the same operation, its request registered
// so that it is cancelled with the model.
class WalletInfoStandIn : public api::BaseViewModel, public PurseBalance {
public:
    std::string className() const override { return "WalletInfoStandIn"; }

    void getMyWalletInfo(Success success, Failure failure) override {
        registerRequest(api::WebClient::sharedClient().getMyWalletInfo(
            [success = std::move(success)](const api::WebClient::Task&,
                                           const std::optional<wallet::MyWalletInfo>& info, bool,
                                           const std::optional<std::string>&) {
                if (success) success(info ? info->quenvoxAmt : std::nullopt);
            },
            [failure = std::move(failure)](const std::optional<std::string>& message) {
                if (failure) failure(message);
            }));
    }

private:
    friend class foundation::Object;
    WalletInfoStandIn() = default;
};

}  // namespace

void RechargeSeam::setPopUpFactory(PopUpFactory factory) { seams().popUp = std::move(factory); }

void RechargeSeam::setPurseFactory(PurseFactory factory) { seams().purse = std::move(factory); }

// Assigning a value-initialised Seams empties both factories at once.
void RechargeSeam::reset() { seams() = Seams{}; }

std::shared_ptr<RechargePopUp> RechargeSeam::makePopUp(const ui::Rect& frame) {
    // A copy: the factory may replace the seam while it runs.
    auto factory = seams().popUp;
    if (!factory) {
        QV_LOG("no recharge pop-up to show: the wallet has not filled it in");
        return nullptr;
    }
    return factory(frame);
}

std::shared_ptr<PurseBalance> RechargeSeam::makePurse() {
    auto factory = seams().purse;
    if (factory) {
        if (auto purse = factory()) return purse;
    }
    return foundation::Object::create<WalletInfoStandIn>();
}

}  // namespace live
