#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "image/PngCodec.h"
#include "support/Screenshot.h"
#include "support/UiTest.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/RecordingContext.h"
#include "ui/Renderer.h"
#include "ui/TextField.h"
#include "ui/Window.h"

using namespace ui;
using image::Bitmap;

namespace {

// A custom view that draws a filled circle and a stroked diagonal through
// whichever context is current.
class Badge : public View {
    QV_VIEW_CLASS(Badge, View)
public:
    using View::View;
    void drawRect(const Rect& rect) override {
        auto* cx = GraphicsContext::current();
        if (!cx) return;
        cx->setFillColor(Color::rgb(1, 0.5, 0));
        cx->addEllipse(rect);
        cx->fillPath();
        cx->setStrokeColor(Color::black());
        cx->setLineWidth(2);
        cx->setLineCap(GraphicsContext::LineCap::Round);
        cx->moveTo({rect.minX() + 4, rect.minY() + 4});
        cx->lineTo({rect.maxX() - 4, rect.maxY() - 4});
        cx->strokePath();
    }
};

bool near(Bitmap::Pixel p, Bitmap::Pixel want, int tolerance = 6) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance && std::abs(p.a - want.a) <= tolerance;
}

// The darkest pixel inside a rect (in pixels).
int darkest(const Bitmap& b, const Rect& r) {
    int best = 255 * 3;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            const auto p = b.pixel(x, y);
            best = std::min(best, p.r + p.g + p.b);
        }
    return best;
}

// How many pixels inside a rect (in pixels) are within `tolerance` of `want`.
int countNear(const Bitmap& b, const Rect& r, Bitmap::Pixel want, int tolerance = 40) {
    int n = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
            if (near(b.pixel(x, y), want, tolerance)) ++n;
    return n;
}

class RendererTest : public UiTest {};

}  // namespace

TEST_F(RendererTest, DrawsBackgroundsBordersRoundedClipsLabelsImagesAndCustomViews) {
    auto root = Window::make({0, 0, 200, 160});
    root->setBackgroundColor(Color::rgb(0.9, 0.9, 1));

    auto card = View::make({10, 10, 100, 60});
    card->setBackgroundColor(Color::white());
    card->layer()->setBorderColor(Color::red());
    card->layer()->setBorderWidth(2);
    card->layer()->setCornerRadius(12);
    card->setClipsToBounds(true);
    root->addSubview(card);
    // A child poking out of the card's top-left corner is clipped by the rounding.
    auto corner = View::make({-10, -10, 30, 30});
    corner->setBackgroundColor(Color::green());
    card->addSubview(corner);

    auto label = Label::make({10, 80, 180, 30});
    label->setText("Quenvox live");
    label->setFont(Font::boldSystemFont(20));
    label->setTextAlignment(TextAlignment::Center);
    root->addSubview(label);

    auto photo = ImageView::make({120, 10, 40, 40});
    photo->setImage(Image::filled(Color::blue(), {10, 10}));
    photo->setContentMode(View::ContentMode::ScaleAspectFit);
    root->addSubview(photo);

    auto badge = foundation::Object::create<Badge>(Rect{160, 110, 30, 30});
    root->addSubview(badge);

    auto faded = View::make({120, 120, 20, 20});
    faded->setBackgroundColor(Color::black());
    faded->setAlpha(0.5);
    root->addSubview(faded);

    auto hidden = View::make({0, 140, 20, 20});
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    root->addSubview(hidden);

    auto rotated = View::make({60, 120, 30, 10});
    rotated->setBackgroundColor(Color::magenta());
    rotated->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));  // now 10 wide, 30 high
    root->addSubview(rotated);

    const auto png = render(*root);
    const auto decoded = image::PngCodec::decode(png);
    ASSERT_TRUE(decoded);
    const Bitmap& b = *decoded;
    ASSERT_EQ(b.width(), 200);
    ASSERT_EQ(b.height(), 160);

    EXPECT_TRUE(near(b.pixel(195, 5), {230, 230, 255, 255})) << "window background";
    EXPECT_TRUE(near(b.pixel(60, 40), {255, 255, 255, 255})) << "card background";
    EXPECT_TRUE(near(b.pixel(60, 10), {255, 0, 0, 255})) << "border on the top edge";
    EXPECT_TRUE(near(b.pixel(108, 40), {255, 0, 0, 255})) << "border on the right edge";
    EXPECT_TRUE(near(b.pixel(11, 11), {230, 230, 255, 255})) << "the rounded corner clips the child";
    EXPECT_TRUE(near(b.pixel(18, 18), {0, 255, 0, 255})) << "inside the rounding the child shows";
    EXPECT_LT(darkest(b, {60, 82, 80, 26}), 120) << "dark text in the middle of the centred label";
    EXPECT_TRUE(near(b.pixel(14, 95), {230, 230, 255, 255})) << "centred text leaves the left end empty";
    EXPECT_TRUE(near(b.pixel(140, 30), {0, 0, 255, 255})) << "image view";
    EXPECT_TRUE(near(b.pixel(175, 112), {255, 128, 0, 255}, 10)) << "custom drawRect fill";
    EXPECT_LT(darkest(b, {172, 122, 6, 6}), 60) << "custom drawRect stroke";
    EXPECT_TRUE(near(b.pixel(130, 130), {115, 115, 128, 255}, 8)) << "half-transparent black over the background";
    EXPECT_TRUE(near(b.pixel(10, 150), {230, 230, 255, 255})) << "hidden views draw nothing";
    EXPECT_TRUE(near(b.pixel(75, 112), {255, 0, 255, 255})) << "rotated view stands upright";
    EXPECT_TRUE(near(b.pixel(64, 125), {230, 230, 255, 255})) << "and no longer covers its old width";

    qvtest::saveScreenshot(*root, "renderer-sample");
}

