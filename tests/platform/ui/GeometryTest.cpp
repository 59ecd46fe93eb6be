/*
 * Checks the value types used for layout and drawing. Rect standardises negative sizes and treats
 * its max edges as outside, and Color compares by components and formats itself as hex.
 * AffineTransform and Transform3D compose with concat applying the left operand first, while
 * translated and scaled put their step before the existing ones. Screen::main reads the screen.*
 * settings, defaulting to 375x667 at scale 2. The Screen test changes the shared Settings and
 * unsets or resets every key it sets before it ends.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "foundation/Settings.h"
#include "ui/AffineTransform.h"
#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/Screen.h"
#include "ui/Transform3D.h"

using namespace ui;

namespace {
constexpr double kPi = std::numbers::pi;

// Compares each coordinate within eps, 1e-9 by default, because trigonometric results carry
// rounding residue, such as a rotated 0 coming out near 6e-17.
void expectNear(Point a, Point b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

TEST(GeometryTest, HugeAndFractionalValuesSurviveUnchanged) {
    // Extreme float values stored in doubles; the expected 0.25 + FLT_MAX is computed in double,
    // so offsetBy must neither clamp nor round back to float.
    const Rect r{0.25, -FLT_MAX, FLT_MAX, 0.5};
    EXPECT_EQ(r.origin.y, -FLT_MAX);
    EXPECT_EQ(r.size.width, FLT_MAX);
    const Rect moved = r.offsetBy(FLT_MAX, 0.125);
    EXPECT_EQ(moved.origin.x, 0.25 + static_cast<double>(FLT_MAX));
    EXPECT_EQ(moved.origin.y, -FLT_MAX + 0.125);
}

TEST(GeometryTest, RectQueriesUseTheStandardizedFormAndHalfOpenEdges) {
    // Worked example: x 10 with width -10 standardises to x 0...10, giving minX 0, maxX 10 and
    // width 10. contains(0, 20) is true, (10, 20) lies on the max edge and is false, and y 50 is
    // the max edge of 20...50.
    const Rect r{10, 20, -10, 30};  // negative width: spans x 0...10
    EXPECT_EQ(r.minX(), 0);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.width(), 10);
    EXPECT_TRUE(r.contains(Point{0, 20}));
    EXPECT_FALSE(r.contains(Point{10, 20}));  // max edge is outside
    EXPECT_FALSE(r.contains(Point{5, 50}));
    EXPECT_EQ(Rect(0, 0, 10, 10).intersection({5, 5, 10, 10}), Rect(5, 5, 5, 5));
    EXPECT_EQ(Rect(0, 0, 10, 10).intersection({20, 20, 1, 1}), Rect());
    EXPECT_EQ(Rect(0, 0, 10, 10).unionWith({5, -5, 10, 10}), Rect(0, -5, 15, 15));
    // The insets are in the order top, left, bottom, right: origin x 0+5 and y 0+10, width
    // 100-5-15 = 80, and height 50-10-20 = 20.
    EXPECT_EQ(Rect(0, 0, 100, 50).inset({10, 5, 20, 15}), Rect(5, 10, 80, 20));
    EXPECT_EQ(Rect(0, 0, 100, 50).insetBy(10, 5), Rect(10, 5, 80, 40));
    EXPECT_TRUE(Rect(3, 3, 0, 10).isEmpty());
}

TEST(GeometryTest, ColoursCompareByValue) {
    EXPECT_EQ(Color::red(), Color::rgb(1, 0, 0));
    EXPECT_NE(Color::red(), Color::red().withAlpha(0.5));
    EXPECT_EQ(Color::white(0.5), Color::gray());
    EXPECT_EQ(Color::clear().a, 0);
    // Full alpha omits the alpha byte; 0.5 becomes 0x80 both for green and, in the next line, for
    // alpha.
    EXPECT_EQ(Color::rgb(1, 0.5, 0).describe(), "#FF8000");
    EXPECT_EQ(Color::black().withAlpha(0.5).describe(), "#00000080");
}

TEST(GeometryTest, AffineTransformsComposeInApplicationOrder) {
    const auto scale = AffineTransform::makeScale(2, 3);
    const auto move = AffineTransform::makeTranslation(10, 0);
    // concat: first scale, then move.
    expectNear(scale.concat(move).apply(Point{1, 1}), {12, 3});
    expectNear(move.concat(scale).apply(Point{1, 1}), {22, 3});
    // translated() prepends its step: the point moves first, then scales.
    expectNear(scale.translated(10, 0).apply(Point{1, 1}), {22, 3});
    expectNear(AffineTransform::makeRotation(kPi / 2).apply(Point{1, 0}), {0, 1});
    const auto t = AffineTransform::makeRotation(0.3).scaled(2, 2).translated(5, -7);
    expectNear(t.inverted().apply(t.apply(Point{3, 4})), {3, 4});
    EXPECT_TRUE(AffineTransform::identity().isIdentity());
    // A quarter turn of a 10x20 rect gives a bounding box 20 wide.
    EXPECT_EQ(AffineTransform::makeRotation(kPi / 2).apply(Rect(0, 0, 10, 20)).size.width, 20);
}

TEST(GeometryTest, DegenerateScalesKeepWorking) {
    const auto zero = AffineTransform::makeScale(0, 0);
    expectNear(zero.apply(Point{5, 5}), {0, 0});
    // Zero scale has determinant 0, so inverted hands back the same transform rather than failing.
    EXPECT_EQ(zero.inverted(), zero);  // singular: returned unchanged
    const auto tiny = AffineTransform::makeScale(0.0001, 0.0001);
    // Scale 0.0001 has determinant 1e-8 and must still invert; the round trip is checked only to
    // 1e-6.
    expectNear(tiny.inverted().apply(tiny.apply(Point{7, 9})), {7, 9}, 1e-6);
}

TEST(GeometryTest, Transform3DRotationsTranslationAndPerspective) {
    auto t = Transform3D::makeTranslation(1, 2, 3);
    EXPECT_EQ(t.translationX(), 1);
    EXPECT_EQ(t.translationY(), 2);
    EXPECT_EQ(t.translationZ(), 3);

    // Rotation about z matches the 2D rotation.
    const auto rz = Transform3D::makeRotation(0.7, 0, 0, 1);
    EXPECT_TRUE(rz.isAffine());
    expectNear(rz.apply(Point{3, 1}), AffineTransform::makeRotation(0.7).apply(Point{3, 1}));

    // A quarter turn about y squeezes x to nothing in the z = 0 plane.
    const auto ry = Transform3D::makeRotation(kPi / 2, 0, 1, 0);
    EXPECT_NEAR(ry.apply(Point{10, 5}).x, 0, 1e-9);
    EXPECT_NEAR(ry.apply(Point{10, 5}).y, 5, 1e-9);

    // translated() prepends; concat applies in order.
    const auto a = Transform3D::identity().translated(5, 0, 0).scaled(2, 2, 1);
    expectNear(a.apply(Point{1, 1}), {7, 2});
    expectNear(Transform3D::makeScale(2, 2, 1).concat(Transform3D::makeTranslation(5, 0, 0)).apply(Point{1, 1}), {7, 2});

    // m34 perspective: a y-rotated point at positive x moves away and shrinks.
    Transform3D persp;
    // m34 adds perspective, so the tilted transform is no longer affine and x is expected to fall
    // short of the flat projection 100 * cos(pi/4), about 70.7.
    persp.m34 = -1.0 / 500;
    const auto tilted = Transform3D::makeRotation(kPi / 4, 0, 1, 0).concat(persp);
    EXPECT_FALSE(tilted.isAffine());
    const Point p = tilted.apply(Point{100, 100});
    EXPECT_LT(p.x, 100 * std::cos(kPi / 4));
    const auto back = tilted.unapply(p);
    ASSERT_TRUE(back.has_value());
    expectNear(*back, {100, 100}, 1e-6);
    const auto inv = tilted.inverted();
    ASSERT_TRUE(inv.has_value());
    const auto product = tilted.concat(*inv);
    const double got[] = {product.m11, product.m12, product.m13, product.m14, product.m21, product.m22,
                          product.m23, product.m24, product.m31, product.m32, product.m33, product.m34,
                          product.m41, product.m42, product.m43, product.m44};
    // With 16 elements in row-major order, i % 5 == 0 picks 0, 5, 10 and 15, the diagonal, so the
    // product must be the identity to within 1e-12.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], i % 5 == 0 ? 1 : 0, 1e-12) << "element " << i;
}

TEST(GeometryTest, MainScreenReadsItsSettings) {
    auto& settings = foundation::Settings::shared();
    // With no screen settings the main screen is 375x667 points at scale 2.
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 375, 667));
    EXPECT_EQ(Screen::main().scale(), 2);
    settings.set("screen.width", "320");
    settings.set("screen.height", "568");
    settings.set("screen.scale", "3");
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 320, 568));
    // The native size is the bounds times the scale: 320 * 3 = 960 and 568 * 3 = 1704.
    EXPECT_EQ(Screen::main().nativeSize(), Size(960, 1704));
    settings.unset("screen.width");
    settings.unset("screen.height");
    settings.unset("screen.scale");
    EXPECT_EQ(Screen::main().size(), Size(375, 667));
    // The values are kept between reads only until a setting changes, reset() included.
    settings.set("screen.scale", "3");
    EXPECT_EQ(Screen::main().scale(), 3);
    // reset() also clears the kept values, so the scale falls back to the default 2.
    settings.reset();
    EXPECT_EQ(Screen::main().scale(), 2);
}
