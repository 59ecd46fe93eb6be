/*
 * Covers posting to share targets: recorded posts, refused posts, presenters freed before
 * completion, silent platforms and the running app's confirmation alert. A PostScript passed to
 * scriptPosts decides the outcome without screens. Passing nullopt returns to the path that shows
 * a confirmation alert over the presenter. Completions arrive through sink() into codes, and the
 * tests check they never arrive inside post itself, only after the run loop turns.
 */
#include <gtest/gtest.h>

#include "platform/social/SocialKitFixture.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"

using social::LinkResource;
using social::Platform;
using social::RecordedPost;
using social::SocialKit;
using PostScript = social::SocialKit::PostScript;
using qvtest::TransitionDriver;
using qvtest::WidgetFinder;
namespace code = social::code;

namespace {

class SocialKitShareTest : public SocialKitTest {
protected:
    // Sets the target's share data as the share screens do: title and link for the WeChat and
    // QQ targets, the title as Weibo's text with the image for Weibo.
    void fillShareData(std::string_view target, const std::shared_ptr<ui::Image>& image) {
        // Only the field for the given target is written. The others keep whatever an earlier row
        // left, since nothing here clears them.
        auto& data = kit().shareData();
        if (target == social::kTargetWeChatSession) data.weChatSession = {"房间标题", "http://share.test/r"};
        if (target == social::kTargetWeChatTimeline) data.weChatTimeline = {"房间标题", "http://share.test/r"};
        if (target == social::kTargetQQ) data.qq = {"房间标题", "http://share.test/r"};
        if (target == social::kTargetWeibo) data.weibo = {"房间标题", image};
    }

    // Completion codes, in the order received. Each test or row clears it before its post.
    std::vector<int> codes;
    SocialKit::PostCompletion sink() {
        return [this](int c) { codes.push_back(c); };
    }
};

}  // namespace

TEST_F(SocialKitShareTest, EachTargetRecordsItsPostAndCompletesOnceOnALaterTurn) {
    const auto image = ui::Image::make("share", {120, 90});
    struct Row {
        std::string_view target;
        bool withResource;
        int scripted;
    };
    const std::vector<Row> rows = {
        {social::kTargetWeChatSession, true, code::kSuccess},
        {social::kTargetWeChatTimeline, false, code::kSuccess},
        {social::kTargetQQ, true, code::kSuccess},
        {social::kTargetWeibo, true, code::kSuccess},
        {social::kTargetQQ, true, 42},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.target) + " " + std::to_string(row.scripted));
        // Clearing the recorded posts and the codes for each row means posts()[0] and codes hold
        // only this row's post.
        kit().clearPosts();
        codes.clear();
        // The row scripted with 42 shows that the scripted code reaches the completion unchanged,
        // not only success.
        kit().scriptPosts(PostScript::complete(row.scripted));
        fillShareData(row.target, image);
        std::optional<LinkResource> resource;
        if (row.withResource) resource = LinkResource::webLink("http://share.test/r");
        kit().post(row.target, "快来看直播", image, resource, root, sink());
        // The completion must wait for a later run-loop turn, and advance(30) lets it through.
        EXPECT_TRUE(codes.empty()) << "completed inside the call";
        advance(30);
        EXPECT_EQ(codes, std::vector<int>{row.scripted});

        ASSERT_EQ(kit().posts().size(), 1u);
        const RecordedPost& post = kit().posts()[0];
        EXPECT_EQ(post.target, row.target);
        EXPECT_EQ(post.text, "快来看直播");
        // The post records the image's size, here 120 by 90.
        EXPECT_EQ(post.imageSize, (ui::Size{120, 90}));
        ASSERT_EQ(post.resource.has_value(), row.withResource);
        if (post.resource) {
            EXPECT_EQ(post.resource->kind, 4);
            EXPECT_EQ(post.resource->url, "http://share.test/r");
        }
        // The recorded post carries the share data for its target: Weibo's text and image, or the
        // title and link of the matching link target.
        if (row.target == social::kTargetWeibo) {
            EXPECT_EQ(post.shareData.weibo.text, "房间标题");
            EXPECT_EQ(post.shareData.weibo.image, image);
        } else {
            const auto& link = row.target == social::kTargetQQ               ? post.shareData.qq
                               : row.target == social::kTargetWeChatSession ? post.shareData.weChatSession
                                                                             : post.shareData.weChatTimeline;
            EXPECT_EQ(link.title, "房间标题");
            EXPECT_EQ(link.link, "http://share.test/r");
        }
    }
}

