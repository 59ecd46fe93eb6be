/*
 * Formats a colour as hex text.
 */
#include "ui/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {
// Clamps to 0...1 and rounds to the nearest of 0...255; e.g. 0.5 gives 128.
int byteOf(double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}
}  // namespace

std::string Color::describe() const {
    char buf[16];
    // The rounded alpha decides the format, so alpha 0.999 (rounding to 255) still prints six
    // digits.
    if (byteOf(a) == 255) {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byteOf(r), byteOf(g), byteOf(b));
    } else {
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byteOf(r), byteOf(g),
                      byteOf(b), byteOf(a));
    }
    return buf;
}

}  // namespace ui
