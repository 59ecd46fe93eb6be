#pragma once

// BindCardSuccessViewController ("绑定支付成功"): the confirmation of a bound card, pushed by the
// add-card form with whether the user has a trade password.
//
// - No swipe-back. A display link firing every 60 frames (once a second) in the common modes
//   counts from 10: each firing lowers the count and titles the finish button "确认(%lds)"
//   with it ("确认(10s)" before the first); at 0 the finish action runs, about 10 s after the
//   screen was shown.
// - The finish action (btnFinishClick, also the finish button and the back button) pops to
//   the screen two below this one, past the form to the screen that opened it (to the root
//   when the stack holds fewer than three screens); it moves nothing unless this screen is on
//   top of its stack.
// - "设置交易密码" (right bar item, setTransPSW) drops the link for good, so nothing counts
//   any more, and pushes the set screen (SetDealPSWSeam, no block); after a successful set that
//   screen returns to the root. The item is offered only to a user without a trade password:
//   with hasSetTransPSW on there is none; with it off the screen asks
//   "/confined/isFirstModifyDealPwd" (registered) and shows the item only when the answer is
//   "no password" (a failed or refused query shows none: the set screen sends an empty current
//   password, which a user with a password must never be offered).
// - The link is taken off the run loop when the screen leaves its stack, and at its teardown.
//
// The layout "BindCardSuccessViewController" (registered on first load): the picture
// "success", the caption and the finish button (outlet btnFinish, action "btnFinishClick:").
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "shell/LayoutScreen.h"
#include "ui/Button.h"

namespace foundation {
class DisplayLink;
}

namespace wallet {

class BindCardSuccessViewController : public shell::LayoutScreen<BindCardSuccessViewController> {
    QV_VIEW_CLASS(BindCardSuccessViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "BindCardSuccessViewController";
    static constexpr const char* kLayoutName = "BindCardSuccessViewController";
    static constexpr const char* kTitle = "绑定支付成功";
    static constexpr const char* kSetPasswordTitle = "设置交易密码";
    static constexpr const char* kCaption = "银行卡绑定成功";
    static constexpr const char* kImage = "withdraw-result";
    static constexpr long kCountFrom = 10;
    static constexpr int kFramesPerTick = 60;

    static std::shared_ptr<BindCardSuccessViewController> make(bool hasSetTransPSW = false);
    static void ensureLayout();
    static void registerLayout();
    // "确认(<count>s)".
    static std::string countTitle(long count);

    explicit BindCardSuccessViewController(bool hasSetTransPSW);

    std::string className() const override { return kClassName; }

    bool hasSetTransPSW() const { return hasSetTransPSW_; }
    long count() const { return count_; }
    // The count-down's link while it runs (null once dropped).
    const std::shared_ptr<foundation::DisplayLink>& displayLink() const { return link_; }
    // Whether "设置交易密码" is offered.
    bool offersSetPassword();

    std::shared_ptr<ui::Button> btnFinish() const { return outlet<ui::Button>("btnFinish"); }

    void btnFinishClick();
    void setTransPSW();
    void updateCountdown();

    void goBack() override;
    void loadView() override;
    void viewDidLoad() override;
    void initUIView() override;
    void cleanSelf() override;

protected:
    void teardown() override;

private:
    void askPassword();
    void passwordAnswered(bool accepted, bool hasOne);
    void stopCountdown();

    bool hasSetTransPSW_;
    long count_ = kCountFrom;
    std::shared_ptr<foundation::DisplayLink> link_;
};

}  // namespace wallet
