#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "image/Bitmap.h"
#include "image/PngCodec.h"
#include "shell/AppImageLoader.h"
#include "shell/ImageExtension.h"
#include "shell/ImageViewAvatar.h"
#include "support/BackgroundWorkTest.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/ViewAnimation.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace {

using shell::AppImageLoader;
using shell::ImageViewAvatar;
using webimage::FakeImageFetcher;
using webimage::WebImageLoader;
using Behavior = FakeImageFetcher::Behavior;

const std::string kAvatar = "http://127.0.0.1:9/avatar.png";
const std::string kOther = "http://127.0.0.1:9/other.png";
const std::string kBroken = "http://127.0.0.1:9/broken.png";

image::Bitmap picture() {
    image::Bitmap b(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            b.setPixel(x, y,
                       {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 128, 255});
    return b;
}

std::string pngBytes(const image::Bitmap& bitmap) {
    const auto bytes = image::PngCodec::encode(bitmap);
    return {bytes.begin(), bytes.end()};
}

// "img:NAME" gives a stand-in image named NAME; anything else goes to the real decoder.
std::shared_ptr<ui::Image> decode(const std::string& bytes) {
    if (bytes.rfind("img:", 0) == 0) return ui::Image::make(bytes.substr(4), {10, 10});
    return WebImageLoader::defaultDecoder()(bytes);
}

class ImageViewAvatarTest : public BackgroundWorkTest {
protected:
    void SetUp() override {
        BackgroundWorkTest::SetUp();
        fetcher = std::make_shared<FakeImageFetcher>();
        fetcher->setDefault({Behavior::Fail, "", 1.0});
        AppImageLoader::setShared(
            std::make_shared<WebImageLoader>(fetcher, decode, WebImageLoader::Options{}));
    }
    void TearDown() override {
        AppImageLoader::reset();
        BackgroundWorkTest::TearDown();
    }
    void serve(const std::string& url, std::string bytes, double latency = 1.0) {
        fetcher->script(url, {Behavior::Succeed, std::move(bytes), latency});
    }

    std::shared_ptr<FakeImageFetcher> fetcher;
    std::shared_ptr<ui::ImageView> view = ui::ImageView::make({0, 0, 60, 60});
};

TEST_F(ImageViewAvatarTest, RoundAvatarKeepsThePlaceholderWhenTheImageCannotBeLoaded) {
    struct Case {
        const char* name;
        std::string url;
        FakeImageFetcher::Script script;
    };
    const std::vector<Case> cases = {
        {"fetch fails", kBroken, {Behavior::Fail, "", 1.0}},
        {"bytes are no image", kBroken, {Behavior::Succeed, "<html>not found</html>", 1.0}},
        {"no address", "", {}},
        {"not a web address", "file:///etc/passwd", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto avatar = ui::ImageView::make({0, 0, 60, 60});
        avatar->setImage(ui::Image::make("previous", {10, 10}));
        fetcher->script(c.url, c.script);
        ImageViewAvatar::setHeader(avatar, c.url);
        EXPECT_EQ(avatar->shownImageName(), "defaultManIcon");
        advance(2.0);
        EXPECT_EQ(avatar->shownImageName(), "defaultManIcon");
        EXPECT_TRUE(avatar->clipsToBounds());
        EXPECT_EQ(avatar->layer()->cornerRadius(), 30);
    }
}

TEST_F(ImageViewAvatarTest, AvatarsShowTheLoadedImageRoundOrNot) {
    serve(kAvatar, "img:face");
    ImageViewAvatar::setHeader(view, kAvatar);
    advance(1.0);
    EXPECT_EQ(view->shownImageName(), "face");

    auto square = ui::ImageView::make({0, 0, 80, 40});
    ImageViewAvatar::setHeaderNoCircle(square, kAvatar);  // from memory now
    EXPECT_EQ(square->shownImageName(), "face");
    EXPECT_FALSE(square->clipsToBounds());
    EXPECT_EQ(square->layer()->cornerRadius(), 0);

    // A new address replaces the old one: the older, slower reply never shows.
    serve(kOther, "img:other", 0.5);
    serve(kBroken, "img:late", 3.0);
    auto cell = ui::ImageView::make({0, 0, 40, 40});
    ImageViewAvatar::setHeader(cell, kBroken);
    ImageViewAvatar::setHeader(cell, kOther);
    advance(5.0);
    EXPECT_EQ(cell->shownImageName(), "other");
}

TEST_F(ImageViewAvatarTest, RoundAvatarStaysRoundWhateverSizeLayoutGivesItLater) {
    // Configured while still zero-sized (as in a cell's set-up, before layout), then placed by
    // constraints, resized in code and resized again inside an animation.
    auto cell = ui::View::make({0, 0, 320, 60});
    window()->addSubview(cell);
    auto avatar = ui::ImageView::make();
    cell->addSubview(avatar);
    ImageViewAvatar::setHeader(avatar, kAvatar);
    ImageViewAvatar::setHeader(avatar, kAvatar);  // a second call adds nothing
    ui::LayoutConstraintMaker::make(avatar, [](ui::LayoutConstraintMaker& make) {
        make.left().equalToSuperview().offset(10);
        make.centerY().equalToSuperview();
        make.size().equalTo(44);
    });
    runUntilIdle();
    EXPECT_EQ(avatar->frame().size, (ui::Size{44, 44}));
    EXPECT_EQ(avatar->layer()->cornerRadius(), 22);
    EXPECT_TRUE(avatar->clipsToBounds());

    avatar->setFrame({0, 0, 80, 80});
    EXPECT_EQ(avatar->layer()->cornerRadius(), 40);
    ui::ViewAnimation::animate(0.3, [&] { avatar->setFrame({0, 0, 30, 30}); });
    EXPECT_EQ(avatar->layer()->cornerRadius(), 15);

    // A plain avatar is not rounded.
    auto square = ui::ImageView::make();
    ImageViewAvatar::setHeaderNoCircle(square, kAvatar);
    square->setFrame({0, 0, 50, 50});
    EXPECT_EQ(square->layer()->cornerRadius(), 0);
}

TEST_F(ImageViewAvatarTest, BlurredHeaderKeepsTheCurrentImageUntilTheBlurredOneIsReady) {
    const image::Bitmap source = picture();
    serve(kAvatar, pngBytes(source));
    view->setImage(ui::Image::make("cover", {10, 10}));

    ImageViewAvatar::setHeaderBlur(view, kAvatar);
    EXPECT_EQ(view->shownImageName(), "cover");
    advance(0.9);
    EXPECT_EQ(view->shownImageName(), "cover");
    advance(0.2);
    ASSERT_NE(view->image(), nullptr);
    const auto expected = shell::ImageExtension::blurImage(ui::Image::fromBitmap(source),
                                                           ImageViewAvatar::kHeaderBlurLevel);
    EXPECT_EQ(view->image()->rasterized(), expected->rasterized());
    EXPECT_NE(view->image()->rasterized(), source);

    // A failed download leaves the blurred picture in place.
    ImageViewAvatar::setHeaderBlur(view, kBroken);
    advance(2.0);
    EXPECT_EQ(view->image()->rasterized(), expected->rasterized());
}

TEST_F(ImageViewAvatarTest, OnlyTheNewestCallFinishesAView) {
    serve(kAvatar, pngBytes(picture()), 3.0);
    serve(kOther, "img:round", 1.0);

    // A blur still downloading does not cover a later round avatar...
    ImageViewAvatar::setHeaderBlur(view, kAvatar);
    ImageViewAvatar::setHeader(view, kOther);
    advance(5.0);
    EXPECT_EQ(view->shownImageName(), "round");

    // ...nor does a round avatar still loading cover a later blur, nor an older blur a newer one.
    auto other = ui::ImageView::make({0, 0, 60, 60});
    fetcher->script(kBroken, {Behavior::Succeed, "img:slow", 4.0});
    ImageViewAvatar::setHeader(other, kBroken);
    ImageViewAvatar::setHeaderBlur(other, kBroken);
    ImageViewAvatar::setHeaderBlur(other, kAvatar);
    advance(10.0);
    ASSERT_NE(other->image(), nullptr);
    EXPECT_NE(other->image()->bitmap(), nullptr);  // the blurred picture, not "slow"

    // A view that goes away while its blur downloads is simply dropped.
    auto gone = ui::ImageView::make({0, 0, 60, 60});
    ImageViewAvatar::setHeaderBlur(gone, kAvatar);
    std::weak_ptr<ui::ImageView> weakGone = gone;
    gone.reset();
    EXPECT_TRUE(weakGone.expired());
    advance(5.0);
    EXPECT_EQ(AppImageLoader::shared()->loadingCount(), 0u);
}

}  // namespace
