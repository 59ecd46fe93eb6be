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
    // One entry per call of the failure block, holding the text it was given; std::nullopt means a
    // failure without a text.
    std::vector<std::optional<std::string>> failures;
};

// Both blocks hold the outcome by reference, so each outcome must outlive its request; the tests
// keep theirs on the stack until the loop has run idle.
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
    // The user starts signed in to IM as "im_7", so an empty login user later shows the expiry
    // logged IM out.
    ASSERT_EQ(im::ImClient::shared().getLoginUser(), "im_7");
    // Cleared after launch so that the sign-out's own push call is the only one left to compare.
    push::PushService::shared().clearCalls();
    // Held weakly, so its expiry shows the sign-out let the main tab bar go.
    std::weak_ptr<ui::ViewController> tabBar = root();

    server.reply(api("/confined/expired"),
                 FixtureServer::Reply::json(R"({"msg":"登录已失效"})", 401));
    FixtureServer::Reply held = FixtureServer::Reply::json(R"({"success":true,"code":0})");
    // The five-second delay keeps this request in flight while the refusals arrive, so the
    // sign-out has a pending request to cancel.
    held.delaySeconds = 5;
    server.reply(api("/confined/slow"), held);
    ExpiryOutcome slow, expired[3];
    request("/confined/slow", slow);
    // Waited for at the server before the refusals are sent, so it counts as sent, not as queued.
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/slow"), 1, kWait));
    for (auto& outcome : expired) request("/confined/expired", outcome);
    // All three at the server before the loop runs: the first refusal's sign-out cancels what
    // has not been sent yet.
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/expired"), 3, kWait));
    ASSERT_TRUE(awaitReplies(7));
    // Lets the delayed reply go now rather than after its five seconds.
    server.releaseHeldReplies();
    // Completes the root screen transition the sign-out started, so the landing screen is in place
    // for the checks.
    qvtest::TransitionDriver::finishAll();
    runUntilIdle();

    // Three refusals, yet only one sign-out.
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
    // The sign-out drops the cached id and ticket but keeps the user record of user 7.
    ASSERT_TRUE(store.currentLoginUserInfo()) << "the record stays";
    EXPECT_EQ(store.currentLoginUserInfo()->userId, "7");
    // The pending request ends in its failure block without a text; a refused one in neither
    // block, or (cancelled before its reply came) in its failure block without a text.
    EXPECT_EQ(slow.successes, 0);
    EXPECT_EQ(slow.failures, std::vector<std::optional<std::string>>{std::nullopt});
    for (const auto& outcome : expired) {
        EXPECT_EQ(outcome.successes, 0);
        // Looping over the failures accepts either zero failure calls or failure calls without a
        // text, the two endings the comment above allows.
        for (const auto& text : outcome.failures) EXPECT_EQ(text, std::nullopt);
    }
    // The sign-out is silent: no toast and no alert.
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
    // With no session there is nothing to sign out, so the count stays 0 and the root screen stays
    // the same.
    EXPECT_EQ(logouts, 0);
    EXPECT_EQ(root(), landing);
    EXPECT_EQ(outcome.successes, 0);
    // The refused request reaches neither block when there is no session.
    EXPECT_TRUE(outcome.failures.empty());
}

