#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/Bitmap.h"
#include "ui/Color.h"

namespace ui {

class View;
class Window;

// Turns a view tree into pixels with Cairo, so a person (or a test) can look
// at a screen. It walks the layer tree: per layer its transform around the
// anchor point and its opacity, the background colour (with corner radius),
// the owning view's drawing, sublayers, then the border on top;
// masksToBounds clips content and sublayers to the (rounded) bounds. A view
// draws through drawRect with a CairoContext current (labels draw their text
// that way, in the measuring typeface; a label's attributed runs each in
// their own font and colour); image views draw their shown image into
// imageRect() (images without pixels show as a grey placeholder box;
// resizable images in tile mode repeat their middle and edges, in stretch
// mode they scale them);
// text fields draw their line (dots when secure) or placeholder; text views
// draw their text wrapped within their text rect and cut off at the bounds
// (dots when secret; the placeholder is a label of their own); a layer's
// image contents fill its bounds; tinted images fill their alpha with the tint;
// shape and gradient layers draw themselves. A shadow is drawn (blurred,
// offset, below the background) for a layer with a shadow path, or with a
// background, whose shadow opacity is above 0; shadows of content alone are not.
//
// The root is drawn at its bounds, hidden or not (a window is hidden until
// made key and visible); everything below follows the usual hidden rules.
// The drawing is not pixel-exact with the phone.
class Renderer {
public:
    struct Options {
        double scale = 1;                          // pixels per point
        std::optional<Color> background = Color::white();  // under everything; nullopt: transparent
    };

    static image::Bitmap renderBitmap(View& root, const Options& options);
    static image::Bitmap renderBitmap(View& root) { return renderBitmap(root, Options{}); }
    static std::vector<uint8_t> renderPng(View& root, const Options& options);
    static std::vector<uint8_t> renderPng(View& root) { return renderPng(root, Options{}); }
    // Writes the PNG to `path`; false when rendering or writing fails.
    static bool saveScreenshot(View& root, const std::string& path, const Options& options);
    static bool saveScreenshot(View& root, const std::string& path) { return saveScreenshot(root, path, Options{}); }
};

// The window's view tree as PNG bytes at 1 pixel per point.
std::vector<uint8_t> render(Window& window);

}  // namespace ui
