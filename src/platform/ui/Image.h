#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/Object.h"
#include "image/Bitmap.h"
#include "image/DecodeLimits.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {

// An image stand-in until decoding arrives: a name (or a fill colour), a
// size in points and a scale. Images are shared objects, like the platform's;
// what a screen shows is identified by name or colour (sameContent).
//
// named() looks the name up in a registry that tests fill with registerNamed(),
// then in the resources; a name found in neither still gives an image of that
// name, sized 0 x 0 and marked not known, so screens keep working and tests can
// ask which image is shown, and an error line starting with
// kMissingPictureLine names it (once per name until clearRegistry()). An empty
// name gives null.
class Image : public foundation::Object {
public:
    enum class ResizingMode { Tile, Stretch };
    enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };
    // How the error line about a missing picture starts.
    static constexpr const char* kMissingPictureLine = "missing picture:";

    static std::shared_ptr<Image> named(const std::string& name);
    static std::shared_ptr<Image> make(std::string name, Size size, double scale = 2);
    // A plain image filled with one colour (scale 1), 1 x 1 unless sized.
    static std::shared_ptr<Image> filled(const Color& color, Size size = {1, 1});
    // No name, no pixels, 0 x 0.
    static std::shared_ptr<Image> empty();
    // Like named(), but null when neither the registry nor resources/ has the
    // name: for code that must tell a missing image apart.
    static std::shared_ptr<Image> namedIfExists(const std::string& name);
    // Decoded PNG or JPEG bytes (within `limits`) at `scale` pixels per
    // point; null when the bytes do not decode.
    static std::shared_ptr<Image> fromData(std::span<const uint8_t> bytes, double scale = 1,
                                           const image::DecodeLimits& limits = {});
    // Pixels (an empty bitmap gives null); the size is the pixel size / scale.
    static std::shared_ptr<Image> fromBitmap(image::Bitmap bitmap, double scale = 1, std::string name = "");
    // The same over pixels that are shared, not copied (null or empty gives null). Any thread may
    // make one, so pixels decoded off the main loop reach it ready to show.
    static std::shared_ptr<Image> fromSharedBitmap(std::shared_ptr<const image::Bitmap> bitmap, double scale = 1);

    // The registry of named images.
    static void registerNamed(const std::string& name, Size size, double scale = 2);
    static void clearRegistry();

    Image(std::string name, Size size, double scale);

    const std::string& name() const { return name_; }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    bool isKnown() const { return known_; }
    const std::optional<Color>& fillColor() const { return fill_; }
    // Decoded pixels (straight RGBA8), shared by copies; null for named
    // stand-ins and colour images.
    const std::shared_ptr<const image::Bitmap>& bitmap() const { return bitmap_; }
    // The image as pixels at its scale: the decoded bitmap, or a colour
    // image filled out; empty for images without pixels.
    image::Bitmap rasterized() const;
    // JPEG bytes at quality 0...1 (empty for an image without pixels).
    std::vector<uint8_t> jpegData(double quality) const;
    std::vector<uint8_t> pngData() const;
    // Alpha (0...1) at a point of the image drawn at its point size (content
    // modes play no part), through a one-pixel alpha bitmap; 0 outside.
    double alphaAt(Point p) const;

    // Copies with stretch information or a rendering mode; the name stays.
    std::shared_ptr<Image> resizable(const EdgeInsets& capInsets, ResizingMode mode = ResizingMode::Tile) const;
    std::shared_ptr<Image> withRenderingMode(RenderingMode mode) const;
    // A copy drawn as its alpha mask filled with `tint` (colour images: the
    // tint at their own alpha).
    std::shared_ptr<Image> withTint(const Color& tint) const;
    const std::optional<Color>& tintColor() const { return tint_; }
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
    std::shared_ptr<const image::Bitmap> bitmap_;
    EdgeInsets capInsets_;
    ResizingMode resizingMode_ = ResizingMode::Tile;
    bool resizable_ = false;
    RenderingMode renderingMode_ = RenderingMode::Automatic;
    std::optional<Color> tint_;
};

}  // namespace ui