// A refusal answered after the session it was sent in has ended belongs to no session now: the
// guest who signed in meanwhile, or the user who signed in after another signed out, stays
// signed in, and what that session has out is not cancelled. The stale request ends as a
// cancelled one does, in its blocks and in the client's request-finished signal.
TEST_F(SessionExpiryTest, ARefusalOfAnEarlierSessionLeavesTheNewOneAlone) {
    struct Case {
        const char* name;
        // true: user 7 is signed in before launch; false: the app launches as a guest.
        bool startSignedIn;  // user 7, or a guest
    };
    const Case cases[] = {
        {"a guest's request answered after the guest signed in", false},
        {"user 7's request answered after 7 signed out and 8 signed in", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& store = QVAPPSingleton::instance();
        QVAPPSingleton::instance().setCurrentVersion(foundation::Bundle::main().buildVersion());
        if (c.startSignedIn) signInWithRecord();
        launch();
        ASSERT_TRUE(awaitLaunch(c.startSignedIn));
        server.clearRequests();
        // Reset so each case counts only its own sign-outs.
        logouts = 0;

        server.reply(api("/confined/expired"), FixtureServer::Reply::json(R"({"msg":"登录已失效"})", 401));
        server.reply(api("/confined/slow"), FixtureServer::Reply::json(R"({"success":true,"code":0})"));
        holdReplies("/confined/expired");
        // Both replies are held so they can be released in a chosen order.
        holdReplies("/confined/slow");
        ExpiryOutcome stale, current;
        const auto staleTask = request("/confined/expired", stale);
        std::vector<api::WebClient::RequestEnd> staleEnds;
        // Records how the stale request ends, as the client's request-finished signal reports it.
        const auto staleEnd = api::WebClient::sharedClient().observeRequestFinished(
            staleTask, [&staleEnds](api::WebClient::RequestEnd end) { staleEnds.push_back(end); });
        ASSERT_TRUE(awaitHeld("/confined/expired", 1));
        // User 7's own sign-out is the one sign-out expected in the signed-in case.
        if (c.startSignedIn) store.logOut();
        // In either case user 8 now holds the session.
        store.cacheUserIDAndTicket("8", "ticket-8");
        request("/confined/slow", current);
        ASSERT_TRUE(awaitHeld("/confined/slow", 1));
        // The second request carries 8's ticket, so it belongs to the new session.
        EXPECT_EQ(requestsTo("/confined/slow").at(0).header("ticket"), "ticket-8");

        // The refusal arrives while 8's request is still held; had it been taken as 8's expiry, it
        // would have signed 8 out and cancelled that request.
        ASSERT_TRUE(releaseInOrder({held("/confined/expired"), held("/confined/slow")}));
        EXPECT_EQ(logouts, c.startSignedIn ? 1 : 0) << "only 7's own sign-out";
        EXPECT_TRUE(store.hasLogin());
        EXPECT_EQ(store.session().userId, "8");
        EXPECT_EQ(store.session().ticket, "ticket-8");
        EXPECT_EQ(stale.successes, 0);
        EXPECT_EQ(stale.failures, std::vector<std::optional<std::string>>{std::nullopt});
        // The stale request ends as Cancelled, as a request cut short by a sign-out does.
        EXPECT_EQ(staleEnds, std::vector<api::WebClient::RequestEnd>{api::WebClient::RequestEnd::Cancelled});
        EXPECT_EQ(current.successes, 1) << "the new session's request was not cancelled";
        EXPECT_TRUE(current.failures.empty());

        // Cleans up for the next case: releases anything still held, ends 8's session and shuts
        // the app down so the next case launches fresh.
        server.releaseHeldReplies();
        store.logOut();
        shutDown();
    }
}

class SignInExpiryTest : public signintest::SignInTest {};

TEST_F(SignInExpiryTest, ARefusedSessionOnTheRecordFetchOfASignInLeavesTheLandingScreen) {
    // The session the server has just accepted for the demo user.
    QVAPPSingleton::instance().cacheUserIDAndTicket(signintest::kDemoUserId, "ticket-10001");
    // replyOnce: only this fetch is refused.
    server.replyOnce(api("/confined/getUserData"), FixtureServer::Reply::json("{}", 401));
    std::weak_ptr<shell::BaseViewController> form;
    {
        // The only strong local reference ends at the closing brace, so from there on the screen
        // lives only through the window and the completion.
        auto screen = show(shell::BaseViewController::make());
        form = screen;
        screen->showWaiting();
        // Starts the completion of the phone sign-in form: the refused record fetch is its first
        // request.
        shell::SignInCompletion::start(screen, shell::SignInCompletion::kPhoneSignIn);
    }
    ASSERT_TRUE(awaitReplies(1));
    qvtest::TransitionDriver::finishAll();
    runUntilIdle();
    // The refused fetch ends the session that was just cached.
    EXPECT_FALSE(QVAPPSingleton::instance().hasLogin());
    EXPECT_TRUE(
        std::dynamic_pointer_cast<shell::RootViewController>(appWindow()->rootViewController()));
    // The waiting overlay the screen showed is gone.
    EXPECT_EQ(qvtest::WidgetFinder::hud(appWindow()), nullptr) << "no waiting overlay left";
    // No IM login is attempted without a record.
    EXPECT_TRUE(imLogins().empty());
    EXPECT_TRUE(windowToastTexts().empty());
}

}  // namespace
