#pragma once

// RLKPSWView: the six-digit trade-password pop-up of a withdrawal. White, corner radius 5, it
// shows the amount ("¥12.00", always two decimals) above the hidden six-cell input
// (widgets::RLKTextFiled: secure, transparent text and caret, number pad, pattern "^\d{6}$"),
// which shows a dot per typed digit.
//
//   auto pop = RLKPSWView::viewFromXib();
//   pop->showMoneyCount(12.0, screen->view(), [weak](const std::string& password) { ... });
//
// showMoneyCount empties the input, lays the dimmed cover (black at alpha 0.2, the host view's
// size) and the pop-up over the host view, 100 pt above its vertical centre, and fades the
// pop-up in from scale 1.3 over 0.35 s; the number pad opens when that ends. The sixth digit
// calls the end block, once per pop-up, and closes it. A tap on the cover, or a touch ending on
// the pop-up itself, closes it without calling the block. Closing ends editing, fades the
// pop-up out to scale 1.3 over 0.35 s and then takes it and its cover off the host view; a
// second close does nothing. A pop-up serves one attempt: the owner makes a new one for the
// next.
//
// From the interface layout "RLKPSWView" (outlet moneyLabel; the input and the cover are made
// on first use, ids "pswTextField" and "pswCover"). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace widgets {
class RLKTextFiled;
}

namespace wallet {

class RLKPSWView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(RLKPSWView, ui::View)

public:
    using EndBlock = std::function<void(const std::string& password)>;

    static constexpr const char* kLayoutName = "RLKPSWView";
    static constexpr const char* kTitle = "请输入交易密码";
    static constexpr const char* kPattern = R"(^\d{6}$)";
    static constexpr int kDigits = 6;
    static constexpr double kWidth = 280;
    static constexpr double kHeight = 150;
    static constexpr double kCornerRadius = 5;
    static constexpr double kFieldInset = 22;
    static constexpr double kFieldHeight = 44;
    static constexpr double kRaise = 100;
    static constexpr double kFadeDuration = 0.35;
    static constexpr double kStartScale = 1.3;
    static constexpr double kCoverAlpha = 0.2;

    // A new pop-up from the layout (registered when needed).
    static std::shared_ptr<RLKPSWView> viewFromXib();
    static void registerLayout();
    static void unregisterLayout();

    explicit RLKPSWView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> moneyLabel() const { return outlet<ui::Label>("moneyLabel"); }
    // Made on first use.
    const std::shared_ptr<widgets::RLKTextFiled>& textField();
    const std::shared_ptr<ui::Control>& coverView();
    const EndBlock& endEditBlock() const { return endEditBlock_; }

    // Shows the pop-up for `amount` over `view`; answers the pop-up.
    std::shared_ptr<RLKPSWView> showMoneyCount(double amount, const std::shared_ptr<ui::View>& view, EndBlock endBlock);
    // Open from showMoneyCount until it starts closing.
    bool isOpen() const { return shown_ && !closing_; }
    void dismiss();

    void touchesEnded(const ui::TouchSet& touches) override;

private:
    void textChanged();
    void showDots(std::size_t count);

    std::shared_ptr<widgets::RLKTextFiled> textField_;
    std::shared_ptr<ui::Control> coverView_;
    EndBlock endEditBlock_;
    bool shown_ = false;
    bool closing_ = false;
    bool ended_ = false;
};

}  // namespace wallet
