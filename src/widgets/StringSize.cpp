/*
 * Measures text for the drop-down menu. A zero size measures the text unconstrained on one line;
 * any other size lays it out in a bounding rectangle with tail truncation.
 */
#include "widgets/StringSize.h"

namespace widgets {

ui::Size StringSize::textSizeWithFont(std::string_view text, const ui::Font& font, ui::Size size,
                                      ui::LineBreakMode /*lineBreakMode*/) {
    // Only both dimensions at zero take the one-line path; a size of (0, 100) is measured as a
    // bounding rect.
    if (size.width == 0 && size.height == 0) return ui::TextMeasurer::size(text, font);
    ui::TextMeasurer::Options options;
    options.usesLineFragmentOrigin = true;
    options.usesFontLeading = true;
    options.lineBreakMode = ui::LineBreakMode::TruncateTail;
    return ui::TextMeasurer::boundingRect(text, font, size, options).size;
}

}  // namespace widgets
