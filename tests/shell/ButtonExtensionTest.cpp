/*
 * Checks the shell's button additions against a real window and a scripted image fetcher: touch
 * areas grown to at least 44 by 44 points or to a stored per-button enlargement, a rounded rim,
 * and images loaded from addresses. Before each test the fixture installs a web image loader built
 * over a fake fetcher as the app-wide loader. Afterwards it puts back the minimum hit size that
 * was in force and resets the loader, because both are shared by the whole process. Taps go
 * through TouchDriver, so they use the window's own hit testing and the button's touch-up-inside
 * handling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "image/Bitmap.h"
#include "image/PngCodec.h"
#include "shell/AppImageLoader.h"
#include "shell/ButtonExtension.h"
#include "support/BackgroundWorkTest.h"
#include "support/TouchDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace {

using shell::AppImageLoader;
using shell::ButtonExtension;
using ui::Button;
using ui::Point;
using ui::Rect;
using qvtest::TouchDriver;
using webimage::FakeImageFetcher;
using webimage::WebImageLoader;
using ButtonBehavior = FakeImageFetcher::Behavior;

class ButtonExtensionTest : public BackgroundWorkTest {
protected:
    void SetUp() override {
        BackgroundWorkTest::SetUp();
        // The minimum hit size is a default shared by all buttons, so the value in force is kept
        // here and restored in TearDown; otherwise a grown area from one test could leak into the
        // test that expects no growth without the install.
        savedHitSize_ = Button::defaultMinimumHitSize();
        fetcher = std::make_shared<FakeImageFetcher>();
        // Any address not scripted with script() fails, which is what makes the missing image
        // later in the file clear the button's image.
        fetcher->setDefault({ButtonBehavior::Fail, "", 1.0});
        AppImageLoader::setShared(
            std::make_shared<WebImageLoader>(fetcher, nullptr, WebImageLoader::Options{}));
    }
    void TearDown() override {
        Button::setDefaultMinimumHitSize(savedHitSize_);
        // Reset before the base TearDown, so the loader built over this test's fetcher does not
        // outlive the test.
        AppImageLoader::reset();
        BackgroundWorkTest::TearDown();
    }

    // A button of `size` centred at (100, 100) in the window, counting its taps.
    std::shared_ptr<Button> place(ui::Size size) {
        // The origin is the centre minus half the size: a 20 x 20 button spans 90 to 110 on both
        // axes, so every offset below is measured from its centre.
        auto button =
            Button::make(Button::Type::Custom,
                         {100 - size.width / 2, 100 - size.height / 2, size.width, size.height});
        button->addTarget([this](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
        window()->addSubview(button);
        return button;
    }

    std::shared_ptr<FakeImageFetcher> fetcher;
    int taps = 0;

private:
    ui::Size savedHitSize_;
};

TEST_F(ButtonExtensionTest, EveryButtonAnswersTouchesInAtLeast44By44Points) {
    ButtonExtension::installMinimumTouchArea();
    struct Case {
        ui::Size size;
        Point offset;  // from the button's centre
        bool answers;
    };
    // A grown axis reaches 22 points from the centre. Worked: 20 wide becomes 44 and spans 78 to
    // 122, so +12 lands and +22.5 misses; 30 high grows by 7 a side, so 21 lands and 23 misses; 60
    // x 10 keeps its 30-point half width, so 29 lands and 31 misses.
    const std::vector<Case> cases = {
        {{20, 20}, {12, 0}, true},  // grown by 12 on each side
        {{20, 20}, {-21.9, 21.9}, true}, {{20, 20}, {22.5, 0}, false},
        {{100, 30}, {0, 21}, true},  // only the height grows, by 7 on each side
        {{100, 30}, {0, 23}, false},     {{100, 30}, {0, -21}, true},
        {{100, 30}, {51, 0}, false},  // 100 wide is wide enough: not grown
        {{44, 44}, {23, 0}, false},      {{60, 10}, {29, 16}, true},
        {{60, 10}, {31, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ui::DebugFormat::size(c.size) + " at " + ui::DebugFormat::point(c.offset));
        auto button = place(c.size);
        taps = 0;
        // tapAt returns the view the window's hit test chose, so comparing it with the button
        // decides whether the button answered.
        auto hit = TouchDriver::tapAt(window(), {100 + c.offset.x, 100 + c.offset.y});
        EXPECT_EQ(hit == button, c.answers);
        EXPECT_EQ(taps, c.answers ? 1 : 0);  // touch-up-inside uses the same area
        // Each case builds a new button at the same place, so the old one is taken out first or it
        // would answer the next tap.
        button->removeFromSuperview();
        runUntilIdle();
    }
}

TEST_F(ButtonExtensionTest, WithoutTheInstallButtonsAnswerOnlyInTheirBounds) {
    auto button = place({20, 20});
    // Without the install the 20 x 20 button ends at 110, so a tap at 112 falls through to the
    // window itself.
    EXPECT_EQ(TouchDriver::tapAt(window(), {112, 100}), window());
    EXPECT_EQ(taps, 0);
}

TEST_F(ButtonExtensionTest, HiddenOrDisabledButtonsTakeNoTouchesEvenInTheGrownArea) {
    ButtonExtension::installMinimumTouchArea();
    auto button = place({20, 20});
    button->setHidden(true);
    EXPECT_NE(TouchDriver::tapAt(window(), {112, 100}), button);
    button->setHidden(false);
    button->setEnabled(false);
    EXPECT_NE(TouchDriver::tapAt(window(), {112, 100}), button);
    EXPECT_EQ(taps, 0);
}

TEST_F(ButtonExtensionTest, StoredEnlargementReplacesTheMinimumArea) {
    ButtonExtension::installMinimumTouchArea();
    auto button = place({20, 20});
    // Before any stored enlargement this reports the button's own bounds, not the 44 x 44 area.
    EXPECT_EQ(ButtonExtension::enlargedRect(*button), (Rect{0, 0, 20, 20}));

    // The arguments are top, right, bottom and left: the width grows by 4 + 30 to 54 and the
    // height by 1 + 2 to 23, starting at (-4, -1).
    ButtonExtension::setEnlargeEdgeWithTop(*button, 1, 30, 2, 4);
    EXPECT_EQ(ButtonExtension::enlargedRect(*button), (Rect{-4, -1, 54, 23}));
    EXPECT_EQ(TouchDriver::tapAt(window(), {139, 100}),
              button);  // 29 to the right of the right edge
    // The button's bottom is at 110 and the enlargement adds only 2, so 112 is outside it although
    // the 44 x 44 area would reach 122: the stored enlargement takes the place of the minimum area
    // rather than adding to it.
    EXPECT_EQ(TouchDriver::tapAt(window(), {100, 112}),
              window());  // within 44 x 44, outside the enlargement
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonExtensionTest, RimIsAThinRoundedBorder) {
    auto button = Button::make();
    // addRim hands back the same button it was given, so calls can be chained.
    EXPECT_EQ(ButtonExtension::addRim(button), button);
    EXPECT_EQ(button->layer()->borderWidth(), static_cast<double>(0.8f));
    EXPECT_EQ(button->layer()->borderColor(),
              ui::Color::rgb(0x2b / 255.0, 0x2b / 255.0, 0x2b / 255.0));
    EXPECT_EQ(button->layer()->cornerRadius(), 5);

    ButtonExtension::addRimWithColor(button, ui::Color::red());
    EXPECT_EQ(button->layer()->borderColor(), ui::Color::red());
}

TEST_F(ButtonExtensionTest, ImagesFromAddresses) {
    image::Bitmap bitmap(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) bitmap.setPixel(x, y, {255, 0, 0, 255});
    const auto png = image::PngCodec::encode(bitmap);
    const std::string url = "http://127.0.0.1:9/icon.png";
    fetcher->script(url, {ButtonBehavior::Succeed, std::string(png.begin(), png.end()), 1.0});

    auto button = Button::make();
    ButtonExtension::setImageWithUrlStr(button, url);
    // The scripted reply arrives on the virtual clock, so the clock is moved on before the image
    // is checked.
    advance(1.0);
    ASSERT_NE(button->imageForState(ui::ControlState::Normal), nullptr);
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal)->rasterized(), bitmap);

    // A failed load clears the image.
    button->setImage(ui::Image::make("old", {10, 10}));
    ButtonExtension::setImageWithUrlStr(button, "http://127.0.0.1:9/missing.png");
    // The unscripted address fails through the fetcher's default, and the image set just before
    // must be gone afterwards.
    advance(2.0);
    EXPECT_EQ(button->imageForState(ui::ControlState::Normal), nullptr);

    // The "background" variant draws the image at 30 x 30 points on an opaque canvas of half
    // its size (40 x 30 points at scale 1): the rest of the canvas is black.
    auto other = Button::make();
    ButtonExtension::setBackgroundImageWithStr(other, url);
    advance(1.0);
    auto shown = other->imageForState(ui::ControlState::Normal);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->size(), (ui::Size{40, 30}));
    const auto pixels = shown->rasterized();
    // One pixel inside the drawn image and one outside it tell the image apart from the black
    // fill.
    EXPECT_EQ(pixels.pixel(10, 10), (image::Bitmap::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixels.pixel(70, 10), (image::Bitmap::Pixel{0, 0, 0, 255}));
}

}  // namespace