TEST_F(RendererTest, LabelsDrawTheirLinesThroughTheCurrentContext) {
    auto label = Label::make({0, 0, 60, 40});
    label->setText("one two three four");
    label->setNumberOfLines(2);
    label->setFont(Font::systemFont(12));
    label->setTextColor(Color::blue());
    RecordingContext cx;
    GraphicsContext::push(&cx);
    label->drawRect(label->bounds());
    GraphicsContext::pop();
    const auto lines = label->displayedLines();
    ASSERT_EQ(cx.operations().size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(cx.operations()[i].text, lines[i].text);
        EXPECT_EQ(cx.operations()[i].state.fillColor, Color::blue());
    }
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    label->drawRect(label->bounds());  // no context: only the rect is recorded
}

TEST_F(RendererTest, ScreenshotsAreWrittenAsPngFilesAtTheRequestedScale) {
    auto root = Window::make({0, 0, 30, 20});
    root->setBackgroundColor(Color::black());
    const std::string path = ::testing::TempDir() + "/qv-shot.png";
    Renderer::Options options;
    options.scale = 2;
    ASSERT_TRUE(Renderer::saveScreenshot(*root, path, options));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<uint8_t> bytes(4096);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    const auto b = image::PngCodec::decode(bytes);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), 60);
    EXPECT_EQ(b->height(), 40);
    EXPECT_EQ(b->pixel(59, 39), (Bitmap::Pixel{0, 0, 0, 255}));
    EXPECT_FALSE(Renderer::saveScreenshot(*root, "/nonexistent-dir/x.png"));
}

TEST_F(RendererTest, ShadowsFallOffsetBelowTheLayerAndSoftenWithTheRadius) {
    auto root = Window::make({0, 0, 100, 60});
    root->setBackgroundColor(Color::white());
    auto sharp = View::make({10, 10, 20, 20});
    sharp->setBackgroundColor(Color::red());
    sharp->layer()->setShadowColor(Color::black());
    sharp->layer()->setShadowOpacity(1);
    sharp->layer()->setShadowRadius(0);
    sharp->layer()->setShadowOffset({5, 5});
    root->addSubview(sharp);
    auto soft = View::make({60, 10, 20, 20});
    soft->setBackgroundColor(Color::red());
    soft->layer()->setShadowColor(Color::black());
    soft->layer()->setShadowOpacity(1);
    soft->layer()->setShadowRadius(6);
    soft->layer()->setShadowOffset({0, 0});
    root->addSubview(soft);

    const Bitmap b = Renderer::renderBitmap(*root);
    EXPECT_TRUE(near(b.pixel(20, 20), {255, 0, 0, 255})) << "the background covers its own shadow";
    EXPECT_TRUE(near(b.pixel(32, 32), {0, 0, 0, 255})) << "hard shadow below and right";
    EXPECT_TRUE(near(b.pixel(8, 8), {255, 255, 255, 255})) << "nothing above and left";
    const auto halo = b.pixel(57, 20);
    EXPECT_LT(halo.r, 235) << "a soft shadow darkens just outside the edge";
    EXPECT_GT(halo.r, 20);
    EXPECT_TRUE(near(b.pixel(50, 20), {255, 255, 255, 255})) << "and fades out";
    qvtest::saveScreenshot(*root, "renderer-shadows", 4);
}

