#pragma once

#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/Label.h"

namespace ui {
class Button;
}

namespace shell {

// Factory of the plain labels and buttons screens build in code.
class CommonView {
public:
    CommonView() = delete;

    // A label with that text colour, the system font of `fontSize` and that alignment.
    static std::shared_ptr<ui::Label> makeLabelFont(double fontSize, const ui::Color& textColor,
                                                    ui::TextAlignment textAligent);
    // A custom button with that normal-state title colour, the system font of `fontSize` for
    // its title and the named normal-state image.
    static std::shared_ptr<ui::Button> makeButtonWithTitleFont(double fontSize,
                                                               const ui::Color& textColor,
                                                               const std::string& imageName);
};

}  // namespace shell
