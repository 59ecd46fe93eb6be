/*
 * Renders app images on a Cairo pixel canvas. imageByDrawing is the common path: it sizes the
 * canvas in pixels from points times scale, runs a drawing callback, and wraps the bitmap as an
 * image. The circle and rounded-corner helpers only supply callbacks that clip and draw, while
 * blurImage rasterises the source and box-blurs its pixels directly.
 */
#include "shell/ImageExtension.h"

#include <cmath>

#include "foundation/Log.h"
#include "image/Bitmap.h"
#include "image/BoxBlur.h"
#include "ui/CairoContext.h"
#include "ui/Path.h"
#include "ui/Screen.h"

namespace shell {

std::shared_ptr<ui::Image> ImageExtension::imageByDrawing(ui::Size size, bool opaque,
                                                          const Drawing& draw, double scale) {
    // Zero or a negative scale means the main screen's scale.
    if (scale <= 0) scale = ui::Screen::main().scale();
    // Negated comparisons also reject NaN sizes.
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    // Rounded, not truncated: 10.3 points at scale 2 is 20.6, which becomes 21 pixels.
    const int pixelWidth = static_cast<int>(std::lround(size.width * scale));
    const int pixelHeight = static_cast<int>(std::lround(size.height * scale));
    // Tiny sizes can still round to nothing; for example, 0.2 points at scale 2 is 0.4, which
    // becomes 0 pixels.
    if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;

    ui::CairoContext context(pixelWidth, pixelHeight, scale);
    if (opaque) {
        context.setFillColor(ui::Color::black());
        // The context is scaled, so this rectangle is in points and covers the whole canvas.
        context.fillRect({0, 0, size.width, size.height});
    }
    if (draw) {
        // Saving and restoring keeps the callback's clip and colour changes inside the call.
        context.saveState();
        draw(context);
        context.restoreState();
    }
    image::Bitmap bitmap = context.toBitmap();
    if (opaque) {
        auto& bytes = bitmap.rgba();
        // Byte 3 of every 4-byte RGBA pixel is alpha; setting it to 255 removes any transparency
        // the drawing left.
        for (std::size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 255;
    }
    return ui::Image::fromBitmap(std::move(bitmap), scale);
}

std::shared_ptr<ui::Image> ImageExtension::imageWithColor(const std::optional<ui::Color>& color,
                                                          ui::Size size) {
    if (!color) return nullptr;
    return ui::Image::filled(*color, size);
}

int ImageExtension::blurKernelSize(double blur) {
    int size = 20;
    if (blur >= 0 && blur <= 1) size = static_cast<int>(blur * 40);
    return size | 1;
}

std::shared_ptr<ui::Image> ImageExtension::blurImage(const std::shared_ptr<ui::Image>& image,
                                                     double blur) {
    if (!image) return nullptr;
    const image::Bitmap source = image->rasterized();
    if (source.isEmpty()) {
        QV_LOG("No pixelbuffer");
        return image;
    }
    const int kernel = blurKernelSize(blur);
    // A kernel of 21 gives a radius of 10, which is 10 pixels on each side of the centre, 21 in
    // all.
    const image::Bitmap blurred = image::BoxBlur::apply(source, kernel / 2);
    // The result is shown as an opaque picture: the fourth byte of each pixel is not alpha.
    auto result = ui::Image::fromBitmap(
        image::Bitmap::fromRgbx(blurred.width(), blurred.height(), blurred.rgba()), image->scale());
    // Logged with the same line as an empty source, but here null is returned.
    if (!result) QV_LOG("No pixelbuffer");
    return result;
}

std::shared_ptr<ui::Image> ImageExtension::circleImage(const ui::Image& image) {
    const ui::Rect rect{{0, 0}, image.size()};
    return imageByDrawing(image.size(), false, [&](ui::GraphicsContext& c) {
        // The clip has to be set before drawing, so only the part inside the ellipse is painted.
        c.clipToPath(ui::Path::ellipse(rect));
        c.drawImage(image, rect);
    });
}

std::shared_ptr<ui::Image> ImageExtension::rlk_drawRectWithRoundedCorner(const ui::Image& image,
                                                                         double radius,
                                                                         ui::Size size) {
    const ui::Rect rect{{0, 0}, size};
    return imageByDrawing(size, false, [&](ui::GraphicsContext& c) {
        c.clipToPath(ui::Path::roundedRect(rect, radius));
        c.drawImage(image, rect);
    });
}

std::shared_ptr<ui::Image> ImageExtension::resizableImage(const std::string& name) {
    auto image = ui::Image::named(name);
    if (!image) return nullptr;
    const ui::Size s = image->size();
    // Half the size on each side leaves only the centre to stretch, so the edges keep their look
    // at any size.
    return image->resizable({s.height / 2, s.width / 2, s.height / 2, s.width / 2},
                            ui::Image::ResizingMode::Stretch);
}

std::shared_ptr<ui::Image> ImageExtension::circleImage(const ui::Image& image,
                                                       const ui::Color& borderColor,
                                                       double borderWidth) {
    const double w = borderWidth;
    const ui::Size inner = image.size();
    // A 60 x 60 image with a border of 3 gets a 66 x 66 canvas.
    const ui::Size canvas{inner.width + 2 * w, inner.height + 2 * w};
    return imageByDrawing(canvas, false, [&](ui::GraphicsContext& c) {
        c.setFillColor(borderColor);
        // The outer disc is filled in the border colour first; the clip below then keeps the image
        // inside the inner circle, leaving the ring visible around it.
        c.fillEllipse({0, 0, inner.width + 2 * w, inner.width + 2 * w});
        c.clipToPath(ui::Path::ellipse({w, w, inner.width, inner.width}));
        c.drawImage(image, {w, w, inner.width, inner.height});
    });
}

}  // namespace shell
