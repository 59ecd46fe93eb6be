/*
 * Tests the static VJQuartz drawing helpers by pushing a RecordingContext as the current graphics
 * context and reading back what it recorded. The fixture sets the recorder's colours and width,
 * then pushes it, so every operation carries that state; TearDown pops it again. Tests compare
 * path descriptions, drawing modes and geometry such as start points, bounding boxes and points
 * part way along a path. The last test uses no fixture, so it runs with no current context at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ui/RecordingContext.h"
#include "widgets/VJQuartz.h"

using namespace ui;
using widgets::VJQuartz;
using Mode = GraphicsContext::DrawingMode;

namespace {

// The drawing operations paint into the current context.
class VJQuartzTest : public ::testing::Test {
protected:
    // State is set on the recorder before it becomes current, so each expected description below
    // starts with fill #0000FF and/or stroke #FF0000 w2.
    void SetUp() override {
        context_.setStrokeColor(Color::red());
        context_.setFillColor(Color::blue());
        context_.setLineWidth(2);
        GraphicsContext::push(&context_);
    }
    // Popping here means the context-free test below finds no current context left over from these
    // tests.
    void TearDown() override { GraphicsContext::pop(); }

    RecordingContext context_;
};

// Lines and curves are only stroked, while polygons and rectangles are filled and stroked; only
// the rectangle path ends with Z.
TEST_F(VJQuartzTest, LinesAndShapesPaintWithTheCurrentColoursAndWidth) {
    VJQuartz::drawLineFrom({0, 0.5}, {100, 0.5});
    VJQuartz::drawLines({{0, 0}, {10, 0}, {10, 10}});
    VJQuartz::drawPolygon({{0, 0}, {10, 0}, {10, 10}});
    // Arguments are start, end, then the two control points, yet the recorded C element lists the
    // control points first and the end point last.
    VJQuartz::drawCurveFrom({0, 0}, {30, 0}, {10, -10}, {20, 10});
    // Rect{1, 2, 3, 4} is origin 1,2 with size 3 by 4, so the far corner is 4,6.
    VJQuartz::drawRectangle(Rect{1, 2, 3, 4});
    // An empty point list records nothing, which is why six calls give five descriptions.
    VJQuartz::drawLines({});
    const std::vector<std::string> expected = {
        "stroke #FF0000 w2 butt/miter M0 0.5 L100 0.5",
        "stroke #FF0000 w2 butt/miter M0 0 L10 0 L10 10",
        "fill #0000FF stroke #FF0000 w2 butt/miter M0 0 L10 0 L10 10",
        "stroke #FF0000 w2 butt/miter M0 0 C10 -10,20 10,30 0",
        "fill #0000FF stroke #FF0000 w2 butt/miter M1 2 L4 2 L4 6 L1 6 Z",
    };
    EXPECT_EQ(context_.describe(), expected);
}

// Screen y grows downward, so a clockwise turn seen on screen runs from the right side to the
// bottom.
TEST_F(VJQuartzTest, CirclesArcsAndSectorsTurnClockwiseOnScreen) {
    VJQuartz::drawCircleWithCenter({50, 50}, 10);
    VJQuartz::drawArcFromCenter({0, 0}, 10, 0, std::numbers::pi / 2, true);
    VJQuartz::drawSectorFromCenter({0, 0}, 10, 0, std::numbers::pi / 2, false);
    const auto& ops = context_.operations();
    ASSERT_EQ(ops.size(), 3u);

    EXPECT_EQ(ops[0].mode, Mode::FillStroke);
    const auto& circle = ops[0].path.elements();
    ASSERT_FALSE(circle.empty());
    EXPECT_NEAR(circle.front().points[0].x, 50, 1e-9);
    // Centre 50,50 with radius 10 puts the first point at y 40, which is the top of the circle.
    EXPECT_NEAR(circle.front().points[0].y, 40, 1e-9) << "starts at the top";
    EXPECT_EQ(circle.back().type, Path::ElementType::Close);
    EXPECT_EQ(ops[0].path.boundingBox().size.width, ops[0].path.boundingBox().size.height);
    // A quarter of the way round clockwise from the top is the right side, x 60 = 50 + 10; the 0.5
    // tolerance allows for curve approximation.
    EXPECT_NEAR(ops[0].path.pointAtProgress(0.25).x, 60, 0.5) << "a quarter on, clockwise: the right side";

    // Clockwise from angle 0 to pi/2 runs through the lower right quarter.
    EXPECT_EQ(ops[1].mode, Mode::Stroke);
    // Halfway from angle 0 to pi/2 is about pi/4, which lies below and right of the centre in
    // y-down coordinates, so both coordinates are positive.
    const Point mid = ops[1].path.pointAtProgress(0.5);
    EXPECT_GT(mid.x, 0);
    EXPECT_GT(mid.y, 0);

    // The sector goes the other way round: centre, out along angle 0, up through the top right, back.
    EXPECT_EQ(ops[2].mode, Mode::FillStroke);
    const auto& sector = ops[2].path.elements();
    EXPECT_EQ(sector.front().points[0], (Point{0, 0}));
    EXPECT_EQ(sector.back().type, Path::ElementType::Close);
    // Sweeping the other way from angle 0 reaches the top, near y -10 for radius 10.
    EXPECT_LT(ops[2].path.boundingBox().minY(), -9.9);
}

TEST_F(VJQuartzTest, RoundedRectanglesTurnAtEachCornerAndRadiusZeroIsSquare) {
    // A radius of 0 gives the plain four-corner path, and a negative radius gives the same path.
    const Path square = VJQuartz::pathwithFrame({0, 0, 40, 20}, 0);
    EXPECT_EQ(square.describe(), "M0 0 L40 0 L40 20 L0 20 Z");
    EXPECT_EQ(VJQuartz::pathwithFrame({0, 0, 40, 20}, -3), square);

    const Path rounded = VJQuartz::pathwithFrame({0, 0, 40, 20}, 5);
    const Rect box = rounded.boundingBox();
    EXPECT_NEAR(box.minX(), 0, 1e-9);
    EXPECT_NEAR(box.minY(), 0, 1e-9);
    EXPECT_NEAR(box.maxX(), 40, 1e-9);
    EXPECT_NEAR(box.maxY(), 20, 1e-9);
    EXPECT_EQ(rounded.elements().back().type, Path::ElementType::Close);
    // Every corner is cut: the straight sides end 5 pt before each corner.
    for (Point corner : {Point{0, 0}, Point{40, 0}, Point{40, 20}, Point{0, 20}}) {
        for (const auto& e : rounded.elements()) {
            if (e.points.empty()) continue;
            EXPECT_FALSE(e.points.back() == corner) << rounded.describe();
        }
    }
    // Each expected point lies 5 pt from a corner along one side, for example 35,0 = 40 - 5.
    for (Point tangent : {Point{35, 0}, Point{40, 5}, Point{40, 15}, Point{35, 20}, Point{5, 20}, Point{0, 15},
                          Point{0, 5}, Point{5, 0}}) {
        bool found = false;
        for (const auto& e : rounded.elements()) {
            for (const auto& p : e.points) found = found || (std::abs(p.x - tangent.x) < 1e-9 && std::abs(p.y - tangent.y) < 1e-9);
        }
        EXPECT_TRUE(found) << tangent.x << "," << tangent.y << " in " << rounded.describe();
    }

    // With a radius, drawRectangle paints exactly the path pathwithFrame built, filled and
    // stroked.
    VJQuartz::drawRectangle({0, 0, 40, 20}, 5);
    ASSERT_EQ(context_.operations().size(), 1u);
    EXPECT_EQ(context_.operations()[0].path, rounded);
    EXPECT_EQ(context_.operations()[0].mode, Mode::FillStroke);
}

// No fixture pushes a context here, so the test passes as long as the drawing calls return.
TEST(VJQuartzOutsideDrawingTest, PaintsNothingWithoutACurrentContext) {
    ASSERT_EQ(GraphicsContext::current(), nullptr);
    VJQuartz::drawLineFrom({0, 0}, {1, 1});
    VJQuartz::drawCircleWithCenter({0, 0}, 3);
}

}  // namespace
