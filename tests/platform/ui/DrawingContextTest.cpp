/*
 * Checks the drawing contexts. The recording context keeps each paint together with the full state
 * in force and handles save, restore, transforms and clips; path arcs are checked as well. The
 * Cairo context's pixels are read back as a bitmap to check fills, strokes, caps, curves, colour
 * through premultiplication, and text modes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/UiTest.h"
#include "ui/CairoContext.h"
#include "ui/Image.h"
#include "ui/RecordingContext.h"

using namespace ui;
using Mode = GraphicsContext::DrawingMode;

namespace {

// Non-zero when the pixel at (x, y) was painted (alpha above half).
bool painted(const image::Bitmap& b, int x, int y) { return b.pixel(x, y).a > 127; }

}  // namespace

TEST(DrawingContextTest, RecordingKeepsEachPaintWithTheStateInForceAndRestoresInPairs) {
    RecordingContext cx;
    cx.setFillColor(Color::red());
    cx.setStrokeColor(Color::blue());
    cx.setLineWidth(3);
    cx.setLineCap(GraphicsContext::LineCap::Round);
    cx.setLineJoin(GraphicsContext::LineJoin::Round);
    // The state is saved before green and half alpha are set, so restoring brings back red at full
    // alpha.
    cx.saveState();
    cx.setFillColor(Color::green());
    cx.setAlpha(0.5);
    cx.moveTo({0, 0});
    cx.lineTo({10, 0});
    cx.closePath();
    cx.drawPath(Mode::FillStroke);
    EXPECT_TRUE(cx.currentPath().isEmpty()) << "painting consumes the current path";
    cx.restoreState();
    cx.restoreState();  // unbalanced: ignored
    // Recorded with the restored red fill; the rect {1,2,3,4} becomes the corners (1,2), (4,2),
    // (4,6) and (1,6).
    cx.fillRect({1, 2, 3, 4});
    cx.strokePath();  // empty path paints nothing

    cx.setTextDrawingMode(GraphicsContext::TextDrawingMode::FillStroke);
    cx.drawText("Hi", {4, 5}, Font::systemFont(15));
    cx.setTextDrawingMode(GraphicsContext::TextDrawingMode::Stroke);
    cx.drawText("Hi", {4, 5}, Font::systemFont(15));
    cx.drawImage(*Image::filled(Color::white()), {0, 0, 10, 10});

    const std::vector<std::string> expected = {
        "fill #00FF00 stroke #0000FF w3 round/round M0 0 L10 0 Z alpha 0.5",
        "fill #FF0000 M1 2 L4 2 L4 6 L1 6 Z",
        "text fill+stroke \"Hi\" at 4,5 System 15",
        "text stroke \"Hi\" at 4,5 System 15",
        "image #FFFFFF 1x1 in (0,0,10,10)",
    };
    // Five operations, because the stroke of the empty path left no entry.
    EXPECT_EQ(cx.describe(), expected);
    EXPECT_EQ(cx.state().fillColor, Color::red());
}

TEST(DrawingContextTest, TransformsAndClipsAreStateToo) {
    RecordingContext cx;
    cx.saveState();
    // Translating and then scaling maps (1,1) to (2,2) and then to (12,22). The clip is stored
    // after that transform, so {0,0,5,5} becomes {10,20,10,10}.
    cx.translate(10, 20);
    cx.scale(2, 2);
    cx.clipToRect({0, 0, 5, 5});
    cx.fillRect({0, 0, 1, 1});
    cx.restoreState();
    cx.fillRect({0, 0, 1, 1});
    ASSERT_EQ(cx.operations().size(), 2u);
    const auto& t = cx.operations()[0].state.transform;
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 22})) << "scale applies first, then the earlier translation";
    ASSERT_EQ(cx.operations()[0].state.clips.size(), 1u);
    EXPECT_EQ(cx.operations()[0].state.clips[0].boundingBox(), (Rect{10, 20, 10, 10}));
    // After the restore, the transform is back to identity and the clips are gone.
    EXPECT_TRUE(cx.operations()[1].state.transform.isIdentity());
    EXPECT_TRUE(cx.operations()[1].state.clips.empty());
}

TEST(DrawingContextTest, ClockwiseArcsTurnClockwiseOnScreenAndArcToPointIsTangent) {
    // A clockwise quarter arc from angle 0 to pi/2 around (0,0) goes from (r,0)
    // down to (0,r): y-down, so through the lower-right quadrant.
    Path cw;
    cw.addArc({0, 0}, 10, 0, std::numbers::pi / 2, true);
    Point mid = cw.pointAtProgress(0.5);
    EXPECT_GT(mid.x, 0);
    EXPECT_GT(mid.y, 0);
    Path ccw;
    ccw.addArc({0, 0}, 10, 0, std::numbers::pi / 2, false);  // the long way round, through y < 0
    EXPECT_LT(ccw.boundingBox().minY(), -9);

    // A rounded corner: along the top edge, then down the right edge.
    Path corner;
    corner.moveTo({0, 0});
    // Radius 5 tangent to both edges gives a line to (15,0), then an arc that ends at (20,5) on
    // the right edge.
    corner.addArcToPoint({20, 0}, {20, 20}, 5);
    ASSERT_TRUE(corner.currentPoint());
    EXPECT_NEAR(corner.currentPoint()->x, 20, 1e-9);
    EXPECT_NEAR(corner.currentPoint()->y, 5, 1e-9);
    EXPECT_EQ(corner.elements()[1].type, Path::ElementType::LineTo);
    EXPECT_NEAR(corner.elements()[1].points[0].x, 15, 1e-9);
    const Rect box = corner.boundingBox();
    EXPECT_LE(box.maxX(), 20 + 1e-9) << "the arc stays inside the corner";

    Path degenerate;
    degenerate.moveTo({0, 0});
    degenerate.addArcToPoint({10, 0}, {20, 0}, 5);  // collinear: a straight line
    EXPECT_EQ(degenerate.describe(), "M0 0 L10 0");
    Path noStart;
    // With no current point, only a move to the first point is added.
    noStart.addArcToPoint({3, 4}, {5, 6}, 2);
    EXPECT_EQ(noStart.describe(), "M3 4");
}

TEST(DrawingContextTest, CairoFillsStrokesWithCapsAndQuadraticCurves) {
    // A 40 × 20 surface at scale 1.
    CairoContext cx(40, 20, 1);
    cx.setFillColor(Color::red());
    cx.fillRect({0, 0, 10, 10});
    cx.setStrokeColor(Color::blue());
    cx.setLineWidth(4);
    cx.setLineCap(GraphicsContext::LineCap::Round);
    cx.moveTo({20, 10});
    cx.lineTo({30, 10});
    // Width 4 with round caps of radius 2 paints out to x 32, past the end point at 30.
    cx.strokePath();
    cx.setFillColor(Color::black());
    cx.moveTo({0, 20});
    // From (0,20) through control point (5,10) to (10,20), the curve peaks at y 15 at x 5. So
    // (5,18) is inside it, while (1,12) lies above the curve, which is near y 18 at x 1.
    cx.quadCurveTo({5, 10}, {10, 20});
    cx.fillPath();
    const auto bmp = cx.toBitmap();
    EXPECT_EQ(bmp.pixel(5, 5), (image::Bitmap::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(bmp.pixel(25, 10), (image::Bitmap::Pixel{0, 0, 255, 255}));
    EXPECT_TRUE(painted(bmp, 31, 10)) << "the round cap reaches past the end point";
    EXPECT_FALSE(painted(bmp, 33, 10));
    EXPECT_TRUE(painted(bmp, 5, 18)) << "inside the curve";
    EXPECT_FALSE(painted(bmp, 1, 12)) << "outside the curve";
    // (15,5) lies in the gap between the red square and the stroke.
    EXPECT_FALSE(painted(bmp, 15, 5));
}

TEST(DrawingContextTest, PixelsKeepTheirStraightColourThroughTheCairoSurface) {
    // An image drawn 1:1 into a transparent surface and read back: opaque and
    // fully transparent pixels exactly, partly transparent ones within the
    // rounding of premultiplication.
    using Pixel = image::Bitmap::Pixel;
    const std::vector<Pixel> pixels = {
        {255, 0, 0, 255}, {12, 200, 99, 255}, {0, 0, 0, 0}, {90, 60, 30, 128}, {255, 255, 255, 1}, {10, 250, 128, 64},
    };
    image::Bitmap source(static_cast<int>(pixels.size()), 1);
    for (size_t i = 0; i < pixels.size(); ++i) source.setPixel(static_cast<int>(i), 0, pixels[i]);
    auto picture = Image::fromBitmap(std::move(source));
    ASSERT_NE(picture, nullptr);
    CairoContext cx(static_cast<int>(pixels.size()), 1, 1);
    cx.drawImage(*picture, {0, 0, static_cast<double>(pixels.size()), 1});
    const auto out = cx.toBitmap();
    for (size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE(i);
        const Pixel want = pixels[i];
        const Pixel got = out.pixel(static_cast<int>(i), 0);
        EXPECT_EQ(got.a, want.a);
        // Premultiplying by alpha a keeps about 8 bits times a/255 of each colour.
        const int tolerance = want.a == 255 || want.a == 0 ? 0 : 255 / want.a + 1;
        if (want.a == 0) {
            EXPECT_EQ(got, (Pixel{0, 0, 0, 0}));
        } else {
            EXPECT_NEAR(got.r, want.r, tolerance);
            EXPECT_NEAR(got.g, want.g, tolerance);
            EXPECT_NEAR(got.b, want.b, tolerance);
        }
    }
}

TEST(DrawingContextTest, CairoTextModesFillOutlineOrBoth) {
    // Draws a bold 48-point OO with black fill and a red outline 1 wide in the given mode. It then
    // counts strongly opaque near-black pixels and near-red pixels.
    auto inkAndHollow = [](GraphicsContext::TextDrawingMode mode) {
        CairoContext cx(120, 60, 1);
        cx.setFillColor(Color::black());
        cx.setStrokeColor(Color::red());
        cx.setLineWidth(1);
        cx.setTextDrawingMode(mode);
        cx.drawText("OO", {2, 2}, Font::boldSystemFont(48));
        int black = 0, red = 0;
        const auto b = cx.toBitmap();
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                const auto p = b.pixel(x, y);
                if (p.a > 200 && p.r < 60 && p.g < 60) ++black;
                if (p.a > 200 && p.r > 200 && p.g < 60) ++red;
            }
        }
        return std::pair{black, red};
    };
    const auto fill = inkAndHollow(GraphicsContext::TextDrawingMode::Fill);
    const auto stroke = inkAndHollow(GraphicsContext::TextDrawingMode::Stroke);
    const auto both = inkAndHollow(GraphicsContext::TextDrawingMode::FillStroke);
    const auto none = inkAndHollow(GraphicsContext::TextDrawingMode::Invisible);
    EXPECT_GT(fill.first, 100);
    EXPECT_EQ(fill.second, 0);
    EXPECT_EQ(stroke.first, 0);
    EXPECT_GT(stroke.second, 50);
    EXPECT_GT(both.first, 50);
    EXPECT_GT(both.second, 50);
    // Invisible mode draws neither colour.
    EXPECT_EQ(none, (std::pair{0, 0}));
}
