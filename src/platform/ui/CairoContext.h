#pragma once

#include <vector>

#include "image/Bitmap.h"
#include "ui/GraphicsContext.h"

struct _cairo;
struct _cairo_surface;

namespace ui {

// The pixel implementation of GraphicsContext, over Cairo. It either owns an
// image surface (width x height pixels, `scale` pixels per point, starting
// transparent) or draws into a Cairo context someone else owns.
//
// Text is drawn with the typeface text is measured with (the "font.path"
// setting, read through FreeType), bold fonts emboldened, so what shows
// matches what TextMeasurer measured. Images: decoded pixels are scaled into
// the rect (cap insets stretch the middle and keep the corners), colour
// images fill the rect, images without pixels draw nothing.
class CairoContext : public GraphicsContext {
public:
    enum class Format { Rgba, AlphaOnly };

    CairoContext(int pixelWidth, int pixelHeight, double scale = 1, Format format = Format::Rgba);
    // Borrows `cr` (its state is left as found when this context is destroyed).
    explicit CairoContext(_cairo* cr);
    ~CairoContext() override;
    CairoContext(const CairoContext&) = delete;
    CairoContext& operator=(const CairoContext&) = delete;

    _cairo* cairo() const { return cr_; }
    // The owned surface's pixels as straight RGBA (alpha-only surfaces give
    // black with that alpha); empty when borrowing.
    image::Bitmap toBitmap() const;

    void saveState() override;
    void restoreState() override;
    void setFillColor(const Color& color) override { states_.back().fill = color; }
    void setStrokeColor(const Color& color) override { states_.back().stroke = color; }
    void setLineWidth(double width) override;
    void setLineCap(LineCap cap) override;
    void setLineJoin(LineJoin join) override;
    void setAlpha(double alpha) override { states_.back().alpha = alpha; }
    void setTextDrawingMode(TextDrawingMode mode) override { states_.back().textMode = mode; }
    void concatTransform(const AffineTransform& t) override;
    void clipToPath(const Path& path) override;
    void drawText(const std::string& text, Point origin, const Font& font) override;
    void drawImage(const Image& image, const Rect& rect) override;

protected:
    void paintPath(const Path& path, DrawingMode mode) override;

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1;
        TextDrawingMode textMode = TextDrawingMode::Fill;
    };
    void appendPath(const Path& path);
    void setSource(const Color& color);
    void drawBitmap(const image::Bitmap& bitmap, double scale, const EdgeInsets& capInsets, const Rect& rect);

    _cairo_surface* surface_ = nullptr;
    _cairo* cr_ = nullptr;
    bool owned_ = false;
    std::vector<State> states_{State{}};
};

}  // namespace ui
