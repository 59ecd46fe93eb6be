#pragma once

#include "profile/FriendMessageModel.h"
#include "ui/Geometry.h"

namespace profile {

// The layout of one chat row, worked out once when its message is set, for a screen of the
// given width:
// - the time line across the row, 30 high, when the time shows (else an empty rect at 0, 0);
// - the 30 x 30 icon 10 below it, 10 from the right edge for an own message (at W - 40), 10
//   from the left for the peer's;
// - the bubble: the text measured in the 15-pt system font, wrapped at 200, grown by 40 both
//   ways, level with the icon and 10 from it on the inner side;
// - the row's height: the lower of icon and bubble, plus 10.
class FriendMessageFrameModel {
public:
    static constexpr double kTimeHeight = 30;
    static constexpr double kIconSide = 30;
    static constexpr double kIconGap = 10;
    static constexpr double kEdgeInset = 10;
    static constexpr double kTextFontSize = 15;
    static constexpr double kTextWrapWidth = 200;
    static constexpr double kTextPadding = 20;
    static constexpr double kRowBottom = 10;

    FriendMessageFrameModel() = default;
    FriendMessageFrameModel(const FriendMessageModel& message, double screenWidth);

    void setMessage(const FriendMessageModel& message, double screenWidth);
    // The same with the text's size already measured (what setMessage measures).
    void setMessage(const FriendMessageModel& message, double screenWidth, ui::Size textSize);
    // The text in the bubble's font, wrapped at the bubble's width.
    static ui::Size measureText(const std::string& text);

    const FriendMessageModel& message() const { return message_; }
    const ui::Rect& timeF() const { return timeF_; }
    const ui::Rect& iconF() const { return iconF_; }
    const ui::Rect& textF() const { return textF_; }
    double cellHeight() const { return cellHeight_; }
    // The measured text the bubble was laid out for.
    const ui::Size& textSize() const { return textSize_; }

private:
    FriendMessageModel message_;
    ui::Rect timeF_;
    ui::Rect iconF_;
    ui::Rect textF_;
    ui::Size textSize_;
    double cellHeight_ = 0;
};

}  // namespace profile
