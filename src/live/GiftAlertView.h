#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "models/live/ProductGift.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"

namespace foundation {
class Timer;
}

namespace ui {
class ImageView;
class Label;
class PageControl;
class ScrollView;
}  // namespace ui

namespace live {

class GiftBottomView;
class GiftView;

// The gift panel of a room: the catalogue in pages of four columns by two rows, the balance with
// its recharge button and the send button (GiftBottomView).
//
// A tap on a tile selects its gift (a red border; the others lose theirs). The send button
// hands the selected gift (none when no tile was tapped) to sendGiftBlcok. The gift named
// kComboGiftName opens the combo: a button that sends it once more per tap, shown with a
// countdown from "4s" that a 1-s timer in the run loop's default mode steps down (it does not
// tick while the grid is dragged); a tap restarts the count without moving the timer's beat,
// the tick after "1s" ends the combo, and so does selecting another gift. While the combo runs
// the timer keeps the panel alive, also once it has been closed.
//
// The panel is laid out for kDesignHeight points; its presenter gives it a few more. Tiles carry
// the tags kTileTagBase + i and the ids "gift<i>"; the combo button is "comboButton".
// Main thread only.
class GiftAlertView : public ui::View, public ui::ScrollViewDelegate {
    QV_VIEW_CLASS(GiftAlertView, ui::View)

public:
    using SendGiftBlock = std::function<void(const std::optional<ProductGift>& gift)>;
    enum class Combo { Idle, Counting };

    static constexpr double kDesignHeight = 200;
    static constexpr double kBottomBarHeight = 45;
    static constexpr double kGridHeight = kDesignHeight - kBottomBarHeight;
    static constexpr double kPageControlGap = 5;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 2;
    static constexpr int kPerPage = kColumns * kRows;
    static constexpr long kTileTagBase = 1000;
    static constexpr double kBackgroundAlpha = 0.8;
    // The grid's and the balance row's own backing: opaque, so the room's lines, toolbar and
    // video never show through the tiles or the balance; as dark as the translucent panel looks
    // over a picture.
    static constexpr double kGridBackingWhite = 0.1;
    static constexpr double kSelectedBorderWidth = 2;

    static constexpr const char* kComboGiftName = "玫瑰花";
    static constexpr const char* kComboImageName = "combo";
    static constexpr double kComboSide = 60;
    static constexpr int kComboSeconds = 4;
    static constexpr double kComboTick = 1.0;
    static constexpr double kSecondLabelHeight = 20;
    static constexpr double kSecondLabelCentreY = kComboSide / 2 + 8;
    static constexpr double kSecondFontSize = 12;
    static constexpr const char* kSecondColor = "2b2b2b";

    // A panel of the screen's width at the bottom of the screen, its tiles filled.
    static std::shared_ptr<GiftAlertView> initWithGifts(std::vector<ProductGift> gifts);
    explicit GiftAlertView(const ui::Rect& frame = {});
    ~GiftAlertView() override;

    const std::vector<ProductGift>& gifts() const { return gifts_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& page() const { return page_; }
    const std::shared_ptr<GiftBottomView>& bottomView() const { return bottomView_; }
    // The opaque strip under the page dots and the bottom bar (which stays clear itself).
    const std::shared_ptr<ui::View>& barBacking() const { return barBacking_; }
    // The tile of gift `index`; null past the last.
    std::shared_ptr<GiftView> tile(std::size_t index) const;
    const std::optional<ProductGift>& selectGift() const { return selectGift_; }

    // The combo's button and countdown label, made when the combo first opens.
    const std::shared_ptr<ui::ImageView>& comboImageView() const { return comboImageView_; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return secondLabel_; }
    const std::shared_ptr<foundation::Timer>& timer() const { return timer_; }
    // The combo runs exactly while its timer does.
    Combo combo() const { return timer_ ? Combo::Counting : Combo::Idle; }

    void setSendGiftBlcok(SendGiftBlock block) { sendGiftBlcok_ = std::move(block); }
    const SendGiftBlock& sendGiftBlcok() const { return sendGiftBlcok_; }

    // A tap on the tile of gift `index`: selects it.
    void giftViewAction(std::size_t index);
    // The bottom bar's send button.
    void sendGift();
    // A tap on the combo button: the count restarts and the gift goes once more.
    void comboImageClick();
    // One tick of the combo's timer.
    void secondComedowm();
    // Ends the combo: the timer goes, the send button is back.
    void overCountDown();

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    void setUpUI();
    void showCombo();
    void showCount(int seconds);
    void updatePage();

    std::vector<ProductGift> gifts_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> page_;
    std::shared_ptr<GiftBottomView> bottomView_;
    std::shared_ptr<ui::View> barBacking_;
    std::optional<ProductGift> selectGift_;
    std::shared_ptr<ui::ImageView> comboImageView_;
    std::shared_ptr<ui::Label> secondLabel_;
    std::shared_ptr<foundation::Timer> timer_;
    SendGiftBlock sendGiftBlcok_;
    int secondsLeft_ = 0;
};

}  // namespace live
