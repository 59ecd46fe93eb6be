/*
 * Registers a layout recipe that builds a host search tile in code and binds each view to the cell
 * under an outlet name, which the header's accessors look up by the same string. After loading,
 * awakeFromNib makes the avatar tappable. showHost fills the views from a HostInfo. layoutSubviews
 * splits the content into a cover area above a fixed 50-point footer strip. Views are fetched
 * through their outlets on every call, so each step skips a view whose outlet is absent.
 */
#include "browse/SearchHostCollectionViewCell.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/Format.h"
#include "shell/AppImageLoader.h"
#include "shell/ColorHex.h"
#include "shell/CommonView.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutRegistry.h"
#include "ui/TapGestureRecognizer.h"
#include "webimage/WebImageLoader.h"

namespace browse {

namespace {

constexpr double kInset = 10;
constexpr double kFooterHeight = 50;  // the strip under the cover with avatar, name, location
constexpr double kBadgeWidth = 48;
constexpr double kBadgeHeight = 20;
constexpr double kTextHeight = 18;
// A pointer to the label factory, so the calls below read as label(font size, colour, alignment).
constexpr auto hostCellLabel = &shell::CommonView::makeLabelFont;

}  // namespace

void SearchHostCollectionViewCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The cell becomes the layout's root; every outlet bound below is bound on this object.
        auto cell = b.topLevel(foundation::Object::create<SearchHostCollectionViewCell>(ui::Rect{}));
        cell->setBackgroundColor(ui::Color::white());
        const auto& content = cell->contentView();

        auto cover = b.add(ui::ImageView::make());
        cover->setContentMode(ui::View::ContentMode::ScaleAspectFill);
        // Clipping keeps the aspect-fill overflow of the cover from spilling over the footer
        // strip.
        cover->layer()->setMasksToBounds(true);
        content->addSubview(cover);

        auto avatar = b.add(ui::ImageView::make());
        content->addSubview(avatar);

        const ui::Color dark = shell::ColorHex::hexStringToColor("282828");
        auto name = b.add(hostCellLabel(14, dark, ui::TextAlignment::Left));
        content->addSubview(name);
        auto location = b.add(hostCellLabel(11, shell::ColorHex::hexStringToColor("9C9C9C"), ui::TextAlignment::Left));
        content->addSubview(location);
        auto count = b.add(hostCellLabel(12, ui::Color::white(), ui::TextAlignment::Right));
        content->addSubview(count);
        auto badge = b.add(hostCellLabel(11, ui::Color::white(), ui::TextAlignment::Center));
        badge->setText(std::string(kBadgeText));
        badge->setBackgroundColor(ui::Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
        badge->layer()->setCornerRadius(3);
        badge->layer()->setMasksToBounds(true);
        // Starts hidden; showHost shows it only when the host is live.
        badge->setHidden(true);
        content->addSubview(badge);

        const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {
            {"imgAvatar", avatar},   {"lblBigAvatar", cover}, {"lblName", name},
            {"lblLocation", location}, {"lblViewCount", count}, {"lblLiving", badge}};
        // These strings must match the ones the header accessors pass to outlet(), or those
        // accessors find nothing.
        for (const auto& [outletName, view] : outlets) b.namedOutlet(cell, outletName, view);
    });
}

void SearchHostCollectionViewCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

SearchHostCollectionViewCell::SearchHostCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}

void SearchHostCollectionViewCell::awakeFromNib() {
    auto avatar = imgAvatar();
    // Without an avatar outlet no recogniser is attached and avatar taps do nothing.
    if (!avatar) return;
    avatar->setUserInteractionEnabled(true);
    avatar->addGestureRecognizer(ui::TapGestureRecognizer::make(
        [self = weakSelf<SearchHostCollectionViewCell>()](ui::GestureRecognizer&) {
            auto cell = self.lock();
            if (!cell || !cell->avatarClickAction) return;
            const auto action = cell->avatarClickAction;  // the action may refill this cell
            action();
        }));
}

void SearchHostCollectionViewCell::showHost(const HostInfo& host) {
    auto& loader = *shell::AppImageLoader::shared();
    if (auto avatar = imgAvatar()) {
        // A missing URL is passed as an empty string, with the image named "avatar" as
        // placeholder.
        loader.setImage(avatar, host.avatar.value_or(""), ui::Image::named(kPlaceholderImage));
        // Radius 17 on a 34-point side makes the avatar round; the layer style is set again on
        // every fill.
        avatar->layer()->setCornerRadius(kAvatarCornerRadius);
        avatar->layer()->setMasksToBounds(true);
        avatar->layer()->setBorderWidth(0);
        avatar->layer()->setBorderColor(ui::Color::red());
    }
    if (auto cover = lblBigAvatar()) loader.setImage(cover, host.coverUrl.value_or(""), ui::Image::named(kPlaceholderImage));
    // Server texts are arguments, never the format.
    if (auto name = lblName()) name->setText(foundation::Format::format("%@%@", host.name.value_or(""), kNameSuffix));
    if (auto location = lblLocation()) location->setText(host.location.value_or(""));
    if (auto count = lblViewCount()) {
        // A host who is not live gets an empty text, so a reused cell does not keep a previous
        // host's count.
        count->setText(host.living ? foundation::Format::format("%zd人观看", host.viewerCount) : std::string());
    }
    if (auto badge = lblLiving()) badge->setHidden(!host.living);
    // Asks for a layout pass so the frames are set before the next draw.
    setNeedsLayout();
}

void SearchHostCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Size s = contentView()->bounds().size;
    // Example: a content height of 250 gives a 200-point cover; a height under 50 clamps to 0 so
    // no frame gets a negative height.
    const double coverHeight = std::max(0.0, s.height - kFooterHeight);
    if (auto cover = lblBigAvatar()) cover->setFrame({0, 0, s.width, coverHeight});
    if (auto badge = lblLiving()) badge->setFrame({kInset, kInset, kBadgeWidth, kBadgeHeight});
    if (auto count = lblViewCount()) {
        // The count fills the right half, bottom-aligned inside the cover: width 375 and cover 200
        // give x 187.5, y 172 (200 − 10 − 18), width 177.5.
        count->setFrame({s.width / 2, coverHeight - kInset - kTextHeight, s.width / 2 - kInset, kTextHeight});
    }
    // Centres the avatar in the footer: (50 − 34) / 2 = 8, so y 208 under a 200-point cover.
    const double avatarY = coverHeight + (kFooterHeight - kAvatarSide) / 2;
    if (auto avatar = imgAvatar()) avatar->setFrame({kInset, avatarY, kAvatarSide, kAvatarSide});
    const double textX = kInset + kAvatarSide + kInset;
    // Text starts at 10 + 34 + 10 = 54; a width of 375 leaves 311 for it.
    const double textWidth = std::max(0.0, s.width - textX - kInset);
    // The name sits 6 points into the footer.
    if (auto name = lblName()) name->setFrame({textX, coverHeight + 6, textWidth, kTextHeight});
    // The location sits directly under the name, ending 6 + 18 + 18 = 42 points into the 50-point
    // footer.
    if (auto location = lblLocation()) location->setFrame({textX, coverHeight + 6 + kTextHeight, textWidth, kTextHeight});
}

}  // namespace browse
