/*
 * Tests the image HUD: a 100-point translucent black rounded box with an image above a title. It
 * is added to the visible screen's view and removed one second after it is shown. While shown, the
 * scheduled removal is its only owner, so each HUD expires on its own timer. With no visible
 * screen, nothing is shown or scheduled. `TearDown` removes the layout the HUD registers under
 * `kLayoutName`.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/ControllerTest.h"
#include "ui/Image.h"
#include "ui/LayoutRegistry.h"
#include "widgets/RLKImageHud.h"

using namespace ui;
using widgets::RLKImageHud;

namespace {

class RLKImageHudTest : public ControllerTest {
protected:
    void TearDown() override {
        LayoutRegistry::shared().remove(RLKImageHud::kLayoutName);
        ControllerTest::TearDown();
    }
};

TEST_F(RLKImageHudTest, ShowsAnImageAboveItsTitle64PointsAboveTheVisibleScreensCentre) {
    auto screen = showRoot("trade password");
    auto image = Image::filled(Color::green(), {30, 30});
    auto hud = RLKImageHud::showImageHudWithImage(image, "身份校验成功");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->superview(), screen->view());
    // The frame's centre is (187.5, 269.5), 50 points in from its origin on each axis. That centre
    // is the 64-point lift above the screen centre the test name describes.
    EXPECT_EQ(hud->frame(), (Rect{137.5, 219.5, 100, 100}));
    EXPECT_EQ(hud->backgroundColor(), Color::black().withAlpha(0.4));
    EXPECT_EQ(hud->layer()->cornerRadius(), 5);
    EXPECT_TRUE(hud->clipsToBounds());
    EXPECT_EQ(hud->layer()->borderWidth(), 0);
    ASSERT_NE(hud->imageView(), nullptr);
    ASSERT_NE(hud->titleLabel(), nullptr);
    EXPECT_EQ(hud->imageView()->image(), image);
    EXPECT_EQ(hud->titleLabel()->text(), "身份校验成功");
    EXPECT_LE(hud->imageView()->frame().maxY(), hud->titleLabel()->frame().minY()) << "image above the title";
    EXPECT_TRUE(hud->bounds().contains(hud->titleLabel()->frame()));
}

TEST_F(RLKImageHudTest, EachHudGoesOneSecondAfterItsOwnStartHeldByTheDelayMeanwhile) {
    auto screen = showRoot("trade password");
    // `weak_ptr`s prove the test itself owns nothing, so expiry shows when the HUD's own removal
    // let go.
    std::weak_ptr<RLKImageHud> first = RLKImageHud::showImageHudWithImage(nullptr, "一");
    advance(0.5);
    std::weak_ptr<RLKImageHud> second = RLKImageHud::showImageHudWithImage(nullptr, "二");
    ASSERT_FALSE(first.expired());
    ASSERT_FALSE(second.expired());

    // At 0.99 s both HUDs still show; at 1.01 s only the first, shown at 0, has gone.
    advance(0.49);
    EXPECT_EQ(screen->view()->subviews().size(), 2u) << "both show";
    advance(0.02);
    EXPECT_TRUE(first.expired());
    ASSERT_FALSE(second.expired());
    EXPECT_EQ(second.lock()->superview(), screen->view());
    // The second HUD, shown at 0.5 s, is gone by 1.51 s and leaves the screen's view empty.
    advance(0.5);
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(screen->view()->subviews().empty());
}

TEST_F(RLKImageHudTest, AClosedScreenOrNoScreenAtAllFailsNothing) {
    // No visible screen: nothing shown, nothing scheduled.
    const size_t scheduled = loop().scheduledCount();
    EXPECT_EQ(RLKImageHud::showImageHudWithImage(nullptr, "无"), nullptr);
    EXPECT_EQ(loop().scheduledCount(), scheduled);

    // The screen goes before the second is over: the HUD lives on until its removal.
    showRoot("first");
    std::weak_ptr<RLKImageHud> hud = RLKImageHud::showImageHudWithImage(nullptr, "一");
    // Replacing the root screen does not end the HUD early; it survives at 0.5 s and is gone by
    // 1.1 s.
    showRoot("second");
    advance(0.5);
    ASSERT_FALSE(hud.expired());
    advance(0.6);
    EXPECT_TRUE(hud.expired());
}

}  // namespace
