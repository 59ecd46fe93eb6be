/*
 * Defines the chat row cell. registerLayout records a builder under kLayoutName that creates the
 * cell, its four subviews and a width constraint, and binds them as named outlets that the
 * accessors read back. setLiveMessage fills those views and sets the constraint's constant as the
 * badge width. layoutSubviews then places the views by hand, left to right on one centered line.
 * awakeFromNib styles the cell and hooks the name tap.
 */
#include "live/NotificationCell.h"

#include <algorithm>
#include <cmath>

#include "shell/BaseViewController.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutRegistry.h"
#include "ui/TapGestureRecognizer.h"

namespace live {

namespace {

constexpr double kInsetX = 10;
constexpr double kGap = 4;
constexpr double kLabelHeight = 15;
constexpr double kLevelFontSize = 11;
constexpr double kTextFontSize = 12;
constexpr double kLevelRadius = 7;
constexpr double kGiftSide = 18;

std::shared_ptr<ui::Label> rowLabel(double size, const ui::Color& color) {
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(color);
    return label;
}

// The measured text width, rounded up to whole points; a missing label measures 0.
double textWidth(const std::shared_ptr<ui::Label>& label, double size) {
    return label ? std::ceil(shell::ToolMethod::getLabelWidthWithString(label->text(), size)) : 0;
}

}  // namespace

void NotificationCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<NotificationCell>(ui::Rect{0, 0, 320, kRowHeight}));
        const auto& content = cell->contentView();

        auto level = b.add(rowLabel(kLevelFontSize, ui::Color::white()));
        level->setTextAlignment(ui::TextAlignment::Center);
        level->setBackgroundColor(shell::BaseViewController::themeColor());
        content->addSubview(level);
        // Names read gold over the stream, the rest white.
        auto name = b.add(rowLabel(kTextFontSize, ui::Color::rgb(1, 0.84, 0.4)));
        content->addSubview(name);
        auto gift = b.add(rowLabel(kTextFontSize, ui::Color::white()));
        content->addSubview(gift);
        auto picture = b.add(ui::ImageView::make());
        content->addSubview(picture);

        // Starts at 0; setLiveMessage sets it to the badge width, and layoutSubviews reads it
        // back.
        auto width = b.constraint(ui::LayoutConstraint::make(level, ui::LayoutAttribute::Width, 0));

        const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {
            {"levelLabel", level}, {"nameLabel", name}, {"giftLabel", gift}, {"giftImageView", picture}};
        // These names must match the strings the accessors below look up.
        for (const auto& [outletName, view] : outlets) b.namedOutlet(cell, outletName, view);
        b.outlet(cell, "levelWidth", width);
    });
}

void NotificationCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

NotificationCell::NotificationCell(const ui::Rect& frame) : ui::TableViewCell(ui::TableViewCell::Style::Default) {
    setFrame(frame);
}

std::shared_ptr<ui::Label> NotificationCell::levelLabel() const { return outlet<ui::Label>("levelLabel"); }
std::shared_ptr<ui::Label> NotificationCell::nameLabel() const { return outlet<ui::Label>("nameLabel"); }
std::shared_ptr<ui::Label> NotificationCell::giftLabel() const { return outlet<ui::Label>("giftLabel"); }
std::shared_ptr<ui::ImageView> NotificationCell::giftImageView() const {
    return outlet<ui::ImageView>("giftImageView");
}
std::shared_ptr<ui::LayoutConstraint> NotificationCell::levelWidth() const {
    return outlet<ui::LayoutConstraint>("levelWidth");
}

void NotificationCell::awakeFromNib() {
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    if (auto level = levelLabel()) {
        level->layer()->setCornerRadius(kLevelRadius);
        level->layer()->setMasksToBounds(true);
    }
    if (auto name = nameLabel()) {
        name->setUserInteractionEnabled(true);
        name->addGestureRecognizer(
            ui::TapGestureRecognizer::make([weak = weakSelf<NotificationCell>()](ui::GestureRecognizer&) {
                auto self = weak.lock();
                if (self && self->nameClickBlock_) self->nameClickBlock_(self->liveMessage_);
            }));
    }
}

void NotificationCell::setLiveMessage(const LiveMessage& message) {
    liveMessage_ = message;
    // Like and system rows share one type; every other type shows the badge and the gift picture.
    const bool likeOrSystem = message.messageType == LiveMessage::kLikeOrSystem;
    auto level = levelLabel();
    if (level) level->setText(message.level.value_or(""));
    if (auto width = levelWidth()) {
        // The badge is the measured level text plus 3 pt of padding, so text measuring 20 pt gives
        // 23; like and system rows get 0, which collapses it.
        width->setConstant(likeOrSystem ? 0 : shell::ToolMethod::getLabelWidthWithString(message.level.value_or(""),
                                                                                           kLevelFontSize) + 3);
    }
    if (level) level->setHidden(likeOrSystem);
    if (auto name = nameLabel()) name->setText(message.name.value_or(""));
    // The colon is added here, so the content text comes without one.
    if (auto gift = giftLabel()) gift->setText(":" + message.content.value_or(""));
    if (auto picture = giftImageView()) {
        picture->setHidden(likeOrSystem);
        if (!likeOrSystem) shell::ImageViewAvatar::setHeaderNoCircle(picture, message.giftUrl.value_or(""));
    }
    // Layout is done by hand, so new text needs another layoutSubviews pass to be placed.
    setNeedsLayout();
}

void NotificationCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double height = contentView()->bounds().size.height;
    // The labels are centered vertically: in a 20 pt row y = (20 - 15) / 2 = 2.5, and in a row
    // shorter than 15 pt y is held at 0.
    const double y = std::max(0.0, (height - kLabelHeight) / 2);
    double x = kInsetX;
    const auto width = levelWidth();
    const double levelWidthValue = width ? width->constant() : 0;
    if (auto level = levelLabel()) {
        level->setFrame({x, y, levelWidthValue, kLabelHeight});
        // A collapsed badge adds no gap, so the name starts at the 10 pt inset.
        if (levelWidthValue > 0) x += levelWidthValue + kGap;
    }
    auto name = nameLabel();
    if (name) {
        name->setFrame({x, y, textWidth(name, kTextFontSize), kLabelHeight});
        x += name->frame().size.width;
    }
    auto gift = giftLabel();
    if (gift) {
        // The gift text is cut to leave room for the picture and the right inset: in a 320 pt row
        // with x at 80 it gets at most 320 - 80 - 18 - 10 = 212 pt.
        const double room = std::max(0.0, contentView()->bounds().size.width - x - kGiftSide - kInsetX);
        gift->setFrame({x, y, std::min(room, textWidth(gift, kTextFontSize)), kLabelHeight});
        x += gift->frame().size.width + kGap;
    }
    // The picture follows the gift text after a 4 pt gap and is centered on its own 18 pt height.
    if (auto picture = giftImageView()) picture->setFrame({x, (height - kGiftSide) / 2, kGiftSide, kGiftSide});
}

}  // namespace live
