/*
 * Builds one tile of the friends pop-up and fills it from a followed user. didCreate places the
 * avatar, name, level and gender views according to the tile's width, and setUser writes a user's
 * fields into them. setUser therefore relies on the subviews that didCreate has already built.
 */
#include "live/FriendsView.h"

#include <string>

#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace live {

namespace {

constexpr double kNameTop = 40;
constexpr double kLineHeight = 14;
constexpr double kMarkSide = 12;
constexpr double kLevelWidth = 36;

}  // namespace

std::shared_ptr<FriendsView> FriendsView::make(const ui::Rect& frame) {
    return foundation::Object::create<FriendsView>(frame);
}

FriendsView::FriendsView(const ui::Rect& frame) : ui::View(frame) {}

void FriendsView::didCreate() {
    ui::View::didCreate();
    const double w = bounds().size.width;
    // The avatar is centred horizontally 2 from the top, so it ends at 38, just above the name at
    // 40.
    avatarImageView_ = ui::ImageView::make({(w - kAvatarSide) / 2, 2, kAvatarSide, kAvatarSide});
    avatarImageView_->setAccessibilityIdentifier("avatarImageView");
    addSubview(avatarImageView_);

    nameLabel_ = ui::Label::make({0, kNameTop, w, kLineHeight});
    nameLabel_->setFont(ui::Font::systemFont(11));
    nameLabel_->setTextColor(shell::ColorHex::hexStringToColor("282828"));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setAccessibilityIdentifier("nameLabel");
    addSubview(nameLabel_);

    const double lineTop = kNameTop + kLineHeight + 2;
    const double lineLeft = (w - kLevelWidth - 2 - kMarkSide) / 2;
    levelLabel_ = ui::Label::make({lineLeft, lineTop, kLevelWidth, kMarkSide});
    levelLabel_->setFont(ui::Font::systemFont(10));
    levelLabel_->setTextColor(shell::ColorHex::hexStringToColor("9c9c9c"));
    // The level is right-aligned so its text sits against the mark.
    levelLabel_->setTextAlignment(ui::TextAlignment::Right);
    levelLabel_->setAccessibilityIdentifier("levelLabel");
    addSubview(levelLabel_);

    genderImageView_ = ui::ImageView::make({lineLeft + kLevelWidth + 2, lineTop, kMarkSide, kMarkSide});
    genderImageView_->setAccessibilityIdentifier("genderImageView");
    addSubview(genderImageView_);
}

void FriendsView::setUser(const profile::FocusUser& user) {
    user_ = user;
    levelLabel_->setText("Lv." + std::to_string(user.level));
    // Any non-zero gender shows the man mark; a missing name or avatar becomes an empty string.
    genderImageView_->setImage(ui::Image::named(user.gender != 0 ? kManImage : kWomanImage));
    nameLabel_->setText(user.name.value_or(""));
    shell::ImageViewAvatar::setHeader(avatarImageView_, user.avatar.value_or(""));
}

}  // namespace live
