/*
 * Checks how the shared social kit takes its keys from settings, reads each platform's installed
 * flag, decides which return URLs it claims, and keeps keys and tokens out of the log. Each test
 * starts from the fixture's freshly set-up kit. Tests that call setup or resetShared again change
 * the kit seen by every later kit() call in that test.
 */
#include <gtest/gtest.h>

#include "platform/social/SocialKitFixture.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"

using social::Platform;
using social::SocialKeys;
using social::SocialKit;
using qvtest::TransitionDriver;
using qvtest::WidgetFinder;

namespace {
class SocialKitSetupTest : public SocialKitTest {};
}  // namespace

TEST_F(SocialKitSetupTest, KeysComeFromTheSocialSettings) {
    const SocialKeys& keys = kit().keys();
    EXPECT_EQ(keys.appKey, kAppKey);
    EXPECT_EQ(keys.weChat.appId, kWeChatAppId);
    EXPECT_EQ(keys.weChat.secret, kWeChatSecret);
    EXPECT_EQ(keys.weChat.webPageUrl, "http://127.0.0.1:8080/share");
    EXPECT_EQ(keys.qq.appId, kQQAppId);
    EXPECT_EQ(keys.qq.appKey, kQQAppKey);
    EXPECT_EQ(keys.qq.webPageUrl, "http://127.0.0.1:8080/share");
    EXPECT_EQ(keys.weibo.appKey, kWeiboAppKey);
    EXPECT_EQ(keys.weibo.secret, kWeiboSecret);
    EXPECT_EQ(keys.weibo.redirectUri, kWeiboRedirect);
    for (Platform p : social::kAllPlatforms) EXPECT_TRUE(kit().isConfigured(p));
    // After setup from complete settings, the WeChat handler reports itself registered.
    EXPECT_TRUE(kit().weChat().isRegistered());
}

TEST_F(SocialKitSetupTest, InstalledFlagsFollowTheSettingsAtEveryCall) {
    for (Platform p : social::kAllPlatforms) EXPECT_TRUE(kit().isInstalled(p));
    setInstalled(Platform::QQ, false);
    EXPECT_TRUE(kit().isInstalled(Platform::WeChat));
    EXPECT_FALSE(kit().isInstalled(Platform::QQ));
    EXPECT_TRUE(kit().isInstalled(Platform::Weibo));
    // A value that is neither "1" nor "0" reads as not installed, not as the earlier state.
    foundation::Settings::shared().set("social.weibo.installed", "garbage");
    EXPECT_FALSE(kit().isInstalled(Platform::Weibo));
    setInstalled(Platform::QQ, true);
    EXPECT_TRUE(kit().isInstalled(Platform::QQ));
}

