/*
 * Renders view trees into bitmaps and checks them pixel by pixel: single pixels, or the number or
 * extent of pixels near a colour inside a rectangle. Rendering goes through the fixture's render
 * (PNG bytes, decoded again), Renderer::renderBitmap, Renderer::saveScreenshot, or a
 * RecordingContext pushed as the current GraphicsContext. The helpers near, darkest, countNear and
 * extentOf scan integer pixel rectangles. advanceOf sums font advances to predict where text runs
 * start and end. The rectangles are given in points, which match pixels because renders use scale
 * 1 unless options say otherwise. Several tests also save screenshots for visual inspection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/Utf16.h"
#include "image/PngCodec.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/UiTest.h"
#include "ui/AttributedString.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/RecordingContext.h"
#include "ui/Renderer.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextLayer.h"
#include "ui/TextView.h"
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
    // Draws only when a context is current and returns quietly otherwise. It fills an orange
    // circle filling the rect, then strokes a 2-point round-capped diagonal inset 4 points from
    // the top-left and bottom-right corners.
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

// All four channels, alpha included, must each be within tolerance. For example, (115, 115, 128)
// matches a wanted (115, 115, 128) with tolerance 8, and so does (120, 110, 130).
bool near(Bitmap::Pixel p, Bitmap::Pixel want, int tolerance = 6) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance && std::abs(p.a - want.a) <= tolerance;
}

// The darkest pixel inside a rect (in pixels).
int darkest(const Bitmap& b, const Rect& r) {
    // Starts at 765, the channel sum of pure white. An empty rect, or one with only white pixels,
    // returns 765, which the tests treat as nothing drawn.
    int best = 255 * 3;
    // Rect edges are cut to integers. minX/minY are included and maxX/maxY are excluded.
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
            const auto p = b.pixel(x, y);
            best = std::min(best, p.r + p.g + p.b);
        }
    return best;
}

// How many pixels inside a rect (in pixels) are within `tolerance` of `want`.
int countNear(const Bitmap& b, const Rect& r, Bitmap::Pixel want, int tolerance = 40) {
    // Pixels are counted in the same half-open integer range as darkest.
    int n = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
            if (near(b.pixel(x, y), want, tolerance)) ++n;
    return n;
}

class RendererTest : public UiTest {};

}  // namespace

// One 200 x 160 window whose subviews each exercise a single drawing feature, each checked at a
// pixel chosen to lie inside that feature.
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
    // The rotation turns about the centre (75, 125), so the 30 x 10 bar now spans x 70 to 80 and y
    // 110 to 140.
    rotated->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));  // now 10 wide, 30 high
    root->addSubview(rotated);

    // The fixture renders to PNG bytes, and decoding them back also checks that the encoding
    // round-trips.
    const auto png = render(*root);
    const auto decoded = image::PngCodec::decode(png);
    ASSERT_TRUE(decoded);
    const Bitmap& b = *decoded;
    ASSERT_EQ(b.width(), 200);
    ASSERT_EQ(b.height(), 160);

    // A background of 0.9 * 255 = 229.5 is expected as 230 within the tolerance.
    EXPECT_TRUE(near(b.pixel(195, 5), {230, 230, 255, 255})) << "window background";
    EXPECT_TRUE(near(b.pixel(60, 40), {255, 255, 255, 255})) << "card background";
    EXPECT_TRUE(near(b.pixel(60, 10), {255, 0, 0, 255})) << "border on the top edge";
    EXPECT_TRUE(near(b.pixel(108, 40), {255, 0, 0, 255})) << "border on the right edge";
    // (11, 11) lies inside the card's frame but outside its 12-point corner arc. The green child
    // covers it, yet the window background shows because the rounding clips.
    EXPECT_TRUE(near(b.pixel(11, 11), {230, 230, 255, 255})) << "the rounded corner clips the child";
    EXPECT_TRUE(near(b.pixel(18, 18), {0, 255, 0, 255})) << "inside the rounding the child shows";
    // The label spans x 10 to 190. Only its middle, 60 to 140, is searched for dark ink.
    EXPECT_LT(darkest(b, {60, 82, 80, 26}), 120) << "dark text in the middle of the centred label";
    EXPECT_TRUE(near(b.pixel(14, 95), {230, 230, 255, 255})) << "centred text leaves the left end empty";
    EXPECT_TRUE(near(b.pixel(140, 30), {0, 0, 255, 255})) << "image view";
    // (175, 112) is near the top of the circle, away from the diagonal stroke. An orange of 1,
    // 0.5, 0 becomes roughly 255, 128, 0.
    EXPECT_TRUE(near(b.pixel(175, 112), {255, 128, 0, 255}, 10)) << "custom drawRect fill";
    // This 6 x 6 box sits on the stroke's path near the bottom-right corner, 4 points inset from
    // the badge's corner.
    EXPECT_LT(darkest(b, {172, 122, 6, 6}), 60) << "custom drawRect stroke";
    // Black at alpha 0.5 over 230, 230, 255 gives 115, 115, 127.5.
    EXPECT_TRUE(near(b.pixel(130, 130), {115, 115, 128, 255}, 8)) << "half-transparent black over the background";
    EXPECT_TRUE(near(b.pixel(10, 150), {230, 230, 255, 255})) << "hidden views draw nothing";
    EXPECT_TRUE(near(b.pixel(75, 112), {255, 0, 255, 255})) << "rotated view stands upright";
    // Before the rotation the bar covered x 60 to 90. After it, x 64 is background.
    EXPECT_TRUE(near(b.pixel(64, 125), {230, 230, 255, 255})) << "and no longer covers its old width";

    qvtest::saveScreenshot(*root, "renderer-sample");
}

// Each displayed line becomes exactly one recorded text operation. Each carries the label's text
// colour as its fill.
TEST_F(RendererTest, LabelsDrawTheirLinesThroughTheCurrentContext) {
    auto label = Label::make({0, 0, 60, 40});
    label->setText("one two three four");
    label->setNumberOfLines(2);
    label->setFont(Font::systemFont(12));
    label->setTextColor(Color::blue());
    RecordingContext cx;
    GraphicsContext::push(&cx);
    label->drawRect(label->bounds());
    // Popping restores the earlier context, which is none here, as the check below confirms.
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

// A scale of 2 doubles each dimension, so 30 x 20 points becomes 60 x 40 pixels and (59, 39) is
// the last pixel.
TEST_F(RendererTest, ScreenshotsAreWrittenAsPngFilesAtTheRequestedScale) {
    auto root = Window::make({0, 0, 30, 20});
    root->setBackgroundColor(Color::black());
    const qvtest::TempDir dir;
    const std::string path = dir.file("shot.png");
    Renderer::Options options;
    options.scale = 2;
    ASSERT_TRUE(Renderer::saveScreenshot(*root, path, options));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<uint8_t> bytes(4096);
    // The buffer shrinks to the count fread returned, so the decoder sees only bytes from the
    // file.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    const auto b = image::PngCodec::decode(bytes);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width(), 60);
    EXPECT_EQ(b->height(), 40);
    EXPECT_EQ(b->pixel(59, 39), (Bitmap::Pixel{0, 0, 0, 255}));
    // A path in a directory that does not exist makes the save fail and return false rather than
    // throw.
    EXPECT_FALSE(Renderer::saveScreenshot(*root, "/nonexistent-dir/x.png"));
}

// The sharp view spans 10 to 30. Its shadow, offset 5, spans 15 to 35, so (32, 32) is black and
// (8, 8) is white. The soft view starts at x 60 with a radius-6 shadow: x 57, 3 points out, is
// partly dark, while x 50, 10 points out, is clear.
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
    // These are the pixels each case expects for the red text colour, the blue placeholder colour
    // and the default placeholder grey.
    const Bitmap::Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, grey{179, 179, 179, 255};
    struct Case {
        const char* name;
        std::string text;
        std::optional<Color> placeholderColor;
        Bitmap::Pixel shown;
        Bitmap::Pixel absent;
    };
    // Each case needs more than 10 pixels of the colour it should show and none of the colour it
    // must not.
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
    // A field with neither text nor placeholder leaves every pixel at 765, so the renderer's
    // default background is white.
    EXPECT_EQ(darkest(Renderer::renderBitmap(*empty), {0, 0, 120, 30}), 255 * 3);
}

// Only the alignment mode varies. The 20-pixel strips at each end show which side the short word
// reaches.
TEST_F(RendererTest, TextLayersDrawTheirStringAlignedInTheirColourFromTheTop) {
    const Bitmap::Pixel red{255, 0, 0, 255};
    // Where the red pixels of a 200 x 60 view with a text layer start and end, by alignment.
    struct Case {
        const char* mode;
        bool nearLeft;
        bool nearRight;
    };
    const Case cases[] = {{"natural", true, false}, {"center", false, false}, {"right", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto host = View::make({0, 0, 200, 60});
        host->setBackgroundColor(Color::white());
        auto text = TextLayer::make();
        text->setFrame({0, 0, 200, 60});
        text->setString("Sort");
        text->setFontSize(20);
        text->setForegroundColor(Color::red());
        text->setAlignmentMode(c.mode);
        host->layer()->addSublayer(text);
        const Bitmap b = Renderer::renderBitmap(*host);
        EXPECT_GT(countNear(b, {0, 0, 200, 30}, red), 10) << "drawn in the top line";
        // The band from y 34 down must be free of red, so one 20-point line is drawn from the top.
        EXPECT_EQ(countNear(b, {0, 34, 200, 26}, red), 0) << "nothing below the line";
        EXPECT_EQ(countNear(b, {0, 0, 20, 30}, red) > 0, c.nearLeft);
        EXPECT_EQ(countNear(b, {180, 0, 20, 30}, red) > 0, c.nearRight);
    }
    auto host = View::make({0, 0, 100, 30});
    auto clear = TextLayer::make();
    clear->setFrame({0, 0, 100, 30});
    clear->setString("Hidden");
    // With no foreground colour the layer draws no ink at all.
    clear->setForegroundColor(std::nullopt);
    host->layer()->addSublayer(clear);
    EXPECT_EQ(darkest(Renderer::renderBitmap(*host), {0, 0, 100, 30}), 255 * 3) << "no colour, no text";
}

// A secure field must render exactly like four bullets for a four-character text. Three bullets
// differ, so the dot count follows the character count.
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
    // A 4 x 4 image is stretched over the 20 x 20 bounds, and contents() returns the same object
    // as a type-erased pointer.
    plain->layer()->setContentsImage(green);
    EXPECT_EQ(plain->layer()->contentsImage(), green);
    EXPECT_EQ(plain->layer()->contents().get(), static_cast<const void*>(green.get()));
    root->addSubview(plain);

    // Left half opaque white, right half transparent: tinted red, only the
    // left half shows, in red.
    Bitmap mask(2, 1);
    mask.setPixel(0, 0, {255, 255, 255, 255});
    auto tinted = ImageView::make({20, 0, 20, 20});
    // Scaled onto x 20 to 40, the opaque left pixel covers 20 to 30 in red and the transparent
    // right pixel leaves 30 to 40 white.
    tinted->setImage(Image::fromBitmap(mask)->withTint(Color::red()));
    root->addSubview(tinted);

    auto replaced = View::make({40, 0, 20, 20});
    replaced->layer()->setContentsImage(Image::filled(Color::black(), {1, 1}));
    // Setting contents that is not an image clears contentsImage, so nothing is drawn and x 50
    // stays white.
    replaced->layer()->setContents(std::make_shared<int>(1));
    EXPECT_EQ(replaced->layer()->contentsImage(), nullptr);
    root->addSubview(replaced);

    const Bitmap b = Renderer::renderBitmap(*root);
    EXPECT_TRUE(near(b.pixel(10, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(b.pixel(24, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(b.pixel(36, 10), {255, 255, 255, 255}));
    EXPECT_TRUE(near(b.pixel(50, 10), {255, 255, 255, 255}));
}

namespace {

// Extent of the pixels within `tolerance` of `want` inside a rect (in pixels).
struct Extent {
    // The starting values make any real pixel replace them. A count of 0 means none matched and
    // leaves the sentinels in place.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
};
Extent extentOf(const Bitmap& b, const Rect& r, Bitmap::Pixel want, int tolerance = 60) {
    Extent e;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
            if (near(b.pixel(x, y), want, tolerance)) {
                e.minX = std::min(e.minX, x);
                e.maxX = std::max(e.maxX, x);
                e.minY = std::min(e.minY, y);
                e.maxY = std::max(e.maxY, y);
                ++e.count;
            }
    return e;
}

// Sums one advance per code point with no kerning. Tests therefore keep a 1-point margin around
// each predicted split.
double advanceOf(const std::u32string& text, const Font& font) {
    double w = 0;
    for (char32_t c : text) w += font.advance(c);
    return w;
}

// Only the colour is set, so each run keeps the label's font.
TextAttributes colored(const Color& c) {
    TextAttributes a;
    a.color = c;
    return a;
}

}  // namespace

// Run ranges are given in UTF-16 units. The surrogate case gives the head a length of 5 units for
// 4 characters, so the split stays after the 4th glyph only if ranges are read as units.
TEST_F(RendererTest, AttributedLabelsDrawEachRunInItsOwnColour) {
    const Bitmap::Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const Font font = Font::boldSystemFont(24);
    // The first run ends after `head`; a character above U+FFFF counts as
    // two units, so a range in code points instead would move the split.
    struct Case {
        const char* name;
        std::u32string head, tail;
        TextAlignment alignment;
    };
    const Case cases[] = {
        {"plain letters", U"HHHH", U"HHHH", TextAlignment::Left},
        {"a surrogate pair in the first run", U"\U0001D400HHH", U"HHHH", TextAlignment::Left},
        {"centred", U"HH", U"HH", TextAlignment::Center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string head = foundation::Utf16::fromUtf32(c.head), tail = foundation::Utf16::fromUtf32(c.tail);
        AttributedString text(head + tail);
        text.addAttributes(colored(Color::red()), {0, foundation::Utf16::length(head)});
        text.addAttributes(colored(Color::blue()), {foundation::Utf16::length(head), foundation::Utf16::length(tail)});
        auto label = Label::make({0, 0, 240, 40});
        label->setFont(font);
        label->setTextColor(Color::black());
        label->setTextAlignment(c.alignment);
        label->setAttributedText(text);
        const Bitmap b = Renderer::renderBitmap(*label);

        const double width = advanceOf(c.head + c.tail, font);
        // For centred text, with a width of 80 the text starts at (240 - 80) / 2 = 80, and the
        // split is 80 plus the head's advance.
        const double left = c.alignment == TextAlignment::Center ? (240 - width) / 2 : 0;
        const double split = left + advanceOf(c.head, font);
        // Each rect stops 1 point short of the split, so anti-aliased edges of the neighbouring
        // run are not counted.
        const Rect before{0, 0, split - 1, 40}, after{split + 1, 0, 240 - split - 1, 40};
        EXPECT_GT(countNear(b, before, red, 60), 20) << "the first run in red";
        EXPECT_EQ(countNear(b, before, blue, 60), 0);
        EXPECT_GT(countNear(b, after, blue, 60), 20) << "the second run in blue";
        EXPECT_EQ(countNear(b, after, red, 60), 0);
        // The label's own black must not show anywhere, since every character has a run colour.
        EXPECT_EQ(countNear(b, {0, 0, 240, 40}, {0, 0, 0, 255}, 60), 0) << "no text left in the label's colour";
        // Blue ink must reach the last H's cell, so the tail is drawn to its end and not cut
        // short.
        EXPECT_GT(extentOf(b, after, blue).maxX, left + width - font.advance('H')) << "ink in the last glyph's cell";
        // The case index, from the pointer difference, keeps each screenshot name unique.
        qvtest::saveScreenshot(*label, std::string("renderer-runs-") + std::to_string(&c - cases));
    }
}

TEST_F(RendererTest, ALabelThatDrawsItsTextTwiceKeepsItsRunColoursBothTimes) {
    // A label drawing its text twice, the second time shifted down by 20 points (as a stroke
    // pass and a fill pass would draw it twice in one place).
    class TwiceDrawn : public Label {
    public:
        using Label::Label;
        // The second pass is shifted 20 points down. Both passes go through Label::drawTextInRect
        // and must each resolve the run colours.
        void drawTextInRect(const Rect& r) override {
            Label::drawTextInRect(r);
            Label::drawTextInRect({r.minX(), r.minY() + 20, r.width(), r.height()});
        }
    };
    const Bitmap::Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const Font font = Font::boldSystemFont(16);
    AttributedString text("HHHHHHHH");
    text.addAttributes(colored(Color::red()), {0, 4});
    text.addAttributes(colored(Color::blue()), {4, 4});
    auto label = foundation::Object::create<TwiceDrawn>(Rect{0, 0, 200, 60});
    label->setFont(font);
    label->setTextColor(Color::black());
    label->setAttributedText(text);
    const Bitmap b = Renderer::renderBitmap(*label);
    const double split = advanceOf(U"HHHH", font);
    // drawnTextRect reflects the last pass, the shifted one, so the first pass starts 20 points
    // higher.
    const double top = label->drawnTextRect().minY() - 20;  // the last pass is the shifted one
    for (double y : {top, top + 20}) {
        SCOPED_TRACE(y);
        // Each pass is checked in an 18-point band: red before the split and blue after it.
        EXPECT_GT(countNear(b, {0, y, split - 1, 18}, red, 60), 10);
        EXPECT_GT(countNear(b, {split + 1, y, 200 - split - 1, 18}, blue, 60), 10);
    }
    EXPECT_EQ(countNear(b, {0, 0, 200, 60}, {0, 0, 0, 255}, 60), 0) << "no pass falls back to the label's colour";
}

TEST_F(RendererTest, AttributedRunsFollowTheirTextOntoWrappedAndTruncatedLines) {
    const Bitmap::Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    const Font font = Font::boldSystemFont(20);
    const double lineHeight = font.lineHeight();

    // Three lines of one word each: the runs' colours follow their words,
    // and the label's own colour shows only where no run has one.
    AttributedString wrapped("AAAA BBBB CCCC");
    wrapped.addAttributes(colored(Color::red()), {0, 4});
    wrapped.addAttributes(colored(Color::blue()), {5, 4});
    // The widest word plus 2 points fits exactly one word per line, so the three words land on
    // three lines.
    const double word = std::max({advanceOf(U"AAAA", font), advanceOf(U"BBBB", font), advanceOf(U"CCCC", font)});
    auto threeLines = Label::make({0, 0, word + 2, 3 * lineHeight});
    threeLines->setFont(font);
    threeLines->setNumberOfLines(0);
    threeLines->setAttributedText(wrapped);
    ASSERT_EQ(threeLines->displayedLines().size(), 3u);
    const Bitmap b = Renderer::renderBitmap(*threeLines);
    // The lines start at the top of the text rect, each lineHeight below the one before.
    const double top = threeLines->textRectForBounds(threeLines->bounds(), 0).minY();
    const struct {
        const char* word;
        Bitmap::Pixel shown;
    } lines[] = {{"AAAA", red}, {"BBBB", blue}, {"CCCC", black}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i].word);
        const Rect r{0, top + i * lineHeight, word + 2, lineHeight};
        EXPECT_GT(countNear(b, r, lines[i].shown), 20);
        // The three colours are far apart, so no pixel matches two of them. Equal sums mean no
        // other run's colour leaked onto this line.
        EXPECT_EQ(countNear(b, r, red) + countNear(b, r, blue) + countNear(b, r, black),
                  countNear(b, r, lines[i].shown));
    }

    // One line cut at the tail: the ellipsis takes the colour of the text before it.
    AttributedString longText("AAAA BBBBBBBBBBBB");
    longText.addAttributes(colored(Color::red()), {0, 5});
    longText.addAttributes(colored(Color::blue()), {5, 12});
    const double width = advanceOf(U"AAAA BBB", font);
    auto cut = Label::make({0, 0, width, lineHeight});
    cut->setFont(font);
    cut->setAttributedText(longText);
    ASSERT_TRUE(cut->isTruncated());
    const std::u32string shown = foundation::Utf16::toUtf32(cut->displayedLines()[0].text);
    ASSERT_EQ(shown.back(), U'\u2026');
    const Bitmap c = Renderer::renderBitmap(*cut);
    const double split = advanceOf(U"AAAA ", font);
    // The ellipsis starts where the advance of the visible text before it ends.
    const double ellipsisAt = advanceOf(shown.substr(0, shown.size() - 1), font);
    EXPECT_GT(countNear(c, {0, 0, split - 1, lineHeight}, red), 20);
    // The space closes the red run, so from the split on nothing is red.
    EXPECT_EQ(countNear(c, {split, 0, width - split, lineHeight}, red), 0);
    EXPECT_GT(countNear(c, {ellipsisAt + 1, 0, width - ellipsisAt - 1, lineHeight}, blue), 2) << "the ellipsis in blue";
    EXPECT_EQ(countNear(c, {0, 0, width, lineHeight}, black), 0);
    qvtest::saveScreenshot(*threeLines, "renderer-runs-wrapped", 4);
    qvtest::saveScreenshot(*cut, "renderer-runs-truncated", 4);
}

// The runs' fonts are 12 and 36 points, so the tall run's ink should be about three times as high.
// The bottoms of both runs' ink must lie within 1 pixel of each other.
TEST_F(RendererTest, AttributedRunsKeepTheirFontsOnOneBaseline) {
    const Bitmap::Pixel black{0, 0, 0, 255};
    const Font small = Font::boldSystemFont(12), big = Font::boldSystemFont(36);
    AttributedString text("HHHH");
    TextAttributes bigFont;
    bigFont.font = big;
    // Units 2 and 3, the last two H's, take the big font.
    text.addAttributes(bigFont, {2, 2});
    auto label = Label::make({0, 0, 200, 60});
    label->setFont(small);
    label->setAttributedText(text);
    const Bitmap b = Renderer::renderBitmap(*label);
    const double split = advanceOf(U"HH", small);
    const Extent smallInk = extentOf(b, {0, 0, split - 1, 60}, black, 100);
    const Extent bigInk = extentOf(b, {split + 1, 0, 200 - split - 1, 60}, black, 100);
    ASSERT_GT(smallInk.count, 0);
    ASSERT_GT(bigInk.count, 0);
    EXPECT_NEAR(smallInk.maxY, bigInk.maxY, 1) << "both runs sit on one baseline";
    const int smallHeight = smallInk.maxY - smallInk.minY, bigHeight = bigInk.maxY - bigInk.minY;
    EXPECT_NEAR(bigHeight, 3.0 * smallHeight, smallHeight * 0.5) << "each run in its own size";
    const double end = split + advanceOf(U"HH", big);
    // Ink must pass the middle of the last big H but stop before the end, so the big run advances
    // by big widths from the split.
    EXPECT_GT(bigInk.maxX, end - big.advance('H') / 2) << "the big run advances by its own widths";
    EXPECT_LT(bigInk.maxX, end);
    qvtest::saveScreenshot(*label, "renderer-run-fonts");
}

TEST_F(RendererTest, TileModeRepeatsTheMiddleWhileStretchModeScalesIt) {
    // 6 x 3 pixels at scale 1: a 1-pixel black column at each side (the
    // caps), in between two red columns then two blue ones.
    Bitmap source(6, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool cap = x == 0 || x == 5;
            source.setPixel(x, y, cap ? Bitmap::Pixel{0, 0, 0, 255} : x <= 2 ? Bitmap::Pixel{255, 0, 0, 255}
                                                                              : Bitmap::Pixel{0, 0, 255, 255});
        }
    }
    const Bitmap::Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    struct Case {
        const char* name;
        // The caps are 1 point on the left and right, leaving a 4-pixel middle: red at 1 to 2,
        // blue at 3 to 4.
        Image::ResizingMode mode;
        EdgeInsets caps;
        // Expected colour at x = 0, 2, 4, 6, 12, 14, 16, 19 (a 20-point wide view).
        Bitmap::Pixel at[8];
    };
    // Tile with caps: (x - 1) mod 4 gives 12 → 3 (blue), 14 → 1 (red), 16 → 3 (blue). Tile without
    // caps: x mod 6 gives 6 and 12 → 0 (black cap column), 19 → 1 (red).
    const int xs[8] = {0, 2, 4, 6, 12, 14, 16, 19};
    const Case cases[] = {
        // The 4-pixel middle repeats as RRBB from x = 1 over 18 points.
        {"tile with caps", Image::ResizingMode::Tile, {0, 1, 0, 1}, {black, red, blue, red, blue, red, blue, black}},
        // Stretched over 18 points: red up to x = 10, blue after.
        {"stretch with caps", Image::ResizingMode::Stretch, {0, 1, 0, 1},
         {black, red, red, red, blue, blue, blue, black}},
        // No caps: the whole 6-pixel image repeats from x = 0.
        {"tile without caps", Image::ResizingMode::Tile, {}, {black, red, blue, black, black, red, blue, red}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = ImageView::make({0, 0, 20, 6});
        view->setImage(Image::fromBitmap(source, 1)->resizable(c.caps, c.mode));
        const Bitmap b = Renderer::renderBitmap(*view);
        for (int i = 0; i < 8; ++i) {
            // The image is 3 pixels tall in a 6-point view. Checking rows 0 and 4 shows it also
            // fills the view vertically.
            for (int y : {0, 4}) {
                EXPECT_TRUE(near(b.pixel(xs[i], y), c.at[i], 40)) << "x = " << xs[i] << ", y = " << y;
            }
        }
    }

    // Tinted tiles fill their alpha with the tint; layer contents tile too.
    auto root = View::make({0, 0, 12, 4});
    // The first dot is opaque white and the second is left as it is. With empty caps the 2-pixel
    // image repeats across the 12-point width.
    Bitmap dots(2, 1);
    dots.setPixel(0, 0, {255, 255, 255, 255});
    auto tinted = ImageView::make({0, 0, 12, 2});
    tinted->setImage(Image::fromBitmap(dots, 1)->resizable({})->withTint(Color::green()));
    root->addSubview(tinted);
    auto layered = View::make({0, 2, 12, 2});
    layered->layer()->setContentsImage(Image::fromBitmap(dots, 1)->resizable({}));
    root->addSubview(layered);
    // With no background, pixels nothing covers keep alpha 0. This is what the x + 1 checks rely
    // on.
    Renderer::Options transparent;
    transparent.background = std::nullopt;
    const Bitmap t = Renderer::renderBitmap(*root, transparent);
    // The period is 2: even columns carry the dot, green when tinted and white from the layer
    // contents, and odd columns stay transparent.
    for (int x : {0, 4, 10}) {
        EXPECT_TRUE(near(t.pixel(x, 0), {0, 255, 0, 255}, 40)) << x;
        EXPECT_EQ(t.pixel(x + 1, 0).a, 0) << x;
        EXPECT_TRUE(near(t.pixel(x, 3), {255, 255, 255, 255}, 40)) << x;
        EXPECT_EQ(t.pixel(x + 1, 3).a, 0) << x;
    }
}

TEST_F(RendererTest, AStretchedImageShowsNoSeamWhereItsCellsMeetMidPixel) {
    // A solid 40 x 40 pixel image at scale 2 (20 points) with caps of half its size: the pixel
    // where the caps meet is the one stretched, so the far caps are 9.5 points and the cells
    // meet mid-pixel, at x = 90.5 of a 100-point view and y = 50.5 of a 60-point one. Every
    // pixel inside stays opaque: no faint line where two cells share one.
    Bitmap solid(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) solid.setPixel(x, y, {0, 200, 0, 255});
    auto view = ImageView::make({0, 0, 100, 60});
    view->setImage(Image::fromBitmap(solid, 2)->resizable({10, 10, 10, 10}, Image::ResizingMode::Stretch));
    Renderer::Options transparent;
    transparent.background = std::nullopt;
    const Bitmap b = Renderer::renderBitmap(*view, transparent);
    int seams = 0;
    // Tolerance 2 is strict enough that any partly covered pixel along a cell boundary is counted.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if (!near(b.pixel(x, y), {0, 200, 0, 255}, 2)) ++seams;
    EXPECT_EQ(seams, 0);
}

TEST_F(RendererTest, TextViewsDrawTheirTextWrappedAlignedAndClippedToTheirBounds) {
    const Bitmap::Pixel red{255, 0, 0, 255}, grey{170, 170, 170, 255};
    const Font font = Font::boldSystemFont(20);
    const double line = font.lineHeight();
    // Every text view here uses the same 20-point bold red font, so red pixels are text.
    auto textView = [&](const Rect& frame, const std::string& text) {
        auto view = TextView::make(frame);
        view->setFont(font);
        view->setTextColor(Color::red());
        view->setText(text);
        return view;
    };

    // One short line from the top, where the alignment puts it.
    struct Case {
        TextAlignment alignment;
        const char* name;
        bool nearLeft;
        bool nearRight;
    };
    const Case cases[] = {{TextAlignment::Natural, "natural", true, false},
                          {TextAlignment::Center, "centre", false, false},
                          {TextAlignment::Right, "right", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = textView({0, 0, 200, 100}, "Sort");
        view->setTextAlignment(c.alignment);
        const Bitmap b = Renderer::renderBitmap(*view);
        // Like the text layer case: one short line in the top 40 points. 30-point end strips tell
        // the alignments apart.
        EXPECT_GT(countNear(b, {0, 0, 200, 40}, red), 10) << "drawn in the top line";
        EXPECT_EQ(countNear(b, {0, 40, 200, 60}, red), 0) << "nothing below it";
        EXPECT_EQ(countNear(b, {0, 0, 30, 40}, red) > 0, c.nearLeft);
        EXPECT_EQ(countNear(b, {170, 0, 30, 40}, red) > 0, c.nearRight);
    }

    // Words wrap to the view's width, one per line here, and what does not fit is cut at the
    // bottom edge: nothing of it reaches the view below.
    const double word = advanceOf(U"WWWW", font);
    // The checks below assume text starts 8 points down. A height of 2.5 lines plus 16 leaves the
    // third line half visible above the view below.
    auto host = View::make({0, 0, word + 20, 200});
    host->setBackgroundColor(Color::white());
    auto wrapped = textView({0, 0, word + 20, 2.5 * line + 16}, "WWWW WWWW WWWW WWWW");
    host->addSubview(wrapped);
    // The view below fills the rest of the host, so any red in it has escaped the text view's
    // bounds.
    auto below = View::make({0, wrapped->frame().maxY(), word + 20, 200 - wrapped->frame().maxY()});
    host->addSubview(below);
    const Bitmap w = Renderer::renderBitmap(*host);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(countNear(w, {0, 8 + i * line, word + 20, line}, red), 20) << "a whole line";
    }
    EXPECT_GT(countNear(w, {0, 8 + 2 * line, word + 20, wrapped->frame().maxY() - 8 - 2 * line}, red), 0)
        << "the third line, cut";
    EXPECT_EQ(countNear(w, below->frame(), red), 0) << "clipped to the view";
    qvtest::saveScreenshot(*host, "renderer-text-view-wrapped", 2);

    // Empty: its placeholder in grey; typed into: the text and no placeholder.
    auto entry = textView({0, 0, 200, 100}, "");
    entry->setPlaceholder("Say something");
    const Bitmap empty = Renderer::renderBitmap(*entry);
    EXPECT_GT(countNear(empty, {0, 0, 200, 40}, grey, 30), 10);
    EXPECT_EQ(countNear(empty, {0, 0, 200, 100}, red), 0);
    // Replacing the empty range at 0 inserts text as typing would, and the placeholder must then
    // disappear.
    entry->replace({0, 0}, "Hi");
    const Bitmap typed = Renderer::renderBitmap(*entry);
    EXPECT_GT(countNear(typed, {0, 0, 200, 40}, red), 10);
    EXPECT_EQ(countNear(typed, {0, 0, 200, 100}, grey, 30), 0);

    // A secret text view shows one dot per character, as a secure field does.
    auto render = [&](const std::string& text, bool secret) {
        auto view = textView({0, 0, 200, 60}, text);
        view->setSecret(secret);
        return Renderer::renderBitmap(*view);
    };
    // A secret text view matches a plain one showing four bullets, and differs from the plain
    // text.
    EXPECT_EQ(render("pass", true), render("\u2022\u2022\u2022\u2022", false));
    EXPECT_NE(render("pass", true), render("pass", false));
}

TEST_F(RendererTest, CellAccessoriesDrawInTheirStripOverAWholeCellBackground) {
    const Bitmap::Pixel grey{199, 199, 199, 255}, tint{0, 122, 255, 255};
    using Type = TableViewCell::AccessoryType;
    struct Case {
        const char* name;
        Type type;
        int greyPixels;  // at least, 0 for none
        int tintPixels;
    };
    const Case cases[] = {
        {"none", Type::None, 0, 0},
        {"disclosure chevron", Type::DisclosureIndicator, 8, 0},
        {"checkmark in the tint", Type::Checkmark, 0, 8},
        {"detail ring", Type::DetailButton, 0, 8},
        {"detail ring and chevron", Type::DetailDisclosureButton, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = TableViewCell::make();
        cell->setFrame({0, 0, 320, 44});
        auto background = View::make();
        background->setBackgroundColor(Color::white());
        cell->setBackgroundView(background);
        cell->textLabel()->setText("Row");
        cell->setAccessoryType(c.type);
        cell->layoutIfNeeded();
        const Bitmap b = Renderer::renderBitmap(*cell);
        // The strip is the rightmost kAccessoryWidth points of the 320-point cell. Grey and tint
        // are counted separately with tolerance 12, so each accessory's colour is measured apart.
        const Rect strip{320 - TableViewCell::kAccessoryWidth, 0, TableViewCell::kAccessoryWidth, 44};
        const int greys = countNear(b, strip, grey, 12), tints = countNear(b, strip, tint, 12);
        // A zero expectation demands exact absence, while other values are only lower bounds.
        if (c.greyPixels == 0) EXPECT_EQ(greys, 0); else EXPECT_GE(greys, c.greyPixels);
        if (c.tintPixels == 0) EXPECT_EQ(tints, 0); else EXPECT_GE(tints, c.tintPixels);
        EXPECT_EQ(darkest(b, {0, 0, 10, 44}), 255 * 3) << "nothing at the cell's left end";
    }
}
