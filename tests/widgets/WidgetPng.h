#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/Geometry.h"

namespace widgetstest {

// Checks rendered PNG bytes: they decode to a picture of `size` points at one
// pixel per point, and inside `region` not every pixel has the colour of the
// picture's top-left pixel (the widget drew something there).
::testing::AssertionResult pngShowsSomethingIn(const std::vector<uint8_t>& png, ui::Size size, ui::Rect region);

}  // namespace widgetstest
