/*
 * Resolves images by name through a process-wide registry, then through a cache of decoded
 * resource files, and builds images from bytes, bitmaps or a fill colour. named() turns a miss
 * into a 0 x 0 image marked not known and logs it once per name; namedIfExists() gives null
 * instead. The registry, the file cache and the logged names share one mutex, and clearRegistry()
 * empties all three. Variants (resizable, rendering mode, tint) are copies that share the pixels.
 * rasterized() feeds the PNG and JPEG encoders, and alphaAt samples the image by drawing it
 * through a one-pixel CairoContext.
 */
#include "ui/Image.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <utility>

#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "image/JpegCodec.h"
#include "image/PngCodec.h"
#include "ui/CairoContext.h"
#include "ui/DebugFormat.h"

namespace ui {

namespace {
// A registered name's point size and scale; namedIfExists checks these before any file.
struct Entry {
    Size size;
    double scale;
};
// One mutex guards registry(), loadedFiles() and reportedMissing() alike.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> r;
    return r;
}
// Pictures read from resources/, decoded once per name.
struct Loaded {
    std::shared_ptr<const image::Bitmap> bitmap;
    double scale = 1;
};
// Decoded files keyed by the name as asked, so a name reads the disk once until clearRegistry();
// failed lookups are not stored.
std::map<std::string, Loaded>& loadedFiles() {
    static std::map<std::string, Loaded> r;
    return r;
}
// Names already logged as missing.
std::set<std::string>& reportedMissing() {
    static std::set<std::string> r;
    return r;
}

// "name@2x.png", "name@3x.png", "name.png" (and .jpg) under the resource
// root; a name that already ends in .png/.jpg/.jpeg is looked up as given,
// with the same scale suffixes tried first.
std::optional<Loaded> loadFromResources(const std::string& name) {
    std::string base = name;
    std::vector<std::string> types = {"png", "jpg", "jpeg"};
    for (const std::string ext : {".png", ".jpg", ".jpeg"}) {
        if (base.size() > ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0) {
            base.resize(base.size() - ext.size());
            types = {ext.substr(1)};
            break;
        }
    }
    // Suffix order sets preference: @2x wins over @3x and over the plain file, and the matching
    // suffix's number becomes the scale.
    for (const auto& [suffix, scale] : {std::pair<std::string, double>{"@2x", 2}, {"@3x", 3}, {"", 1}}) {
        for (const auto& type : types) {
            auto path = foundation::Bundle::main().pathForResource(base + suffix, type);
            if (!path) continue;
            auto bytes = foundation::FileUtil::readFile(*path);
            if (!bytes) continue;
            const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
            // Bytes not recognised as PNG go to the JPEG decoder; a file that fails to decode is
            // skipped and the next candidate tried.
            auto bitmap = image::PngCodec::looksLikePng(data) ? image::PngCodec::decode(data) : image::JpegCodec::decode(data);
            if (!bitmap) continue;
            return Loaded{std::make_shared<const image::Bitmap>(std::move(*bitmap)), scale};
        }
    }
    return std::nullopt;
}
}  // namespace

Image::Image(std::string name, Size size, double scale) : name_(std::move(name)), size_(size), scale_(scale) {}

std::shared_ptr<Image> Image::make(std::string name, Size size, double scale) {
    return foundation::Object::create<Image>(std::move(name), size, scale);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    if (auto image = namedIfExists(name)) return image;
    if (name.empty()) return nullptr;
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        // insert() reports true only the first time a name is added, so the error line appears
        // once per name until clearRegistry().
        first = reportedMissing().insert(name).second;
    }
    // A picture the package lacks shows as a grey box with its name: an error worth seeing once,
    // however often the screen asks for it.
    if (first) {
        foundation::Log::write(__FILE__, __LINE__,
                               foundation::Format::format("%@ \"%@\" %@", kMissingPictureLine, name,
                                                          "is in neither the registry nor the resources"),
                               foundation::Log::Level::Error);
    }
    auto image = make(name, {0, 0}, 2);
    image->known_ = false;
    return image;
}

