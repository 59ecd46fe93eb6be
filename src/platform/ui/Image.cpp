#include "ui/Image.h"

#include <mutex>

#include "ui/DebugFormat.h"

namespace ui {

namespace {
struct Entry {
    Size size;
    double scale;
};
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> r;
    return r;
}
}  // namespace

Image::Image(std::string name, Size size, double scale) : name_(std::move(name)), size_(size), scale_(scale) {}

std::shared_ptr<Image> Image::make(std::string name, Size size, double scale) {
    return foundation::Object::create<Image>(std::move(name), size, scale);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    if (name.empty()) return nullptr;
    std::lock_guard<std::mutex> lock(registryMutex());
    auto it = registry().find(name);
    if (it != registry().end()) return make(name, it->second.size, it->second.scale);
    auto image = make(name, {0, 0}, 2);
    image->known_ = false;
    return image;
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
}

std::shared_ptr<Image> Image::copy() const {
    auto c = make(name_, size_, scale_);
    c->known_ = known_;
    c->fill_ = fill_;
    c->capInsets_ = capInsets_;
    c->resizingMode_ = resizingMode_;
    c->resizable_ = resizable_;
    c->renderingMode_ = renderingMode_;
    return c;
}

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

bool Image::sameContent(const Image* a, const Image* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    if (a->fill_ || b->fill_) return a->fill_ == b->fill_ && a->size_ == b->size_;
    return a->name_ == b->name_;
}

std::string Image::describe() const {
    if (fill_) return fill_->describe() + " " + DebugFormat::number(size_.width) + "x" + DebugFormat::number(size_.height);
    return name_;
}

}  // namespace ui
