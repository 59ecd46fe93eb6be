#pragma once

#include <vector>

#include "ui/Geometry.h"

namespace ui {

// The nine cells a resizable image is drawn in: its pixels cut three by three
// by its cap insets, and the destination rect cut to match. The corners keep
// their point size (all shrunk by the same factor along an axis when the rect
// is too small for both of them); the edges and the middle take what is left.
// Caps of half the image each stretch the one pixel where they meet.
class NineSlice {
public:
    // Where source edges may fall: anywhere, or only between whole pixels
    // (rounded to the nearest, the inner edges never crossing each other) for
    // drawing that copies each cell's pixels out on its own.
    enum class SourceEdges { Fractional, WholePixels };

    struct Cell {
        int column = 0;  // 0 left, 1 middle, 2 right
        int row = 0;     // 0 top, 1 middle, 2 bottom
        Rect source;       // in the image's pixels
        Rect destination;  // in points
    };

    // `pixelSize` is the image's bitmap size, `scale` its pixels per point
    // (positive) and `capInsets` its fixed borders in points; `rect` is where
    // it is drawn, standardized.
    NineSlice(Size pixelSize, double scale, const EdgeInsets& capInsets, const Rect& rect,
              SourceEdges edges = SourceEdges::Fractional);

    // The cells with an area both in the image and in the rect, row by row
    // from the top left; every size is positive.
    std::vector<Cell> cells() const;

private:
    double sx_[4] = {};
    double sy_[4] = {};
    double dx_[4] = {};
    double dy_[4] = {};
};

}  // namespace ui
