/*
 * Drives SocialKit::authorize through the SocialKitTest fixture and checks each AuthorizeResponse
 * delivered to an Answers sink. scriptAuthorization decides how the next sign-in answers; without
 * a script, the kit presents its own confirmation alert built from the demo profile. The tests
 * cover result codes for installed and missing apps, and refusing a second sign-in while one
 * waits. They also cover never answering inside the call, and dropping answers whose receiver
 * died. Further tests check that the alert sits above anything already presented, each platform's
 * profile keys, and the filtering of avatar addresses. Stored accounts are read back through
 * kit().account.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/social/SocialKitFixture.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"

using social::AuthorizeResponse;
using social::Gender;
using social::Platform;
using social::SocialAccount;
using social::SocialKit;
using Script = social::SocialKit::AuthorizationScript;
using qvtest::TransitionDriver;
using qvtest::WidgetFinder;
namespace code = social::code;

namespace {

// Every answer a sign-in delivered.
struct Answers {
    std::vector<AuthorizeResponse> list;
    // The callback captures this, so an Answers must outlive every sign-in it was handed to. The
    // tests keep each one on the stack for the whole sign-in.
    SocialKit::AuthorizeAnswer sink() {
        return [this](const AuthorizeResponse& r) { list.push_back(r); };
    }
};

class SocialKitAuthorizeTest : public SocialKitTest {};

}  // namespace

TEST_F(SocialKitAuthorizeTest, InstalledOrNotTimesTheScriptedAnswer) {
    struct Row {
        const char* name;
        bool installed;
        Script script;
        int code;           // -1: no answer
        bool storesNewAccount;
    };
    // A missing app ends in kNotInstalled whatever the script says, even noAnswer. An error script
    // that claims kSuccess is reported as kFailed, never as success. Only an authorised, installed
    // row replaces the stored account.
    const std::vector<Row> rows = {
        {"authorised", true, Script::authorize(account("new"), "tok-new"), code::kSuccess, true},
        {"refused", true, Script::refuse(), code::kCancelled, false},
        {"error", true, Script::error(27, "网络错误"), 27, false},
        {"error claiming success", true, Script::error(code::kSuccess, ""), code::kFailed, false},
        {"never answers", true, Script::noAnswer(), -1, false},
        {"missing app, authorised", false, Script::authorize(account("new"), "tok-new"), code::kNotInstalled, false},
        {"missing app, refused", false, Script::refuse(), code::kNotInstalled, false},
        {"missing app, error", false, Script::error(27, "网络错误"), code::kNotInstalled, false},
        {"missing app, never answers", false, Script::noAnswer(), code::kNotInstalled, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts over with resetShared and setup, so no sign-in state leaks from the
        // previous row.
        SocialKit::resetShared();
        kit().setup(social::SocialKeys::fromSettings());
        setInstalled(Platform::QQ, true);
        // An account from an earlier sign-in, which only a new success replaces.
        kit().scriptAuthorization(Script::authorize(account("old"), "tok-old"));
        // This seeding sign-in collects no answer: it passes no receiver and an empty callback.
        kit().authorize(Platform::QQ, root, nullptr, {});
        runUntilIdle();
        ASSERT_EQ(kit().account(Platform::QQ), account("old"));

        setInstalled(Platform::QQ, row.installed);
        kit().scriptAuthorization(row.script);
        Answers answers;
        auto receiver = std::make_shared<int>(0);
        kit().authorize(Platform::QQ, root, receiver, answers.sink());
        // The answer may only arrive on a later turn.
        EXPECT_TRUE(answers.list.empty()) << "answered inside the call";
        // Advancing 30 lets any scripted answer arrive. For noAnswer the kit is still authorizing
        // afterwards.
        advance(30);

        if (row.code < 0) {
            EXPECT_TRUE(answers.list.empty());
            EXPECT_TRUE(kit().isAuthorizing());
        } else {
            ASSERT_EQ(answers.list.size(), 1u);
            const auto& answer = answers.list[0];
            EXPECT_EQ(answer.code, row.code);
            EXPECT_EQ(answer.ok(), row.code == code::kSuccess);
            // profile is null exactly on failure, and errorText is empty exactly on success.
            EXPECT_EQ(answer.profile.isNull(), !answer.ok());
            EXPECT_EQ(answer.errorText.empty(), answer.ok());
            if (row.code == 27) {
                EXPECT_EQ(answer.errorText, "网络错误");
            }
            if (answer.ok()) {
                EXPECT_EQ(answer.profile.text("openId"), "open-new");
            }
            EXPECT_FALSE(kit().isAuthorizing());
        }
        EXPECT_EQ(kit().account(Platform::QQ), row.storesNewAccount ? account("new") : account("old"));
        // A sign-in on one platform leaves the other platforms' accounts untouched.
        EXPECT_FALSE(kit().account(Platform::WeChat).has_value());
    }
}

TEST_F(SocialKitAuthorizeTest, ASecondSignInWhileOneWaitsIsRefusedAndLeavesTheFirstAlone) {
    Answers first, second, third;
    kit().authorize(Platform::WeChat, root, nullptr, first.sink());
    TransitionDriver::finishAll();
    auto question = WidgetFinder::presentedAlertController(*appWindow());
    ASSERT_NE(question, nullptr);

    kit().authorize(Platform::Weibo, root, nullptr, second.sink());
    runUntilIdle();
    ASSERT_EQ(second.list.size(), 1u);
    // The second sign-in is answered at once with kBusy and a text. The first keeps waiting on the
    // same alert.
    EXPECT_EQ(second.list[0].code, code::kBusy);
    EXPECT_FALSE(second.list[0].errorText.empty());
    EXPECT_TRUE(first.list.empty());
    EXPECT_EQ(WidgetFinder::presentedAlertController(*appWindow()), question);

    // The accept action resolves the first sign-in with kSuccess, and the busy answer is not
    // repeated.
    ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), "授权"));
    TransitionDriver::finishAll();
    runUntilIdle();
    ASSERT_EQ(first.list.size(), 1u);
    EXPECT_EQ(first.list[0].code, code::kSuccess);
    EXPECT_EQ(second.list.size(), 1u);

    // Once answered, the next sign-in goes ahead.
    kit().scriptAuthorization(Script::authorize(account("w"), "tok"));
    kit().authorize(Platform::Weibo, root, nullptr, third.sink());
    runUntilIdle();
    // With the first sign-in answered, a new one proceeds normally.
    ASSERT_EQ(third.list.size(), 1u);
    EXPECT_EQ(third.list[0].code, code::kSuccess);
}

TEST_F(SocialKitAuthorizeTest, AnAnswerWhoseReceiverDiedIsDroppedButTheSignInStillCompletes) {
    kit().scriptAuthorization(Script::authorize(account("a"), "tok"));
    Answers answers;
    auto receiver = std::make_shared<int>(0);
    std::weak_ptr<int> weakReceiver = receiver;
    // Only a weak reference to the receiver may be held, which the next check proves.
    kit().authorize(Platform::WeChat, root, receiver, answers.sink());
    receiver.reset();
    EXPECT_TRUE(weakReceiver.expired()) << "the kit must not keep the receiver alive";
    advance(10);
    EXPECT_TRUE(answers.list.empty());
    // The answer is dropped, yet the account is still stored and the kit is no longer authorizing.
    EXPECT_EQ(kit().account(Platform::WeChat), account("a"));
    EXPECT_FALSE(kit().isAuthorizing());

    // A refusal for a dead receiver is dropped the same way.
    kit().scriptAuthorization(Script::refuse());
    auto other = std::make_shared<int>(0);
    kit().authorize(Platform::WeChat, root, other, answers.sink());
    other.reset();
    advance(10);
    EXPECT_TRUE(answers.list.empty());
}

TEST_F(SocialKitAuthorizeTest, RefusedBeforeAnythingShowsWithoutAnIdOrAScreen) {
    Answers answers;
    // A null presenter is refused with kNoPresenter, before any alert can show.
    kit().authorize(Platform::QQ, nullptr, nullptr, answers.sink());

    auto keys = social::SocialKeys::fromSettings();
    // An appKey of only spaces counts as unset, so Weibo is not configured while QQ keeps its keys
    // and is.
    keys.weibo.appKey = "  ";
    kit().setup(keys);
    EXPECT_FALSE(kit().isConfigured(Platform::Weibo));
    EXPECT_TRUE(kit().isConfigured(Platform::QQ));
    kit().authorize(Platform::Weibo, root, nullptr, answers.sink());
    runUntilIdle();

    // The two refusals arrive in call order, and neither presents an alert.
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_EQ(answers.list[0].code, code::kNoPresenter);
    EXPECT_EQ(answers.list[1].code, code::kNotConfigured);
    EXPECT_EQ(WidgetFinder::presentedAlertController(*appWindow()), nullptr);
}

TEST_F(SocialKitAuthorizeTest, TheRunningAppAsksWithItsOwnScreenOfferingTheDemoProfile) {
    // These settings supply the demo profile that the alert's message shows and that acceptance
    // stores, with gender "f" read as Female.
    auto& settings = foundation::Settings::shared();
    settings.set("social.demo.name", "小演示");
    settings.set("social.demo.userId", "demo-uid");
    settings.set("social.demo.avatar", "https://img.test/demo.png");
    settings.set("social.demo.gender", "f");

    struct Row {
        const char* tap;
        int code;
    };
    for (const Row& row : {Row{"授权", code::kSuccess}, Row{"取消", code::kCancelled}}) {
        SCOPED_TRACE(row.tap);
        Answers answers;
        bool questionGoneFirst = false;
        kit().authorize(Platform::Weibo, root, nullptr, [&](const AuthorizeResponse& r) {
            // Records whether the alert was already dismissed when the answer ran. The test
            // expects it is, for both taps.
            questionGoneFirst = root->presentedViewController() == nullptr;
            answers.list.push_back(r);
        });
        TransitionDriver::finishAll();
        auto question = WidgetFinder::presentedAlertController(*appWindow());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->alertTitle(), "微博授权登录");
        EXPECT_NE(question->message()->find("小演示"), std::string::npos);
        ASSERT_EQ(question->actions().size(), 2u);
        // The cancel action comes first and the accept action second.
        EXPECT_EQ(question->actions()[0]->title(), "取消");
        EXPECT_EQ(question->actions()[1]->title(), "授权");
        EXPECT_TRUE(answers.list.empty());

        ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), row.tap));
        TransitionDriver::finishAll();
        runUntilIdle();
        ASSERT_EQ(answers.list.size(), 1u);
        EXPECT_EQ(answers.list[0].code, row.code);
        EXPECT_TRUE(questionGoneFirst);
    }
    // Accept runs before cancel, so the demo account stored by accept must survive the later
    // cancel.
    const auto stored = kit().account(Platform::Weibo);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->platformUserId, "demo-uid");
    EXPECT_EQ(stored->userName, "小演示");
    EXPECT_EQ(stored->avatarUrl, "https://img.test/demo.png");
    EXPECT_EQ(stored->gender, Gender::Female);
    EXPECT_TRUE(kit().isAuthorized(Platform::Weibo));
}

TEST_F(SocialKitAuthorizeTest, AQuestionThatGoesAwayWithItsPresenterAnswersAsDeclinedOnce) {
    Answers answers;
    auto presenter = probe("presenter");  // off screen: its presentations complete on the next turn
    std::weak_ptr<ui::ViewController> weakPresenter = presenter;
    kit().authorize(Platform::QQ, presenter, nullptr, answers.sink());
    runUntilIdle();
    ASSERT_NE(presenter->presentedViewController(), nullptr);
    std::weak_ptr<ui::ViewController> weakQuestion = presenter->presentedViewController();

    // Dropping the last owner takes the presented alert with it. The sign-in then answers
    // kCancelled exactly once and stores no account.
    presenter.reset();
    EXPECT_TRUE(weakPresenter.expired()) << "the kit must not keep its presenter alive";
    advance(5);
    EXPECT_TRUE(weakQuestion.expired());
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0].code, code::kCancelled);
    EXPECT_FALSE(kit().isAuthorizing());
    EXPECT_FALSE(kit().account(Platform::QQ).has_value());
}

TEST_F(SocialKitAuthorizeTest, TheQuestionShowsAboveWhatThePresenterAlreadyPresents) {
    auto panel = probe("panel");
    panel->setModalPresentationStyle(ui::ViewController::ModalPresentationStyle::OverFullScreen);
    root->presentViewController(panel, false);
    TransitionDriver::finishAll();

    Answers answers;
    kit().authorize(Platform::WeChat, root, nullptr, answers.sink());
    TransitionDriver::finishAll();
    // The alert goes onto panel, the top of root's stack, rather than onto root. root still
    // presents panel afterwards, and no "Attempt to present" message is logged.
    EXPECT_EQ(root->presentedViewController(), panel);
    ASSERT_NE(std::dynamic_pointer_cast<ui::AlertController>(panel->presentedViewController()), nullptr);
    EXPECT_FALSE(logged("Attempt to present"));
    ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), "授权"));
    TransitionDriver::finishAll();
    runUntilIdle();
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0].code, code::kSuccess);
    EXPECT_EQ(root->presentedViewController(), panel);
}

TEST_F(SocialKitAuthorizeTest, EachPlatformSpellsTheProfileItsOwnWay) {
    struct Row {
        Platform platform;
        Gender gender;
        const char* key;
        const char* value;  // JSON; "absent" for a missing key
    };
    // value is the JSON dump of profile[key]. QQ spells gender as strings and omits the key when
    // it is unknown. WeChat uses sex 1, 2 and 0, and Weibo uses "m", "f" and "n".
    const std::vector<Row> rows = {
        {Platform::QQ, Gender::Male, "gender", R"("男")"},
        {Platform::QQ, Gender::Female, "gender", R"("女")"},
        {Platform::QQ, Gender::Unknown, "gender", "absent"},
        {Platform::QQ, Gender::Male, "figureurl_qq_2", R"("https://img.test/p.png")"},
        {Platform::QQ, Gender::Male, "nickname", R"("name-p")"},
        {Platform::WeChat, Gender::Male, "sex", "1"},
        {Platform::WeChat, Gender::Female, "sex", "2"},
        {Platform::WeChat, Gender::Unknown, "sex", "0"},
        {Platform::WeChat, Gender::Male, "nickname", R"("name-p")"},
        {Platform::Weibo, Gender::Male, "gender", R"("m")"},
        {Platform::Weibo, Gender::Female, "gender", R"("f")"},
        {Platform::Weibo, Gender::Unknown, "gender", R"("n")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(social::platformName(row.platform)) + " " + row.key + " " + row.value);
        kit().scriptAuthorization(Script::authorize(account("p", row.gender), "tok"));
        Answers answers;
        kit().authorize(row.platform, root, nullptr, answers.sink());
        runUntilIdle();
        ASSERT_EQ(answers.list.size(), 1u);
        const auto& profile = answers.list[0].profile.json();
        const std::string got = profile.contains(row.key) ? profile[row.key].dump() : "absent";
        EXPECT_EQ(got, row.value);
        // Besides the platform-specific keys, every profile carries the same common keys, with the
        // same userId on all three platforms.
        for (const char* common : {"openId", "unionId", "userId", "userName", "avatarUrl"}) {
            EXPECT_TRUE(profile.contains(common)) << common;
        }
        EXPECT_EQ(profile["userId"], "uid-p");
    }
}

TEST_F(SocialKitAuthorizeTest, OnlyHttpAvatarAddressesAreAccepted) {
    // Only http or https, in any case, followed by // and a host, and with no spaces, is kept.
    // Anything else, including scheme-relative and single-slash forms, becomes "".
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"https://img.test/a.png?s=100", "https://img.test/a.png?s=100"},
        {"HTTP://IMG.test/a.png", "HTTP://IMG.test/a.png"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://img.test/a.png", ""},
        {"//img.test/a.png", ""},
        {"http:/a.png", ""},
        {"https://img.test/a b.png", ""},
        {"", ""},
    };
    for (const auto& [given, kept] : rows) {
        SCOPED_TRACE(given);
        auto user = account("a");
        user.avatarUrl = given;
        kit().scriptAuthorization(Script::authorize(user, "tok"));
        Answers answers;
        kit().authorize(Platform::QQ, root, nullptr, answers.sink());
        runUntilIdle();
        ASSERT_EQ(answers.list.size(), 1u);
        // The filtered address must match in the stored account and in both profile keys.
        EXPECT_EQ(kit().account(Platform::QQ)->avatarUrl, kept);
        EXPECT_EQ(answers.list[0].profile.text("figureurl_qq_2"), kept);
        EXPECT_EQ(answers.list[0].profile.text("avatarUrl"), kept);
    }
    foundation::Settings::shared().set("social.demo.avatar", "data:image/png;base64,AAAA");
    // The demo profile read from settings is filtered the same way, so a data: address is dropped.
    EXPECT_EQ(SocialAccount::demoFromSettings().avatarUrl, "");
}
