/*
 * Draws the synthetic camera frame with cairo into one RGB24 image surface owned for the picture's
 * lifetime. render() paints a whole frame from a Scene, and bgrx(), stride() and toBitmap() read
 * the last one. markerBox and markerColour are static, so decoded frames can be checked for the
 * camera side without a picture.
 */
#include "live/SyntheticPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/Format.h"

namespace livevideo {

// Kept out of the header so cairo's types stay in this file.
struct SyntheticPicture::Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

namespace {

constexpr double kPi = 3.14159265358979323846;

void setColour(cairo_t* cr, image::Bitmap::Pixel p) {
    cairo_set_source_rgb(cr, p.r / 255.0, p.g / 255.0, p.b / 255.0);
}

// Formats local time as HH:MM:SS.t, e.g. 12.37 seconds into a minute gives ".3" after 12.
std::string clockText(double wallTime) {
    const auto whole = static_cast<std::time_t>(std::floor(wallTime));
    std::tm parts{};
    localtime_r(&whole, &parts);
    // The tenths are truncated, and % 10 keeps the digit at 9 or below.
    const int tenths = static_cast<int>((wallTime - std::floor(wallTime)) * 10) % 10;
    return foundation::Format::format("%02d:%02d:%02d.%d", parts.tm_hour, parts.tm_min, parts.tm_sec, tenths);
}

}  // namespace

// Each side is clamped to at least 16 pixels, so 0 or negative sizes still make a drawable
// surface.
SyntheticPicture::SyntheticPicture(int width, int height)
    : width_(std::max(width, 16)), height_(std::max(height, 16)), surface_(std::make_unique<Surface>()) {
    surface_->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    surface_->cr = cairo_create(surface_->surface);
    // The font face is chosen once; render() only sets its size.
    cairo_select_font_face(surface_->cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

SyntheticPicture::~SyntheticPicture() {
    // The context is destroyed before the surface it draws on.
    cairo_destroy(surface_->cr);
    cairo_surface_destroy(surface_->surface);
}

SyntheticPicture::Box SyntheticPicture::markerBox(int width, int height) {
    // For 360x640 the shorter side is 360, so the side is 43 and the margin 18; floors of 8 and 4
    // hold at small sizes.
    const int side = std::max(8, std::min(width, height) * 12 / 100);
    const int margin = std::max(4, std::min(width, height) / 20);
    return {margin, margin, side, side};
}

image::Bitmap::Pixel SyntheticPicture::markerColour(bool frontCamera) {
    return frontCamera ? image::Bitmap::Pixel{30, 70, 150, 255} : image::Bitmap::Pixel{150, 80, 25, 255};
}

void SyntheticPicture::render(const Scene& scene) {
    cairo_t* cr = surface_->cr;
    const double w = width_;
    const double h = height_;
    const double unit = std::min(w, h);

    // The picture stands behind the app's screens, so it stays quiet: a dark gradient in the
    // camera's tone, dim shapes and small text in one corner; nothing bright or large that
    // would run through the texts and fields drawn over it.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
    // The gradient's tone follows the camera side, as the marker does.
    if (scene.frontCamera) {
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.05, 0.08, 0.13);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.08, 0.15, 0.23);
    } else {
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.13, 0.07, 0.04);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.23, 0.12, 0.07);
    }
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);

    // The camera marker: a small block whose colour tells the side in any decoded frame.
    const Box marker = markerBox(width_, height_);
    setColour(cr, markerColour(scene.frontCamera));
    cairo_rectangle(cr, marker.x, marker.y, marker.width, marker.height);
    cairo_fill(cr);

    // Motion: a dim ball swinging from side to side and a dim bar sweeping across.
    const double swing = 0.5 + 0.5 * std::sin(2 * kPi * scene.seconds / 4.0);
    const double radius = unit * 0.05;
    cairo_set_source_rgb(cr, 0.42, 0.36, 0.14);
    // The centre is kept one radius inside each edge so the ball never leaves the frame.
    cairo_arc(cr, radius + swing * (w - 2 * radius), h * 0.62, radius, 0, 2 * kPi);
    cairo_fill(cr);
    // The bar crosses once every 3 seconds and jumps back to the left.
    const double sweep = std::fmod(scene.seconds / 3.0, 1.0);
    cairo_set_source_rgb(cr, 0.30, 0.30, 0.34);
    cairo_rectangle(cr, sweep * (w - unit * 0.03), h * 0.75, unit * 0.03, h * 0.06);
    cairo_fill(cr);

    // The clock, the camera, the levels and the label: small grey lines in the lower left corner.
    const double size = std::max(7.0, unit * 0.035);
    const double left = marker.x;
    // The baseline sits the marker margin above the bottom, mirroring the marker's top-left
    // offset.
    double baseline = h - marker.y;
    std::vector<std::string> lines = {
        clockText(scene.wallTime),
        foundation::Format::format("%s  beauty %d  whitening %d", scene.frontCamera ? "front" : "back",
                                   scene.beautyLevel, scene.whiteningLevel)};
    if (!scene.label.empty()) lines.push_back(scene.label);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.58);
    cairo_set_font_size(cr, size);
    // Lines are drawn last to first, moving upward, so the clock ends up on top and the label at
    // the bottom.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        cairo_move_to(cr, left, baseline);
        cairo_show_text(cr, it->c_str());
        baseline -= size * 1.3;
    }

    // Flushes cairo's drawing into the pixel memory before bgrx() or toBitmap() read it.
    cairo_surface_flush(surface_->surface);
}

const std::uint8_t* SyntheticPicture::bgrx() const {
    return cairo_image_surface_get_data(surface_->surface);
}

int SyntheticPicture::stride() const {
    return cairo_image_surface_get_stride(surface_->surface);
}

image::Bitmap SyntheticPicture::toBitmap() const {
    image::Bitmap bitmap(width_, height_);
    const std::uint8_t* source = bgrx();
    const int rowBytes = stride();
    auto& rgba = bitmap.rgba();
    for (int y = 0; y < height_; ++y) {
        // Rows are stride bytes apart in the source, which may exceed width * 4, while the bitmap
        // rows are packed.
        const std::uint8_t* row = source + static_cast<size_t>(y) * rowBytes;
        std::uint8_t* out = rgba.data() + static_cast<size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            // Blue and red swap places, since the surface stores blue-green-red-x in memory.
            out[x * 4 + 0] = row[x * 4 + 2];
            out[x * 4 + 1] = row[x * 4 + 1];
            out[x * 4 + 2] = row[x * 4 + 0];
            // The surface's fourth byte is unused, so alpha is set opaque.
            out[x * 4 + 3] = 255;
        }
    }
    return bitmap;
}

}  // namespace livevideo
