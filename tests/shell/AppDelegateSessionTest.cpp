/*
 * Tests the IM session side of AppDelegate against the local IM client and push service. It covers
 * logging in with the identity in QVAPPSingleton's stored record, reporting failures, and logging
 * in again after a forced offline or an expired signature. It also covers ending the IM login and
 * the push binding when the store logs out. loginCalls reads the client's recorded calls through
 * ImTestControls and keeps the first argument of each "login", so tests can count logins and see
 * which identifier each used. startSignedIn signs in as user 42 with identifier im_42 through the
 * base fixture's loginToIm.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegateFixture.h"
#include "foundation/Settings.h"
#include "im/ImTestControls.h"
#include "im/LocalImService.h"
#include "im/TextElem.h"
#include "ui/Application.h"

namespace {

using im::ConversationType;

class AppDelegateSessionTest : public apptest::AppDelegateTest {
protected:
    im::ImClient& client() { return im::ImClient::shared(); }
    std::vector<std::string> loginCalls() {
        std::vector<std::string> ids;
        for (const auto& c : im::ImTestControls(client()).calls()) {
            // A login recorded without arguments contributes an empty string, so the list length
            // still equals the number of logins.
            if (c.op == "login") ids.push_back(c.args.empty() ? "" : c.args[0]);
        }
        return ids;
    }
    bool startSignedIn() { return loginToIm("42", "im_42"); }
};

TEST_F(AppDelegateSessionTest, SetUpMakesTheDelegateTheListenerAndLogsInWithTheStoredIdentity) {
    // A nonzero level set beforehand shows that the delegate's setup resets it to 0.
    client().setLogLevel(3);
    ASSERT_TRUE(startSignedIn());
    EXPECT_EQ(client().logLevel(), 0);
    // The client's app id is read from the "im.appId" setting.
    EXPECT_EQ(client().sdkAppId(), foundation::Settings::shared().getInt("im.appId"));
    EXPECT_EQ(loginCalls(), std::vector<std::string>{"im_42"});
    EXPECT_EQ(client().getLoginUser(), "im_42");
    EXPECT_TRUE(shell::QVAPPSingleton::instance().hasTXIMLogin());
    EXPECT_TRUE(logged("成功"));
    EXPECT_FALSE(logged("sig-im_42")) << "the signature stays out of the log";

    // A group line from the service reaches the app as a notification.
    im::ImTestControls(client()).injectIncoming("im_9", ConversationType::Group, "room-1",
                                                {im::TextElem::make(R"({"userId":"9","type":3})")});
    runUntilIdle();
    ASSERT_EQ(posts_.size(), 1u);
    EXPECT_EQ(posts_[0].name, shell::GroupMessagesNotification);
    EXPECT_EQ(posts_[0].userInfo, apptest::lineInfo("im_9", "room-1"));
}

TEST_F(AppDelegateSessionTest, WithoutASessionOrAnIdentityThereIsNoLogin) {
    struct Case {
        const char* what;
        bool session;
        std::optional<std::string> identifier;
        std::optional<std::string> signature;
    };
    // Each case removes exactly one piece: the session, the identifier or the signature. All three
    // must fail the same deferred way.
    const std::vector<Case> cases = {
        {"signed out, identity stored", false, "im_1", "sig"},
        {"no identifier", true, std::nullopt, "sig"},
        {"no signature", true, "im_1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the store between cases, so the record from the previous case cannot satisfy this
        // one.
        shell::QVAPPSingleton::resetForTesting();
        auto& store = shell::QVAPPSingleton::instance();
        store.cacheUserIDAndTicket("1", "t");
        shell::UserInfo record;
        record.userId = "1";
        record.txIdentifier = c.identifier;
        record.txUserSig = c.signature;
        store.setCurrentLoginUserInfo(record);
        // For the signed-out case the record with identity is set first and the session is then
        // ended, so only the missing session can explain the failure.
        if (!c.session) store.logOut();

        std::optional<int> failed;
        delegate_->loginTXIM({}, [&](int code, const std::string&) { failed = code; });
        // The failure callback is deferred and must not run during loginTXIM. It runs on a later
        // loop turn with kNoIdentityCode, and no login call reaches the client.
        EXPECT_FALSE(failed.has_value()) << "never inside the call";
        runUntilIdle();
        EXPECT_EQ(failed, shell::AppDelegate::kNoIdentityCode);
        EXPECT_TRUE(loginCalls().empty());
    }
}

TEST_F(AppDelegateSessionTest, ALoginFailureIsLoggedAndReported) {
    // Makes the local service reject im_42 with code 70001 and this message; initTXYTX passes both
    // unchanged to the failure callback, logs the message, and leaves nobody logged in.
    im::LocalImService::shared()->scriptLogin("im_42", 70001, "签名已过期");
    signIn("42", "im_42");
    std::optional<std::pair<int, std::string>> failure;
    delegate_->initTXYTX({}, [&](int code, const std::string& msg) { failure.emplace(code, msg); });
    runUntilIdle();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->first, 70001);
    EXPECT_EQ(failure->second, "签名已过期");
    EXPECT_TRUE(logged("签名已过期"));
    EXPECT_EQ(client().getLoginUser(), "");
}

TEST_F(AppDelegateSessionTest, ForcedOfflineAndExpiredSignaturesLogInAgain) {
    ASSERT_TRUE(startSignedIn());
    delegate_->onForceOffline();
    delegate_->onUserSigExpired();
    runUntilIdle();
    // One login at start plus one each for the forced offline and the expired signature, all using
    // the stored identifier.
    EXPECT_EQ(loginCalls(), (std::vector<std::string>{"im_42", "im_42", "im_42"}));
}

TEST_F(AppDelegateSessionTest, SigningOutEndsTheImLoginAndUnbindsPush) {
    ASSERT_TRUE(startSignedIn());
    push::PushService::shared().setAccount("42");
    // A private message already on its way when the user signs out.
    im::ImTestControls(client()).injectIncoming("im_peer", ConversationType::C2C, "",
                                                {im::TextElem::make("晚上好")});

    shell::QVAPPSingleton::instance().logOut();
    runUntilIdle();

    EXPECT_EQ(client().getLoginUser(), "");
    EXPECT_FALSE(im::LocalImService::shared()->isLoggedIn("im_42"));
    EXPECT_FALSE(push::PushService::shared().account().has_value());
    // The last push call unbinds account "42", the one set above.
    EXPECT_EQ(push::PushService::shared().calls().back(), (push::PushService::Call{"delAccount", "42"}));

    // Nothing reaches the signed-out user any more.
    im::LocalImService::shared()->injectIncoming("im_42", "im_peer", ConversationType::C2C, "",
                                                 {im::TextElem::make("还在吗")});
    runUntilIdle();
    for (const auto& p : posts_) EXPECT_NE(p.name, shell::C2CMessagesNotification) << p.object;
}

TEST_F(AppDelegateSessionTest, SigningOutWhileTheImLoginIsOnItsWayEndsIt) {
    signIn("42", "im_42");
    im::ImTestControls controls(client());
    // Holding callbacks keeps the login reply from running until releaseAll. Logging out in
    // between must turn the held reply into a kNoIdentityCode failure with nobody logged in.
    controls.holdCallbacks(true);
    bool succeeded = false;
    int failedWith = 0;
    delegate_->initTXYTX([&] { succeeded = true; }, [&](int code, const std::string&) { failedWith = code; });
    runUntilIdle();

    shell::QVAPPSingleton::instance().logOut();
    runUntilIdle();
    controls.holdCallbacks(false);
    controls.releaseAll();
    runUntilIdle();

    EXPECT_FALSE(succeeded);
    EXPECT_EQ(failedWith, shell::AppDelegate::kNoIdentityCode);
    EXPECT_EQ(client().getLoginUser(), "");
    EXPECT_FALSE(im::LocalImService::shared()->isLoggedIn("im_42"));
}

TEST_F(AppDelegateSessionTest, SigningOutWhileNotLoggedInToImOnlyUnbinds) {
    shell::QVAPPSingleton::instance().logOut();
    runUntilIdle();
    // With no IM login, logout makes only the push unbinding call and attempts no IM logout, so no
    // logout failure is logged.
    EXPECT_EQ(push::PushService::shared().callNames(), std::vector<std::string>{"delAccount"});
    EXPECT_FALSE(logged("IM logout failed"));
}

TEST_F(AppDelegateSessionTest, AGoneDelegateHearsNothing) {
    ASSERT_TRUE(startSignedIn());
    // Once the delegate is released its listeners must stay silent: no posts, and logout no longer
    // unbinds the push account.
    delegate_.reset();
    push::PushService::shared().setAccount("42");
    shell::QVAPPSingleton::instance().logOut();
    im::ImTestControls(client()).injectIncoming("im_peer", ConversationType::C2C, "", {im::TextElem::make("x")});
    runUntilIdle();
    EXPECT_TRUE(posts_.empty());
    EXPECT_EQ(push::PushService::shared().account(), "42") << "no delegate, no unbinding";
}

TEST_F(AppDelegateSessionTest, TheApplicationsDelegateIsReachable) {
    // current() stays null until Application::launch is handed the delegate.
    EXPECT_EQ(shell::AppDelegate::current(), nullptr);
    ui::Application::shared().launch(delegate_);
    EXPECT_EQ(shell::AppDelegate::current(), delegate_);
}

}  // namespace
