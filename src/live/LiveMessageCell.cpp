/*
 * Lays out one chat bubble by hand from the sizes a LiveMessage row carries. didCreate builds the
 * white rounded bubble and its avatar, level, name and text subviews once per cell, and
 * setLiveMessage places them for each row the table hands it. No text is measured here except the
 * badge; the bubble's height and width come from cellHeight and cellContentWidth, so those must be
 * computed with the same fonts and wrap width used below. The avatar tap reports the row last set
 * on the cell.
 */
#include "live/LiveMessageCell.h"

#include <algorithm>

#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace live {

namespace {

constexpr double kBubbleX = 10;
constexpr double kBubbleY = 5;
constexpr double kBubbleSideMargins = 50;  // the bubble is at most the screen width less this
constexpr double kBubbleRadius = 5;
constexpr double kAvatarInset = 5;
constexpr double kAvatarSide = 33;
constexpr double kAvatarRadius = 16;
constexpr double kGap = 5;
constexpr double kLabelHeight = 15;
constexpr double kLevelRadius = 7;

}  // namespace

LiveMessageCell::LiveMessageCell(ui::TableViewCell::Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void LiveMessageCell::didCreate() {
    ui::TableViewCell::didCreate();
    // Clear backgrounds let the room show around the white bubble.
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCell::SelectionStyle::None);

    contentsView_ = ui::View::make();
    contentsView_->setBackgroundColor(ui::Color::white());
    contentsView_->layer()->setCornerRadius(kBubbleRadius);
    contentsView_->setAccessibilityIdentifier("contentsView");
    contentView()->addSubview(contentsView_);

    avatarImageView_ = ui::ImageView::make({kAvatarInset, kAvatarInset, kAvatarSide, kAvatarSide});
    avatarImageView_->layer()->setCornerRadius(kAvatarRadius);
    avatarImageView_->layer()->setMasksToBounds(true);
    avatarImageView_->setUserInteractionEnabled(true);
    avatarImageView_->setAccessibilityIdentifier("avatarImageView");
    avatarImageView_->addGestureRecognizer(
        ui::TapGestureRecognizer::make([weak = weakSelf<LiveMessageCell>()](ui::GestureRecognizer&) {
            auto self = weak.lock();
            if (self && self->avatarClickBlock_) self->avatarClickBlock_(self->liveMessage_);
        }));
    contentsView_->addSubview(avatarImageView_);

    levelLabel_ = ui::Label::make();
    // The fonts use LiveMessage's sizes, the same ones computeSizes measures with.
    levelLabel_->setFont(ui::Font::systemFont(LiveMessage::kLevelFontSize));
    levelLabel_->setTextColor(ui::Color::white());
    levelLabel_->setTextAlignment(ui::TextAlignment::Center);
    levelLabel_->setBackgroundColor(shell::BaseViewController::themeColor());
    levelLabel_->layer()->setCornerRadius(kLevelRadius);
    levelLabel_->layer()->setMasksToBounds(true);
    levelLabel_->setAccessibilityIdentifier("levelLabel");
    contentsView_->addSubview(levelLabel_);

    nameLabel_ = ui::Label::make();
    nameLabel_->setFont(ui::Font::systemFont(LiveMessage::kTextFontSize));
    nameLabel_->setTextColor(shell::ColorHex::hexStringToColor("9C9C9C"));
    nameLabel_->setAccessibilityIdentifier("nameLabel");
    contentsView_->addSubview(nameLabel_);

    contentLabel_ = ui::Label::make();
    contentLabel_->setFont(ui::Font::systemFont(LiveMessage::kTextFontSize));
    contentLabel_->setTextColor(shell::ColorHex::hexStringToColor("282828"));
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setAccessibilityIdentifier("contentLabel");
    contentsView_->addSubview(contentLabel_);
}

void LiveMessageCell::setLiveMessage(const LiveMessage& message) {
    liveMessage_ = message;
    const double screenWidth = ui::Screen::main().size().width;
    const std::string level = message.level.value_or("");
    const std::string content = message.content.value_or("");

    // The bubble's width is capped at the screen less 50: on a 375-point screen a row measured 400
    // wide gets 325.
    contentsView_->setFrame({kBubbleX, kBubbleY, std::min(message.cellContentWidth, screenWidth - kBubbleSideMargins),
                             message.cellHeight});
    shell::ImageViewAvatar::setHeaderNoCircle(avatarImageView_, message.avatar.value_or(""));

    const ui::Rect avatar = avatarImageView_->frame();
    // With the avatar at (5, 5, 33, 33), the badge starts at x = 43, y = 3, and is as wide as its
    // measured text, with no padding.
    const double levelX = avatar.origin.x + avatar.size.width + kGap;
    const double levelY = avatar.origin.y - 2;
    const double levelWidth = shell::ToolMethod::getLabelWidthWithString(level, LiveMessage::kLevelFontSize);
    levelLabel_->setText(level);
    levelLabel_->setFrame({levelX, levelY, levelWidth, kLabelHeight});

    const double levelRight = levelX + levelWidth;
    nameLabel_->setText(message.name.value_or(""));
    // The name runs from the badge's right edge plus 5 to the row's measured width, clamped at 0
    // when the badge is wider.
    nameLabel_->setFrame(
        {levelRight + kGap, levelY, std::max(0.0, message.cellContentWidth - levelRight - kGap), kLabelHeight});

    // The text wraps at the same width computeSizes used (the screen less 88). It sits at y = 3 +
    // 15 + 5 = 23, and its height is cellHeight less 25 and 5, so a row 44 high gives 14. Rows
    // with no measured height, such as non-chat rows, clamp to 0.
    const double textWidth = screenWidth - LiveMessage::kTextSideMargins;
    contentLabel_->setText(content);
    // The row's height holds the wrapped text's height, measured once when the row was made.
    contentLabel_->setFrame(
        {levelX, levelY + kLabelHeight + kGap, textWidth,
         std::max(0.0, message.cellHeight - LiveMessage::kTextTop - LiveMessage::kTextBottom)});
}

}  // namespace live
