#include "profile/FriendMessageFrameModel.h"

#include <algorithm>

#include "ui/Font.h"
#include "ui/TextMeasurer.h"

namespace profile {

FriendMessageFrameModel::FriendMessageFrameModel(const FriendMessageModel& message, double screenWidth) {
    setMessage(message, screenWidth);
}

ui::Size FriendMessageFrameModel::measureText(const std::string& text) {
    return ui::TextMeasurer::boundingRect(text, ui::Font::systemFont(kTextFontSize),
                                          {kTextWrapWidth, ui::TextMeasurer::kUnlimited})
        .size;
}

void FriendMessageFrameModel::setMessage(const FriendMessageModel& message, double screenWidth) {
    setMessage(message, screenWidth, measureText(message.text));
}

void FriendMessageFrameModel::setMessage(const FriendMessageModel& message, double screenWidth, ui::Size textSize) {
    message_ = message;
    textSize_ = textSize;
    timeF_ = message.hiddenTime ? ui::Rect{} : ui::Rect{0, 0, screenWidth, kTimeHeight};
    const double iconY = timeF_.maxY() + kIconGap;
    const double iconX = message.isOwn() ? screenWidth - kEdgeInset - kIconSide : kEdgeInset;
    iconF_ = {iconX, iconY, kIconSide, kIconSide};
    const double bubbleWidth = textSize.width + 2 * kTextPadding;
    const double bubbleHeight = textSize.height + 2 * kTextPadding;
    const double bubbleX = message.isOwn() ? iconF_.minX() - kIconGap - bubbleWidth : iconF_.maxX() + kIconGap;
    textF_ = {bubbleX, iconY, bubbleWidth, bubbleHeight};
    cellHeight_ = std::max(iconF_.maxY(), textF_.maxY()) + kRowBottom;
}

}  // namespace profile