TEST_F(SocialKitShareTest, RefusedPostsCompleteWithTheirCodeAndAreNotRecorded) {
    kit().scriptPosts(PostScript::complete(code::kSuccess));
    // With WeChat marked not installed, both WeChat targets are refused with kNotInstalled. QQ
    // without a presenter is refused with kNoPresenter, and "weixin" and the empty string name no
    // target.
    setInstalled(Platform::WeChat, false);
    struct Row {
        std::string_view target;
        bool withPresenter;
        int code;
    };
    const std::vector<Row> rows = {
        {"weixin", true, code::kUnknownTarget},
        {"", true, code::kUnknownTarget},
        {social::kTargetWeChatTimeline, true, code::kNotInstalled},
        {social::kTargetWeChatSession, true, code::kNotInstalled},
        {social::kTargetQQ, false, code::kNoPresenter},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.target));
        codes.clear();
        kit().post(row.target, "t", nullptr, std::nullopt, row.withPresenter ? root : nullptr, sink());
        // Even a refusal completes on a later turn, never inside post.
        EXPECT_TRUE(codes.empty());
        runUntilIdle();
        EXPECT_EQ(codes, std::vector<int>{row.code});
    }
    // Refused posts are never recorded and bring up no alert.
    EXPECT_TRUE(kit().posts().empty());
    EXPECT_EQ(WidgetFinder::presentedAlertController(*appWindow()), nullptr);
}

TEST_F(SocialKitShareTest, APresenterFreedBeforeTheCompletionIsNotKeptAndTheCompletionStillComesOnce) {
    // Scripted: the completion comes whatever became of the screen.
    kit().scriptPosts(PostScript::complete(code::kSuccess));
    auto screen = probe("screen");
    // The weak pointer shows the kit keeps no owning reference to the presenter: once the test
    // drops its own, the screen is gone.
    std::weak_ptr<ui::ViewController> weakScreen = screen;
    kit().post(social::kTargetQQ, "t", nullptr, std::nullopt, screen, sink());
    screen.reset();
    EXPECT_TRUE(weakScreen.expired());
    advance(10);
    EXPECT_EQ(codes, std::vector<int>{code::kSuccess});

    // The running app: the confirmation goes with its screen, and the post, already out,
    // completes as shared.
    codes.clear();
    // nullopt returns to the running-app path. There the post shows a confirmation alert on the
    // presenter and completes only after it.
    kit().scriptPosts(std::nullopt);
    screen = probe("screen");
    weakScreen = screen;
    kit().post(social::kTargetWeibo, "t", nullptr, std::nullopt, screen, sink());
    runUntilIdle();
    ASSERT_NE(std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController()), nullptr);
    EXPECT_TRUE(codes.empty());
    // Freeing the screen takes its alert with it, yet the post still completes once with success
    // on a later turn.
    screen.reset();
    EXPECT_TRUE(weakScreen.expired());
    advance(10);
    EXPECT_EQ(codes, std::vector<int>{code::kSuccess});
}

TEST_F(SocialKitShareTest, ThePostOfASilentPlatformNeverCompletes) {
    // noAnswer records the post but never calls its completion, even after 60 seconds. With no
    // image, the recorded imageSize is nullopt.
    kit().scriptPosts(PostScript::noAnswer());
    kit().post(social::kTargetWeibo, "t", nullptr, std::nullopt, root, sink());
    advance(60);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(kit().posts().size(), 1u);
    EXPECT_EQ(kit().posts()[0].imageSize, std::nullopt);
}

TEST_F(SocialKitShareTest, TheRunningAppConfirmsOverTheOpenSharePanelAndCompletesWhenClosed) {
    // An action-sheet panel is already presented on root, as the share panel is when a person
    // posts from it.
    auto panel = ui::AlertPresenter::make(ui::View::make(ui::Rect{0, 0, 375, 155}), ui::AlertPresenter::Style::ActionSheet,
                                          true);
    panel->present(root, true);
    TransitionDriver::finishAll();

    kit().post(social::kTargetWeChatTimeline, "快来看直播", nullptr, std::nullopt, root, sink());
    TransitionDriver::finishAll();
    // The confirmation goes over the topmost presented screen, the panel, not over root, which
    // already presents the panel. The log shows no presentation warning.
    EXPECT_FALSE(logged("Attempt to present"));
    auto confirmation = WidgetFinder::presentedAlertController(*appWindow());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->alertTitle(), "已分享到朋友圈");
    EXPECT_EQ(confirmation->message(), "快来看直播");
    EXPECT_EQ(panel->presentedViewController(), confirmation);
    EXPECT_TRUE(codes.empty());

    // The completion comes only after the alert's action is tapped and its dismissal finishes.
    // Closing the alert leaves the panel open.
    ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), "好"));
    TransitionDriver::finishAll();
    advance(5);
    EXPECT_EQ(codes, std::vector<int>{code::kSuccess});
    EXPECT_EQ(WidgetFinder::presentedSheet(*appWindow()), panel) << "the panel stays open";
    EXPECT_EQ(kit().posts().size(), 1u);
}
