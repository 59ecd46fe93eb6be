/*
 * Draws paths, text and images with cairo, either into an image surface it creates and owns, which
 * toBitmap reads back as straight RGBA, or onto a caller's cairo context that it saves on entry
 * and restores on destruction. A stack of drawing states supplies fill and stroke colours, a
 * global alpha and the text mode; saveState and restoreState move that stack and cairo's own save
 * stack together. Text uses a process-wide cache of FreeType-backed cairo faces for the shared
 * measuring typeface, falling back to cairo's toy font API. Bitmaps are converted to cairo's
 * premultiplied ARGB32 and drawn as nine-slice cells, each clipped and scaled on its own, with a
 * tint applied as a mask over the drawn result.
 */
#include "ui/CairoContext.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "ui/FontFace.h"
#include "ui/Image.h"
#include "ui/NineSlice.h"

namespace ui {

namespace {

// Cairo faces over the measuring typeface, regular and emboldened, kept for
// the life of the process (the FreeType faces must outlive every font made
// from them). Null when the file cannot be opened.
cairo_font_face_t* fontFaceFor(const std::string& path, bool bold) {
    // One mutex guards the FreeType library and the face cache for callers on any thread.
    static std::mutex mutex;
    static FT_Library library = nullptr;
    static std::map<std::pair<std::string, bool>, cairo_font_face_t*> faces;
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(path, bold);
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    cairo_font_face_t* result = nullptr;
    // FreeType is set up once; if that fails the library stays null and a later call for an
    // uncached key tries again.
    if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
    FT_Face face = nullptr;
    // An empty path or a face that fails to open is cached as null, so it is not retried and
    // drawText falls back to the toy font.
    if (library && !path.empty() && FT_New_Face(library, path.c_str(), 0, &face) == 0) {
        result = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Emboldening is synthesized from the regular face, so both cache entries share one font
        // file.
        if (bold) cairo_ft_font_face_set_synthesize(result, CAIRO_FT_SYNTHESIZE_BOLD);
    }
    faces[key] = result;
    return result;
}

cairo_surface_t* surfaceFromBitmap(const image::Bitmap& bitmap) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height());
    // A surface in an error state is returned unfilled; the caller destroys it as usual.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    // cairo needs a flush before its pixel data is written directly, and mark_dirty afterwards so
    // it sees the change.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint8_t* px = bitmap.rgba().data();
    for (int y = 0; y < bitmap.height(); ++y) {
        // Rows are addressed by cairo's stride, which can be wider than four bytes per pixel.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < bitmap.width(); ++x, px += 4) {
            const uint32_t a = px[3];
            // Opaque pixels (most of them) need no multiplication.
            if (a == 255) {
                row[x] = 0xFF000000u | (uint32_t{px[0]} << 16) | (uint32_t{px[1]} << 8) | px[2];
                continue;
            }
            // Premultiplies with rounding: alpha 128 and a channel of 200 give (25600 + 127) / 255
            // = 100.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(px[0]) << 16) | (pre(px[1]) << 8) | pre(px[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

CairoContext::CairoContext(int pixelWidth, int pixelHeight, double scale, Format format) : owned_(true) {
    // Sizes are clamped to at least one pixel, so a zero-sized request still yields a valid
    // surface.
    surface_ = cairo_image_surface_create(format == Format::AlphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32,
                                          std::max(1, pixelWidth), std::max(1, pixelHeight));
    cr_ = cairo_create(surface_);
    // Scaling the transform lets callers draw in points; a scale of 0 or below leaves one unit per
    // pixel.
    if (scale > 0) cairo_scale(cr_, scale, scale);
}

// A borrowed context is saved now and restored in the destructor so changes made here don't reach
// the caller; surface_ stays null, so toBitmap returns an empty bitmap.
CairoContext::CairoContext(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }

CairoContext::~CairoContext() {
    if (owned_) {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    } else {
        cairo_restore(cr_);
    }
}

// Reads the owned surface back as straight, not premultiplied, RGBA bytes.
image::Bitmap CairoContext::toBitmap() const {
    if (!surface_) return {};
    cairo_surface_flush(surface_);
    const int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const bool alphaOnly = cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_A8;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    image::Bitmap out(w, h);
    uint8_t* px = out.rgba().data();
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        if (alphaOnly) {
            for (int x = 0; x < w; ++x, px += 4) px[3] = row[x];  // black with that alpha
            continue;
        }
        const auto* pixels = reinterpret_cast<const uint32_t*>(row);
        for (int x = 0; x < w; ++x, px += 4) {
            const uint32_t v = pixels[x];
            const uint32_t a = v >> 24;
            // Opaque pixels (nearly all of a screen) are copied as they are;
            // transparent ones stay zero; only the rest are divided.
            if (a == 255) {
                if constexpr (std::endian::native == std::endian::little) {
                    // 0xAARRGGBB to the bytes R, G, B, A in one store.
                    const uint32_t rgba = ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16) | 0xFF000000u;
                    std::memcpy(px, &rgba, 4);
                } else {
                    px[0] = static_cast<uint8_t>(v >> 16);
                    px[1] = static_cast<uint8_t>(v >> 8);
                    px[2] = static_cast<uint8_t>(v);
                    px[3] = 255;
                }
                continue;
            }
            // Fully transparent pixels are left as the new bitmap holds them.
            if (a == 0) continue;
            // Undoes premultiplication with rounding, capped at 255: alpha 128 and a stored 100
            // give (25500 + 64) / 128 = 199.
            auto un = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            px[0] = un((v >> 16) & 0xFF);
            px[1] = un((v >> 8) & 0xFF);
            px[2] = un(v & 0xFF);
            px[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

void CairoContext::saveState() {
    cairo_save(cr_);
    // The new top starts as a copy of the current one, so later changes apply only until
    // restoreState.
    states_.push_back(states_.back());
}

void CairoContext::restoreState() {
    // Unbalanced restores are ignored and the last entry is never popped; cairo_restore runs only
    // when an entry is popped, keeping both stacks in step.
    if (states_.size() <= 1) return;
    states_.pop_back();
    cairo_restore(cr_);
}

void CairoContext::setLineWidth(double width) { cairo_set_line_width(cr_, width); }

void CairoContext::setLineCap(LineCap cap) {
    cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
}

void CairoContext::setLineJoin(LineJoin join) {
    cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
}

void CairoContext::concatTransform(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // The matrix is composed with the current transform, so restoreState undoes it.
    cairo_transform(cr_, &m);
}

void CairoContext::appendPath(const Path& path) {
    // Any earlier path is dropped; current tracks the end point that the quadratic conversion
    // needs.
    cairo_new_path(cr_);
    Point current;
    for (const auto& e : path.elements()) {
        switch (e.type) {
            case Path::ElementType::MoveTo:
                cairo_move_to(cr_, e.points[0].x, e.points[0].y);
                current = e.points[0];
                break;
            case Path::ElementType::LineTo:
                cairo_line_to(cr_, e.points[0].x, e.points[0].y);
                current = e.points[0];
                break;
            case Path::ElementType::QuadCurveTo: {
                // The cubic with the same shape: control points 2/3 of the way to the quadratic's.
                const Point q = e.points[0], end = e.points[1];
                // From (0,0) with control (3,3) to (6,0), the cubic's control points are (2,2) and
                // (4,2).
                const Point c1 = current + (q - current) * (2.0 / 3), c2 = end + (q - end) * (2.0 / 3);
                cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
                current = end;
                break;
            }
            case Path::ElementType::CurveTo:
                cairo_curve_to(cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                current = e.points[2];
                break;
            case Path::ElementType::Close:
                cairo_close_path(cr_);
                break;
        }
    }
}

void CairoContext::setSource(const Color& color) {
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a * states_.back().alpha);
}

void CairoContext::paintPath(const Path& path, DrawingMode mode) {
    appendPath(path);
    if (mode != DrawingMode::Stroke) {
        setSource(states_.back().fill);
        // Nonzero winding is set on every fill, so a rule left by other cairo code doesn't apply.
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        if (mode == DrawingMode::FillStroke) {
            // fill_preserve keeps the path for the stroke that follows.
            cairo_fill_preserve(cr_);
        } else {
            cairo_fill(cr_);
        }
    }
    if (mode != DrawingMode::Fill) {
        setSource(states_.back().stroke);
        cairo_stroke(cr_);
    }
    // Leaves no path behind for the next drawing call.
    cairo_new_path(cr_);
}

void CairoContext::clipToPath(const Path& path) {
    appendPath(path);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    // The clip intersects with any earlier one and lasts until restoreState.
    cairo_clip(cr_);
}

void CairoContext::drawText(const std::string& text, Point origin, const Font& font) {
    const auto mode = states_.back().textMode;
    if (text.empty() || mode == TextDrawingMode::Invisible) return;
    // Font face, size and options set below are undone by the matching restore.
    cairo_save(cr_);
    if (auto* face = fontFaceFor(FontFace::shared().path(), font.isBold())) {
        cairo_set_font_face(cr_, face);
    } else {
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               font.isBold() ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr_, font.pointSize());
    cairo_font_options_t* options = cairo_font_options_create();
    // Glyph advances are left unhinted so drawn text lines up with the widths the measurer
    // computed.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);  // advances as measured
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    cairo_new_path(cr_);
    // origin is the top of the line; cairo draws text from its baseline, one ascender lower.
    cairo_move_to(cr_, origin.x, origin.y + font.ascender());
    if (mode == TextDrawingMode::Fill) {
        setSource(states_.back().fill);
        cairo_show_text(cr_, text.c_str());
    } else {
        cairo_text_path(cr_, text.c_str());
        if (mode == TextDrawingMode::FillStroke) {
            setSource(states_.back().fill);
            cairo_fill_preserve(cr_);
        }
        setSource(states_.back().stroke);
        cairo_stroke(cr_);
    }
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

void CairoContext::drawImage(const Image& image, const Rect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    if (image.fillColor()) {
        Color color = *image.fillColor();
        // A tint keeps its own colour and multiplies its alpha by the fill's: tint alpha 0.5 over
        // fill alpha 0.8 gives 0.4, then setSource applies the state alpha.
        if (const auto& tint = image.tintColor()) color = Color::rgb(tint->r, tint->g, tint->b, tint->a * color.a);
        cairo_save(cr_);
        setSource(color);
        cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.width(), rect.height());
        cairo_fill(cr_);
        cairo_restore(cr_);
        return;
    }
    if (const auto& bitmap = image.bitmap(); bitmap && !bitmap->isEmpty()) {
        const auto& tint = image.tintColor();
        // A tinted image is its alpha mask filled with the tint: draw it
        // aside, then use what was drawn as the mask.
        if (tint) cairo_push_group(cr_);
        // A scale of 0 or below is treated as 1, and cap insets apply only to resizable images.
        drawBitmap(*bitmap, image.scale() > 0 ? image.scale() : 1,
                   image.isResizable() ? image.capInsets() : EdgeInsets{}, rect.standardized());
        if (tint) {
            cairo_pattern_t* mask = cairo_pop_group(cr_);
            cairo_save(cr_);
            setSource(*tint);
            cairo_mask(cr_, mask);
            cairo_restore(cr_);
            cairo_pattern_destroy(mask);
        }
    }
}

void CairoContext::drawBitmap(const image::Bitmap& bitmap, double scale, const EdgeInsets& caps, const Rect& rect) {
    // The ARGB surface is built for every draw and destroyed at the end.
    cairo_surface_t* source = surfaceFromBitmap(bitmap);
    // Corners keep their size, edges and middle stretch.
    const NineSlice slice({static_cast<double>(bitmap.width()), static_cast<double>(bitmap.height())}, scale,
                          caps, rect);
    // An edge two cells share is clipped on a whole device pixel: clipped mid-pixel, each cell
    // would cover half of that pixel and the two halves together let the background show
    // through as a faint seam across the stretched image.
    const auto snapX = [this](double x, double y) {
        cairo_user_to_device(cr_, &x, &y);
        x = std::round(x);
        cairo_device_to_user(cr_, &x, &y);
        return x;
    };
    const auto snapY = [this](double x, double y) {
        cairo_user_to_device(cr_, &x, &y);
        y = std::round(y);
        cairo_device_to_user(cr_, &x, &y);
        return y;
    };
    const std::vector<NineSlice::Cell> cells = slice.cells();
    // The outermost columns and rows among the returned cells are found so that only shared inner
    // edges are snapped and the image's outer edges stay exact.
    int firstColumn = 2, lastColumn = 0, firstRow = 2, lastRow = 0;
    for (const NineSlice::Cell& c : cells) {
        firstColumn = std::min(firstColumn, c.column);
        lastColumn = std::max(lastColumn, c.column);
        firstRow = std::min(firstRow, c.row);
        lastRow = std::max(lastRow, c.row);
    }
    for (const NineSlice::Cell& c : cells) {
        const Rect& cell = c.source;
        const double dx = c.destination.origin.x, dy = c.destination.origin.y;
        const double dw = c.destination.size.width, dh = c.destination.size.height;
        const double left = c.column > firstColumn ? snapX(dx, dy) : dx;
        const double right = c.column < lastColumn ? snapX(dx + dw, dy) : dx + dw;
        const double top = c.row > firstRow ? snapY(dx, dy) : dy;
        const double bottom = c.row < lastRow ? snapY(dx, dy + dh) : dy + dh;
        cairo_save(cr_);
        cairo_rectangle(cr_, left, top, right - left, bottom - top);
        cairo_clip(cr_);
        // Translating to the destination and scaling by destination over source size maps the
        // cell's pixels onto it; a 10-pixel cell drawn 50 wide scales by 5.
        cairo_translate(cr_, dx, dy);
        cairo_scale(cr_, dw / cell.size.width, dh / cell.size.height);
        // Each cell samples only its own pixels, so filtering at a cell's
        // edge repeats that edge instead of bleeding in the neighbour.
        cairo_surface_t* pixels =
            cairo_surface_create_for_rectangle(source, cell.origin.x, cell.origin.y, cell.size.width, cell.size.height);
        cairo_set_source_surface(cr_, pixels, 0, 0);
        // PAD repeats the cell's edge pixels outward instead of fading to transparent at its
        // border.
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        // The state's alpha is applied when painting, since the source here is the surface rather
        // than a colour from setSource.
        cairo_paint_with_alpha(cr_, states_.back().alpha);
        cairo_restore(cr_);
        cairo_surface_destroy(pixels);
    }
    cairo_surface_destroy(source);
}

}  // namespace ui
