#pragma once

#include <memory>
#include <string>

#include "ui/Color.h"

namespace foundation {
class Object;
}

namespace ui {
class Button;
class LayoutBuilder;
class View;
}  // namespace ui

namespace shell {

// What the sign-in screens' interface layouts share: outlets that carry their names as
// accessibility ids (tests and the console find them so), and the look of their buttons.
class SignInLayout {
public:
    SignInLayout() = delete;

    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonFontSize = 17;
    static constexpr double kSideMargin = 40;

    // The root view of the layout `name` built for `owner` (its last top-level object); null
    // when the registry has no such layout (a debug line says so).
    static std::shared_ptr<ui::View> load(const std::string& name,
                                          const std::shared_ptr<foundation::Object>& owner);
    // Connects the owner's outlet `name` to `view` and gives the view `name` as accessibility id.
    static void outlet(ui::LayoutBuilder& builder, const std::string& name,
                       const std::shared_ptr<ui::View>& view);
    // A rounded button in the theme colour with a white title; `id` is its accessibility id.
    static std::shared_ptr<ui::Button> filledButton(const std::string& title,
                                                    const std::string& id);
    // A rounded white button with a theme-coloured border and title.
    static std::shared_ptr<ui::Button> outlinedButton(const std::string& title,
                                                      const std::string& id);
    // Adds `button` to `root`, `margin` in from both sides, kButtonHeight high, `gap` below
    // `above`'s bottom.
    static void placeWideButton(const std::shared_ptr<ui::View>& root,
                                const std::shared_ptr<ui::Button>& button,
                                const std::shared_ptr<ui::View>& above, double gap,
                                double margin = kSideMargin);
    // A plain text button (no background) in `color`, `fontSize` points.
    static std::shared_ptr<ui::Button> textButton(const std::string& title, const std::string& id,
                                                  const ui::Color& color, double fontSize);
    // The light grey of hairlines and captions.
    static ui::Color hairlineColor();
    static ui::Color captionColor();
};

}  // namespace shell
