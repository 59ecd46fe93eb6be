/*
 * Styles the plain chip at construction: hex background, 13-pt system font, centred light text and
 * 4-pt corners. Clipping makes the corners cut the background.
 */
#include "widgets/TagLabel.h"

#include "shell/ColorHex.h"

namespace widgets {

TagLabel::TagLabel(const ui::Rect& frame) : ui::Label(frame) {
    setBackgroundColor(shell::ColorHex::hexStringToColor(kBackgroundHex));
    setFont(ui::Font::systemFont(kFontSize));
    setTextColor(textColour());
    setTextAlignment(ui::TextAlignment::Center);
    layer()->setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
}

}  // namespace widgets
