/*
 * Drives the two-step trade password change. It builds a caption and two digit-box views, collects
 * the current password, slides the new-password boxes into the old boxes' place, and then sends
 * both passwords to the server. step_ gates every callback, so typing, the end of the slide and
 * the server reply act only in the step they belong to. Sending moves the screen to Sending, and
 * the reply moves it to Done or back to New. Handlers are bound through weakly, so they do not
 * keep the screen alive.
 */
#include "wallet/QVResetDealPSWViewController.h"

#include <utility>

#include "api/WebClient.h"
#include "models/wallet/ModifyDealPswRequestModel.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "wallet/DealPSWLayout.h"

namespace wallet {

void QVResetDealPSWViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    lblTitle_ = DealPSWLayout::caption(kCurrentPrompt, kLabelTop, "lblTitle");
    view()->addSubview(lblTitle_);
    oldPSWView_ =
        DealPSWLayout::boxes("oldPSWView", "oldPSWField", weakly(&QVResetDealPSWViewController::oldTyped));
    view()->addSubview(oldPSWView_);
    // Waiting just beyond the right edge until the current password has been typed.
    thenewPSWView_ = DealPSWLayout::boxes("thenewPSWView", "thenewPSWField",
                                          weakly(&QVResetDealPSWViewController::newTyped),
                                          ui::Screen::main().bounds().width());
    view()->addSubview(thenewPSWView_);
}

void QVResetDealPSWViewController::viewDidAppear(bool animated) {
    shell::BaseViewController::viewDidAppear(animated);
    // The keyboard needs the boxes in a window: the current password's input starts here.
    if (step_ == Step::Current && oldPSWView_) oldPSWView_->beginInput();
}

void QVResetDealPSWViewController::oldTyped(const std::string& digits) {
    // A completed entry arriving after the step has moved on is ignored, so oldPSW_ is set only
    // once per screen.
    if (step_ != Step::Current) return;
    oldPSW_ = digits;
    step_ = Step::New;
    oldPSWView_->setHidden(true);
    lblTitle_->setText(kNewPrompt);
    // The target is read from the old boxes, which are hidden but keep their frame, so the new
    // boxes land exactly where the old ones were.
    const ui::Rect target = oldPSWView_->frame();
    // The animation block captures the boxes by shared pointer, not the screen.
    auto boxes = thenewPSWView_;
    ui::ViewAnimation::animate(
        kSlideDuration, [boxes, target] { boxes->setFrame(target); },
        weakly(&QVResetDealPSWViewController::slid));
}

void QVResetDealPSWViewController::slid(bool) {
    // The slide's completion can arrive after the step changed; input starts only while still in
    // New. The finished flag is not consulted.
    if (step_ == Step::New) thenewPSWView_->beginInput();
}

void QVResetDealPSWViewController::newTyped(const std::string& digits) {
    if (step_ != Step::New) return;
    thenewPSW_ = digits;
    resetDealPSW();
}

void QVResetDealPSWViewController::resetDealPSW() {
    // resetDealPSW is public, so this guard also covers outside callers: only New sends, and
    // Sending blocks a second request.
    if (step_ != Step::New) return;
    step_ = Step::Sending;
    showWaiting();
    ModifyDealPswRequestModel request;
    request.passPwd = oldPSW_;
    request.psw = thenewPSW_;
    api::WebClient::sharedClient().modifyDealPsw(request, weakly(&QVResetDealPSWViewController::resetAnswered),
                                                 weakly(&QVResetDealPSWViewController::resetFailed));
}

// Any reply that reaches this block counts as success; the bool is not read.
void QVResetDealPSWViewController::resetAnswered(const api::Task&, bool) {
    step_ = Step::Done;
    hideWaiting();
    // On the window: the toast stays while this screen goes.
    showToastOnWindow(std::string(kSuccessText));
    if (isOnTop()) navigationController()->popViewController(true);
}

void QVResetDealPSWViewController::resetFailed(const std::optional<std::string>& msg) {
    // Returning to New lets the next completed entry send again with the kept oldPSW_.
    step_ = Step::New;
    hideWaiting();
    showFailure(msg);
    thenewPSWView_->clearPassword();
}

bool QVResetDealPSWViewController::isOnTop() const {
    auto nav = navigationController();
    // This is false when there is no navigation controller, or when another screen has been pushed
    // above this one.
    return nav && nav->topViewController().get() == this;
}

}  // namespace wallet
