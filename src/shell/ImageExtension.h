#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"

namespace shell {

// Images made by the app: colour fills, the blurred avatar background, round and
// rounded-corner copies and stretchable images.
class ImageExtension {
public:
    ImageExtension() = delete;

    using Drawing = std::function<void(ui::GraphicsContext& context)>;

    // An image of `size` points drawn by `draw` on a pixel canvas at `scale` pixels per point
    // (0: the main screen's scale). A transparent canvas starts clear; an opaque one starts
    // black and its result has no transparency. Null when the size has no pixels.
    static std::shared_ptr<ui::Image> imageByDrawing(ui::Size size, bool opaque,
                                                     const Drawing& draw, double scale = 0);

    // An image of `size` (scale 1) filled with the colour; null without a colour.
    static std::shared_ptr<ui::Image> imageWithColor(const std::optional<ui::Color>& color,
                                                     ui::Size size);

    // The image box-blurred with a square kernel of blurKernelSize(blur) pixels, edges
    // extended; the result is opaque (the source's alpha is dropped) and keeps the source's
    // size and scale. An image without pixels comes back unchanged (with the "No pixelbuffer"
    // debug line); null gives null.
    static std::shared_ptr<ui::Image> blurImage(const std::shared_ptr<ui::Image>& image,
                                                double blur);
    // The kernel size for a blur level: level x 40 truncated for levels in 0...1, 20 outside
    // (and for NaN), then made odd by setting its lowest bit: 1.5 -> 21, 0.8 -> 33, 0 -> 1.
    static int blurKernelSize(double blur);

    // The image clipped to the ellipse of its own size, at screen scale.
    static std::shared_ptr<ui::Image> circleImage(const ui::Image& image);
    // The image drawn into `size`, clipped to a rectangle with corners of `radius`, at
    // screen scale.
    static std::shared_ptr<ui::Image> rlk_drawRectWithRoundedCorner(const ui::Image& image,
                                                                    double radius, ui::Size size);
    // The named image, stretchable (not tiled) around its centre: cap insets of half its
    // height at top and bottom and half its width at left and right. Null for an empty name.
    static std::shared_ptr<ui::Image> resizableImage(const std::string& name);
    // The image in a circle of its width, inside a ring `borderWidth` wide of `borderColor`:
    // the canvas is the image grown by the border on every side, so the ring shows whole.
    static std::shared_ptr<ui::Image> circleImage(const ui::Image& image,
                                                  const ui::Color& borderColor, double borderWidth);
};

}  // namespace shell
