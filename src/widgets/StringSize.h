#pragma once

#include <string_view>

#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/TextMeasurer.h"

namespace widgets {

// The text-size helper the drop-down menu and its cells measure with.
class StringSize {
public:
    StringSize() = delete;

    // With a zero size: the text's one-line size in the font. Otherwise the size of its
    // bounding rectangle within `size`, laid out from the line-fragment origin with the font's
    // leading and the last visible line truncated. The line-break argument plays no part.
    static ui::Size textSizeWithFont(std::string_view text, const ui::Font& font, ui::Size size,
                                     ui::LineBreakMode lineBreakMode = ui::LineBreakMode::WordWrap);
};

}  // namespace widgets
