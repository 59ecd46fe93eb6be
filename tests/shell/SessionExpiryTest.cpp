// A reply saying the session is no longer valid (HTTP 401) signs the user out locally, once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "SignInFixture.h"
#include "api/WebClient.h"
#include "foundation/Bundle.h"
#include "foundation/UserDefaults.h"
#include "shell/RootViewController.h"
#include "shell/SignInCompletion.h"
#include "support/WidgetFinder.h"

namespace {

using qvtest::FixtureServer;
using shell::QVAPPSingleton;

// What one request's blocks received.
struct ExpiryOutcome {
    int successes = 0;
    std::vector<std::optional<std::string>> failures;
};

api::Task request(const std::string& path, ExpiryOutcome& outcome) {
    return api::WebClient::sharedClient().requestBody(
        path, nullptr, [&outcome](const auto&, const auto&) { ++outcome.successes; },
        [&outcome](const auto&, const std::optional<std::string>& text) {
            outcome.failures.push_back(text);
        });
}

class SessionExpiryTest : public launchtest::LaunchTest {};

TEST_F(SessionExpiryTest, ABurstOfRefusedSessionsSignsOutOnceAndCancelsTheRest) {
    signInWithRecord();
    launch();
    ASSERT_TRUE(awaitLaunch(true));
    settle();
    ASSERT_EQ(im::ImClient::shared().getLoginUser(), "im_7");
    push::PushService::shared().clearCalls();
    std::weak_ptr<ui::ViewController> tabBar = root();

    server.reply(api("/confined/expired"),
                 FixtureServer::Reply::json(R"({"msg":"登录已失效"})", 401));
    FixtureServer::Reply held = FixtureServer::Reply::json(R"({"success":true,"code":0})");
    held.delaySeconds = 5;
    server.reply(api("/confined/slow"), held);
    ExpiryOutcome slow, expired[3];
    request("/confined/slow", slow);
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/slow"), 1, kWait));
    for (auto& outcome : expired) request("/confined/expired", outcome);
    // All three at the server before the loop runs: the first refusal's sign-out cancels what
    // has not been sent yet.
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/expired"), 3, kWait));
    ASSERT_TRUE(awaitReplies(7));
    server.releaseHeldReplies();
    qvtest::TransitionDriver::finishAll();
    runUntilIdle();

    EXPECT_EQ(logouts, 1);
    EXPECT_TRUE(rootAs<shell::RootViewController>()) << "the landing screen";
    EXPECT_TRUE(tabBar.expired());
    EXPECT_EQ(im::ImClient::shared().getLoginUser(), "") << "IM logged out";
    EXPECT_EQ(push::PushService::shared().callNames(), std::vector<std::string>{"delAccount"});
    auto& store = QVAPPSingleton::instance();
    EXPECT_FALSE(store.hasLogin());
    EXPECT_EQ(store.currentLoginUserId(), std::nullopt);
    EXPECT_EQ(foundation::UserDefaults::standard().string("kUserIdCacheKey"), std::nullopt);
    EXPECT_EQ(foundation::UserDefaults::standard().string("kUserTicketCacheKey"), std::nullopt);
    ASSERT_TRUE(store.currentLoginUserInfo()) << "the record stays";
    EXPECT_EQ(store.currentLoginUserInfo()->userId, "7");
    // The pending request ends in its failure block without a text; a refused one in neither
    // block, or (cancelled before its reply came) in its failure block without a text.
    EXPECT_EQ(slow.successes, 0);
    EXPECT_EQ(slow.failures, std::vector<std::optional<std::string>>{std::nullopt});
    for (const auto& outcome : expired) {
        EXPECT_EQ(outcome.successes, 0);
        for (const auto& text : outcome.failures) EXPECT_EQ(text, std::nullopt);
    }
    EXPECT_TRUE(qvtest::WidgetFinder::windowToasts().empty()) << "no message";
    EXPECT_EQ(qvtest::WidgetFinder::currentAlert(), nullptr);
}

TEST_F(SessionExpiryTest, WithoutASessionARefusedSessionChangesNothing) {
    QVAPPSingleton::instance().setCurrentVersion(foundation::Bundle::main().buildVersion());
    launch();
    ASSERT_TRUE(awaitLaunch(false));
    const auto landing = root();
    server.reply(api("/confined/expired"), FixtureServer::Reply::json("{}", 401));
    ExpiryOutcome outcome;
    request("/confined/expired", outcome);
    ASSERT_TRUE(awaitReplies(3));
    runUntilIdle();
    EXPECT_EQ(logouts, 0);
    EXPECT_EQ(root(), landing);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_TRUE(outcome.failures.empty());
}

class SignInExpiryTest : public signintest::SignInTest {};

TEST_F(SignInExpiryTest, ARefusedSessionOnTheRecordFetchOfASignInLeavesTheLandingScreen) {
    QVAPPSingleton::instance().cacheUserIDAndTicket(signintest::kDemoUserId, "ticket-10001");
    server.replyOnce(api("/confined/getUserData"), FixtureServer::Reply::json("{}", 401));
    std::weak_ptr<shell::BaseViewController> form;
    {
        auto screen = show(shell::BaseViewController::make());
        form = screen;
        screen->showWaiting();
        shell::SignInCompletion::start(screen, shell::SignInCompletion::kPhoneSignIn);
    }
    ASSERT_TRUE(awaitReplies(1));
    qvtest::TransitionDriver::finishAll();
    runUntilIdle();
    EXPECT_FALSE(QVAPPSingleton::instance().hasLogin());
    EXPECT_TRUE(
        std::dynamic_pointer_cast<shell::RootViewController>(appWindow()->rootViewController()));
    EXPECT_EQ(qvtest::WidgetFinder::hud(appWindow()), nullptr) << "no waiting overlay left";
    EXPECT_TRUE(imLogins().empty());
    EXPECT_TRUE(windowToastTexts().empty());
}

}  // namespace
