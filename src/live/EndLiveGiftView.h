#pragma once

#include <memory>
#include <vector>

#include "models/live/GiftRecord.h"
#include "ui/View.h"

namespace live {

class EngGiftSubView;

// The gift box of the end-of-live summary: a translucent black box with the caption "礼物列表"
// and the received gifts two a row (rows of 57 pt under a 25-pt caption band), framed by grey
// grid lines. The box is made 310 pt high, which frames ten gifts; a longer list grows it by a
// row for every further two gifts (heightForGiftCount), so no cell spills out of it.
// Main thread only.
class EndLiveGiftView : public ui::View {
    QV_VIEW_CLASS(EndLiveGiftView, ui::View)

public:
    static constexpr double kWidth = 260;
    static constexpr double kHeight = 310;
    static constexpr double kCaptionBand = 25;
    static constexpr double kRowHeight = 57;
    static constexpr double kCaptionInset = 5;
    static constexpr double kCaptionHeight = 15;
    static constexpr double kCaptionFontSize = 13;
    static constexpr double kBackgroundAlpha = 0.4;
    static constexpr const char* kCaption = "礼物列表";
    static constexpr const char* kLineColor = "9c9c9c";

    static std::shared_ptr<EndLiveGiftView> make(const ui::Rect& frame) {
        return foundation::Object::create<EndLiveGiftView>(frame);
    }
    explicit EndLiveGiftView(const ui::Rect& frame = {});
    ~EndLiveGiftView() override;

    // The box's height for `count` gifts: kHeight up to ten, then a row more per two gifts.
    static double heightForGiftCount(std::size_t count);

    const std::vector<GiftRecord>& giftList() const { return giftList_; }
    // One cell per record (the old cells go).
    void setGiftList(std::vector<GiftRecord> giftList);
    const std::vector<std::shared_ptr<EngGiftSubView>>& cells() const { return cells_; }

    void drawRect(const ui::Rect& rect) override;

protected:
    void didCreate() override;

private:
    std::vector<GiftRecord> giftList_;
    std::vector<std::shared_ptr<EngGiftSubView>> cells_;
};

}  // namespace live
