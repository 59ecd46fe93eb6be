/*
 * Test fixture for the social kit. SetUp writes every social setting, marks the three platforms
 * installed, replaces the shared kit and sets it up from those settings, then shows a root screen.
 * TearDown releases the root, resets the kit and then the settings. Tests reach the kit only
 * through kit(), which returns the shared instance, so a resetShared call inside a test changes
 * what every later kit() call returns.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Settings.h"
#include "social/SocialKit.h"
#include "support/ControllerTest.h"

// A fresh kit set up from settings with recognisable keys, a shown root screen, the log
// captured, and every setting a test changed put back afterwards.
class SocialKitTest : public ControllerTest {
protected:
    // The setup test searches every captured log line for each of these values, so each must be
    // text that ordinary log output would not contain.
    static constexpr const char* kAppKey = "5a191421c9daaaf8971264f4";
    static constexpr const char* kWeChatAppId = "wx1234567890abcdef";
    static constexpr const char* kWeChatSecret = "0fabf4db4fc9e28984e52b5d08b5f9df";
    static constexpr const char* kQQAppId = "1104567890";
    static constexpr const char* kQQAppKey = "Qk8Nd3Lr0Or6Ro3F";
    static constexpr const char* kWeiboAppKey = "123456789";
    static constexpr const char* kWeiboSecret = "aa4aa8ad6788840e190d5f3cecdeb8b3";
    static constexpr const char* kWeiboRedirect = "http://127.0.0.1:8080/social/callback";

    void SetUp() override {
        ControllerTest::SetUp();
        auto& settings = foundation::Settings::shared();
        settings.set("social.appKey", kAppKey);
        settings.set("social.shareUrl", "http://127.0.0.1:8080/share");
        settings.set("social.wechat.appId", kWeChatAppId);
        settings.set("social.wechat.secret", kWeChatSecret);
        settings.set("social.qq.appId", kQQAppId);
        settings.set("social.qq.appKey", kQQAppKey);
        settings.set("social.weibo.appKey", kWeiboAppKey);
        settings.set("social.weibo.secret", kWeiboSecret);
        settings.set("social.weibo.redirectUri", kWeiboRedirect);
        for (auto p : {"wechat", "qq", "weibo"}) settings.set(std::string("social.") + p + ".installed", "1");
        // The reset comes before setup so keys from an earlier test never carry over, and setup
        // follows the settings writes because fromSettings reads them at that moment.
        social::SocialKit::resetShared();
        kit().setup(social::SocialKeys::fromSettings());
        root = showRoot("root");
    }

    void TearDown() override {
        root.reset();
        social::SocialKit::resetShared();
        foundation::Settings::shared().reset();
        ControllerTest::TearDown();
    }

    static social::SocialKit& kit() { return social::SocialKit::shared(); }

    static void setInstalled(social::Platform platform, bool installed) {
        // The kit reads this flag at each call, so a change takes effect at once without a new
        // setup.
        foundation::Settings::shared().set("social." + std::string(social::settingsKey(platform)) + ".installed",
                                           installed ? "1" : "0");
    }

    // For tag "q" the fields are "open-q", "union-q", "uid-q", an image URL ending in "q.png" and
    // "name-q", so accounts made from different tags never share a value.
    static social::SocialAccount account(const std::string& tag, social::Gender gender = social::Gender::Male) {
        return {"open-" + tag, "union-" + tag, "uid-" + tag, "https://img.test/" + tag + ".png", "name-" + tag, gender};
    }

    std::shared_ptr<qvtest::ControllerProbe> root;
};
