#include <gtest/gtest.h>

#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/Image.h"
#include "widgets/RLKAlphaImageView.h"

using namespace ui;
using widgets::RLKAlphaImageView;

namespace {

class RLKAlphaImageViewTest : public UiTest {
protected:
    // 40 x 20 pixels at 1x: the left half opaque, the right half transparent,
    // and two nearly transparent columns (alpha 1 and 3 of 255) in between.
    static std::shared_ptr<Image> halfOpaque() {
        image::Bitmap bitmap(40, 20);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) bitmap.setPixel(x, y, {200, 40, 40, 255});
            bitmap.setPixel(20, y, {0, 0, 0, 1});
            bitmap.setPixel(21, y, {0, 0, 0, 3});
        }
        return Image::fromBitmap(bitmap, 1, "badge");
    }
};

TEST_F(RLKAlphaImageViewTest, OnlyVisiblePixelsTakeTouchesTheRestReachTheViewBelow) {
    auto below = View::make({0, 0, 200, 200});
    window()->addSubview(below);
    auto badge = RLKAlphaImageView::make({50, 50, 80, 40});
    badge->setImage(halfOpaque());
    badge->setUserInteractionEnabled(true);
    window()->addSubview(badge);

    struct Case {
        Point inView;
        double alpha;
        bool takesIt;
    };
    const Case cases[] = {
        {{5, 5}, 1.0, true},
        {{20, 5}, 1 / 255.0, false},  // the point's pixel covers [x, x + 1) x [y, y + 1)
        {{21, 5}, 3 / 255.0, true},
        {{30, 5}, 0, false},
        {{10, 30}, 0, false},  // inside the view, below the image's own size
        {{70, 10}, 0, false},  // the image is not stretched to the view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.inView.x << "," << c.inView.y);
        EXPECT_NEAR(badge->getImageAlphaWithPointInside(c.inView), c.alpha, 1e-9);
        const Point inWindow{50 + c.inView.x, 50 + c.inView.y};
        EXPECT_EQ(qvtest::TouchDriver::tapAt(window(), inWindow), c.takesIt ? badge : below);
    }

    badge->setImage(nullptr);
    EXPECT_EQ(qvtest::TouchDriver::tapAt(window(), {55, 55}), below);
}

}  // namespace
