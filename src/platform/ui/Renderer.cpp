#include "ui/Renderer.h"

#include <cairo.h>

#include <cmath>
#include <fstream>

#include "image/BoxBlur.h"
#include "image/PngCodec.h"
#include "ui/CairoContext.h"
#include "ui/GradientLayer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/ShapeLayer.h"
#include "ui/TextField.h"
#include "ui/TextMeasurer.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {

Path boundsPath(const Rect& b, double radius) {
    return radius > 0 ? Path::roundedRect(b, std::min(radius, std::min(b.width(), b.height()) / 2)) : Path::rect(b);
}

GraphicsContext::LineCap capFor(const std::string& name) {
    if (name == "round") return GraphicsContext::LineCap::Round;
    if (name == "square") return GraphicsContext::LineCap::Square;
    return GraphicsContext::LineCap::Butt;
}

GraphicsContext::LineJoin joinFor(const std::string& name) {
    if (name == "round") return GraphicsContext::LineJoin::Round;
    if (name == "bevel") return GraphicsContext::LineJoin::Bevel;
    return GraphicsContext::LineJoin::Miter;
}

void drawShape(CairoContext& cx, const ShapeLayer& shape) {
    if (!shape.path()) return;
    cx.saveState();
    cx.setLineWidth(shape.lineWidth());
    cx.setLineCap(capFor(shape.lineCap()));
    cx.setLineJoin(joinFor(shape.lineJoin()));
    if (shape.fillColor()) {
        cx.setFillColor(*shape.fillColor());
        cx.addPath(*shape.path());
        cx.fillPath();
    }
    if (shape.strokeColor() && shape.lineWidth() > 0) {
        cx.setStrokeColor(*shape.strokeColor());
        cx.addPath(*shape.path());
        cx.strokePath();
    }
    cx.restoreState();
}

