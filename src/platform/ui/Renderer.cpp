#include "ui/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

#include "foundation/Utf16.h"
#include "image/BoxBlur.h"
#include "image/PngCodec.h"
#include "ui/CairoContext.h"
#include "ui/GradientLayer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NineSlice.h"
#include "ui/ShapeLayer.h"
#include "ui/TableViewCell.h"
#include "ui/TextLayer.h"
#include "ui/TextField.h"
#include "ui/TextMeasurer.h"
#include "ui/TextView.h"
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

// The image in `source` from pixel (x0, y0), w x h, as a premultiplied
// Cairo surface.
cairo_surface_t* cellSurface(const image::Bitmap& source, int x0, int y0, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) {
            const auto p = source.pixel(x0 + x, y0 + y);
            const uint32_t a = p.a;
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p.r) << 16) | (pre(p.g) << 8) | pre(p.b);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// A resizable image in tile mode: the corners keep their size (shrunk in
// proportion when the rect is too small for them), the top and bottom edges
// repeat across, the left and right edges repeat down and the middle repeats
// both ways, each tile at the image's own point size starting at its
// area's top-left corner. Without cap insets the whole image repeats.
void drawTiled(CairoContext& cx, const Image& image, const Rect& target) {
    const Rect rect = target.standardized();
    const image::Bitmap& bitmap = *image.bitmap();
    const double scale = image.scale() > 0 ? image.scale() : 1;
    // Each cell's pixels are copied out on their own, so its edges fall
    // between whole pixels.
    const NineSlice slice({static_cast<double>(bitmap.width()), static_cast<double>(bitmap.height())}, scale,
                          image.capInsets(), rect, NineSlice::SourceEdges::WholePixels);
    cairo_t* cr = cx.cairo();
    const auto& tint = image.tintColor();
    // A tinted image is its alpha mask filled with the tint.
    if (tint) cairo_push_group(cr);
    for (const auto& [column, row, source, destination] : slice.cells()) {
        const double sw = source.size.width, sh = source.size.height;
        const double dw = destination.size.width, dh = destination.size.height;
        const bool tileX = column == 1, tileY = row == 1;
        // Points per source pixel along each axis.
        const double kx = tileX ? 1 / scale : dw / sw, ky = tileY ? 1 / scale : dh / sh;
        cairo_surface_t* cell =
            cellSurface(bitmap, static_cast<int>(source.origin.x), static_cast<int>(source.origin.y),
                        static_cast<int>(sw), static_cast<int>(sh));
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, 1 / kx, 1 / ky);
        cairo_matrix_translate(&m, -destination.origin.x, -destination.origin.y);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_extend(pattern, tileX || tileY ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_save(cr);
        cairo_rectangle(cr, destination.origin.x, destination.origin.y, dw, dh);
        cairo_clip(cr);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(cell);
    }
    if (tint) {
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_save(cr);
        cairo_set_source_rgba(cr, tint->r, tint->g, tint->b, tint->a);
        cairo_mask(cr, mask);
        cairo_restore(cr);
        cairo_pattern_destroy(mask);
    }
}

// Images the context draws itself, except resizable ones in tile mode.
void drawImageInRect(CairoContext& cx, const Image& image, const Rect& rect) {
    if (image.isResizable() && image.resizingMode() == Image::ResizingMode::Tile && image.bitmap() &&
        !image.bitmap()->isEmpty() && rect.width() > 0 && rect.height() > 0) {
        drawTiled(cx, image, rect);
        return;
    }
    cx.drawImage(image, rect);
}

bool isBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }
bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// While a label with styled runs draws, this context stands in for the
// renderer's: the label hands each laid-out line to drawText as plain text
// in its own font and colour, and this finds that line in the attributed
// string (after the previous line, past its hanging spaces and break) and
// draws it run by run, each in its run's font and colour, on one baseline.
// A truncation ellipsis takes the style of the character before it (the
// first hidden one when nothing comes before); the part after it is the
// end of the paragraph. Runs without a font use the label's font, scaled as
// the label scaled it; runs without a colour use the colour the label set.
// Text that is not the label's (a subclass drawing something else) is
// drawn as given.
class RunStyledContext final : public CairoContext {
public:
    RunStyledContext(cairo_t* cr, const AttributedString& text, const Font& labelFont)
        : CairoContext(cr), runs_(text.runs()), labelFont_(labelFont) {
        const std::string& s = text.string();
        size_t pos = 0, unit = 0, run = 0;
        while (pos < s.size()) {
            const char32_t c = foundation::Utf16::decode(s, pos);
            while (run < runs_.size() && unit >= runs_[run].range.end()) ++run;
            source_.push_back({c, run < runs_.size() ? run : kNoRun});
            unit += c > 0xFFFF ? 2 : 1;
        }
    }

