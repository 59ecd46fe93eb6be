#pragma once

#include <string>

namespace ui {

// An RGBA colour with components in 0...1, compared by value. Parsing colour
// texts (hex and the like) is the application's business.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    bool operator==(const Color&) const = default;

    static Color rgb(double red, double green, double blue, double alpha = 1) { return {red, green, blue, alpha}; }
    static Color white(double w, double alpha = 1) { return {w, w, w, alpha}; }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }

    // The platform's named colours.
    static Color black() { return {0, 0, 0, 1}; }
    static Color darkGray() { return white(1.0 / 3); }
    static Color lightGray() { return white(2.0 / 3); }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray() { return white(0.5); }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color cyan() { return {0, 1, 1, 1}; }
    static Color yellow() { return {1, 1, 0, 1}; }
    static Color magenta() { return {1, 0, 1, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color purple() { return {0.5, 0, 0.5, 1}; }
    static Color brown() { return {0.6, 0.4, 0.2, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color groupTableViewBackground() { return {239.0 / 255, 239.0 / 255, 244.0 / 255, 1}; }
    // What controls draw in when no tint colour is set.
    static Color defaultTint() { return {0, 122.0 / 255, 1, 1}; }

    // "#RRGGBB", or "#RRGGBBAA" when not opaque (components rounded to 8 bits;
    // for dumps and logs).
    std::string describe() const;
};

}  // namespace ui