void drawGradient(CairoContext& cx, const GradientLayer& layer, double alpha) {
    const auto& colors = layer.colors();
    if (colors.empty()) return;
    const Rect b = layer.bounds();
    cairo_t* cr = cx.cairo();
    cairo_pattern_t* p = cairo_pattern_create_linear(
        b.minX() + layer.startPoint().x * b.width(), b.minY() + layer.startPoint().y * b.height(),
        b.minX() + layer.endPoint().x * b.width(), b.minY() + layer.endPoint().y * b.height());
    const auto& locations = layer.locations();
    const bool useLocations = locations.size() == colors.size();
    for (size_t i = 0; i < colors.size(); ++i) {
        const double at = useLocations ? locations[i] : colors.size() == 1 ? 0 : double(i) / double(colors.size() - 1);
        cairo_pattern_add_color_stop_rgba(p, at, colors[i].r, colors[i].g, colors[i].b, colors[i].a * alpha);
    }
    cairo_save(cr);
    cairo_rectangle(cr, b.minX(), b.minY(), b.width(), b.height());
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

// A named image nobody gave pixels: a grey box with its name, so a screen
// still shows where the picture goes and which one it is.
void drawPlaceholder(CairoContext& cx, const Image& image, const Rect& r) {
    cx.saveState();
    cx.clipToRect(r);
    cx.setFillColor(Color::white(0.6, 0.35));
    cx.setStrokeColor(Color::white(0.45, 0.8));
    cx.setLineWidth(1);
    cx.addRect(r.insetBy(0.5, 0.5));
    cx.drawPath(GraphicsContext::DrawingMode::FillStroke);
    if (!image.name().empty() && r.height() >= 10) {
        cx.setFillColor(Color::white(0.3));
        cx.drawText(image.name(), {r.minX() + 2, r.minY() + 1}, Font::systemFont(9));
    }
    cx.restoreState();
}

// The layer's shadow: its shadow path, or else its (rounded) bounds when it
// has a background, filled into an alpha mask, box-blurred (three passes
// approximate the soft edge) and painted offset in the shadow colour.
// Shadows cast by content alone are not drawn.
void drawShadow(CairoContext& cx, const Layer& layer, const Path& boundsShape) {
    const auto color = layer.shadowColor();
    if (!color || layer.shadowOpacity() <= 0) return;
    const bool hasBackground = layer.backgroundColor() && layer.backgroundColor()->a > 0;
    if (!layer.shadowPath() && !hasBackground) return;
    const Path& shape = layer.shadowPath() ? *layer.shadowPath() : boundsShape;
    const double radius = std::max(0.0, layer.shadowRadius());
    const int pad = static_cast<int>(std::ceil(radius)) + 1;
    const Rect box = shape.boundingBox().insetBy(-pad, -pad);
    const int w = static_cast<int>(std::ceil(box.width())), h = static_cast<int>(std::ceil(box.height()));
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h > 4096L * 4096L) return;
    CairoContext mask(w, h, 1, CairoContext::Format::AlphaOnly);
    mask.translate(-box.minX(), -box.minY());
    mask.addPath(shape);
    mask.fillPath();
    image::Bitmap alpha = mask.toBitmap();
    const int blur = static_cast<int>(std::lround(radius / 2));
    if (blur > 0) alpha = image::BoxBlur::apply(alpha, blur, 3);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] = alpha.pixel(x, y).a;
    cairo_surface_mark_dirty(surface);
    cairo_t* cr = cx.cairo();
    cairo_save(cr);
    cairo_translate(cr, box.minX() + layer.shadowOffset().width, box.minY() + layer.shadowOffset().height);
    cairo_set_source_rgba(cr, color->r, color->g, color->b, color->a * std::min(1.0, layer.shadowOpacity()));
    cairo_mask_surface(cr, surface, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// A text field's one line, vertically centred in its text rect: the text in
// the field's colour (a secure field shows one dot per character instead),
// or the placeholder in its colour while empty.
void drawTextField(CairoContext& cx, const TextField& field) {
    const Rect r = field.textRectForBounds(field.bounds());
    if (r.width() <= 0 || r.height() <= 0) return;
    std::string shown;
    Color color = field.textColor();
    if (field.textLength() > 0) {
        if (field.isSecureTextEntry()) {
            for (std::size_t i = 0; i < field.textLength(); ++i) shown += "\u2022";
        } else {
            shown = field.text();
        }
    } else if (!field.placeholder().empty()) {
        shown = field.placeholder();
        color = field.placeholderColor().value_or(Color::white(0.7));
    } else {
        return;
    }
    const Font& font = field.font();
    double x = r.minX();
    if (field.textAlignment() == TextAlignment::Center || field.textAlignment() == TextAlignment::Right) {
        const double width = TextMeasurer::width(shown, font);
        x = field.textAlignment() == TextAlignment::Center ? r.minX() + (r.width() - width) / 2 : r.maxX() - width;
    }
    cx.saveState();
    cx.clipToRect(r);
    cx.setFillColor(color);
    cx.drawText(shown, {x, r.minY() + (r.height() - font.lineHeight()) / 2}, font);
    cx.restoreState();
}

void drawViewContent(CairoContext& cx, View& view) {
    const Rect b = view.bounds();
    if (auto* imageView = dynamic_cast<ImageView*>(&view)) {
        if (auto image = imageView->shownImage()) {
            const Rect r = imageView->imageRect();
            if (image->bitmap() || image->fillColor()) {
                cx.drawImage(*image, r);
            } else {
                drawPlaceholder(cx, *image, r);
            }
        }
    }
    if (auto* field = dynamic_cast<TextField*>(&view)) drawTextField(cx, *field);
    GraphicsContext::push(&cx);
    cx.saveState();
    view.drawRect(b);
    cx.restoreState();
    GraphicsContext::pop();
}

void drawLayer(CairoContext& cx, Layer& layer, bool isRoot) {
    if (!isRoot && (layer.isHidden() || layer.opacity() <= 0)) return;
    const Rect b = layer.bounds();
    cx.saveState();
    if (!isRoot) {
        const Point anchor = layer.anchorPoint();
        cx.translate(layer.position().x, layer.position().y);
        cx.concatTransform(layer.affineTransform());
        cx.translate(-(b.origin.x + anchor.x * b.width()), -(b.origin.y + anchor.y * b.height()));
    } else {
        cx.translate(-b.origin.x, -b.origin.y);
    }
    cairo_t* cr = cx.cairo();
    const double opacity = isRoot ? 1 : layer.opacity();
    // Translucent layers draw into a group that is blended once, so
    // overlapping children do not show through each other.
    if (opacity < 1) cairo_push_group(cr);

    const Path shape = boundsPath(b, layer.cornerRadius());
    drawShadow(cx, layer, shape);
    if (auto bg = layer.backgroundColor(); bg && bg->a > 0) {
        cx.setFillColor(*bg);
        cx.addPath(shape);
        cx.fillPath();
    }
    cx.saveState();
    if (layer.masksToBounds()) cx.clipToPath(shape);
    // Image contents fill the bounds (the "resize" gravity; other gravities
    // are drawn the same way for now).
    if (auto contents = layer.contentsImage(); contents && (contents->bitmap() || contents->fillColor())) {
        cx.drawImage(*contents, b);
    }
    if (auto* shapeLayer = dynamic_cast<ShapeLayer*>(&layer)) drawShape(cx, *shapeLayer);
    if (auto* gradient = dynamic_cast<GradientLayer*>(&layer)) drawGradient(cx, *gradient, 1);
    if (auto* view = dynamic_cast<View*>(layer.delegate()); view && view->layer().get() == &layer) {
        drawViewContent(cx, *view);
    }
    for (const auto& sub : std::vector<std::shared_ptr<Layer>>(layer.sublayers())) drawLayer(cx, *sub, false);
    cx.restoreState();

    if (auto bc = layer.borderColor(); bc && layer.borderWidth() > 0) {
        const double w = layer.borderWidth();
        cx.setStrokeColor(*bc);
        cx.setLineWidth(w);
        cx.addPath(boundsPath(b.insetBy(w / 2, w / 2), std::max(0.0, layer.cornerRadius() - w / 2)));
        cx.strokePath();
    }
    if (opacity < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    cx.restoreState();
}

}  // namespace

image::Bitmap Renderer::renderBitmap(View& root, const Options& options) {
    const Rect b = root.bounds();
    const double scale = options.scale > 0 ? options.scale : 1;
    const int w = std::max(1, static_cast<int>(std::ceil(b.width() * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(b.height() * scale)));
    CairoContext cx(w, h, scale);
    if (options.background) {
        cx.setFillColor(*options.background);
        cx.fillRect({0, 0, b.width(), b.height()});
    }
    drawLayer(cx, *root.layer(), true);
    return cx.toBitmap();
}

std::vector<uint8_t> Renderer::renderPng(View& root, const Options& options) {
    return image::PngCodec::encode(renderBitmap(root, options));
}

bool Renderer::saveScreenshot(View& root, const std::string& path, const Options& options) {
    const auto png = renderPng(root, options);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out.flush());
}

std::vector<uint8_t> render(Window& window) { return Renderer::renderPng(window); }

}  // namespace ui
