#pragma once

namespace ui {

// A shift by a horizontal and a vertical distance in points (a tab item's
// title adjustment, a back title's offset). Doubles throughout: the largest
// float value is a legal way to move a title out of sight.
struct Offset {
    double horizontal = 0;
    double vertical = 0;

    bool operator==(const Offset&) const = default;
    bool isZero() const { return horizontal == 0 && vertical == 0; }
};

}  // namespace ui
