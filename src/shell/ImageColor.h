#pragma once

#include <memory>

#include "ui/Color.h"
#include "ui/Image.h"

namespace shell {

// One-colour images and recoloured copies.
class ImageColor {
public:
    ImageColor() = delete;

    // A 1 x 1-point image (scale 1) filled with the colour; the base screen's navigation bar
    // background.
    static std::shared_ptr<ui::Image> cl_imageWithColor(const ui::Color& color);

    // A copy of the same size at screen scale whose non-transparent pixels are painted in the
    // colour (the image used as a mask; partly transparent pixels keep their coverage). An
    // image without pixels (a named stand-in) comes back as a tinted copy of itself.
    static std::shared_ptr<ui::Image> cl_changeColor(const ui::Image& image,
                                                     const ui::Color& color);
};

}  // namespace shell
