#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Object.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {

// An image stand-in until decoding arrives: a name (or a fill colour), a
// size in points and a scale. Images are shared objects, like the platform's;
// what a screen shows is identified by name or colour (sameContent).
//
// named() looks the name up in a registry that tests (and later the resource
// loader) fill with register(); a name nobody registered still gives an image
// of that name, sized 0 x 0 and marked not known, so screens keep working and
// tests can ask which image is shown. An empty name gives null.
class Image : public foundation::Object {
public:
    enum class ResizingMode { Tile, Stretch };
    enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

    static std::shared_ptr<Image> named(const std::string& name);
    static std::shared_ptr<Image> make(std::string name, Size size, double scale = 2);
    // A plain image filled with one colour (scale 1).
    static std::shared_ptr<Image> filled(const Color& color, Size size);

    // The registry of named images.
    static void registerNamed(const std::string& name, Size size, double scale = 2);
    static void clearRegistry();

    Image(std::string name, Size size, double scale);

    const std::string& name() const { return name_; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    bool isKnown() const { return known_; }
    const std::optional<Color>& fillColor() const { return fill_; }

    // Copies with stretch information or a rendering mode; the name stays.
    std::shared_ptr<Image> resizable(const EdgeInsets& capInsets, ResizingMode mode = ResizingMode::Tile) const;
    std::shared_ptr<Image> withRenderingMode(RenderingMode mode) const;
    const EdgeInsets& capInsets() const { return capInsets_; }
    ResizingMode resizingMode() const { return resizingMode_; }
    bool isResizable() const { return resizable_; }
    RenderingMode renderingMode() const { return renderingMode_; }

    // Same name, or same fill colour and size.
    static bool sameContent(const Image* a, const Image* b);
    // "name" or "#RRGGBB 10x10", for dumps.
    std::string describe() const;

private:
    std::shared_ptr<Image> copy() const;

    std::string name_;
    Size size_;
    double scale_ = 2;
    bool known_ = true;
    std::optional<Color> fill_;
    EdgeInsets capInsets_;
    ResizingMode resizingMode_ = ResizingMode::Tile;
    bool resizable_ = false;
    RenderingMode renderingMode_ = RenderingMode::Automatic;
};

}  // namespace ui
