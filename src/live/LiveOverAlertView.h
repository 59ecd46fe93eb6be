#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace live {

// The end card a viewer sees when the host ends the live: "直播已结束", how many watched, a
// follow button and a back button on a dark card.
//
// Built from the interface layout "LiveOverAlertView" (registered on first use), whose outlets
// are seeCountLabel, attentHostButton and backButton (weak: the card's views own them) and
// whose buttons send the actions "attentButtonAction" and "backButtonAction". Each action runs
// its callback; an action whose callback is unset does nothing. The card lays its views out
// for whatever size its owner gives it.
//
// Main thread only.
class LiveOverAlertView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(LiveOverAlertView, ui::View)

public:
    using Block = std::function<void()>;

    static constexpr const char* kLayoutName = "LiveOverAlertView";
    static constexpr const char* kTitleText = "直播已结束";
    static constexpr const char* kFollowTitle = "关注主播";
    static constexpr const char* kBackTitle = "返回";
    static constexpr double kButtonWidth = 160;
    static constexpr double kButtonHeight = 40;

    // A new card from its layout with both callbacks and the count label's text set. The
    // frame is not applied: the caller sizes the card.
    static std::shared_ptr<LiveOverAlertView> liveOverViewWithFrame(const ui::Rect& frame, Block attentBlock,
                                                                    Block backBlock, const std::string& roomCnt);
    static void registerLayout();

    explicit LiveOverAlertView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> seeCountLabel() const { return outlet<ui::Label>("seeCountLabel"); }
    std::shared_ptr<ui::Button> attentHostButton() const { return outlet<ui::Button>("attentHostButton"); }
    std::shared_ptr<ui::Button> backButton() const { return outlet<ui::Button>("backButton"); }

    const Block& attentBlock() const { return attentBlock_; }
    void setAttentBlock(Block block) { attentBlock_ = std::move(block); }
    const Block& backBlock() const { return backBlock_; }
    void setBackBlock(Block block) { backBlock_ = std::move(block); }

    void attentButtonAction();
    void backButtonAction();

    void layoutSubviews() override;

private:
    Block attentBlock_;
    Block backBlock_;
};

}  // namespace live
