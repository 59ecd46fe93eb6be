#include <gtest/gtest.h>

#include <algorithm>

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

// The picture lies behind every screen over video: nothing in it is bright enough to run
// through the white texts and fields drawn over it, whichever camera and with a label.
TEST(SyntheticPictureTest, ThePictureStaysDarkBehindTheScreens) {
    SyntheticPicture picture(360, 640);
    SyntheticPicture::Scene scene;
    scene.wallTime = 1767225600;
    scene.label = "room30100";
    for (const bool front : {true, false}) {
        SCOPED_TRACE(front);
        scene.frontCamera = front;
        for (const double seconds : {0.0, 1.0, 2.5}) {
            scene.seconds = seconds;
            picture.render(scene);
            const image::Bitmap frame = picture.toBitmap();
            long bright = 0;
            double sum = 0;
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    const auto p = frame.pixel(x, y);
                    const int top = std::max({p.r, p.g, p.b});
                    if (top > 170) ++bright;
                    sum += (p.r + p.g + p.b) / 3.0;
                }
            }
            EXPECT_EQ(bright, 0) << "at " << seconds << " s";
            EXPECT_LT(sum / (frame.width() * frame.height()), 60) << "at " << seconds << " s";
        }
    }
}
