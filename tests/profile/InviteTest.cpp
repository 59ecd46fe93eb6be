// The invitation: the code and its copy, the share row by the installed apps, what each target
// is given, and the picture fetched while the screen goes on taking taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "profile/InviteViewController.h"
#include "image/PngCodec.h"
#include "support/RenderedPng.h"
#include "support/ServerError.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Pasteboard.h"
#include "ui/Screen.h"
#include "net/JsonResponseSerializer.h"

namespace {

using profile::InviteViewController;
using qvtest::FixtureServer;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using social::Platform;

// Every share asks kContentPath. The title, text, image and link below make up its answer in
// content(), and the tests compare posts against them.
constexpr const char* kContentPath = "/open/generalContent";
constexpr const char* kTitle = "邀请你一起来Quenvox看直播";
constexpr const char* kText = "看直播、发悬赏、交朋友，注册即可加入";
constexpr const char* kImage = "http://127.0.0.1/images/invite.png";
constexpr const char* kLink = "http://127.0.0.1/share/invite";

class InviteTest : public profiletest::ProfileTest {
protected:
    // SetUp installs three platforms, which gives four share buttons, and clears the pasteboard so
    // each copy check starts from a known state.
    void SetUp() override {
        ProfileTest::SetUp();
        install({Platform::WeChat, Platform::QQ, Platform::Weibo});
        ui::Pasteboard::general().clear();
    }
    // Decides which share targets the screen offers, as the row test shows case by case.
    static void install(const std::vector<Platform>& platforms) { qvtest::InstalledApps::only(platforms); }

    // Builds the content answer from the constants, with an empty msg.
    static std::string content() {
        return std::string(R"({"title":")") + kTitle + R"(","content":")" + kText + R"(","img":")" + kImage +
               R"(","url":")" + kLink + R"(","msg":""})";
    }
    // Opening the screen sends no content request; each share asks on its own.
    std::shared_ptr<InviteViewController> openInvite() {
        showRoot();
        return push(InviteViewController::make());
    }
    // Taps the share button of `platform` and waits for its content request's answer.
    void share(const std::shared_ptr<InviteViewController>& screen, const std::string& platform) {
        // Counting before the tap makes the wait cover this share's content reply only.
        const auto before = server.requestCount();
        ASSERT_TRUE(TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(screen->view(), platform)));
        ASSERT_TRUE(awaitReplies(before + 1));
    }
    // A long press on the background picture, held `seconds`.
    void longPress(const std::shared_ptr<InviteViewController>& screen, double seconds) {
        // The press is given in window coordinates, hence the conversion in besideTheCard.
        TouchDriver::longPress(appWindow(), besideTheCard(screen), seconds);
    }
    // A point of the background picture that nothing lies over.
    ui::Point besideTheCard(const std::shared_ptr<InviteViewController>& screen) {
        // A point in the background picture's own coordinates, converted to the window's for
        // TouchDriver.
        return screen->inviteBackgrondImageView()->convertPoint({100, 420}, appWindow().get());
    }
};

// The row grows by 90 per button: buttons are 60 wide at a 90 pitch starting at x 30, and 30 more
// follows the last one, so n buttons make 90n + 30 (1 gives 120, 2 give 210, 4 give 390).
TEST_F(InviteTest, TheShareRowHoldsTheInstalledAppsCentred) {
    struct Case {
        std::vector<Platform> installed;
        std::vector<std::string> buttons;  // platform values, left to right
        double width;
    };
    const std::vector<Case> cases = {
        {{}, {}, 0},
        {{Platform::QQ}, {"qq"}, 120},
        {{Platform::QQ, Platform::Weibo}, {"qq", "sina"}, 210},
        {{Platform::WeChat}, {"wxtimeline", "wxsession"}, 210},
        {{Platform::Weibo, Platform::WeChat, Platform::QQ}, {"wxtimeline", "wxsession", "qq", "sina"}, 390},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons.size());
        install(c.installed);
        {
            auto screen = openInvite();
            std::vector<std::string> ids;
            for (const auto& button : screen->shareButtons()) ids.push_back(button->accessibilityIdentifier());
            EXPECT_EQ(ids, c.buttons);
            if (c.buttons.empty()) {
                // With no installed targets the row view is never made, so it is null.
                EXPECT_FALSE(screen->contentIconsView()) << "nothing more is built";
            } else {
                const auto row = screen->contentIconsView()->frame();
                EXPECT_EQ(row.width(), c.width);
                EXPECT_EQ(row.height(), 60);
                EXPECT_DOUBLE_EQ(row.midX(), screen->iconsView()->bounds().width() / 2) << "centred";
                for (std::size_t i = 0; i < screen->shareButtons().size(); ++i) {
                    EXPECT_EQ(screen->shareButtons()[i]->frame(), (ui::Rect{30 + 90.0 * static_cast<double>(i), 0, 60, 60}));
                }
            }
        }
        releaseScreens();
    }
}

