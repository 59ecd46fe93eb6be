/*
 * Builds labels and custom buttons from a text colour, a system font of the given size and, for
 * buttons, a named image; the text itself is left for the caller.
 */
#include "shell/CommonView.h"

#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"

namespace shell {

std::shared_ptr<ui::Label> CommonView::makeLabelFont(double fontSize, const ui::Color& textColor,
                                                     ui::TextAlignment textAligent) {
    // The alignment and colour set here hold for whatever text the caller assigns later.
    auto label = ui::Label::make();
    label->setTextColor(textColor);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextAlignment(textAligent);
    return label;
}

std::shared_ptr<ui::Button> CommonView::makeButtonWithTitleFont(double fontSize,
                                                                const ui::Color& textColor,
                                                                const std::string& imageName) {
    // Only the normal state gets a title colour and image; other states are not set here.
    auto button = ui::Button::make(ui::Button::Type::Custom);
    button->setTitleColor(textColor, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(fontSize));
    button->setImage(ui::Image::named(imageName), ui::ControlState::Normal);
    return button;
}

}  // namespace shell
