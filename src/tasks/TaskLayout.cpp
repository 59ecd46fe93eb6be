/*
 * Builds the one-line labels that the task screens lay out in code. The hex overload converts its
 * colour string through shell::ColorHex and passes it to the colour overload, which makes the
 * label at the frame and sets the system font, text colour and alignment.
 */
#include "tasks/TaskLayout.h"

#include "shell/ColorHex.h"
#include "ui/Font.h"

namespace tasks {

std::shared_ptr<ui::Label> TaskLayout::label(const ui::Rect& frame, double size, const ui::Color& colour,
                                             ui::TextAlignment alignment) {
    auto label = ui::Label::make(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::Label> TaskLayout::label(const ui::Rect& frame, double size, const char* hex,
                                             ui::TextAlignment alignment) {
    return label(frame, size, shell::ColorHex::hexStringToColor(hex), alignment);
}

}  // namespace tasks