// Each row says whether the kit as a whole and the WeChat handler alone claim the URL. The scheme
// must be the platform prefix joined to the configured id, matched without regard to case, and the
// text must parse as a URL.
TEST_F(SocialKitSetupTest, ReturnUrlsAreClaimedOnlyForTheirConfiguredScheme) {
    struct Row {
        const char* url;
        bool kit;
        bool weChat;
    };
    const std::vector<Row> rows = {
        {"wx1234567890abcdef://oauth?code=0a1b2c&state=login", true, true},
        {"WX1234567890ABCDEF://pay/?returnKey=x", true, true},
        {"tencent1104567890://qzapp/mqzone/0?generalpastboard=1", true, false},
        {"wb123456789://response?id=1", true, false},
        {"wx0000000000000000://oauth?code=1", false, false},  // another app's WeChat id
        {"tencent://x", false, false},
        {"wb://x", false, false},
        {"safepay://safepay/?result=ok", false, false},
        {"https://127.0.0.1/wx1234567890abcdef", false, false},
        {"quenvox://room/1", false, false},
        {"wx1234567890abcdef", false, false},          // no scheme: a relative reference
        {"wx1234567890abcdef://a b", false, false},    // a space
        {"1wx://x", false, false},                     // a scheme must start with a letter
        {"http://[::1/x", false, false},               // an unclosed IPv6 host
        {"", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(kit().handleOpenURL(std::string_view(row.url)), row.kit);
        EXPECT_EQ(kit().weChat().handleOpenURL(std::string_view(row.url)), row.weChat);
        // Rows that do not parse skip this check. Those that do must give the same answer through
        // the parsed-Url overload as through the string one.
        if (auto parsed = foundation::Url::parse(row.url)) {
            EXPECT_EQ(kit().handleOpenURL(*parsed), row.kit);
        }
    }

    // A platform set up without an id claims nothing, not even its bare scheme prefix.
    auto keys = SocialKeys::fromSettings();
    // With the QQ id empty, the kit claims no tencent scheme, while Weibo, still configured, keeps
    // claiming its own.
    keys.qq.appId.clear();
    kit().setup(keys);
    EXPECT_FALSE(kit().handleOpenURL(std::string_view("tencent://x")));
    EXPECT_FALSE(kit().handleOpenURL(std::string_view("tencent1104567890://x")));
    EXPECT_TRUE(kit().handleOpenURL(std::string_view("wb123456789://x")));

    // Before set-up nothing is claimed.
    SocialKit::resetShared();
    EXPECT_FALSE(kit().handleOpenURL(std::string_view("wx1234567890abcdef://oauth")));
    EXPECT_FALSE(kit().weChat().handleOpenURL(std::string_view("wx1234567890abcdef://oauth")));
}

TEST_F(SocialKitSetupTest, NoKeyOrTokenReachesTheLogOfASignInAndAShare) {
    // The whole road through the running app's screens and through scripts: set-up, sign-ins,
    // return URLs and posts.
    kit().setup(SocialKeys::fromSettings());
    std::vector<int> results;
    // The WeChat sign-in runs through the app's own confirmation alert. The test finishes the
    // transitions, taps the action titled "授权" and lets the run loop settle before the completion
    // arrives.
    kit().authorize(Platform::WeChat, root, nullptr,
                    [&](const social::AuthorizeResponse& r) { results.push_back(r.code); });
    TransitionDriver::finishAll();
    ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), "授权"));
    TransitionDriver::finishAll();
    runUntilIdle();

    const std::string token = "c0ffee-access-token-77";
    social::AuthorizeResponse scripted;
    // The QQ sign-in is scripted instead: it completes with the given account and token without
    // any screen.
    kit().scriptAuthorization(SocialKit::AuthorizationScript::authorize(account("q"), token));
    kit().authorize(Platform::QQ, root, nullptr, [&](const social::AuthorizeResponse& r) {
        results.push_back(r.code);
        scripted = r;
    });
    runUntilIdle();
    // This Weibo return URL carries a token fragment. It is claimed, and the fragment "c0ffee" is
    // later searched for in the log.
    EXPECT_TRUE(kit().handleOpenURL(std::string_view("wb123456789://response?access_token=c0ffee")));

    kit().shareData().weibo = {"标题", nullptr};
    kit().post(social::kTargetWeibo, "内容", nullptr, social::LinkResource::webLink("http://share.test/r"), root,
               [&](int c) { results.push_back(c); });
    TransitionDriver::finishAll();
    ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), "好"));
    TransitionDriver::finishAll();
    runUntilIdle();
    // Each of the three operations completes once, with code 200.
    ASSERT_EQ(results, (std::vector<int>{200, 200, 200}));
    EXPECT_EQ(scripted.profile.toText().find(token), std::string::npos) << "the app never sees the token";

    ASSERT_TRUE(logged("sign-in on 微信 authorised"));
    ASSERT_TRUE(logged("post to 微博"));
    // Every key, id and token, and the fragment from the return URL, is compared against each log
    // line. The two logged() checks above confirm the log did capture these operations.
    for (const std::string secret : {kAppKey, kWeChatSecret, kQQAppKey, kWeiboSecret, kWeChatAppId, kQQAppId,
                                     kWeiboAppKey, token.c_str(), "c0ffee"}) {
        for (const auto& line : logLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}
