#include <gtest/gtest.h>

#include "LiveFrameCheck.h"
#include "live/SyntheticPicture.h"

using livevideo::SyntheticPicture;

TEST(SyntheticPictureTest, CameraSideShowsInTheMarkerAndTimeMovesThePicture) {
    SyntheticPicture picture(360, 640);
    SyntheticPicture::Scene scene;
    scene.seconds = 1.0;
    scene.wallTime = 1767225600;
    picture.render(scene);
    const image::Bitmap front = picture.toBitmap();
    ASSERT_EQ(front.width(), 360);
    ASSERT_EQ(front.height(), 640);
    EXPECT_EQ(livetest::cameraSide(front), livetest::CameraSide::Front);
    EXPECT_GT(livetest::distinctColours(front), 50) << "a picture, not a flat fill";

    scene.frontCamera = false;
    picture.render(scene);
    EXPECT_EQ(livetest::cameraSide(picture.toBitmap()), livetest::CameraSide::Back);

    scene.frontCamera = true;
    scene.seconds = 2.0;
    scene.wallTime += 1;
    picture.render(scene);
    EXPECT_NE(picture.toBitmap(), front) << "the ball, the bar and the clock move";
}
