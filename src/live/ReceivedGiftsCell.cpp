/*
 * Builds the gift row's view tree through LayoutRegistry under kLayoutName, then fills and places
 * its four outlets. registerLayout must run before a table dequeues the cell. setRecord copies the
 * record and loads its images and texts; layoutSubviews positions the four views against the
 * content view's bounds on each pass.
 */
#include "live/ReceivedGiftsCell.h"

#include "foundation/Format.h"
#include "shell/BaseViewController.h"
#include "shell/CellReuseIdentifier.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/LayoutRegistry.h"

namespace live {

void ReceivedGiftsCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // The builder makes the cell itself with the shared reuse identifier, then the subviews it
        // binds as outlets by name.
        auto cell = b.topLevel(foundation::Object::create<ReceivedGiftsCell>(reuseIdentifier()));
        auto icon = b.add(ui::ImageView::make());
        icon->setContentMode(ui::View::ContentMode::ScaleAspectFit);
        auto count = b.add(ui::Label::make());
        count->setFont(ui::Font::systemFont(kFontSize));
        count->setTextColor(shell::BaseViewController::themeColor());
        auto avatar = b.add(ui::ImageView::make());
        auto name = b.add(ui::Label::make());
        name->setFont(ui::Font::systemFont(kFontSize));
        name->setTextColor(ui::Color::darkGray());
        name->setTextAlignment(ui::TextAlignment::Right);
        // These names must match the outlet accessors in the header; a mismatch makes the accessor
        // return null, and setRecord and layoutSubviews then skip that view.
        b.outletSubviews(cell, *cell->contentView(),
                         {{"giftIconImageView", icon},
                          {"giftCountLabel", count},
                          {"avatarImageView", avatar},
                          {"nameLabel", name}});
    });
}

void ReceivedGiftsCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::string ReceivedGiftsCell::reuseIdentifier() {
    return shell::CellReuseIdentifier::cellReuseIdentifier<ReceivedGiftsCell>();
}

ReceivedGiftsCell::ReceivedGiftsCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCell::Style::Default, reuseIdentifier) {}

void ReceivedGiftsCell::setRecord(const GiftInRoomRecord& record) {
    record_ = record;
    // Missing addresses and a missing name are passed on as empty strings rather than skipped.
    shell::ImageViewAvatar::setHeaderNoCircle(giftIconImageView(), record_.iconUrl.value_or(""));
    if (auto count = giftCountLabel()) count->setText(foundation::Format::format(kCountFormat, record_.count));
    shell::ImageViewAvatar::setHeader(avatarImageView(), record_.avatar.value_or(""));
    if (auto name = nameLabel()) name->setText(record_.name.value_or(""));
}

void ReceivedGiftsCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    // The icon is centred vertically: in a 64-point content view, top = (64 - 44) / 2 = 10.
    const double iconTop = (b.height() - kIconSide) / 2;
    if (auto icon = giftIconImageView()) icon->setFrame({kMargin, iconTop, kIconSide, kIconSide});
    // The count starts 10 points after the icon (15 + 44 + 10 = 69) and is 80 wide.
    const double countX = kMargin + kIconSide + 10;
    if (auto count = giftCountLabel()) count->setFrame({countX, 0, 80, b.height()});
    // The avatar is pinned to the right margin: at 375 wide, x = 375 - 15 - 36 = 324.
    const double avatarX = b.width() - kMargin - kAvatarSide;
    if (auto avatar = avatarImageView()) avatar->setFrame({avatarX, (b.height() - kAvatarSide) / 2, kAvatarSide, kAvatarSide});
    const double nameX = countX + 80;
    // The name runs from x 149 (69 + 80) to 10 points short of the avatar: 324 - 10 - 149 = 165
    // wide at 375. The width is clamped to zero on narrow cells.
    if (auto name = nameLabel()) name->setFrame({nameX, 0, std::max(0.0, avatarX - 10 - nameX), b.height()});
}

}  // namespace live
