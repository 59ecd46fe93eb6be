/*
 * Computes, once per message, the rects of a chat row's time line, icon and bubble, plus the row's
 * height; the cell only reads them. The two-argument setMessage measures the text and passes the
 * size on to the three-argument form, which does all the layout.
 */
#include "profile/FriendMessageFrameModel.h"

#include <algorithm>
#include <cmath>

#include "ui/Font.h"
#include "ui/TextMeasurer.h"

namespace profile {

FriendMessageFrameModel::FriendMessageFrameModel(const FriendMessageModel& message, double screenWidth) {
    setMessage(message, screenWidth);
}

ui::Size FriendMessageFrameModel::measureText(const std::string& text) {
    const ui::Font font = ui::Font::systemFont(kTextFontSize);
    ui::Size size = ui::TextMeasurer::boundingRect(text, font, {kTextWrapWidth, ui::TextMeasurer::kUnlimited}).size;
    // A text of blanks only is sent as typed: it measures one line but no visible glyph; its
    // bubble keeps the blanks' width, never shrinking to a bare frame.
    if (!text.empty() && size.width <= 0) {
        // For example, three spaces that each advance 4 pt sum to 12. The sum is rounded up and
        // capped at the 200 wrap width.
        double blanks = 0;
        for (const char c : text) {
            if (c == ' ' || c == '\t') blanks += font.advance(static_cast<char32_t>(c));
        }
        size.width = std::min(kTextWrapWidth, std::ceil(blanks));
    }
    return size;
}

void FriendMessageFrameModel::setMessage(const FriendMessageModel& message, double screenWidth) {
    setMessage(message, screenWidth, measureText(message.text));
}

void FriendMessageFrameModel::setMessage(const FriendMessageModel& message, double screenWidth, ui::Size textSize) {
    message_ = message;
    textSize_ = textSize;
    // Worked example: a 375-wide screen, an own message, the time shown and text of 100 x 18. The
    // time spans y 0 to 30, and the icon sits at x 335, y 40. The bubble is 140 x 58 at x 335 - 10
    // - 140 = 185, y 40. The height is max(70, 98) + 10 = 108.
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
