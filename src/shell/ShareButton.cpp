/*
 * Lays out a share target as an icon above its caption. It maps the caption to a share type and
 * platform index through kTargets. buttonTitle styles the button and assigns both values, and the
 * two rect overrides place the image and the title.
 */
#include "shell/ShareButton.h"

#include "ui/Font.h"
#include "ui/Label.h"

namespace shell {

ShareButton::ShareButton(const ui::Rect& frame) : ui::Button(frame) {}

const ShareButton::Target& ShareButton::targetFor(const std::string& caption) {
    for (const auto& target : kTargets) {
        if (caption == target.caption) return target;
    }
    // Every caption missing from kTargets gets kOtherTarget's type and platform.
    return kOtherTarget;
}

void ShareButton::buttonTitle(const std::string& title, std::shared_ptr<ui::Image> image) {
    setClipsToBounds(false);
    setBackgroundColor(ui::Color::clear());
    const auto& label = titleLabel();
    label->setFont(ui::Font::systemFont(kFontSize));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    setTitleColor(titleColor(), ui::ControlState::Normal);
    setTitle(title, ui::ControlState::Normal);
    setImage(std::move(image), ui::ControlState::Normal);

    const Target& target = targetFor(title);
    shareType_ = target.shareType;
    platform_ = target.platform;
}

ui::Rect ShareButton::imageRectForContentRect(const ui::Rect& contentRect) const {
    // Only the content width is used: the icon is centred horizontally with y fixed at 0, whatever
    // the rect's origin.
    return {(contentRect.width() - kImageSide) / 2, 0, kImageSide, kImageSide};
}

ui::Rect ShareButton::titleRectForContentRect(const ui::Rect& contentRect) const {
    // The caption starts right under the icon and spans the full content width.
    return {0, kImageSide, contentRect.width(), kTitleHeight};
}

}  // namespace shell
