// The sign-in completion, as one matrix: the four screens' forms x the record fetch (a record,
// refused without one, another user's record, a transport failure) x the IM login (accepted, refused), each run on a
// small screen standing in for the form's screen, after the server accepted a sign-in.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Settings.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "im/LocalImService.h"
#include "models/shell/UserInfo.h"
#include "shell/NRBTabBarController.h"
#include "shell/SignInCompletion.h"
#include "ui/View.h"

namespace {

using shell::SignInCompletion;
using signintest::kDemoImIdentifier;
using signintest::kDemoUserId;

enum class Fetch { Record, RefusedWithoutRecord, OtherUsersRecord, TransportFailure };

// What one screen's form does, as the table of the four screens says.
struct FormFacts {
    const char* name;
    const SignInCompletion::Form* form;
    // The overlay is gone once the IM login has started (a failed fetch: once it has failed).
    bool hidesOverlay;
    // Touches are back right after the fetch is sent / after every outcome.
    bool touchesOnceSent;
    bool touchesAfterOutcome;
    // The failed fetch's toast (none: nothing shown).
    std::optional<std::string> fetchFailedToast;
};

class SignInCompletionTest : public signintest::SignInTest {
protected:
    // The sign-in the server has just accepted, on a device where user 99 signed in before
    // (their record, with their IM identity, is still stored).
    void acceptedSignIn() {
        auto& store = shell::QVAPPSingleton::instance();
        store.cacheUserIDAndTicket("99", "ticket-99");
        shell::UserInfo previous;
        previous.userId = "99";
        previous.txIdentifier = "im_99";
        previous.txUserSig = "sig-99";
        store.setCurrentLoginUserInfo(previous);
        store.cacheUserIDAndTicket(kDemoUserId, std::string("ticket-") + kDemoUserId);
    }

    void scriptFetch(Fetch fetch) {
        switch (fetch) {
            case Fetch::Record:
                server.replyOnce(api("/confined/getUserData"),
                                 fixtureReply("/confined/getUserData", "demo"));
                break;
            case Fetch::RefusedWithoutRecord:
                server.replyOnce(api("/confined/getUserData"),
                                 fixtureReply("/confined/getUserData", "refused"));
                break;
            case Fetch::OtherUsersRecord:
                // Not the session's user: storing it would sign them in to IM.
                server.replyOnce(api("/confined/getUserData"),
                                 ok(R"({"userId":"98","txIdentifier":"im_98","txUserSig":"sig-98"})"));
                break;
            case Fetch::TransportFailure:
                server.replyOnce(api("/confined/getUserData"), {.dropConnection = true});
                break;
        }
    }
};

TEST_F(SignInCompletionTest, EachFormFetchesLogsInAndEndsOnTheMainTabBarOrItsFailureRow) {
    const std::vector<FormFacts> forms = {
        {.name = "landing", .form = &SignInCompletion::kLanding, .hidesOverlay = false, .touchesOnceSent = false,
         .touchesAfterOutcome = false, .fetchFailedToast = std::nullopt},
        {.name = "phone sign-in", .form = &SignInCompletion::kPhoneSignIn, .hidesOverlay = true,
         .touchesOnceSent = false, .touchesAfterOutcome = false, .fetchFailedToast = "登录失败，请重新登录"},
        {.name = "phone binding", .form = &SignInCompletion::kPhoneBinding, .hidesOverlay = true,
         .touchesOnceSent = true, .touchesAfterOutcome = false, .fetchFailedToast = "登录失败，请返回登录界面，重新登录"},
        {.name = "profile completion", .form = &SignInCompletion::kProfileCompletion, .hidesOverlay = true,
         .touchesOnceSent = false, .touchesAfterOutcome = true, .fetchFailedToast = "登录失败，请重新登录"},
    };
    struct Outcome {
        Fetch fetch;
        bool imAccepts;
    };
    const std::vector<Outcome> outcomes = {
        {Fetch::Record, true},
        {Fetch::Record, false},
        {Fetch::RefusedWithoutRecord, true},
        {Fetch::OtherUsersRecord, true},
        {Fetch::TransportFailure, true},
    };
    server.reply(api("/confined/getQiniuConf"), fixtureReply("/confined/getQiniuConf", "granted"));
    auto& settings = foundation::Settings::shared();

    for (const auto& facts : forms) {
        for (const auto& outcome : outcomes) {
            advance(shell::BaseViewController::kToastDuration);  // the last row's toasts have gone
            SCOPED_TRACE(std::string(facts.name) + ", fetch " +
                         std::to_string(static_cast<int>(outcome.fetch)) +
                         (outcome.imAccepts ? ", IM accepts" : ", IM refuses"));
            server.clearRequests();
            im::ImClient::resetShared(nullptr, dataDir.path());
            if (!outcome.imAccepts)
                im::LocalImService::shared()->scriptLogin(kDemoImIdentifier, 70001, "签名已过期");
            acceptedSignIn();
            scriptFetch(outcome.fetch);
            // The form's screen, waiting and (for the forms that do so) not taking touches.
            auto screen = show(shell::BaseViewController::make());
            screen->showWaiting();
            screen->view()->setUserInteractionEnabled(false);

            SignInCompletion::start(screen, *facts.form);
            EXPECT_EQ(screen->view()->isUserInteractionEnabled(), facts.touchesOnceSent)
                << "once the fetch is sent";
            ASSERT_TRUE(awaitReplies(1));
            const bool signedIn = outcome.fetch == Fetch::Record && outcome.imAccepts;
            if (signedIn) {
                ASSERT_TRUE(awaitReplies(2));
            }
            settle();

            // The session stays, whatever happened after the server accepted.
            EXPECT_TRUE(shell::QVAPPSingleton::instance().hasLogin());
            EXPECT_EQ(shell::QVAPPSingleton::instance().currentLoginUserId(), kDemoUserId);
            if (outcome.fetch == Fetch::Record) {
                EXPECT_EQ(shell::QVAPPSingleton::instance().currentLoginUserInfo()->userId,
                          kDemoUserId);
                const auto calls = im::ImTestControls(im::ImClient::shared()).calls();
                ASSERT_FALSE(calls.empty());
                EXPECT_EQ(calls.back().op, "login");
                EXPECT_EQ(calls.back().args,
                          (std::vector<std::string>{kDemoImIdentifier, settings.get("im.appId"),
                                                    settings.get("im.accountType")}));
            } else {
                EXPECT_TRUE(imLogins().empty()) << "never with the record left from before";
                EXPECT_EQ(shell::QVAPPSingleton::instance().currentLoginUserInfo()->userId, "99");
            }

            EXPECT_EQ(requestsTo("/confined/getQiniuConf").size(), signedIn ? 1u : 0u);
            if (signedIn) {
                EXPECT_TRUE(rootTabBar()) << "a new main tab bar is the root";
                EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"登录成功"});
                EXPECT_EQ(im::ImClient::shared().getLoginUser(), kDemoImIdentifier);
                EXPECT_EQ(shell::QVAPPSingleton::instance().qiNiuToken(),
                          "local-upload-token-7f3c2a");
                screen.reset();
                releaseScreens();
                continue;
            }
            EXPECT_EQ(appWindow()->rootViewController(), navigation()) << "the screen stays";
            std::vector<std::string> toasts;
            if (outcome.fetch != Fetch::Record) {
                if (facts.fetchFailedToast) toasts.push_back(*facts.fetchFailedToast);
            } else {
                toasts.push_back("登录失败，请重新登录");
            }
            EXPECT_EQ(toastTexts(screen->view()), toasts);
            EXPECT_TRUE(windowToastTexts().empty());
            EXPECT_EQ(overlayShown(*screen), !facts.hidesOverlay);
            EXPECT_EQ(screen->view()->isUserInteractionEnabled(),
                      facts.touchesOnceSent || facts.touchesAfterOutcome);
            screen.reset();
            releaseScreens();
        }
    }
}