TEST_F(InviteTest, EachTargetGetsItsShareDataAndTheLinkResourceAllButMoments) {
    // Every fetch of kImage succeeds at once with fixture bytes, and server.reply answers every
    // content request, so each target in the loop gets the same data.
    shareImages().script(kImage, {webimage::FakeImageFetcher::Behavior::Succeed, fixturePictureBytes("avatar-demo"), 0});
    server.reply(api(kContentPath), ok(content()));
    auto screen = openInvite();
    for (const char* platform : {"wxtimeline", "wxsession", "qq", "sina"}) {
        SCOPED_TRACE(platform);
        // Posts and share data are reset before each target so its fields are checked from blank.
        kit().clearPosts();
        kit().shareData() = {};
        server.clearRequests();
        share(screen, platform);
        // The post comes only after the picture is fetched, so the wait is on posts rather than on
        // the server reply.
        ASSERT_TRUE(loop().runUntil([] { return !kit().posts().empty(); }, kWait));
        const auto asked = requestsTo(kContentPath);
        ASSERT_EQ(asked.size(), 1u);
        // The body carries the signed-in user's id from the fixture.
        EXPECT_EQ(asked[0].body, R"({"gcType":3,"userid":"10001"})");
        ASSERT_EQ(kit().posts().size(), 1u);
        const auto& post = kit().posts()[0];
        EXPECT_EQ(post.target, platform);
        EXPECT_EQ(post.text, kText);
        EXPECT_TRUE(post.imageSize) << "the picture was fetched";
        const auto& data = post.shareData;
        const std::string target = platform;
        // The timeline target gets no link resource and leaves the other targets' fields empty;
        // every other target gets the link as a resource and a filled weibo entry.
        if (target == "wxtimeline") {
            EXPECT_FALSE(post.resource);
            EXPECT_EQ(data.weChatTimeline.title, kTitle);
            EXPECT_EQ(data.weChatTimeline.link, kLink);
            EXPECT_EQ(data.weibo.text, "") << "Moments leave the other targets alone";
        } else {
            ASSERT_TRUE(post.resource);
            EXPECT_EQ(post.resource->url, kLink);
            EXPECT_EQ(data.weibo.text, kTitle);
            EXPECT_TRUE(data.weibo.image);
        }
        if (target == "wxsession") {
            EXPECT_EQ(data.weChatSession.title, kTitle);
        }
        if (target == "qq") {
            EXPECT_EQ(data.qq.link, kLink);
        }
        runUntilIdle();
        // An accepted post is logged and raises no toast.
        EXPECT_TRUE(logged(InviteViewController::kSharedLog)) << "an accepted post is only logged";
        EXPECT_TRUE(WidgetFinder::toastTexts(screen->view()).empty());
    }
}

TEST_F(InviteTest, AServerFailurePostsNothingAndAPictureFailureStillPosts) {
    auto screen = openInvite();
    struct Case {
        const char* name;
        FixtureServer::Reply reply;
        std::vector<std::string> toasts;
        bool posted;
    };
    // All cases share one screen; no picture is scripted for kImage in this test, so the ok case
    // fetches nothing and still posts.
    const std::vector<Case> cases = {
        {"refused", refused("获取失败"), {"获取失败"}, false},
        {"failed", FixtureServer::Reply::json("down", 500), {qvtest::ServerError::kText}, false},
        {"no picture to be had", ok(content()), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit().clearPosts();
        server.replyOnce(api(kContentPath), c.reply);
        share(screen, "qq");
        // The short advance and the idle run let the failed fetch or the failed reply finish
        // before toasts and posts are checked.
        advance(0.1);
        runUntilIdle();
        EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), c.toasts);
        ASSERT_EQ(kit().posts().size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_FALSE(kit().posts()[0].imageSize) << "posted without a picture";
        }
        // Lets this case's toast go before the next share.
        advance(3);
    }
}

TEST_F(InviteTest, TheScreenTakesTapsWhileAPictureLoads) {
    // Each picture arrives 5 s after it was asked for.
    shareImages().script(kImage, {webimage::FakeImageFetcher::Behavior::Succeed, fixturePictureBytes("avatar-demo"), 5});
    server.reply(api(kContentPath), ok(content()));
    auto screen = openInvite();
    share(screen, "qq");
    EXPECT_EQ(shareImages().pendingCount(), 1u);
    // Meanwhile the code is copied and a second share asks again.
    longPress(screen, 1.0);
    // The long press copies the code even though a fetch is still pending.
    EXPECT_EQ(ui::Pasteboard::general().string(), profiletest::kInviteCode);
    share(screen, "sina");
    // The second share asks for the content again rather than reusing the first answer.
    EXPECT_EQ(requestsTo(kContentPath).size(), 2u);
    EXPECT_TRUE(kit().posts().empty());
    advance(5);
    // Both posts arrive once the 5 seconds pass, in the order the shares were made.
    ASSERT_TRUE(loop().runUntil([] { return kit().posts().size() == 2; }, kWait));
    EXPECT_EQ(kit().posts()[0].target, "qq");
    EXPECT_EQ(kit().posts()[1].target, "sina");
}

