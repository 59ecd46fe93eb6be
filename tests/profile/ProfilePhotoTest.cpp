// The own profile page's picture changes: the menu, the picker, the upload on the loopback
// cloud store and the profile edit that follows, in every way they end.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UserInfoFixture.h"
#include "foundation/Json.h"
#include "profile/UserInfoHeaderView.h"
#include "profile/UserInfoRows.h"
#include "shell/AppImageLoader.h"
#include "webimage/WebImageLoader.h"

namespace {

using profile::UserInfoRows;
using profile::UserInfoViewController;
using qvtest::FixtureServer;
using Source = ui::ImagePickerController::SourceType;

constexpr const char* kUploadedKey = "2026-01-01/7071.jpg";
const std::string kUploadedUrl = std::string(userinfotest::kStorage) + "/" + kUploadedKey;

// Built on UserInfoTest, which supplies openPage, the menu and picker finders, choose and the
// fixture server.
class ProfilePhotoTest : public userinfotest::UserInfoTest {
protected:
    void SetUp() override {
        UserInfoTest::SetUp();
        // Every upload succeeds with the key unless a test queues a single reply of its own with
        // replyOnce.
        server.reply("/upload", FixtureServer::Reply::json(std::string(R"({"key":")") + kUploadedKey + R"("})"));
    }

    // The menu from the header's avatar (avatar) or the cover row (cover).
    void openMenu(const std::shared_ptr<UserInfoViewController>& page, bool avatar) {
        // The table is scrolled to the top first so the header's avatar is on screen to be tapped.
        if (avatar) {
            page->tableView()->setContentOffset({0, 0});
            settle();
            ASSERT_TRUE(qvtest::TouchDriver::tap(page->headerView()->avatarImageView()));
            settle();
        } else {
            tapRow(page, ui::IndexPath::forRow(UserInfoRows::kCoverRow, UserInfoRows::kBaseSection));
        }
        // Both paths must end with the menu up; a failed ASSERT here only leaves this helper, and
        // the test goes on.
        ASSERT_TRUE(photoMenu());
    }

    // From the menu through the library to a picked photo.
    void pick(const std::shared_ptr<UserInfoViewController>& page, bool avatar, const std::shared_ptr<ui::Image>& image) {
        openMenu(page, avatar);
        choose(UserInfoViewController::kPhotoLibraryTitle);
        auto shown = picker();
        ASSERT_TRUE(shown) << "no picker";
        // Acts as the user picking the image; settling lets the page's delegate handle it and
        // start the upload.
        shown->finishWithImage(image);
        settle();
    }

    // The body the profile edit sent, as JSON.
    foundation::Json editBody(std::size_t i = 0) const {
        // i picks the i-th edit sent; with fewer edits, or a body that does not parse, an empty
        // Json is returned, so comparisons fail instead of reading out of range.
        const auto edits = requestsTo("/confined/editMyInfo");
        foundation::Json body;
        if (i < edits.size()) foundation::parseJsonObject(edits[i].body, body);
        return body;
    }
};

TEST_F(ProfilePhotoTest, TheMenuOffersItsThreeEntriesAndCloses) {
    auto page = openPage();
    openMenu(page, true);
    std::vector<std::string> titles;
    for (const auto& label : photoMenu()->allLabels()) titles.push_back(label->text());
    EXPECT_EQ(titles, (std::vector<std::string>{"拍照", "从相册中选择", "取消"}));
    EXPECT_EQ(page->photoType(), UserInfoViewController::kPhotoAvatar);
    EXPECT_EQ(page->avatarImageView(), page->headerView()->avatarImage());
    EXPECT_EQ(page->alertController()->style(), ui::AlertPresenter::Style::ActionSheet);
    choose(UserInfoViewController::kCancelTitle);
    EXPECT_FALSE(photoMenu());
    EXPECT_FALSE(picker());
    // A tap beside it closes it too.
    openMenu(page, false);
    EXPECT_EQ(page->photoType(), UserInfoViewController::kPhotoCover);
    // The second way to close: a tap on the sheet's background, with the cover menu this time.
    ASSERT_TRUE(qvtest::WidgetFinder::presentedSheet(*appWindow())->tapBackground());
    settle();
    EXPECT_FALSE(photoMenu());
    // Opening and closing the menu twice adds no request to the one made when the page opened.
    EXPECT_EQ(server.requestCount(), 1u) << "nothing but the tags";
}

// The camera entry needs the camera; the library entry opens a picker when either the library or
// the saved album is there, and its source is PhotoLibrary even with the album alone.
TEST_F(ProfilePhotoTest, SourcesThatAreMissingAreToldAndOpenNoPicker) {
    struct Case {
        const char* name;
        bool camera;
        bool library;
        bool album;
        const char* entry;
        const char* toast;  // nullptr: the picker opens
        Source source;
    };
    const std::vector<Case> cases = {
        {.name = "no camera", .camera = false, .library = true, .album = true, .entry = "拍照", .toast = "设备不支持相机",
         .source = Source::Camera},
        {.name = "a camera", .camera = true, .library = true, .album = true, .entry = "拍照", .toast = nullptr,
         .source = Source::Camera},
        {.name = "neither library nor album", .camera = true, .library = false, .album = false, .entry = "从相册中选择",
         .toast = "设备不支持相册或者图库", .source = Source::PhotoLibrary},
        {.name = "the album alone", .camera = false, .library = false, .album = true, .entry = "从相册中选择",
         .toast = nullptr, .source = Source::PhotoLibrary},
    };
    auto page = openPage();
    // One page serves every case; each case sets all three sources anew, so no availability
    // carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ImagePickerController::setSourceTypeAvailable(Source::Camera, c.camera);
        ui::ImagePickerController::setSourceTypeAvailable(Source::PhotoLibrary, c.library);
        ui::ImagePickerController::setSourceTypeAvailable(Source::SavedPhotosAlbum, c.album);
        openMenu(page, true);
        choose(c.entry);
        EXPECT_FALSE(photoMenu()) << "the menu closes first";
        auto shown = picker();
        if (c.toast) {
            EXPECT_FALSE(shown);
            EXPECT_EQ(qvtest::WidgetFinder::toastTexts(page->view()).back(), c.toast);
        } else {
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->sourceType(), c.source);
            EXPECT_EQ(shown->mediaTypes(), std::vector<std::string>{ui::ImagePickerController::kMediaTypeImage});
            EXPECT_FALSE(shown->allowsEditing());
            EXPECT_EQ(shown->delegate(), static_cast<ui::ImagePickerDelegate*>(page.get()));
            // Cancelled: the picker goes and nothing is sent.
            shown->cancel();
            settle();
            EXPECT_FALSE(picker());
        }
    }
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ProfilePhotoTest, ANewAvatarIsShownAtOnceUploadedAndSavedAlone) {
    auto page = openPage();
    auto refreshed = userinfotest::demoRecord();
    refreshed.avatar = kUploadedUrl;
    // Replies are queued in the order the chain asks: the edit is accepted, then the refreshed
    // record carries the new avatar into the signed-in user.
    server.replyOnce(api("/confined/editMyInfo"), ok());
    server.replyOnce(api("/confined/getUserData"), ok(foundation::ModelMapper::toJsonText(refreshed)));

    // The upload is held until the page has been looked at.
    server.replyOnce("/upload", {.body = std::string(R"({"key":")") + kUploadedKey + R"("})", .delaySeconds = 30});
    const auto image = photo();
    pick(page, true, image);
    EXPECT_FALSE(picker()) << "the picker has gone";
    EXPECT_EQ(page->headerView()->avatarImage()->image(), image) << "shown before the upload ends";
    EXPECT_EQ(waitingText(page), "加载中");

    // Once the held upload has been asked for, releasing it lets the rest of the chain run, and
    // awaitAll waits for its replies.
    ASSERT_TRUE(server.waitForRequests(2, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitAll(4));
    const auto uploads = server.requestsFor("/upload");
    ASSERT_EQ(uploads.size(), 1u);
    const auto jpeg = image->jpegData(1.0);
    // The token must be the one the fixture's server hands out.
    EXPECT_EQ(uploads[0].field("file")->content, std::string(jpeg.begin(), jpeg.end())) << "JPEG at quality 1.0";
    EXPECT_EQ(uploads[0].field("token")->content, "tok-1");
    EXPECT_EQ(editBody(), foundation::Json({{"avatar", kUploadedUrl}})) << "the avatar and nothing else";
    EXPECT_EQ(waitingText(page), "");
    EXPECT_EQ(toastTexts(page), std::vector<std::string>{"修改头像成功"});
    EXPECT_EQ(page->headerView()->avatarImage()->image(), image);
    // The signed-in record takes the avatar from the refreshed record fetched after the edit.
    EXPECT_EQ(shell::QVAPPSingleton::instance().currentLoginUserInfo()->avatar, kUploadedUrl);
}

TEST_F(ProfilePhotoTest, ANewCoverIsSavedAloneAndTheCoverRowShowsIt) {
    auto page = openPage();
    auto refreshed = userinfotest::demoRecord();
    refreshed.liveCoverUrl = kUploadedUrl;
    server.replyOnce(api("/confined/editMyInfo"), ok());
    server.replyOnce(api("/confined/getUserData"), ok(foundation::ModelMapper::toJsonText(refreshed)));
    // Kept so the cover change can be shown not to touch the header's avatar.
    const auto headerAvatar = page->headerView()->avatarImage()->image();

    pick(page, false, photo());
    ASSERT_TRUE(awaitAll(4));
    EXPECT_EQ(editBody(), foundation::Json({{"coverUrl", kUploadedUrl}}));
    EXPECT_EQ(toastTexts(page), std::vector<std::string>{"修改直播封面成功"});
    EXPECT_EQ(waitingText(page), "");
    auto cover = cellAt(page, ui::IndexPath::forRow(UserInfoRows::kCoverRow, UserInfoRows::kBaseSection));
    // The loader was last asked for the uploaded URL on the cover row's right image, so the row
    // shows the new cover.
    EXPECT_EQ(shell::AppImageLoader::shared()->lastUrl(cover->rightImageView().get()), kUploadedUrl);
    EXPECT_EQ(page->headerView()->avatarImage()->image(), headerAvatar) << "the header's avatar is left alone";
}

// The cases cover an upload refused with 500, so no edit is sent, an edit refused with a message
// that becomes the toast, and an edit answered 503 in plain text, where any toast will do.
TEST_F(ProfilePhotoTest, EveryFailureToastsHidesTheOverlayAndPutsTheSavedAvatarBack) {
    struct Case {
        const char* name;
        bool avatar;
        FixtureServer::Reply upload;
        std::optional<FixtureServer::Reply> edit;  // none: the edit is never sent
        const char* toast;
    };
    // The successful upload reply, used by the cases where it is the edit that fails.
    const auto key = FixtureServer::Reply::json(std::string(R"({"key":")") + kUploadedKey + R"("})");
    const std::vector<Case> cases = {
        {"avatar upload refused", true, FixtureServer::Reply::json("{}", 500), std::nullopt, "头像上传失败，请重新上传"},
        {"cover upload refused", false, FixtureServer::Reply::json("{}", 500), std::nullopt,
         "直播封面上传失败，请重新上传"},
        {"avatar change refused", true, key, refused("头像不合规"), "头像不合规"},
        {"cover change refused", false, key, refused("封面不合规"), "封面不合规"},
        {"avatar change not delivered", true, key, FixtureServer::Reply{.status = 503, .body = "busy", .contentType = "text/plain"},
         nullptr},
    };
    auto page = openPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is reused, so requests are cleared for each case's count of edits to start at
        // zero.
        server.clearRequests();
        server.replyOnce("/upload", c.upload);
        // A failed upload asks for a fresh token.
        server.reply(api("/confined/getQiniuConf"), ok(R"({"token":"tok-1"})"));
        if (c.edit) server.replyOnce(api("/confined/editMyInfo"), *c.edit);
        const auto image = photo();
        pick(page, c.avatar, image);
        ASSERT_TRUE(awaitAll(2));
        EXPECT_EQ(waitingText(page), "") << "the overlay is hidden";
        const auto toasts = toastTexts(page);
        ASSERT_FALSE(toasts.empty());
        if (c.toast) {
            EXPECT_EQ(toasts.back(), c.toast);
        }
        EXPECT_EQ(requestsTo("/confined/editMyInfo").size(), c.edit ? 1u : 0u);
        auto avatar = page->headerView()->avatarImage();
        // After any failure the header goes back to the saved avatar URL and the signed-in record
        // keeps it.
        EXPECT_NE(avatar->image(), image) << "the picked picture was not saved";
        EXPECT_EQ(shell::AppImageLoader::shared()->lastUrl(avatar.get()), userinfotest::kAvatarUrl);
        EXPECT_EQ(shell::QVAPPSingleton::instance().currentLoginUserInfo()->avatar, userinfotest::kAvatarUrl);
        // Letting the toasts expire makes the next case's non-empty check see only its own toasts.
        advance(3);  // the toasts go
    }
}

TEST_F(ProfilePhotoTest, APictureUploadedAfterThePageWasLeftIsStillSaved) {
    auto page = openPage();
    // The weak pointer proves the page is freed before the upload finishes.
    std::weak_ptr<UserInfoViewController> weakPage = page;
    server.replyOnce("/upload", {.body = std::string(R"({"key":")") + kUploadedKey + R"("})", .delaySeconds = 30});
    server.replyOnce(api("/confined/editMyInfo"), ok());
    // The refresh after the edit is refused, yet no toast may show, as the page is gone.
    server.replyOnce(api("/confined/getUserData"), refused("忙"));
    pick(page, true, photo());
    ASSERT_TRUE(server.waitForRequests(2, kWait));
    // The user goes back while the picture is on its way.
    navigation()->popViewController(false);
    page.reset();
    settle();
    EXPECT_TRUE(weakPage.expired());

    // The held upload is released only after the page is gone; the edit with the avatar is still
    // sent.
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitAll(4));
    EXPECT_EQ(editBody(), foundation::Json({{"avatar", kUploadedUrl}}));
    EXPECT_TRUE(qvtest::WidgetFinder::windowToasts().empty());
}

}  // namespace
