#pragma once

#include <memory>
#include <string>

#include "models/live/GiftRecord.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace live {

// One cell of the summary's gift box: the gift's picture with its count ("x3") beside it.
// The picture is the server-relative `giftUrl` on the server's address.
//
// Built from the interface layout "EngGiftSubView" (registered on first load), laid out for
// any size its owner gives it; its outlets iconImageView and countLabel are weak. Main thread
// only.
class EngGiftSubView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(EngGiftSubView, ui::View)

public:
    static constexpr const char* kLayoutName = "EngGiftSubView";
    static constexpr double kIconSide = 40;
    static constexpr double kIconLeft = 15;
    static constexpr double kCountGap = 10;
    static constexpr double kCountFontSize = 14;

    static std::shared_ptr<EngGiftSubView> load();
    static void registerLayout();
    explicit EngGiftSubView(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> iconImageView() const { return outlet<ui::ImageView>("iconImageView"); }
    std::shared_ptr<ui::Label> countLabel() const { return outlet<ui::Label>("countLabel"); }

    const GiftRecord& gift() const { return gift_; }
    void setGift(const GiftRecord& gift);
    // "http://" + the server's address + the record's path.
    static std::string imageUrl(const GiftRecord& gift);

    void layoutSubviews() override;

private:
    GiftRecord gift_;
};

}  // namespace live