    void drawText(const std::string& text, Point origin, const Font& font) override {
        const std::u32string line = foundation::Utf16::toUtf32(text);
        // Lines come in order; a label drawn twice (say a stroke pass, then a fill pass)
        // starts again from the top.
        if (drawFrom(cursor_, line, origin, font) || (cursor_ > 0 && drawFrom(0, line, origin, font))) return;
        CairoContext::drawText(text, origin, font);
    }

private:
    // Draws `line` styled when it matches the source at `from` (after any blanks or breaks).
    bool drawFrom(size_t from, const std::u32string& line, Point origin, const Font& font) {
        for (size_t start = from;; ++start) {
            size_t next = 0;
            if (auto styles = match(line, start, next)) {
                cursor_ = next;
                drawRuns(line, *styles, origin, font);
                return true;
            }
            if (start >= source_.size() || !(isBlank(source_[start].c) || isBreak(source_[start].c))) return false;
        }
    }

    static constexpr size_t kNoRun = static_cast<size_t>(-1);
    static constexpr char32_t kEllipsis = 0x2026;
    struct Glyph {
        char32_t c;
        size_t run;
    };

    // The run of each character of `line` when it starts at source_[start];
    // `next` is where the following line is looked for.
    std::optional<std::vector<size_t>> match(const std::u32string& line, size_t start, size_t& next) const {
        std::vector<size_t> styles;
        size_t k = start;
        for (size_t i = 0; i < line.size(); ++i) {
            if (k < source_.size() && source_[k].c == line[i]) {
                styles.push_back(source_[k++].run);
                continue;
            }
            if (line[i] != kEllipsis) return std::nullopt;
            styles.push_back(k > start ? source_[k - 1].run : k < source_.size() ? source_[k].run : kNoRun);
            // What follows a truncation ellipsis ends the paragraph (less
            // its trailing spaces).
            size_t end = k;
            while (end < source_.size() && !isBreak(source_[end].c)) ++end;
            const size_t paragraphEnd = end;
            while (end > k && isBlank(source_[end - 1].c)) --end;
            const size_t rest = line.size() - i - 1;
            if (end - k < rest) return std::nullopt;
            for (size_t j = 0; j < rest; ++j) {
                const Glyph& g = source_[end - rest + j];
                if (g.c != line[i + 1 + j]) return std::nullopt;
                styles.push_back(g.run);
            }
            next = paragraphEnd;
            return styles;
        }
        next = k;
        return styles;
    }

    Font fontFor(size_t run, const Font& base) const {
        if (run == kNoRun || !runs_[run].attributes.font) return base;
        const Font& f = *runs_[run].attributes.font;
        const double scale = labelFont_.pointSize() > 0 ? base.pointSize() / labelFont_.pointSize() : 1;
        return scale == 1 ? f : f.withSize(f.pointSize() * scale);
    }

    void drawRuns(const std::u32string& line, const std::vector<size_t>& styles, Point origin, const Font& base) {
        // One baseline for the line, below its tallest font's ascender.
        double ascender = 0;
        for (size_t run : styles) ascender = std::max(ascender, fontFor(run, base).ascender());
        double x = origin.x;
        for (size_t a = 0; a < line.size();) {
            size_t b = a;
            while (b < line.size() && styles[b] == styles[a]) ++b;
            const Font font = fontFor(styles[a], base);
            saveState();
            const auto& color = styles[a] != kNoRun ? runs_[styles[a]].attributes.color : std::nullopt;
            if (color) setFillColor(*color);
            CairoContext::drawText(foundation::Utf16::fromUtf32(line.substr(a, b - a)),
                                   {x, origin.y + ascender - font.ascender()}, font);
            restoreState();
            for (size_t k = a; k < b; ++k) x += font.advance(line[k]);
            a = b;
        }
    }

