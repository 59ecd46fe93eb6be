/*
 * Sets the first trade password. It builds a caption and one digit-box view, and each completed
 * entry is sent at once with an empty current password. sending_ keeps to one request at a time,
 * and each reply clears it along with the waiting overlay. On success the caller's block runs in
 * every case, while the success toast and goNextBack run only if this screen is still on top.
 */
#include "wallet/QVSetDealPSWViewController.h"

#include <utility>

#include "api/WebClient.h"
#include "models/wallet/ModifyDealPswRequestModel.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "wallet/DealPSWLayout.h"

namespace wallet {

void QVSetDealPSWViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    lblCaption_ = DealPSWLayout::caption(kCaption, kCaptionTop, "lblCaption");
    view()->addSubview(lblCaption_);
    dealPSWView_ = DealPSWLayout::boxes("dealPSWView", "dealPSWField", weakly(&QVSetDealPSWViewController::typed));
    view()->addSubview(dealPSWView_);
}

void QVSetDealPSWViewController::typed(const std::string& digits) {
    // Each completed entry replaces psw_; an entry made while a request is in flight is kept but
    // not sent.
    psw_ = digits;
    setDealPSW();
}

void QVSetDealPSWViewController::setDealPSW() {
    if (sending_) return;
    sending_ = true;
    showWaiting();
    ModifyDealPswRequestModel request;
    // Setting the first password: the current one is the empty text, sent as such.
    request.passPwd = std::string();
    request.psw = psw_;
    api::WebClient::sharedClient().modifyDealPsw(request, weakly(&QVSetDealPSWViewController::setAnswered),
                                                 weakly(&QVSetDealPSWViewController::setFailed));
}

void QVSetDealPSWViewController::setAnswered(const api::Task&, bool) {
    sending_ = false;
    hideWaiting();
    // Copied: the block may replace itself.
    auto block = setDealPSWSuccessBlock;
    // When another screen is on top, the block still runs so the opener refreshes, but nothing is
    // shown and the screen does not move.
    if (!isOnTop()) {
        if (block) block();
        return;
    }
    showSuccess(std::string(kSuccessText));
    if (block) block();
    goNextBack();
}

void QVSetDealPSWViewController::setFailed(const std::optional<std::string>& msg) {
    sending_ = false;
    hideWaiting();
    showFailure(msg);
}

bool QVSetDealPSWViewController::isOnTop() const {
    auto nav = navigationController();
    return nav && nav->topViewController().get() == this;
}

}  // namespace wallet
