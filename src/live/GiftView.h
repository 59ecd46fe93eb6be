#pragma once

#include <memory>

#include "models/live/ProductGift.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace live {

// One tile of the gift panel's grid: the gift's picture, its name and its price ("%@Q码").
// The tile's button only draws the tile: it is disabled, so a tap reaches the recognizer the
// panel puts on the tile.
//
// Built from the interface layout "GiftView" (registered on first load), laid out for any size
// its panel gives it; its outlets nameLabel, giftButton, giftImageView and amtLabel are weak.
// Main thread only.
class GiftView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(GiftView, ui::View)

public:
    static constexpr const char* kLayoutName = "GiftView";
    static constexpr const char* kPriceFormat = "%@Q码";
    static constexpr double kImageSide = 40;
    static constexpr double kImageTop = 8;
    static constexpr double kNameFontSize = 12;
    static constexpr double kPriceFontSize = 10;
    static constexpr double kLineHeight = 14;

    static std::shared_ptr<GiftView> load();
    static void registerLayout();
    static void unregisterLayout();
    explicit GiftView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> nameLabel() const { return outlet<ui::Label>("nameLabel"); }
    std::shared_ptr<ui::Button> giftButton() const { return outlet<ui::Button>("giftButton"); }
    std::shared_ptr<ui::ImageView> giftImageView() const { return outlet<ui::ImageView>("giftImageView"); }
    std::shared_ptr<ui::Label> amtLabel() const { return outlet<ui::Label>("amtLabel"); }

    const ProductGift& gift() const { return gift_; }
    // Shows the gift; its picture loads from `iconUrl` as it comes, without placeholder.
    void setGift(const ProductGift& gift);

    void layoutSubviews() override;

private:
    ProductGift gift_;
};

}  // namespace live
