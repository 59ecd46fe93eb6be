// Sharing a room from its toolbar: the panel by the installed apps, the content request, what
// each target is given, and the picture fetched over HTTP (or not to be had).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomToolsFixture.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "live/LiveToolBar.h"
#include "live/RoomShare.h"
#include "live/RoomTaskFlows.h"
#include "live/TovuLiveAnchorView.h"
#include "shell/ShareAlertView.h"
#include "shell/ShareButton.h"
#include "shell/SharePanel.h"
#include "support/TouchDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Window.h"
#include "webimage/FakeImageFetcher.h"
#include "widgets/HintAlertView.h"

namespace {

using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using social::Platform;

// Drives the room's share button end to end against the fixture server and the recording share
// kit. A tap on the toolbar icon presents a sheet whose entries follow the installed apps. A
// choice sends one content request, and its reply, with the picture when it can be fetched,
// becomes one recorded post. The helpers keep the order each test needs: open the panel, tap a
// target, wait for the requests out so far to be answered, then run the loop until the kit records
// a post. Cases cover the app mix, each target's share data, pictures that cannot be had, a
// refused reply, a notice held behind the panel, and a post whose screen has gone.
constexpr const char* kContentText = "精彩直播进行中，点击进入直播间";
// Posts and share data are compared against these two texts; the picture test replies with the
// same pair so that only the picture varies between its cases.
constexpr const char* kTitle = "正在Quenvox直播，快来围观";

class RoomShareTest : public roomtest::RoomToolsTest {
protected:
    void SetUp() override {
        RoomToolsTest::SetUp();
        // The cover is read from the fixture bundle and served as real PNG bytes at
        // /images/cover-room1.png; the share-data test expects post.imageSize, so it relies on
        // that picture being fetched.
        const auto path = foundation::Bundle::main().pathForResource("cover-room1", "png", "fixtures");
        ASSERT_TRUE(path);
        const auto bytes = foundation::FileUtil::readFile(*path);
        ASSERT_TRUE(bytes);
        server.reply("/images/cover-room1.png", qvtest::FixtureServer::Reply{.body = *bytes, .contentType = "image/png"});
    }