    std::vector<AttributedString::Run> runs_;
    Font labelFont_;
    std::vector<Glyph> source_;
    size_t cursor_ = 0;
};

bool hasStyledRuns(const AttributedString& text) {
    return std::any_of(text.runs().begin(), text.runs().end(),
                       [](const AttributedString::Run& r) { return r.attributes.font || r.attributes.color; });
}

// `text` on one line from `top`, clipped to `r`: centred or right-aligned in it as `alignment`
// says, else from its left edge.
void drawLineInRect(CairoContext& cx, const std::string& text, const Font& font, const Color& color,
                    const Rect& r, double top, TextAlignment alignment) {
    double x = r.minX();
    if (alignment == TextAlignment::Center || alignment == TextAlignment::Right) {
        const double width = TextMeasurer::width(text, font);
        x = alignment == TextAlignment::Center ? r.minX() + (r.width() - width) / 2
                                               : r.maxX() - width;
    }
    cx.saveState();
    cx.clipToRect(r);
    cx.setFillColor(color);
    cx.drawText(text, {x, top}, font);
    cx.restoreState();
}

// What a masked input shows: one dot per character (UTF-16 unit) of its text.
std::string dotsFor(const TextInput& input) {
    std::string dots;
    for (std::size_t i = 0; i < input.textLength(); ++i) dots += "\u2022";
    return dots;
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
        shown = field.isSecureTextEntry() ? dotsFor(field) : field.text();
    } else if (!field.placeholder().empty()) {
        shown = field.placeholder();
        color = field.placeholderColor().value_or(Color::white(0.7));
    } else {
        return;
    }
    const Font& font = field.font();
    drawLineInRect(cx, shown, font, color, r, r.minY() + (r.height() - font.lineHeight()) / 2,
                   field.textAlignment());
}

// A text view's text, wrapped by words within its text rect from the rect's top, each line
// aligned in the rect, in the view's font and colour, cut off at the bounds (a secret view
// shows one dot per character). Its placeholder is a label of its own and draws itself.
void drawTextView(CairoContext& cx, const TextView& view) {
    const Rect r = view.textRect();
    const Rect b = view.bounds();
    if (view.textLength() == 0 || r.width() <= 0 || b.height() <= 0) return;
    const std::string shown = view.isSecret() ? dotsFor(view) : view.text();
    const Font& font = view.font();
    TextMeasurer::LayoutOptions options;
    options.maxWidth = r.width();
    cx.saveState();
    cx.clipToRect(b);
    cx.setFillColor(view.textColor());
    for (const auto& line : TextMeasurer::layout(shown, font, options)) {
        const double top = r.minY() + line.y;
        if (top >= b.maxY()) break;
        double x = r.minX();
        if (view.textAlignment() == TextAlignment::Center) x = r.minX() + (r.width() - line.width) / 2;
        if (view.textAlignment() == TextAlignment::Right) x = r.maxX() - line.width;
        cx.drawText(line.text, {x, top}, font);
    }
    cx.restoreState();
}

// A text layer's string on one line from the top of its bounds, aligned as its alignment mode
// says ("natural" and "justified" as left), clipped to the bounds.
void drawTextLayer(CairoContext& cx, const TextLayer& layer) {
    const Rect r = layer.bounds();
    const auto color = layer.foregroundColor();
    if (layer.string().empty() || !color || color->a <= 0 || r.width() <= 0 || r.height() <= 0)
        return;
    const std::string& mode = layer.alignmentMode();
    const TextAlignment alignment = mode == "center"  ? TextAlignment::Center
                                    : mode == "right" ? TextAlignment::Right
                                                      : TextAlignment::Left;
    drawLineInRect(cx, layer.string(), Font::named(layer.fontName(), layer.fontSize()), *color, r,
                   r.minY(), alignment);
}