TEST_F(RendererTest, TextFieldsDrawTheirTextOrPlaceholderInTheirColours) {
    const Bitmap::Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, grey{179, 179, 179, 255};
    struct Case {
        const char* name;
        std::string text;
        std::optional<Color> placeholderColor;
        Bitmap::Pixel shown;
        Bitmap::Pixel absent;
    };
    const Case cases[] = {
        {"text in the text colour", "Hello", Color::blue(), red, blue},
        {"placeholder in its colour", "", Color::blue(), blue, red},
        {"placeholder in the default grey", "", std::nullopt, grey, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = TextField::make({0, 0, 120, 30});
        field->setFont(Font::boldSystemFont(20));
        field->setTextColor(Color::red());
        field->setPlaceholder("Name");
        field->setPlaceholderColor(c.placeholderColor);
        field->setText(c.text);
        const Bitmap b = Renderer::renderBitmap(*field);
        EXPECT_GT(countNear(b, {0, 0, 120, 30}, c.shown), 10);
        EXPECT_EQ(countNear(b, {0, 0, 120, 30}, c.absent), 0);
    }
    auto empty = TextField::make({0, 0, 120, 30});
    EXPECT_EQ(darkest(Renderer::renderBitmap(*empty), {0, 0, 120, 30}), 255 * 3);
}

TEST_F(RendererTest, SecureTextFieldsDrawOneDotPerCharacter) {
    auto render = [](const std::string& text, bool secure) {
        auto field = TextField::make({0, 0, 120, 30});
        field->setSecureTextEntry(secure);
        field->setText(text);
        return Renderer::renderBitmap(*field);
    };
    const Bitmap secret = render("pass", true);
    EXPECT_EQ(secret, render("\u2022\u2022\u2022\u2022", false));
    EXPECT_NE(secret, render("pass", false));
    EXPECT_NE(secret, render("\u2022\u2022\u2022", false));
}

TEST_F(RendererTest, LayerImageContentsFillTheBoundsAndTintedImagesFillTheirAlphaMask) {
    auto root = View::make({0, 0, 60, 20});
    root->setBackgroundColor(Color::white());
    auto plain = View::make({0, 0, 20, 20});
    const std::shared_ptr<const Image> green = Image::filled(Color::green(), {4, 4});
    plain->layer()->setContentsImage(green);
    EXPECT_EQ(plain->layer()->contentsImage(), green);
    EXPECT_EQ(plain->layer()->contents().get(), static_cast<const void*>(green.get()));
    root->addSubview(plain);

    // Left half opaque white, right half transparent: tinted red, only the
    // left half shows, in red.
    Bitmap mask(2, 1);
    mask.setPixel(0, 0, {255, 255, 255, 255});
    auto tinted = ImageView::make({20, 0, 20, 20});
    tinted->setImage(Image::fromBitmap(mask)->withTint(Color::red()));
    root->addSubview(tinted);

    auto replaced = View::make({40, 0, 20, 20});
    replaced->layer()->setContentsImage(Image::filled(Color::black(), {1, 1}));
    replaced->layer()->setContents(std::make_shared<int>(1));
    EXPECT_EQ(replaced->layer()->contentsImage(), nullptr);
    root->addSubview(replaced);

    const Bitmap b = Renderer::renderBitmap(*root);
    EXPECT_TRUE(near(b.pixel(10, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(b.pixel(24, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(b.pixel(36, 10), {255, 255, 255, 255}));
    EXPECT_TRUE(near(b.pixel(50, 10), {255, 255, 255, 255}));
}
