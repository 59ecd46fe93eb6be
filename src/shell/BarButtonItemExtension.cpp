/*
 * Builds a bar button item around a custom button whose images, titles, colours, inset and tap
 * handler are all set before it is sized and wrapped.
 */
#include "shell/BarButtonItemExtension.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace shell {

std::shared_ptr<ui::BarButtonItem> BarButtonItemExtension::barButtonItemWithNorImageName(
    const std::string& norImageName, const std::string& highImageName, std::function<void()> action,
    const std::string& title) {
    auto button = ui::Button::make(ui::Button::Type::Custom);
    // Only the normal image is switched to always-original rendering; the highlighted image keeps
    // the default rendering mode.
    if (auto normal = ui::Image::named(norImageName)) {
        button->setImage(normal->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal),
                         ui::ControlState::Normal);
    }
    button->setImage(ui::Image::named(highImageName), ui::ControlState::Highlighted);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::red(), ui::ControlState::Highlighted);
    button->setTitleEdgeInsets({0, 5, 0, 0});
    // An empty action adds no target, so the button still highlights but does nothing when tapped.
    if (action) {
        button->addTarget([action = std::move(action)](ui::Control&) { action(); },
                          ui::ControlEvent::TouchUpInside);
    }
    // Sized only after image and title are set, so the fit measures both.
    button->sizeToFit();
    return ui::BarButtonItem::withCustomView(button);
}

}  // namespace shell