void drawViewContent(CairoContext& cx, View& view) {
    const Rect b = view.bounds();
    if (auto* imageView = dynamic_cast<ImageView*>(&view)) {
        if (auto image = imageView->shownImage()) {
            const Rect r = imageView->imageRect();
            if (image->bitmap() || image->fillColor()) {
                drawImageInRect(cx, *image, r);
            } else {
                drawPlaceholder(cx, *image, r);
            }
        }
    }
    if (auto* field = dynamic_cast<TextField*>(&view)) drawTextField(cx, *field);
    if (auto* textView = dynamic_cast<TextView*>(&view)) drawTextView(cx, *textView);
    // A label with styled runs draws through a context that knows its runs.
    std::optional<RunStyledContext> styled;
    auto* label = dynamic_cast<Label*>(&view);
    if (label && label->attributedText() && hasStyledRuns(*label->attributedText())) {
        styled.emplace(cx.cairo(), *label->attributedText(), label->font());
    }
    CairoContext& drawing = styled ? *styled : cx;
    GraphicsContext::push(&drawing);
    drawing.saveState();
    view.drawRect(b);
    drawing.restoreState();
    GraphicsContext::pop();
}

// A cell's accessory, in the strip at its right end that the content leaves free: a grey chevron
// for the disclosure indicator, a tick in the tint colour for a checkmark, a ringed "i" in the
// tint colour for the detail buttons (followed by the chevron for the detail-disclosure button,
// the ring then moving left to make room). Drawn over the cell's subviews, as a background view
// covers the whole cell.
void drawCellAccessory(CairoContext& cx, const TableViewCell& cell) {
    using Type = TableViewCell::AccessoryType;
    const Type type = cell.accessoryType();
    if (type == Type::None) return;
    const Rect b = cell.bounds();
    const double x = b.maxX() - TableViewCell::kAccessoryWidth / 2;
    const double y = b.midY();
    const Color tint = cell.tintColor().value_or(Color::rgb(0, 0.48, 1));
    cx.saveState();
    cx.setLineCap(GraphicsContext::LineCap::Round);
    cx.setLineJoin(GraphicsContext::LineJoin::Round);
    cx.setLineWidth(2);
    auto chevron = [&](double cxAt) {
        cx.setStrokeColor(Color::white(0.78));
        cx.beginPath();
        cx.moveTo({cxAt - 2.5, y - 6});
        cx.lineTo({cxAt + 3.5, y});
        cx.lineTo({cxAt - 2.5, y + 6});
        cx.strokePath();
    };
    auto info = [&](double cxAt) {
        cx.setStrokeColor(tint);
        cx.setLineWidth(1.5);
        cx.beginPath();
        cx.addEllipse({cxAt - 8.5, y - 8.5, 17, 17});
        cx.strokePath();
        cx.setLineWidth(2);
        cx.beginPath();
        cx.moveTo({cxAt, y - 1});
        cx.lineTo({cxAt, y + 4});
        cx.strokePath();
        cx.setFillColor(tint);
        cx.fillEllipse({cxAt - 1.2, y - 5.2, 2.4, 2.4});
    };
    switch (type) {
    case Type::DisclosureIndicator:
        chevron(x);
        break;
    case Type::Checkmark:
        cx.setStrokeColor(tint);
        cx.beginPath();
        cx.moveTo({x - 7, y});
        cx.lineTo({x - 2.5, y + 4.5});
        cx.lineTo({x + 6, y - 5});
        cx.strokePath();
        break;
    case Type::DetailButton:
        info(x);
        break;
    case Type::DetailDisclosureButton:
        info(x - 8);
        chevron(x + 9);
        break;
    case Type::None:
        break;
    }
    cx.restoreState();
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
        drawImageInRect(cx, *contents, b);
    }
    if (auto* shapeLayer = dynamic_cast<ShapeLayer*>(&layer)) drawShape(cx, *shapeLayer);
    if (auto* gradient = dynamic_cast<GradientLayer*>(&layer)) drawGradient(cx, *gradient, 1);
    if (auto* text = dynamic_cast<TextLayer*>(&layer)) drawTextLayer(cx, *text);
    if (auto* view = dynamic_cast<View*>(layer.delegate()); view && view->layer().get() == &layer) {
        drawViewContent(cx, *view);
    }
    for (const auto& sub : std::vector<std::shared_ptr<Layer>>(layer.sublayers())) drawLayer(cx, *sub, false);
    if (auto* cell = dynamic_cast<TableViewCell*>(layer.delegate()); cell && cell->layer().get() == &layer) {
        drawCellAccessory(cx, *cell);
    }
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