std::shared_ptr<Image> Image::namedIfExists(const std::string& name) {
    if (name.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(registryMutex());
    // The registry wins over files, and an image made from a registry entry carries no bitmap.
    auto it = registry().find(name);
    if (it != registry().end()) return make(name, it->second.size, it->second.scale);
    auto loaded = loadedFiles().find(name);
    if (loaded == loadedFiles().end()) {
        auto file = loadFromResources(name);
        if (!file) return nullptr;  // not cached: a file added later is found
        loaded = loadedFiles().emplace(name, std::move(*file)).first;
    }
    const auto& [bitmap, scale] = loaded->second;
    // Point size is pixel size over scale: a 200 x 100 file found as @2x gives a 100 x 50 image.
    auto image = make(name, {bitmap->width() / scale, bitmap->height() / scale}, scale);
    image->bitmap_ = bitmap;
    return image;
}

std::shared_ptr<Image> Image::empty() { return make("", {0, 0}, 1); }

// The format is chosen by sniffing for PNG, with JPEG as the fallback; a failed decode gives null.
std::shared_ptr<Image> Image::fromData(std::span<const uint8_t> bytes, double scale, const image::DecodeLimits& limits) {
    auto bitmap = image::PngCodec::looksLikePng(bytes) ? image::PngCodec::decode(bytes, limits)
                                                       : image::JpegCodec::decode(bytes, limits);
    if (!bitmap) return nullptr;
    return fromBitmap(std::move(*bitmap), scale);
}

std::shared_ptr<Image> Image::fromBitmap(image::Bitmap bitmap, double scale, std::string name) {
    if (bitmap.isEmpty()) return nullptr;
    // A zero or negative scale falls back to 1, so dividing the pixel size by it stays finite.
    if (scale <= 0) scale = 1;
    auto image = make(std::move(name), {bitmap.width() / scale, bitmap.height() / scale}, scale);
    image->bitmap_ = std::make_shared<const image::Bitmap>(std::move(bitmap));
    return image;
}

std::shared_ptr<Image> Image::fromSharedBitmap(std::shared_ptr<const image::Bitmap> bitmap, double scale) {
    if (!bitmap || bitmap->isEmpty()) return nullptr;
    if (scale <= 0) scale = 1;
    auto image = make("", {bitmap->width() / scale, bitmap->height() / scale}, scale);
    image->bitmap_ = std::move(bitmap);
    return image;
}

image::Bitmap Image::rasterized() const {
    if (bitmap_) return *bitmap_;
    if (!fill_) return {};
    const int w = static_cast<int>(std::lround(size_.width * scale_));
    const int h = static_cast<int>(std::lround(size_.height * scale_));
    image::Bitmap out(w, h);
    // Each channel is clamped to 0...1, then scaled to 0...255 and rounded.
    auto c = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.setPixel(x, y, {c(fill_->r), c(fill_->g), c(fill_->b), c(fill_->a)});
    return out;
}

std::vector<uint8_t> Image::jpegData(double quality) const { return image::JpegCodec::encode(rasterized(), quality); }

std::vector<uint8_t> Image::pngData() const { return image::PngCodec::encode(rasterized()); }

double Image::alphaAt(Point p) const {
    // The negated test also sends NaN coordinates to 0.
    if (!(p.x >= 0 && p.y >= 0 && p.x < size_.width && p.y < size_.height)) return 0;
    CairoContext context(1, 1, 1, CairoContext::Format::AlphaOnly);
    // Shifting by -p puts the asked point at the origin of the 1 x 1 alpha-only surface, so
    // drawing the whole image leaves just that point's coverage in the one pixel.
    context.translate(-p.x, -p.y);
    context.drawImage(*this, {0, 0, size_.width, size_.height});
    return context.toBitmap().pixel(0, 0).a / 255.0;
}

std::shared_ptr<Image> Image::filled(const Color& color, Size size) {
    auto image = make("", size, 1);
    image->fill_ = color;
    return image;
}

void Image::registerNamed(const std::string& name, Size size, double scale) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry()[name] = {size, scale};
}

void Image::clearRegistry() {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().clear();
    loadedFiles().clear();
    reportedMissing().clear();
}

// Copies every field but shares the bitmap pointer, so a variant costs no pixel copy.
std::shared_ptr<Image> Image::copy() const {
    auto c = make(name_, size_, scale_);
    c->known_ = known_;
    c->fill_ = fill_;
    c->bitmap_ = bitmap_;
    c->capInsets_ = capInsets_;
    c->resizingMode_ = resizingMode_;
    c->resizable_ = resizable_;
    c->renderingMode_ = renderingMode_;
    c->tint_ = tint_;
    return c;
}

// The receiver is left unchanged; each variant is a fresh copy with its own settings changed.
std::shared_ptr<Image> Image::resizable(const EdgeInsets& capInsets, ResizingMode mode) const {
    auto c = copy();
    c->capInsets_ = capInsets;
    c->resizingMode_ = mode;
    c->resizable_ = true;
    return c;
}

std::shared_ptr<Image> Image::withRenderingMode(RenderingMode mode) const {
    auto c = copy();
    c->renderingMode_ = mode;
    return c;
}

std::shared_ptr<Image> Image::withTint(const Color& tint) const {
    auto c = copy();
    c->tint_ = tint;
    return c;
}

bool Image::sameContent(const Image* a, const Image* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    // If either side is a colour image, both need the same fill and size, so a colour image never
    // matches a named or decoded one.
    if (a->fill_ || b->fill_) return a->fill_ == b->fill_ && a->size_ == b->size_;
    // Unnamed decoded images are the same only when they share pixels.
    if (a->name_.empty() && b->name_.empty() && (a->bitmap_ || b->bitmap_)) return a->bitmap_ == b->bitmap_;
    return a->name_ == b->name_;
}

std::string Image::describe() const {
    // Colour images show their colour and size; every other image shows its name, which is empty
    // for unnamed decoded images.
    if (fill_) return fill_->describe() + " " + DebugFormat::number(size_.width) + "x" + DebugFormat::number(size_.height);
    return name_;
}

}  // namespace ui