TEST_F(SignInCompletionTest, TheLandingFormLetsAGoneScreenGoWhileThePhoneFormFinishes) {
    allowLeakedScreens("the phone form holds its screen until its replies arrive; the test checks "
                       "itself that the screen goes once they have");
    serveDemoAccount();
    for (const auto* form : {&SignInCompletion::kLanding, &SignInCompletion::kPhoneSignIn}) {
        SCOPED_TRACE(form->screen);
        server.clearRequests();
        im::ImClient::resetShared(nullptr, dataDir.path());
        acceptedSignIn();
        // The fetch is held until the screen has been let go, however fast the server is.
        holdReplies("/confined/getUserData");
        auto screen = show(shell::BaseViewController::make());
        SignInCompletion::start(screen, *form);
        std::weak_ptr<shell::BaseViewController> weak = screen;
        screen.reset();
        releaseScreens();
        const bool kept = form->keepsScreen;
        EXPECT_EQ(weak.expired(), !kept);
        server.releaseHeldReplies();

        if (kept) {
            // Waited for by path, not by count: the landing form's cancelled fetch may reach
            // the server only now, after this round cleared the record.
            ASSERT_TRUE(loop().runUntil(
                [&] {
                    return !requestsTo("/confined/getQiniuConf").empty() &&
                           api::WebClient::sharedClient().taskCount() == 0;
                },
                kWait))
                << requestsTo("/confined/getUserData").size() << " fetches";
            runUntilIdle();
            EXPECT_EQ(imLogins(), std::vector<std::string>{kDemoImIdentifier});
            EXPECT_TRUE(rootTabBar());
        } else {
            // Its fetch went with it.
            ASSERT_TRUE(awaitReplies(requestsTo("/confined/getUserData").size()));
            EXPECT_TRUE(imLogins().empty());
            EXPECT_FALSE(rootTabBar());
        }
        settle();
        EXPECT_TRUE(weak.expired()) << "nothing holds the screen once the completion has ended";
        appWindow()->setRootViewController(nullptr);
        runUntilIdle();
    }
}

}  // namespace
