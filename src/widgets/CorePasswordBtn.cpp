/*
 * Draws one password box: white, with a half-point border of black at 10% alpha and a bold 60 pt
 * title for the dot, with touches turned off.
 */
#include "widgets/CorePasswordBtn.h"

namespace widgets {

CorePasswordBtn::CorePasswordBtn(const ui::Rect& frame) : ui::Button(frame, Type::Custom) {
    setBackgroundColor(ui::Color::white());
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(ui::Color::black().withAlpha(0.1));
    setTitleColor(ui::Color::black());
    titleLabel()->setFont(ui::Font::boldSystemFont(60));
    setUserInteractionEnabled(false);
}

}  // namespace widgets
