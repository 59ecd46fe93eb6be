#pragma once

#include "image/Bitmap.h"

namespace image {

// A box blur with running sums: each pass averages a (2r+1)-wide window,
// first along rows then along columns, so its cost does not depend on the
// radius. Pixels past an edge repeat the edge pixel (edge extension), so a
// one-colour bitmap stays that colour and borders do not darken. All four
// components are averaged independently (straight alpha). Repeating the
// pass approximates a Gaussian.
class BoxBlur {
public:
    static Bitmap apply(const Bitmap& source, int radius, int passes = 1);
};

}  // namespace image