    std::shared_ptr<shell::ShareAlertView> panel() {
        // The panel is the content view of the sheet presented on the app window; null when no
        // sheet shows or the sheet holds something else, which is how the tests check that the
        // panel has gone.
        auto sheet = WidgetFinder::presentedSheet(*appWindow());
        return sheet ? std::dynamic_pointer_cast<shell::ShareAlertView>(sheet->contentView()) : nullptr;
    }
    std::shared_ptr<shell::ShareAlertView> openPanel(const std::shared_ptr<live::TovuLiveAnchorView>& overlay) {
        EXPECT_TRUE(TouchDriver::tap(overlay->toolbar()->icon(live::TovuLiveAnchorView::kShareButton)));
        settle();
        return panel();
    }
    // Taps the panel's entry for `target` and waits for the post (or for the kit to stay quiet).
    bool choose(const std::shared_ptr<shell::ShareAlertView>& shown, const std::string& target) {
        auto button = qvtest::ViewFinder::byAccessibilityId(shown, target);
        if (!button || !TouchDriver::tap(button)) return false;
        // awaitReplies is given the request count at this moment, so it waits for the content
        // request the tap started; runUntil then polls up to kWait for the kit's first post, and
        // false means nothing was posted.
        EXPECT_TRUE(awaitReplies(server.requestCount()));
        return loop().runUntil([] { return !kit().posts().empty(); }, kWait);
    }
};

TEST_F(RoomShareTest, ThePanelOffersTheInstalledAppsOnly) {
    struct Case {
        std::vector<Platform> installed;
        std::vector<std::string> titles;
    };
    // Each case pairs the installed apps with the entry titles in panel order: WeChat yields two
    // entries (session and timeline), and the order does not follow the install list, so {Weibo,
    // QQ} still gives QQ before Weibo.
    const Case cases[] = {
        {{Platform::WeChat, Platform::QQ, Platform::Weibo}, {"微信好友", "朋友圈", "QQ", "微博"}},
        {{Platform::QQ}, {"QQ"}},
        {{Platform::WeChat}, {"微信好友", "朋友圈"}},
        {{Platform::Weibo, Platform::QQ}, {"QQ", "微博"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.titles.size() << " entries");
        install(c.installed);
        // Entering here and leaving at the end of each round gives every case its own overlay and
        // panel.
        auto overlay = viewerOverlay();
        ASSERT_TRUE(overlay);
        auto shown = openPanel(overlay);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->titles(), c.titles);
        EXPECT_EQ(shown->titleLabel()->text(), shell::SharePanel::kHeading);
        auto sheet = WidgetFinder::presentedSheet(*appWindow());
        EXPECT_TRUE(sheet->closesOnBackgroundTap());
        EXPECT_NE(overlay->notiAlertController(), sheet) << "the panel is not the room's dialog";
        // A background tap must close the sheet, and panel() then finds nothing.
        EXPECT_TRUE(sheet->tapBackground());
        settle();
        EXPECT_FALSE(panel());
        leaveRoom();
    }
}

TEST_F(RoomShareTest, WithNoAppInstalledTheScreenToastsAndNoPanelShows) {
    install({});
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    openPanel(overlay);
    EXPECT_FALSE(panel());
    // With nothing installed, the tap toasts kNoAppText on the owning screen, and no content
    // request is sent.
    EXPECT_EQ(WidgetFinder::toastTexts(overlayScreen()->view()), std::vector<std::string>{shell::SharePanel::kNoAppText});
    EXPECT_TRUE(requestsTo("/open/generalContent").empty());
}

TEST_F(RoomShareTest, EachTargetGetsItsShareDataAndTheLinkResourceAllButMoments) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto shown = openPanel(overlay);
    ASSERT_TRUE(shown);
    const std::string link = server.baseUrl() + "/share/room";
    // The targets are the accessibility ids of the panel's entries; every one posts the content
    // text and a picture, and every one except wxtimeline also gets a web-link resource to `link`.
    for (const char* target : {"wxsession", "wxtimeline", "qq", "sina"}) {
        SCOPED_TRACE(target);
        kit().clearPosts();
        // Posts and requests are cleared each round, so the size-1 checks count only this choice.
        server.clearRequests();
        ASSERT_TRUE(choose(shown, target));
        const auto asked = requestsTo("/open/generalContent");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(bodyField(asked[0], "gcType"), "1");
        EXPECT_EQ(bodyField(asked[0], "userid"), roomtest::kViewerId);
        EXPECT_FALSE(bodyField(asked[0], "roomId")) << "the server decides what is shared";
        EXPECT_FALSE(bodyField(asked[0], "taskId"));

        ASSERT_EQ(kit().posts().size(), 1u);
        const auto& post = kit().posts()[0];
        EXPECT_EQ(post.target, target);
        EXPECT_EQ(post.text, kContentText);
        EXPECT_TRUE(post.imageSize) << "the picture was fetched";
        if (std::string(target) == "wxtimeline") {
            EXPECT_FALSE(post.resource);
        } else {
            ASSERT_TRUE(post.resource);
            EXPECT_EQ(post.resource->kind, social::LinkResource::kWebLink);
            EXPECT_EQ(post.resource->url, link);
        }
        const auto& data = post.shareData;
        if (std::string(target) == "wxsession") {
            EXPECT_EQ(data.weChatSession.title, kTitle);
            EXPECT_EQ(data.weChatSession.link, link);
        } else if (std::string(target) == "wxtimeline") {
            EXPECT_EQ(data.weChatTimeline.title, kTitle);
            EXPECT_EQ(data.weChatTimeline.link, link);
        } else if (std::string(target) == "qq") {
            EXPECT_EQ(data.qq.title, kTitle);
            EXPECT_EQ(data.qq.link, link);
        } else {
            // Weibo's data has no link field: the title goes in as text, together with the
            // picture.
            EXPECT_EQ(data.weibo.text, kTitle);
            EXPECT_TRUE(data.weibo.image);
        }
        settle();
        EXPECT_EQ(panel(), shown) << "a choice leaves the panel open";
    }
}

