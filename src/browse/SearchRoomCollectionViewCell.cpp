/*
 * Registers a layout recipe for a room tile and binds its views to the cell under outlet names
 * read by the header's accessors. The tile has a full-bleed cover, white name and count labels
 * along the bottom, a lock at the top right and a badge at the top left. awakeFromNib styles the
 * badge once after loading. showRoom fills the cover, name and count and sets the lock's
 * visibility. layoutSubviews sizes the count to its text first and gives the name what remains of
 * the bottom row.
 */
#include "browse/SearchRoomCollectionViewCell.h"

#include <algorithm>
#include <cmath>

#include "shell/AppImageLoader.h"
#include "shell/CommonView.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/LayoutRegistry.h"
#include "webimage/WebImageLoader.h"

namespace browse {

namespace {

constexpr double kSearchRoomInset = 8;
constexpr double kSearchRoomBadgeWidth = 36;
constexpr double kSearchRoomBadgeHeight = 18;
constexpr double kLockSide = 18;
constexpr double kSearchRoomTextHeight = 18;
constexpr double kMaxCountShare = 0.5;  // of the text width, for the viewer count
constexpr double kGap = 4;              // between the name and the viewer count

// Every text on this tile is white, drawn over the cover.
std::shared_ptr<ui::Label> whiteLabel(double size, ui::TextAlignment alignment) {
    return shell::CommonView::makeLabelFont(size, ui::Color::white(), alignment);
}

}  // namespace

void SearchRoomCollectionViewCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<SearchRoomCollectionViewCell>(ui::Rect{}));
        cell->setBackgroundColor(ui::Color::white());
        const auto& content = cell->contentView();

        auto cover = b.add(ui::ImageView::make());
        cover->setContentMode(ui::View::ContentMode::ScaleAspectFill);
        cover->layer()->setMasksToBounds(true);
        content->addSubview(cover);

        auto name = b.add(whiteLabel(13, ui::TextAlignment::Left));
        content->addSubview(name);
        auto count = b.add(whiteLabel(12, ui::TextAlignment::Right));
        content->addSubview(count);

        auto lock = b.add(ui::ImageView::make());
        lock->setImage(ui::Image::named(kLockImage));
        // Hidden until showRoom finds a room with a password.
        lock->setHidden(true);
        content->addSubview(lock);

        auto badge = b.add(whiteLabel(11, ui::TextAlignment::Center));
        badge->setText(std::string(kBadgeText));
        // The badge text is fixed here; showRoom never changes it, so every filled tile shows it.
        content->addSubview(badge);

        const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {
            {"imgAvatar", cover}, {"lblRoomName", name}, {"lblViewCount", count},
            {"roomLockImageView", lock}, {"lblLinving", badge}};
        // These strings must match the header accessors, including "lblLinving" as spelled there.
        for (const auto& [outletName, view] : outlets) b.namedOutlet(cell, outletName, view);
    });
}

void SearchRoomCollectionViewCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

SearchRoomCollectionViewCell::SearchRoomCollectionViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}

void SearchRoomCollectionViewCell::awakeFromNib() {
    // Runs only when the badge outlet was bound; otherwise the badge keeps the plain label look.
    if (auto badge = lblLinving()) {
        badge->layer()->setCornerRadius(3);
        badge->layer()->setMasksToBounds(true);
        badge->layer()->setBorderWidth(0);
        badge->layer()->setBorderColor(ui::Color::red());
        badge->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0.4));
    }
}

void SearchRoomCollectionViewCell::showRoom(const live::LiveInfo& room) {
    if (auto cover = imgAvatar()) {
        shell::AppImageLoader::shared()->setImage(cover, room.coverUrl.value_or(""),
                                                  ui::Image::named(kPlaceholderImage));
    }
    // A room with no name shows only the suffix.
    if (auto name = lblRoomName()) name->setText(room.name.value_or("") + kRoomNameSuffix);
    if (auto count = lblViewCount()) count->setText(std::to_string(room.viewerCount) + kViewCountSuffix);
    // Set on every fill, so a reused cell does not keep the previous room's lock.
    if (auto lock = roomLockImageView()) lock->setHidden(!room.secret);
}

void SearchRoomCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Size s = contentView()->bounds().size;
    // The cover fills the whole content view; the labels, added after it, are drawn on top.
    if (auto cover = imgAvatar()) cover->setFrame({0, 0, s.width, s.height});
    if (auto badge = lblLinving()) badge->setFrame({kSearchRoomInset, kSearchRoomInset, kSearchRoomBadgeWidth, kSearchRoomBadgeHeight});
    // Right-aligned with the inset: a width of 185 gives x 159 (185 − 8 − 18).
    if (auto lock = roomLockImageView()) lock->setFrame({s.width - kSearchRoomInset - kLockSide, kSearchRoomInset, kLockSide, kLockSide});
    // The viewer count keeps its whole text; the name takes what is left and may be cut.
    const double textY = std::max(0.0, s.height - kSearchRoomInset - kSearchRoomTextHeight);
    // Example: width 185 gives 169 for the bottom row, and a height of 140 puts it at y 114.
    const double textWidth = std::max(0.0, s.width - 2 * kSearchRoomInset);
    auto count = lblViewCount();
    const double countWidth =
        count ? std::min(textWidth * kMaxCountShare, std::ceil(count->intrinsicContentSize().width)) : 0;
    if (count) count->setFrame({s.width - kSearchRoomInset - countWidth, textY, countWidth, kSearchRoomTextHeight});
    // The name gets 169 − 61 − 4 = 104 in that example, never less than 0.
    if (auto name = lblRoomName()) name->setFrame({kSearchRoomInset, textY, std::max(0.0, textWidth - countWidth - kGap), kSearchRoomTextHeight});
}

}  // namespace browse
