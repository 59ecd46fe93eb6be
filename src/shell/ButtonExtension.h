#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {
class Button;
}

namespace shell {

// Button helpers: the rim, the app-wide touch area, optional touch-area enlargement and
// images loaded from addresses.
//
// Touch area: after installMinimumTouchArea() every button counts a touch as inside within
// its bounds grown evenly to at least 44 x 44 points around its centre (a side already that
// long is not grown); hit testing and touch-up-inside tracking both use it. A button with a
// stored enlargement (setEnlargeEdgeWithTop) answers within its enlarged rectangle instead.
class ButtonExtension {
public:
    ButtonExtension() = delete;

    static constexpr double kMinimumTouchSide = 44;
    // The rim's width, a single-precision 0.8, and its corner radius.
    static constexpr float kRimWidth = 0.8f;
    static constexpr double kRimCornerRadius = 5;
    // The rim colour when none is given.
    static constexpr const char* kDefaultRimColor = "#2b2b2b";

    // Gives every button of the application the 44 x 44 minimum touch area. The app calls it
    // once at start.
    static void installMinimumTouchArea();

    // A border of kRimWidth in the colour (or "#2b2b2b" without one) and a corner radius of
    // 5; returns the button.
    static const std::shared_ptr<ui::Button>& addRimWithColor(
        const std::shared_ptr<ui::Button>& button, const std::optional<ui::Color>& color);
    static const std::shared_ptr<ui::Button>& addRim(const std::shared_ptr<ui::Button>& button);

    // Stores the four enlargements; the button then answers touches within its bounds grown
    // by them.
    static void setEnlargeEdgeWithTop(ui::Button& button, float top, float right, float bottom,
                                      float left);
    // The bounds grown by the stored enlargements, or the bounds when none are stored.
    static ui::Rect enlargedRect(const ui::Button& button);

    // Loads the image at the address as the normal-state image; a failed load clears it.
    static void setImageWithUrlStr(const std::shared_ptr<ui::Button>& button,
                                   const std::string& url);
    // Loads the image at the address as the normal-state image, then replaces it by that
    // image drawn at 30 x 30 points on an opaque canvas of half the image's size.
    static void setBackgroundImageWithStr(const std::shared_ptr<ui::Button>& button,
                                          const std::string& url);
};

}  // namespace shell