TEST_F(RoomShareTest, APictureThatCannotBeHadStillPostsWithoutOne) {
    // Five ways to lack a picture: a 404, bytes that are not an image, a non-http address, a local
    // path and an empty img. Each must still post the text with no imageSize, and the local path
    // must never reach the server.
    server.reply("/images/missing.png", qvtest::FixtureServer::Reply{.status = 404, .body = "", .contentType = ""});
    server.reply("/images/broken.png", qvtest::FixtureServer::Reply{.body = "not a picture", .contentType = "image/png"});
    struct Case {
        const char* what;
        std::string img;
    };
    const Case cases[] = {
        {"not found", server.baseUrl() + "/images/missing.png"},
        {"not a picture", server.baseUrl() + "/images/broken.png"},
        {"no http address", "ftp://127.0.0.1/cover.png"},
        {"a file path", "/etc/passwd"},
        {"none", ""},
    };
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto shown = openPanel(overlay);
    ASSERT_TRUE(shown);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit().clearPosts();
        // replyOnce replaces the content reply for this round only, carrying the case's img.
        server.replyOnce(api("/open/generalContent"),
                         ok(nlohmann::json{{"title", kTitle}, {"content", kContentText}, {"img", c.img}, {"url", "http://x/s"}}
                                .dump()));
        ASSERT_TRUE(choose(shown, "qq"));
        ASSERT_EQ(kit().posts().size(), 1u);
        EXPECT_FALSE(kit().posts()[0].imageSize);
        EXPECT_EQ(kit().posts()[0].text, kContentText);
    }
    // The server must have seen no request for the local path.
    EXPECT_TRUE(server.requestsFor("/etc/passwd").empty());
}

TEST_F(RoomShareTest, ARefusedContentRequestToastsAndPostsNothing) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto shown = openPanel(overlay);
    ASSERT_TRUE(shown);
    server.replyOnce(api("/open/generalContent"), fixtureReply("/open/generalContent", "refused"));
    auto button = qvtest::ViewFinder::byAccessibilityId(shown, "wxsession");
    ASSERT_TRUE(TouchDriver::tap(button));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    // Half a second on the clock after the refused reply gives the failure toast time to show.
    advance(0.5);
    EXPECT_TRUE(kit().posts().empty());
    EXPECT_EQ(WidgetFinder::toastTexts(overlayScreen()->view()), std::vector<std::string>{"获取失败"});
}

TEST_F(RoomShareTest, ATaskNoticeThatArrivesWhileThePanelIsUpShowsWhenThePanelGoes) {
    // Registers the task hooks so that a task notice can open its hint in this room.
    live::RoomTaskFlows::registerHooks();
    auto overlay = hostRoom();
    ASSERT_TRUE(overlay);
    auto shown = openPanel(overlay);
    ASSERT_TRUE(shown);
    // A type "1" notice for room 30001 arrives while the share sheet is up; it must be held rather
    // than shown over the panel.
    injectNotice("1", {{"roomId", "30001"}, {"taskId", "t8"}, {"rewardAmt", "66"}, {"sName", "点歌的人"},
                       {"content", "来一首成都"}, {"rewardSource", "2"}});
    settle();
    EXPECT_EQ(panel(), shown) << "the panel stays until the host closes it";
    EXPECT_FALSE(roomHint());

    ASSERT_TRUE(WidgetFinder::presentedSheet(*appWindow())->tapBackground());
    settle();
    auto hint = roomHint();
    ASSERT_TRUE(hint) << "the notice shows once the panel has gone";
    EXPECT_EQ(hint->alertType(), live::HintAlertView::kTaskNotice);
    // The hint's button 1 answers the task with exactly one inroomOpr request carrying the
    // notice's taskId and which=1.
    ASSERT_TRUE(tapHintButton(1));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    const auto answers = requestsTo("/confined/inroomOpr");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(bodyField(answers[0], "taskId"), "t8");
    EXPECT_EQ(bodyField(answers[0], "which"), "1");
}

TEST_F(RoomShareTest, APostWhoseScreenHasGoneIsDropped) {
    // The picture comes 2 s after it was asked for; the viewer leaves the room meanwhile.
    auto fetcher = std::make_shared<webimage::FakeImageFetcher>();
    // By default each fetch succeeds after 2.0 seconds, so exactly one fetch is still pending once
    // the tap's requests are answered.
    fetcher->setDefault({webimage::FakeImageFetcher::Behavior::Succeed, "", 2.0});
    shell::ShareImage::setFetcher(fetcher);
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto shown = openPanel(overlay);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(shown, "qq")));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    ASSERT_EQ(fetcher->pendingCount(), 1u);
    // The test drops its own references to the overlay and the panel before leaving; after
    // leaveRoom the fetch has finished, yet the kit must record no post.
    overlay.reset();
    shown.reset();
    leaveRoom();
    EXPECT_EQ(fetcher->pendingCount(), 0u) << "the picture came";
    EXPECT_TRUE(kit().posts().empty());
}

}  // namespace
