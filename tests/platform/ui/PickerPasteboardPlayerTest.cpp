/*
 * Tests the image picker's presentation and delegate callbacks, the shared pasteboard and the
 * movie player's playback states. The picker fixture installs PickingScreen as the window's root,
 * presents a configured picker from it, and reads back what the delegate recorded. Source
 * availability is global state, reset around each test so that changes made in one test don't
 * reach the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ControllerTest.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/MoviePlayerController.h"
#include "ui/Pasteboard.h"

namespace {

using ui::ImagePickerController;
using Source = ImagePickerController::SourceType;

// A screen that presents the picker and records what it hands back.
class PickingScreen : public ui::ViewController, public ui::ImagePickerDelegate {
public:
    std::vector<ui::ImagePickerMediaInfo> picked;
    int cancels = 0;
    // When false, cancel is left to the delegate's default handling, which the cancel test expects
    // to dismiss the picker too.
    bool overrideCancel = true;

    void imagePickerDidFinishPicking(ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override {
        picked.push_back(info);
        // Dismissing here clears the presentation, so the fixture can present again in the next
        // round.
        picker.dismissViewController(true);
    }
    void imagePickerDidCancel(ImagePickerController& picker) override {
        ++cancels;
        if (overrideCancel) {
            picker.dismissViewController(true);
        } else {
            ImagePickerDelegate::imagePickerDidCancel(picker);
        }
    }
};

class ImagePickerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        screen = foundation::Object::create<PickingScreen>();
        appWindow()->setRootViewController(screen);
        // setSourceTypeAvailable is static, so availability changed in one test would persist.
        // Resetting in both SetUp and TearDown starts every test from the defaults.
        ImagePickerController::resetSourceAvailability();
    }
    void TearDown() override {
        ImagePickerController::resetSourceAvailability();
        ControllerTest::TearDown();
    }
    std::shared_ptr<ImagePickerController> present(bool editing) {
        auto picker = ImagePickerController::make();
        picker->setSourceType(Source::PhotoLibrary);
        picker->setMediaTypes({ImagePickerController::kMediaTypeImage});
        picker->setAllowsEditing(editing);
        // The delegate is the screen's raw pointer, and the fixture keeps screen alive for the
        // whole test.
        picker->setDelegate(screen.get());
        screen->presentViewController(picker, true);
        // Advances one second so the animated presentation has finished before the check.
        advance(1);
        EXPECT_EQ(screen->presentedViewController(), picker);
        return picker;
    }
    std::shared_ptr<PickingScreen> screen;
    std::shared_ptr<ui::Image> photo = ui::Image::make("photo", {640, 480});
    std::shared_ptr<ui::Image> cropped = ui::Image::make("cropped", {480, 480});
};

TEST_F(ImagePickerTest, SourceAvailabilityDefaultsToNoCameraAndCanBeChanged) {
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::SavedPhotosAlbum));
    ImagePickerController::setSourceTypeAvailable(Source::Camera, true);
    ImagePickerController::setSourceTypeAvailable(Source::PhotoLibrary, false);
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary));
    ImagePickerController::resetSourceAvailability();
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::Camera));
}

TEST_F(ImagePickerTest, FinishesWithEditedAndOriginalImagesAsEditingAllows) {
    // Without editing, the cropped image is ignored. With editing but no edited image, editedImage
    // falls back to the original photo.
    const struct {
        bool editing;
        std::shared_ptr<ui::Image> edited;
        std::string expectEdited;  // "" for none
    } cases[] = {{false, cropped, ""}, {true, cropped, "cropped"}, {true, nullptr, "photo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editing);
        screen->picked.clear();
        auto picker = present(c.editing);
        picker->finishWithImage(photo, c.edited);
        ASSERT_EQ(screen->picked.size(), 1u);
        const auto& info = screen->picked[0];
        EXPECT_EQ(info.mediaType, ImagePickerController::kMediaTypeImage);
        EXPECT_EQ(info.originalImage, photo);
        EXPECT_EQ(info.editedImage ? info.editedImage->name() : "", c.expectEdited);
        // Lets the dismissal started by the delegate finish, so the next round presents with
        // nothing on screen.
        advance(1);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
}

TEST_F(ImagePickerTest, NonImageAndCancelReachTheDelegate) {
    auto picker = present(false);
    picker->finishWithNonImage(ImagePickerController::kMediaTypeMovie, "file:///tmp/clip.mov");
    ASSERT_EQ(screen->picked.size(), 1u);
    EXPECT_EQ(screen->picked[0].mediaType, "public.movie");
    EXPECT_EQ(screen->picked[0].originalImage, nullptr);
    EXPECT_EQ(screen->picked[0].editedImage, nullptr);
    advance(1);

    // Both cancel paths are tried: the override dismisses the picker itself, and the other defers
    // to the base delegate.
    for (bool overrideCancel : {true, false}) {
        screen->overrideCancel = overrideCancel;
        auto again = present(false);
        again->cancel();
        advance(1);
        EXPECT_EQ(screen->presentedViewController(), nullptr) << "dismissed either way";
    }
    // Two cancels, yet still only the one non-image pick, so cancelling reports nothing as picked.
    EXPECT_EQ(screen->cancels, 2);
    EXPECT_EQ(screen->picked.size(), 1u);
}

TEST(PasteboardTest, GeneralStringIsSetAndCounted) {
    auto& board = ui::Pasteboard::general();
    // general() returns the one shared board, so it is cleared first and again at the end to keep
    // its contents from leaking between tests.
    board.clear();
    EXPECT_FALSE(board.hasStrings());
    const auto before = board.changeCount();
    board.setString("INVITE42");
    EXPECT_EQ(board.string(), std::optional<std::string>("INVITE42"));
    EXPECT_EQ(&ui::Pasteboard::general(), &board);
    board.setString("");
    EXPECT_EQ(board.string(), std::optional<std::string>(""));
    // Each setString adds one to changeCount, the empty string included.
    EXPECT_EQ(board.changeCount(), before + 2);
    board.clear();
}

TEST(MoviePlayerControllerTest, PlayPauseAndStop) {
    ui::MoviePlayerController player("https://video.example/a.mp4");
    EXPECT_NE(player.view(), nullptr);
    EXPECT_EQ(player.playbackState(), ui::MoviePlayerController::PlaybackState::Stopped);
    // Pausing a stopped player leaves it Stopped; Paused only follows playing.
    player.pause();
    EXPECT_EQ(player.playbackState(), ui::MoviePlayerController::PlaybackState::Stopped);
    player.play();
    EXPECT_TRUE(player.isPlaying());
    player.pause();
    EXPECT_EQ(player.playbackState(), ui::MoviePlayerController::PlaybackState::Paused);
    player.play();
    // Changing the content URL while playing stops the player.
    player.setContentUrl("https://video.example/b.mp4");
    EXPECT_EQ(player.playbackState(), ui::MoviePlayerController::PlaybackState::Stopped);
}

}  // namespace
