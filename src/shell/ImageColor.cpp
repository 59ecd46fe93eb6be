/*
 * Makes one-colour images and recoloured copies, redrawing tinted images through
 * ImageExtension::imageByDrawing.
 */
#include "shell/ImageColor.h"

#include "shell/ImageExtension.h"

namespace shell {

std::shared_ptr<ui::Image> ImageColor::cl_imageWithColor(const ui::Color& color) {
    return ui::Image::filled(color, {1, 1});
}

std::shared_ptr<ui::Image> ImageColor::cl_changeColor(const ui::Image& image,
                                                      const ui::Color& color) {
    auto tinted = image.withTint(color);
    // Without a bitmap or a fill colour there is nothing to redraw, so the tinted copy is returned
    // as it stands.
    if (!image.bitmap() && !image.fillColor()) return tinted;
    const ui::Rect rect{{0, 0}, image.size()};
    return ImageExtension::imageByDrawing(
        image.size(), false, [&](ui::GraphicsContext& c) { c.drawImage(*tinted, rect); });
}

}  // namespace shell
