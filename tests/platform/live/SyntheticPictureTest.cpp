#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "LiveFrameCheck.h"
#include "live/SyntheticPicture.h"
#include "support/MainLoopFixture.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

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

// A host's camera draws on a live worker while the main thread renders the window over it (a
// screenshot, say): each draws on its own surface and context, so each gets the picture it draws
// alone. In the thread-sanitized build this is also where state the two shared would be reported,
// while what Cairo hands between them inside its own calls is not (docs/build.md).
class SyntheticPictureBesideTheRendererTest : public MainLoopTest {};

TEST_F(SyntheticPictureBesideTheRendererTest, ACameraOnAWorkerAndTheRendererDrawSideBySide) {
    constexpr int kRounds = 150;
    SyntheticPicture::Scene scene;
    scene.seconds = 1.5;
    scene.wallTime = 1767225600;
    scene.label = "room30100";
    SyntheticPicture alone(96, 96);
    alone.render(scene);
    const image::Bitmap cameraAlone = alone.toBitmap();

    // Clipped, rounded and lettered views: the renderer saves, clips and restores for each.
    auto window = ui::Window::make({0, 0, 120, 80});
    window->setBackgroundColor(ui::Color::white());
    auto card = ui::View::make({8, 8, 80, 40});
    card->setBackgroundColor(ui::Color::rgb(0.2, 0.4, 0.8));
    card->layer()->setCornerRadius(10);
    card->setClipsToBounds(true);
    window->addSubview(card);
    auto label = ui::Label::make({4, 4, 72, 30});
    label->setText("直播中 live");
    card->addSubview(label);
    const image::Bitmap screenAlone = ui::Renderer::renderBitmap(*window);

    int cameraDiffers = 0;
    std::thread worker([&] {
        SyntheticPicture picture(96, 96);
        for (int i = 0; i < kRounds; ++i) {
            picture.render(scene);
            if (picture.toBitmap() != cameraAlone) ++cameraDiffers;
        }
    });
    int screenDiffers = 0;
    for (int i = 0; i < kRounds; ++i) {
        if (ui::Renderer::renderBitmap(*window) != screenAlone) ++screenDiffers;
    }
    worker.join();
    EXPECT_EQ(cameraDiffers, 0);
    EXPECT_EQ(screenDiffers, 0);
}
