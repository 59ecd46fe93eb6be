#include "ui/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The source edges along one axis of `pixels` pixels with fixed borders of
// `lead` and `trail` points.
void sourceEdges(double (&s)[4], double pixels, double scale, double lead, double trail,
                 NineSlice::SourceEdges edges) {
    s[0] = 0;
    s[3] = pixels;
    if (edges == NineSlice::SourceEdges::WholePixels) {
        const int limit = static_cast<int>(pixels);
        auto px = [limit](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, limit); };
        s[1] = px(lead * scale);
        s[2] = std::max(px(lead * scale), px(pixels - trail * scale));
    } else {
        s[1] = std::clamp(lead * scale, 0.0, pixels);
        s[2] = std::clamp(pixels - trail * scale, 0.0, pixels);
    }
    // Caps of half the image each leave no middle: the pixel where they meet is the one
    // stretched, as on the phone, instead of leaving the middle of the rect empty.
    if (s[2] == s[1] && s[1] * 2 == pixels && pixels >= 1) {
        s[1] = std::min(std::floor(s[1]), pixels - 1);
        s[2] = s[1] + 1;
    }
}

// The destination edges from `minV` to `maxV` (`length` apart) for source
// edges `s`: the borders at their point size, shrunk together when they do
// not fit.
void destinationEdges(double (&d)[4], const double (&s)[4], double scale, double minV, double maxV,
                      double length) {
    const double f = std::min(1.0, length / std::max(1e-9, (s[1] + (s[3] - s[2])) / scale));
    d[0] = minV;
    d[1] = minV + s[1] / scale * f;
    d[2] = maxV - (s[3] - s[2]) / scale * f;
    d[3] = maxV;
}

}  // namespace

NineSlice::NineSlice(Size pixelSize, double scale, const EdgeInsets& capInsets, const Rect& rect,
                     SourceEdges edges) {
    sourceEdges(sx_, pixelSize.width, scale, capInsets.left, capInsets.right, edges);
    sourceEdges(sy_, pixelSize.height, scale, capInsets.top, capInsets.bottom, edges);
    destinationEdges(dx_, sx_, scale, rect.minX(), rect.maxX(), rect.width());
    destinationEdges(dy_, sy_, scale, rect.minY(), rect.maxY(), rect.height());
}

std::vector<NineSlice::Cell> NineSlice::cells() const {
    std::vector<Cell> result;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const double sw = sx_[i + 1] - sx_[i], sh = sy_[j + 1] - sy_[j];
            const double dw = dx_[i + 1] - dx_[i], dh = dy_[j + 1] - dy_[j];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            result.push_back({i, j, Rect(sx_[i], sy_[j], sw, sh), Rect(dx_[i], dy_[j], dw, dh)});
        }
    }
    return result;
}

}  // namespace ui
