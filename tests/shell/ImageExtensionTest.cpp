#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "image/Bitmap.h"
#include "shell/ImageColor.h"
#include "shell/ImageExtension.h"
#include "support/UiTest.h"
#include "ui/Image.h"

namespace {

using image::Bitmap;
using shell::ImageColor;
using shell::ImageExtension;
using ui::Color;
using ui::Image;
using Pixel = Bitmap::Pixel;

// A deterministic, uneven test picture: every component differs from its neighbours.
Bitmap fixture(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y,
                       {static_cast<uint8_t>((x * 37 + y * 91) % 256),
                        static_cast<uint8_t>((x * x * 13 + y * 7) % 256),
                        static_cast<uint8_t>((255 - x * 29 - y * y * 5 + 1024) % 256),
                        static_cast<uint8_t>(100 + (x + y) % 7 * 20)});
    return b;
}

// The plain definition: each output component is the mean of the kernel x kernel window
// around it, pixels past an edge repeating the edge pixel.
Bitmap naiveBoxBlur(const Bitmap& in, int kernel) {
    const int r = kernel / 2;
    Bitmap out(in.width(), in.height());
    for (int y = 0; y < in.height(); ++y) {
        for (int x = 0; x < in.width(); ++x) {
            double sum[3] = {0, 0, 0};
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const Pixel p = in.pixel(std::clamp(x + dx, 0, in.width() - 1),
                                             std::clamp(y + dy, 0, in.height() - 1));
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                }
            }
            const double n = static_cast<double>(kernel) * kernel;
            out.setPixel(
                x, y,
                {static_cast<uint8_t>(sum[0] / n + 0.5), static_cast<uint8_t>(sum[1] / n + 0.5),
                 static_cast<uint8_t>(sum[2] / n + 0.5), 255});
        }
    }
    return out;
}

class ImageExtensionTest : public UiTest {
protected:
    void TearDown() override {
        foundation::Log::setCapture({});
        UiTest::TearDown();
    }
    void captureLog() {
        lines_ = std::make_shared<std::vector<std::string>>();
        auto lines = lines_;
        foundation::Log::setCapture([lines](const std::string& line) { lines->push_back(line); });
    }
    std::shared_ptr<std::vector<std::string>> lines_;
};

TEST_F(ImageExtensionTest, BlurKernelSizeFromTheLevel) {
    struct Case {
        double level;
        int kernel;
    };
    const std::vector<Case> cases = {
        {1.5, 21}, {0.8, 33}, {0, 1},   {1, 41},     {-0.1, 21},   {0.5, 21},
        {0.05, 3}, {0.1, 5},  {0.2, 9}, {0.999, 39}, {1.0001, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ImageExtension::blurKernelSize(c.level), c.kernel);
    }
    EXPECT_EQ(ImageExtension::blurKernelSize(std::nan("")), 21);
}

TEST_F(ImageExtensionTest, BlurMatchesAWindowAverageWithEdgesExtendedAndDropsAlpha) {
    const Bitmap source = fixture(9, 7);
    // Kernels smaller than, about as large as and larger than the picture.
    for (double level : {0.1, 0.15, 0.3, 0.8}) {
        SCOPED_TRACE(level);
        const int kernel = ImageExtension::blurKernelSize(level);
        auto blurred = ImageExtension::blurImage(Image::fromBitmap(source, 2), level);
        ASSERT_NE(blurred, nullptr);
        EXPECT_EQ(blurred->size(), (ui::Size{4.5, 3.5}));
        EXPECT_EQ(blurred->scale(), 2);
        const Bitmap got = blurred->rasterized();
        const Bitmap want = naiveBoxBlur(source, kernel);
        ASSERT_EQ(got.width(), 9);
        ASSERT_EQ(got.height(), 7);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                const Pixel g = got.pixel(x, y), w = want.pixel(x, y);
                // Rows then columns, each rounded: at most one step away from the exact mean.
                EXPECT_LE(std::abs(g.r - w.r), 1) << x << "," << y;
                EXPECT_LE(std::abs(g.g - w.g), 1) << x << "," << y;
                EXPECT_LE(std::abs(g.b - w.b), 1) << x << "," << y;
                EXPECT_EQ(g.a, 255);
            }
        }
    }
}

TEST_F(ImageExtensionTest, BlurAtLevelZeroOnlyDropsAlpha) {
    const Bitmap source = fixture(5, 4);
    auto same = ImageExtension::blurImage(Image::fromBitmap(source), 0);
    ASSERT_NE(same, nullptr);
    Bitmap opaque = source;
    for (std::size_t i = 3; i < opaque.rgba().size(); i += 4) opaque.rgba()[i] = 255;
    EXPECT_EQ(same->rasterized(), opaque);
}

TEST_F(ImageExtensionTest, BlurOfAnImageWithoutPixelsKeepsItAndSaysSo) {
    captureLog();
    auto standIn = Image::make("avatar", {40, 40});
    EXPECT_EQ(ImageExtension::blurImage(standIn, 0.8), standIn);
    ASSERT_EQ(lines_->size(), 1u);
    EXPECT_NE((*lines_)[0].find("No pixelbuffer"), std::string::npos);
    EXPECT_EQ(ImageExtension::blurImage(nullptr, 0.8), nullptr);
}

