/*
 * Checks how the image-and-title control lays out and reacts to taps. A 13-point light gray title
 * sits at x 15 and is centred in the height. An 8 x 4 image sits against the right edge. A tap
 * fires TouchUpInside once. A longer title set later is measured again on the next layout pass
 * while the image stays put.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/TestWindow.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/Image.h"
#include "ui/TextMeasurer.h"
#include "widgets/QVImageTitleHorizontalControl.h"

using namespace ui;
using qvtest::TouchDriver;
using widgets::QVImageTitleHorizontalControl;

namespace {
class QVImageTitleHorizontalControlTest : public UiTest {};
}  // namespace

TEST_F(QVImageTitleHorizontalControlTest, TitleLeftImageRightBothCentredAndTapsSendTouchUpInside) {
    auto control = QVImageTitleHorizontalControl::make({10, 30, 55, 25});
    control->setTitle("主播");
    control->setImage(Image::named("downTriangle"));
    int taps = 0;
    control->addTarget([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    window()->addSubview(control);
    // Layout runs during runUntilIdle, so frames are only checked after it.
    runUntilIdle();

    auto& title = *control->titleLabel();
    EXPECT_EQ(title.font(), Font::systemFont(13));
    EXPECT_EQ(title.textColor(), Color::lightGray());
    EXPECT_DOUBLE_EQ(title.frame().origin.x, 15);
    // 12.5 is half of the control's 25-point height.
    EXPECT_DOUBLE_EQ(title.center().y, 12.5);
    EXPECT_GE(title.frame().width(), TextMeasurer::width("主播", Font::systemFont(13)));
    // 47 + 8 = 55, the control's width, so the image ends on the right edge; 10.5 = (25 - 4) / 2
    // centres it vertically.
    EXPECT_EQ(control->imageView()->frame(), (Rect{47, 10.5, 8, 4}));
    EXPECT_EQ(control->imageView()->shownImageName(), "downTriangle");

    EXPECT_TRUE(TouchDriver::tap(*control));
    EXPECT_EQ(taps, 1);

    // A new title is measured again on the next pass; the image keeps the right edge.
    control->setTitle("直播间");
    runUntilIdle();
    EXPECT_GE(title.frame().width(), TextMeasurer::width("直播间", Font::systemFont(13)));
    EXPECT_DOUBLE_EQ(title.frame().origin.x, 15);
    EXPECT_EQ(control->imageView()->frame(), (Rect{47, 10.5, 8, 4}));
    EXPECT_EQ(control->displayedText(), "直播间");
}
