/*
 * Defines the gift tile's interface layout and fills a tile from a gift record. registerLayout
 * stores a builder that makes the cell, adds the icon, name and count as outlets of its content
 * view, and constrains them. awakeFromNib frames the icon once it is loaded. configureCellWithGift
 * then sets the picture, count and name on each use, including reuse. Every outlet access checks
 * for null, so a missing outlet is skipped.
 */
#include "wallet/GiftCollectionViewCell.h"

#include <utility>

#include "api/ServerAddress.h"
#include "shell/AppImageLoader.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "ui/Color.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "webimage/WebImageLoader.h"

namespace wallet {

namespace {

using ui::LayoutConstraintMaker;

constexpr double kGiftMargin = 15;
constexpr double kTextGap = 10;
constexpr double kTextHeight = 20;
constexpr const char* kNameColor = "2b2b2b";

}  // namespace

void GiftCollectionViewCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The cell starts with an empty frame; the grid sizes it.
        auto cell = b.topLevel(foundation::Object::create<GiftCollectionViewCell>(ui::Rect{}));
        cell->setBackgroundColor(ui::Color::white());
        const auto& content = cell->contentView();

        auto icon = ui::ImageView::make();
        icon->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        auto name = shell::CommonView::makeLabelFont(15, shell::ColorHex::hexStringToColor(kNameColor),
                                                     ui::TextAlignment::Left);
        auto count = shell::CommonView::makeLabelFont(14, shell::BaseViewController::themeColor(),
                                                      ui::TextAlignment::Left);
        b.outletSubviews(cell, *content,
                         {{"iconImageView", icon}, {"nameLabel", name}, {"countLabel", count}});
        LayoutConstraintMaker::make(icon, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kGiftMargin);
            make.centerY().equalToSuperview();
            make.size().equalTo(kIconSide);
        });
        // The name above the middle, the count below it, both right of the icon.
        LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
            // Both texts start 10 pt right of the icon and end 10 pt before the content's right
            // edge.
            make.left().equalTo(icon, ui::LayoutAttribute::Right).offset(kTextGap);
            make.right().equalTo(-kTextGap);
            // The name ends 2 pt above the content's centre line and the count starts 2 pt below
            // it, leaving a 4-pt gap.
            make.bottom().equalTo(content, ui::LayoutAttribute::CenterY).offset(-2);
            make.height().equalTo(kTextHeight);
        });
        LayoutConstraintMaker::make(count, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(icon, ui::LayoutAttribute::Right).offset(kTextGap);
            make.right().equalTo(-kTextGap);
            make.top().equalTo(content, ui::LayoutAttribute::CenterY).offset(2);
            make.height().equalTo(kTextHeight);
        });
    });
}

// Removing the entry lets a later registerLayout add it again.
void GiftCollectionViewCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::string GiftCollectionViewCell::imageUrl(const std::string& giftUrl) {
    return "http://" + api::kServerHost() + giftUrl;
}

GiftCollectionViewCell::GiftCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}

void GiftCollectionViewCell::awakeFromNib() {
    if (auto icon = iconImageView()) {
        icon->setClipsToBounds(true);
        // One device pixel: on a scale-2 screen this is 0.5 pt.
        icon->layer()->setBorderWidth(1 / ui::Screen::main().scale());
        icon->layer()->setBorderColor(shell::BaseViewController::themeColor());
    }
}

void GiftCollectionViewCell::configureCellWithGift(const live::GiftRecord& gift) {
    if (auto icon = iconImageView()) {
        // A missing gift URL becomes an empty path.
        const std::string path = gift.giftUrl.value_or("");
        // An empty address asks for nothing and clears what a reused tile showed.
        shell::AppImageLoader::shared()->setImage(icon, path.empty() ? std::string() : imageUrl(path), nullptr);
    }
    // Example: a giftCount of 3 shows "X3".
    if (auto count = countLabel()) count->setText("X" + std::to_string(gift.giftCount));
    // A missing name becomes empty text, which clears the name a reused tile showed.
    if (auto name = nameLabel()) name->setText(gift.giftName.value_or(""));
}

}  // namespace wallet
