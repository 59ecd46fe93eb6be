/*
 * Builds and fills one tile of the gift grid. registerLayout describes the tile once in the shared
 * layout registry: a clear background, a button, a picture and name and price labels, stored under
 * the outlet names the accessors read. load registers that layout when it is absent and builds a
 * tile from it. setGift keeps a copy of the gift and fills the outlets, and layoutSubviews stacks
 * the picture, name and price inside whatever bounds the panel gives.
 */
#include "live/GiftView.h"

#include <algorithm>

#include "foundation/Format.h"
#include "shell/AppImageLoader.h"
#include "shell/ViewFrameChange.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/LayoutRegistry.h"
#include "webimage/WebImageLoader.h"

namespace live {

std::shared_ptr<GiftView> GiftView::load() {
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<GiftView>();
}

// Run once per registration; a second add under the same name is avoided by load's check.
void GiftView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto tile = b.topLevel(foundation::Object::create<GiftView>());
        tile->setBackgroundColor(ui::Color::clear());
        auto button = b.add(ui::Button::make());
        auto image = b.add(ui::ImageView::make());
        auto name = b.add(ui::Label::make());
        name->setTextColor(ui::Color::white());
        name->setFont(ui::Font::systemFont(kNameFontSize));
        name->setTextAlignment(ui::TextAlignment::Center);
        auto price = b.add(ui::Label::make());
        price->setTextColor(ui::Color::white(0.75));
        price->setFont(ui::Font::systemFont(kPriceFontSize));
        price->setTextAlignment(ui::TextAlignment::Center);
        b.outletSubviews(tile, *tile,
                         {{"giftButton", button},
                          {"giftImageView", image},
                          {"nameLabel", name},
                          {"amtLabel", price}});
    });
}

void GiftView::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

GiftView::GiftView(const ui::Rect& frame) : ui::View(frame) {}

void GiftView::setGift(const ProductGift& gift) {
    gift_ = gift;
    // Disabled again on every set, so the tile's own recognizer gets the tap.
    if (auto button = giftButton()) button->setEnabled(false);
    if (auto label = nameLabel()) label->setText(gift_.name.value_or(""));
    if (auto image = giftImageView()) {
        image->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        // An absent icon address is passed as an empty string, with no placeholder and no
        // completion.
        shell::AppImageLoader::shared()->setImage(image, gift_.iconUrl.value_or(""), nullptr, {});
    }
    // The amount fills the format's placeholder, so "5" shows "5Q码"; an absent amount leaves the
    // unit alone.
    if (auto label = amtLabel()) label->setText(foundation::Format::format(kPriceFormat, gift_.amt.value_or("")));
}

void GiftView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect b = bounds();
    // The button covers the whole tile and only draws it.
    if (auto button = giftButton()) button->setFrame(b);
    // Example: a tile 80 wide puts the picture at x 20, y 8 (40 square); the name starts at 50 (8
    // + 40 + 2) and the price at 64, so the content ends at 78.
    if (auto image = giftImageView()) image->setFrame({(b.width() - kImageSide) / 2, kImageTop, kImageSide, kImageSide});
    const double nameTop = kImageTop + kImageSide + 2;
    if (auto name = nameLabel()) name->setFrame({0, nameTop, b.width(), kLineHeight});
    if (auto price = amtLabel()) price->setFrame({0, nameTop + kLineHeight, b.width(), kLineHeight});
}

}  // namespace live