TEST_F(InviteTest, APictureArrivingAfterTheScreenWentPostsNothing) {
    shareImages().script(kImage, {webimage::FakeImageFetcher::Behavior::Succeed, fixturePictureBytes("avatar-demo"), 5});
    server.reply(api(kContentPath), ok(content()));
    auto screen = openInvite();
    share(screen, "wxsession");
    // The screen is popped and the test's reference dropped before the picture arrives; the late
    // fetch must post nothing.
    navigation()->popViewController(false);
    settle();
    screen.reset();
    advance(5);
    runUntilIdle();
    EXPECT_TRUE(kit().posts().empty());
}

TEST_F(InviteTest, ALongPressCopiesTheCodeOncePerPress) {
    auto screen = openInvite();
    EXPECT_EQ(screen->inviteCodeLabel()->text(), profiletest::kInviteCode);
    const auto changes = ui::Pasteboard::general().changeCount();
    longPress(screen, 2.0);
    EXPECT_EQ(ui::Pasteboard::general().string(), profiletest::kInviteCode);
    // Holding for 2 seconds changes the pasteboard once, so the copy happens when the press begins
    // and is not repeated.
    EXPECT_EQ(ui::Pasteboard::general().changeCount(), changes + 1) << "copied when the press began, once";
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{InviteViewController::kCopiedText});
    // A short touch is no long press.
    advance(3);
    ASSERT_TRUE(TouchDriver::tapAt(appWindow(), besideTheCard(screen)));
    EXPECT_EQ(ui::Pasteboard::general().changeCount(), changes + 1);
    // On the code card, the press reaches the picture beneath.
    const auto card = screen->inviteCodeView()->frame();
    // The card's centre is converted from the screen's view to the window; a press there still
    // copies, raising the count to changes + 2.
    TouchDriver::longPress(appWindow(), screen->view()->convertPoint({card.midX(), card.midY()}, appWindow().get()), 1.0);
    EXPECT_EQ(ui::Pasteboard::general().changeCount(), changes + 2);
}

TEST_F(InviteTest, TheBarHidesWhileTheScreenShowsAndItsOwnBackButtonGoesBack) {
    auto screen = openInvite();
    // The bar is hidden while this screen shows; after the back button pops it, the screen below
    // shows its bar again.
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
    ASSERT_TRUE(TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(screen->view(), "inviteBackButton")));
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_FALSE(navigation()->isNavigationBarHidden()) << "the screen below has its bar again";
}

TEST_F(InviteTest, TheInvitationAsSeen) {
    auto screen = openInvite();
    expectSeen("profile/invitation", screen->view());
    // The whole window is rendered so pixels can be read below the share buttons.
    const auto png = qvtest::RenderedPng::of(*appWindow());

    // Each grey caption stands on white, and its icon's disc ends above it: a white line runs
    // between the picture and the caption's text.
    const auto picture = image::PngCodec::decode(png);
    ASSERT_TRUE(picture);
    auto whiteAt = [&](ui::Point p) {
        const auto pixel = picture->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        // A pixel counts as white only when all three channels are above 245, which leaves room
        // for antialiasing.
        return pixel.r > 245 && pixel.g > 245 && pixel.b > 245;
    };
    // The three platforms installed in SetUp give four buttons, as the row test shows.
    ASSERT_EQ(screen->shareButtons().size(), 4u);
    for (const auto& button : screen->shareButtons()) {
        SCOPED_TRACE(button->accessibilityIdentifier());
        const ui::Rect frame = button->convertRect(button->bounds(), nullptr);
        // Sampled 1 point in from the left edge and 10 up from the bottom, beside the caption's
        // text.
        EXPECT_TRUE(whiteAt({frame.minX() + 1, frame.maxY() - 10})) << "beside the caption's text";
        // 39 below the top falls in the white gap under the disc, while 35 below the top still
        // falls on the disc.
        EXPECT_TRUE(whiteAt({frame.midX(), frame.minY() + 39})) << "between the disc and the caption";
        EXPECT_FALSE(whiteAt({frame.midX(), frame.minY() + 35})) << "the disc's lower edge";
    }
}

}  // namespace
