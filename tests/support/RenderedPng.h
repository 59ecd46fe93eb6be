#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/QvTest.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {
class Window;
}

namespace qvtest {

// What a rendered PNG shows: its size in pixels, how many different colours it has and how many
// pixels are not white. All zero when the bytes are no PNG.
struct PngFacts {
    int width = 0;
    int height = 0;
    std::size_t colours = 0;
    std::size_t nonWhitePixels = 0;
};

// Checks of a screen or widget rendered to PNG (ui::render, one pixel per point): the picture
// has the expected size and is not blank.
//
//   const auto png = ui::render(*appWindow());
//   EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, Screen::main().size()));
//   EXPECT_TRUE(RenderedPng::showsSomethingIn(png, Screen::main().size(), button->frame()));
class RenderedPng {
public:
    static PngFacts facts(const std::vector<uint8_t>& png);
    // ui::render of the window.
    static std::vector<uint8_t> of(ui::Window& window);

    // The bytes decode to `size` points at one pixel per point, with more than one colour and at
    // least `minDrawnPixels` pixels that are not white.
    static ::testing::AssertionResult sizedAndNotBlank(const std::vector<uint8_t>& png, ui::Size size,
                                                       std::size_t minDrawnPixels = 200);
    // The bytes decode to `size` points at one pixel per point and, inside `region`, not every
    // pixel has the colour of the picture's top-left pixel (something was drawn there).
    static ::testing::AssertionResult showsSomethingIn(const std::vector<uint8_t>& png, ui::Size size, ui::Rect region);
    // The same against a background colour of the caller's (a picture over a white field must
    // not be white itself).
    static ::testing::AssertionResult showsSomethingIn(const std::vector<uint8_t>& png, ui::Size size, ui::Rect region,
                                                       const ui::Color& background);
};

}  // namespace qvtest
