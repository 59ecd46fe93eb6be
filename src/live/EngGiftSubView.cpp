/*
 * Shows one gift in the summary's gift box: its icon and a count such as "x3". The layout is
 * registered once, on first load, and only makes the icon and count views. layoutSubviews gives
 * them frames from the cell's bounds, and setGift fills them from a gift record.
 */
#include "live/EngGiftSubView.h"

#include <algorithm>

#include "api/ServerAddress.h"
#include "foundation/Format.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ViewFrameChange.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutRegistry.h"

namespace live {

std::shared_ptr<EngGiftSubView> EngGiftSubView::load() {
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<EngGiftSubView>();
}

void EngGiftSubView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<EngGiftSubView>());
        cell->setBackgroundColor(ui::Color::clear());
        auto icon = b.add(ui::ImageView::make());
        // Aspect fit keeps icons of any shape undistorted inside the square frame.
        icon->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        cell->addSubview(icon);
        auto count = b.add(ui::Label::make());
        count->setTextColor(ui::Color::white());
        count->setFont(ui::Font::systemFont(kCountFontSize));
        cell->addSubview(count);
        b.namedOutlet(cell, "iconImageView", icon);
        b.namedOutlet(cell, "countLabel", count);
    });
}

EngGiftSubView::EngGiftSubView(const ui::Rect& frame) : ui::View(frame) {}

std::string EngGiftSubView::imageUrl(const GiftRecord& gift) {
    // An absent giftUrl yields just the scheme and the server host.
    return foundation::Format::format("http://%@%@", api::kServerHost(), gift.giftUrl.value_or(""));
}

void EngGiftSubView::setGift(const GiftRecord& gift) {
    gift_ = gift;
    shell::ImageViewAvatar::setHeaderNoCircle(iconImageView(), imageUrl(gift_));
    // A giftCount of 3 shows as "x3"; if the count outlet is missing, no text is set.
    if (auto label = countLabel()) label->setText(foundation::Format::format("x%zd", gift_.giftCount));
}

void EngGiftSubView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect b = bounds();
    // Centring uses the current bounds, so the icon stays centred in a row of any height.
    const double iconTop = (b.height() - kIconSide) / 2;
    if (auto icon = iconImageView()) icon->setFrame({kIconLeft, iconTop, kIconSide, kIconSide});
    const double countX = kIconLeft + kIconSide + kCountGap;
    // The count fills the rest of the cell; a cell narrower than the icon area gives it zero width
    // instead of a negative one.
    if (auto count = countLabel()) count->setFrame({countX, 0, std::max(0.0, b.width() - countX), b.height()});
}

}  // namespace live
