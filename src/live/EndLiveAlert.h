#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "models/live/CloseLive.h"
#include "ui/ScrollView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace live {

class EndLiveGiftView;
class EndLiveTitleView;

// The end-of-live summary the host sees over the stopped preview: the heading "本次直播结束",
// the three incomes (EndLiveTitleView), the gift box (EndLiveGiftView) with a note that the
// incomes go to the cash account, and "确定", which calls enterActionBlock.
//
// Positions (S the summary's width): heading at y 40; incomes 260 x 95 at y 80; gift box 260
// wide at y 170; the note 20 below the box; the button 25 below the note, or at the note's
// place (y 500) when there are no gifts (box and note hidden); the content ends 20 below the
// button. A box grown for more than ten gifts moves the note and the button down with it.
// An income that is absent or empty shows as "0". Main thread only.
class EndLiveAlert : public ui::ScrollView {
    QV_VIEW_CLASS(EndLiveAlert, ui::ScrollView)

public:
    using Block = std::function<void()>;

    static constexpr const char* kTitleText = "本次直播结束";
    static constexpr double kTitleTop = 40;
    static constexpr double kTitleHeight = 15;
    static constexpr double kTitleFontSize = 13;
    static constexpr double kIncomeGap = 25;
    static constexpr double kGiftTop = 170;
    static constexpr double kNoteGap = 20;
    static constexpr double kNoteHeight = 40;
    static constexpr double kNoteFontSize = 13;
    static constexpr const char* kNoteColor = "9c9c9c";
    static constexpr const char* kNoteText = "门票、奖励与礼物收入直接转换成现金，请去现金账户查看";
    static constexpr double kButtonWidth = 260;
    static constexpr double kButtonHeight = 40;
    static constexpr double kButtonGap = 25;
    static constexpr double kButtonCornerRadius = 5;
    static constexpr double kButtonBorderWidth = 1.5;
    static constexpr double kButtonFontSize = 12;
    static constexpr const char* kButtonTitle = "确定";
    static constexpr double kContentEndGap = 20;
    static constexpr const char* kNoIncome = "0";

    static std::shared_ptr<EndLiveAlert> make(const ui::Rect& frame) {
        return foundation::Object::create<EndLiveAlert>(frame);
    }
    explicit EndLiveAlert(const ui::Rect& frame = {});
    ~EndLiveAlert() override;

    const std::optional<CloseLive>& closeLive() const { return closeLive_; }
    // Builds the summary for the reply.
    void setCloseLive(const CloseLive& closeLive);

    const Block& enterActionBlock() const { return enterActionBlock_; }
    void setEnterActionBlock(Block block) { enterActionBlock_ = std::move(block); }
    // The confirm button's action.
    void enterAction();

    // Made on first use.
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<EndLiveTitleView>& titleView() const { return titleView_; }
    const std::shared_ptr<EndLiveGiftView>& giftView() const { return giftView_; }
    const std::shared_ptr<ui::Label>& noteLabel() const { return noteLabel_; }
    const std::shared_ptr<ui::Button>& enterButton() const { return enterButton_; }

private:
    void setUpTitleView();
    void setUpGiftView();

    std::optional<CloseLive> closeLive_;
    Block enterActionBlock_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<EndLiveTitleView> titleView_;
    std::shared_ptr<EndLiveGiftView> giftView_;
    std::shared_ptr<ui::Label> noteLabel_;
    std::shared_ptr<ui::Button> enterButton_;
};

}  // namespace live
