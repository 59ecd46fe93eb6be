#pragma once

#include "ui/Geometry.h"

namespace ui {

// The device's main screen. Its size and scale are the settings
// "screen.width", "screen.height" (points, 375 x 667 by default) and
// "screen.scale" (2), read again after any settings change, so a test can switch screens with
// Settings::shared().set(...). Full-screen geometry is taken from here, not
// from a superview.
class Screen {
public:
    static Screen& main();

    Rect bounds() const;
    Size size() const { return bounds().size; }
    double scale() const;
    // Bounds in pixels.
    Size nativeSize() const;

private:
    Screen() = default;
};

}  // namespace ui