TEST_F(ImageExtensionTest, ColourImages) {
    EXPECT_EQ(ImageExtension::imageWithColor(std::nullopt, {10, 10}), nullptr);
    auto red = ImageExtension::imageWithColor(Color::red(), {10, 4});
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->size(), (ui::Size{10, 4}));
    EXPECT_EQ(red->scale(), 1);
    EXPECT_EQ(red->fillColor(), Color::red());

    auto bar = ImageColor::cl_imageWithColor(Color::blue());
    EXPECT_EQ(bar->size(), (ui::Size{1, 1}));
    EXPECT_EQ(bar->scale(), 1);
    EXPECT_EQ(bar->rasterized().pixel(0, 0), (Pixel{0, 0, 255, 255}));
}

TEST_F(ImageExtensionTest, ChangeColorPaintsTheImageAsAMask) {
    Bitmap mask(4, 4);
    mask.setPixel(0, 0, {10, 20, 30, 255});
    mask.setPixel(1, 0, {200, 0, 0, 128});
    auto recoloured = ImageColor::cl_changeColor(*Image::fromBitmap(mask, 2), Color::green());
    ASSERT_NE(recoloured, nullptr);
    EXPECT_EQ(recoloured->size(), (ui::Size{2, 2}));
    EXPECT_EQ(recoloured->scale(), 2);  // the screen's
    const Bitmap got = recoloured->rasterized();
    EXPECT_EQ(got.pixel(0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_NEAR(got.pixel(1, 0).g, 255, 2);
    EXPECT_NEAR(got.pixel(1, 0).r, 0, 2);
    EXPECT_NEAR(got.pixel(1, 0).a, 128, 1);
    EXPECT_EQ(got.pixel(3, 3).a, 0);

    // A named stand-in stays itself, marked with the colour.
    auto icon = ImageColor::cl_changeColor(*Image::make("icon", {20, 20}), Color::green());
    EXPECT_EQ(icon->name(), "icon");
    EXPECT_EQ(icon->tintColor(), Color::green());
}

TEST_F(ImageExtensionTest, RoundAndRoundedCopiesClipTheCorners) {
    auto square = Image::filled(Color::red(), {20, 20});

    auto round = ImageExtension::circleImage(*square);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->size(), (ui::Size{20, 20}));
    const Bitmap r = round->rasterized();
    EXPECT_EQ(r.pixel(0, 0).a, 0);
    EXPECT_EQ(r.pixel(39, 39).a, 0);
    EXPECT_EQ(r.pixel(20, 20), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(r.pixel(20, 1).a, 255);  // the circle touches the edge's middle

    auto rounded = ImageExtension::rlk_drawRectWithRoundedCorner(*square, 5, {30, 10});
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->size(), (ui::Size{30, 10}));
    const Bitmap rr = rounded->rasterized();
    EXPECT_EQ(rr.pixel(0, 0).a, 0);
    EXPECT_EQ(rr.pixel(59, 19).a, 0);
    EXPECT_EQ(rr.pixel(30, 0), (Pixel{255, 0, 0, 255}));  // straight edges are not clipped
    EXPECT_EQ(rr.pixel(30, 19), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(rr.pixel(1, 10).a,
              255);  // the left end is a half circle of radius 5: its middle reaches x 0
}

TEST_F(ImageExtensionTest, BorderedCircleShowsTheWholeRing) {
    auto square = Image::filled(Color::red(), {20, 20});
    auto ringed = ImageExtension::circleImage(*square, Color::blue(), 3);
    ASSERT_NE(ringed, nullptr);
    EXPECT_EQ(ringed->size(), (ui::Size{26, 26}));
    const Bitmap b = ringed->rasterized();  // 52 x 52 pixels at scale 2
    EXPECT_EQ(b.pixel(0, 0).a, 0);
    EXPECT_EQ(b.pixel(26, 26), (Pixel{255, 0, 0, 255}));  // the image in the middle
    // The ring on all four sides, the right and bottom ones included.
    EXPECT_EQ(b.pixel(26, 2), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(b.pixel(2, 26), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(b.pixel(49, 26), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(b.pixel(26, 49), (Pixel{0, 0, 255, 255}));
}

TEST_F(ImageExtensionTest, ResizableImageStretchesAroundItsCentre) {
    Image::registerNamed("bubble", {40, 20});
    auto bubble = ImageExtension::resizableImage("bubble");
    Image::clearRegistry();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->name(), "bubble");
    EXPECT_TRUE(bubble->isResizable());
    EXPECT_EQ(bubble->resizingMode(), Image::ResizingMode::Stretch);
    EXPECT_EQ(bubble->capInsets(), (ui::EdgeInsets{10, 20, 10, 20}));
    EXPECT_EQ(ImageExtension::resizableImage(""), nullptr);
}

}  // namespace
