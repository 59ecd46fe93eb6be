#pragma once

#include <functional>
#include <memory>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace live {

// The gift panel's bottom bar: the prepaid balance with its recharge button on the left, the
// send button on the right. The buttons call rechargeBlock and sendBlock, each only when set.
//
// Built from the interface layout "GiftBottomView" (registered on first load); its outlets
// balanceLabel and sendButton are weak, the recharge button carries the id "rechargeButton".
// Main thread only.
class GiftBottomView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(GiftBottomView, ui::View)

public:
    using Block = std::function<void()>;

    static constexpr const char* kLayoutName = "GiftBottomView";
    static constexpr const char* kBalanceCaption = "余额:";
    static constexpr const char* kRechargeTitle = "充值";
    static constexpr const char* kSendTitle = "发送";
    static constexpr double kSendWidth = 70;
    static constexpr double kSendHeight = 30;
    static constexpr double kSendCornerRadius = 5;
    static constexpr double kMargin = 10;
    static constexpr double kFontSize = 13;

    static std::shared_ptr<GiftBottomView> load();
    static void registerLayout();
    static void unregisterLayout();
    explicit GiftBottomView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> balanceLabel() const { return outlet<ui::Label>("balanceLabel"); }
    std::shared_ptr<ui::Button> sendButton() const { return outlet<ui::Button>("sendButton"); }
    std::shared_ptr<ui::Button> rechargeButton() const { return outlet<ui::Button>("rechargeButton"); }

    void setRechargeBlock(Block block) { rechargeBlock_ = std::move(block); }
    void setSendBlock(Block block) { sendBlock_ = std::move(block); }
    const Block& rechargeBlock() const { return rechargeBlock_; }
    const Block& sendBlock() const { return sendBlock_; }

    void rechargeAction();
    void sendButtonAction();

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    Block rechargeBlock_;
    Block sendBlock_;
};

}  // namespace live
