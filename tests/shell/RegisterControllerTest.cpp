// Registration and phone binding: what the next button does in each mode, the SMS label's
// countdown on the virtual clock, the agreement tick, the binding completion through the real
// screen, and how the screen looks.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccountFormFixture.h"
#include "api/QVAPPSingleton.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "im/ImClient.h"
#include "im/LocalImService.h"
#include "shell/BaseViewController.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using shell::AccountFormSeam;
using shell::RegisterController;
using shell::WriteInViewController;
using signintest::kDemoImIdentifier;
using signintest::kDemoPassword;
using signintest::kDemoPhone;

// What a platform sign-in told about a user: the values the landing screen hands over.
AccountFormSeam::PlatformIdentity platformUser() {
    // The access token is absent and every other field is set. The rows below derive variants by
    // clearing or emptying one field at a time.
    return {.platformId = "qq-7788",
            .accessToken = std::nullopt,
            .type = "1",
            .gender = "0",
            .iconUrl = "http://img.example/a.png",
            .name = "小林"};
}

// Fixture on AccountFormTest, with a helper for a filled binding form.
class RegisterControllerTest : public accountformtest::AccountFormTest {
protected:
    // The binding registration of the platform user with the demo account's values, sent.
    std::shared_ptr<RegisterController> showFilledBinding() {
        // Fills phone, code and password, leaves the invitation code empty, and does not tap next.
        auto screen = show(RegisterController::makeBinding(platformUser()));
        fillRegistration(*screen, kDemoPhone, kDemoCode, kDemoPassword, "");
        return screen;
    }
};

// Rows vary mode, typed fields, the agreement tick and the platform values. A row with a body must
// send exactly that registration request; a row without one must push profile completion carrying
// the typed fields.
TEST_F(RegisterControllerTest,
       NextGoesToProfileCompletionOrSendsTheBindingByModeAndPlatformValues) {
    // A refusal ends each binding row on the form; the body is what the row checks.
    server.reply(api("/open/phoneRegister"), refused("验证码错误"));
    struct Row {
        std::string what;
        std::optional<AccountFormSeam::PlatformIdentity> identity;  // none: phone registration
        std::vector<std::string> fields;  // phone, code, password, invitation code
        bool agreementTapped;
        // The binding body; empty: profile completion pushed with the fields and acceptance.
        std::string body;
    };
    // Name, gender or avatar cleared or emptied, and an empty platform id. Each variant alters
    // exactly one field of platformUser.
    auto withoutName = platformUser();
    withoutName.name.reset();
    auto emptyName = platformUser();
    emptyName.name = "";
    auto withoutGender = platformUser();
    withoutGender.gender.reset();
    auto emptyId = platformUser();
    emptyId.platformId = "";
    auto withoutAvatar = platformUser();
    withoutAvatar.iconUrl.reset();
    const std::vector<std::string> filled = {kDemoPhone, kDemoCode, kDemoPassword, "INV42"};
    // A missing or empty nickname or a missing gender also pushes profile completion instead of
    // sending. The sent type is 2 whatever the identity's type string, the avatar key is left out
    // when iconUrl is absent, and an empty invitation code is still sent as an empty extendCode.
    const std::vector<Row> rows = {
        {"phone mode, nothing typed", std::nullopt, {"", "", "", ""}, false, ""},
        {"phone mode, typed, agreement off", std::nullopt, filled, true, ""},
        {"binding, no nickname", withoutName, filled, false, ""},
        {"binding, empty nickname", emptyName, filled, false, ""},
        {"binding, no gender", withoutGender, filled, false, ""},
        {"binding, empty platform id", emptyId, filled, false, ""},
        {"binding",
         platformUser(),
         {kDemoPhone, kDemoCode, kDemoPassword, ""},
         false,
         R"({"phone":"13800138000","code":"1234","psw":"demo1234","platformId":"qq-7788",)"
         R"("type":2,"name":"小林","gender":"0","avatar":"http://img.example/a.png",)"
         R"("extendCode":"","sourceType":"iPhone Simulator","isReadAndAccept":true})"},
        {"binding without avatar", withoutAvatar, filled, false,
         R"({"phone":"13800138000","code":"1234","psw":"demo1234","platformId":"qq-7788",)"
         R"("type":2,"name":"小林","gender":"0","extendCode":"INV42",)"
         R"("sourceType":"iPhone Simulator","isReadAndAccept":true})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        advance(shell::BaseViewController::kToastDuration);
        server.clearRequests();
        auto screen = show(row.identity ? RegisterController::makeBinding(*row.identity)
                                        : RegisterController::make());
        // Binding mode requires a present, non-empty platform id, so the "empty platform id" row
        // runs as phone registration with its title and button text.
        const bool binding =
            row.identity && row.identity->platformId && !row.identity->platformId->empty();
        EXPECT_EQ(screen->isBinding(), binding);
        EXPECT_EQ(screen->navigationItem()->title(), binding ? "请绑定手机号" : "手机注册");
        EXPECT_EQ(screen->nextButton()->titleForState(ui::ControlState::Normal),
                  binding ? "确认注册" : "下一步");
        fillRegistration(*screen, row.fields[0], row.fields[1], row.fields[2], row.fields[3]);
        if (row.agreementTapped) tap(screen->agreeImageView());
        // Called, not tapped: the state right after the action, before any reply.
        screen->nextAction();

        // Profile completion sends nothing from this screen. It pushes WriteInViewController with
        // the four typed values and the acceptance flag.
        if (row.body.empty()) {
            settle();
            auto next = top<WriteInViewController>();
            ASSERT_TRUE(next) << "profile completion pushed";
            EXPECT_EQ(next->phone(), row.fields[0]);
            EXPECT_EQ(next->code(), row.fields[1]);
            EXPECT_EQ(next->psw(), row.fields[2]);
            EXPECT_EQ(next->extendCode(), row.fields[3]);
            EXPECT_EQ(next->accept(), !row.agreementTapped);
            EXPECT_EQ(server.requestCount(), 0u) << "no check, no request here";
            continue;
        }
        // Right after the call, the overlay covers the form and input is blocked. After the
        // refusal both are restored and the form stays on top, still filled.
        EXPECT_TRUE(overlayShown(*screen));
        EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
        ASSERT_TRUE(awaitReplies(1));
        const auto sent = requestsTo("/open/phoneRegister");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, row.body);
        // The refusal leaves the form filled and usable.
        EXPECT_FALSE(overlayShown(*screen));
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
        EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{"验证码错误"});
        EXPECT_EQ(screen->phoneTextField()->text(), kDemoPhone);
        EXPECT_EQ(top<RegisterController>(), screen);
        EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
    }
}

// The code reply is held for kWait, so the second tap arrives while the first request is in flight
// and must not send again. Exactly one new live timer proves a single countdown.
TEST_F(RegisterControllerTest, TheSmsLabelCountsSixtySecondsDownOnceTheCodeWasSent) {
    // Held until both taps are in.
    auto sentReply = fixtureReply("/open/verifyCode", "sent");
    sentReply.delaySeconds = kWait;
    server.reply(api("/open/verifyCode"), sentReply);
    auto screen = show(RegisterController::make());
    const auto& label = screen->sendCodeLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "发送验证码");

    // A number the checks refuse: its message, nothing sent, no countdown.
    type(screen->phoneTextField(), "13800");
    tap(label);
    runUntilIdle();
    EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{"手机号不合法"});
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(label->text(), "发送验证码");
    EXPECT_TRUE(label->isUserInteractionEnabled());
    EXPECT_FALSE(screen->timer());

    advance(shell::BaseViewController::kToastDuration);
    screen->phoneTextField()->setText(kDemoPhone);
    const int timers = foundation::Timer::liveCount();
    // Two quick taps: one request, one countdown.
    tap(label);
    tap(label);
    EXPECT_FALSE(overlayShown(*screen)) << "no overlay for the code";
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    const auto sent = requestsTo("/open/verifyCode");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"phone":"13800138000","type":1})");
    EXPECT_EQ(foundation::Timer::liveCount(), timers + 1);
    EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{"发送成功"});
    // The countdown shows 59 as soon as the code is sent. 58 seconds later it reads 59 − 58 = 1,
    // one more gives 0, and the next second restores the label, invalidates the timer and clears
    // the screen's reference to it.
    EXPECT_EQ(label->text(), "59秒后再获取");
    EXPECT_EQ(label->backgroundColor(), ui::Color::lightGray());
    EXPECT_FALSE(label->isUserInteractionEnabled());
    auto timer = screen->timer();
    ASSERT_TRUE(timer && timer->isValid());
    EXPECT_EQ(timer->mode(), foundation::RunLoopMode::Default);

    advance(58);
    EXPECT_EQ(label->text(), "1秒后再获取");
    advance(1);
    EXPECT_EQ(label->text(), "0秒后再获取");
    EXPECT_FALSE(label->isUserInteractionEnabled());
    advance(1);
    EXPECT_EQ(label->text(), "发送验证码");
    EXPECT_EQ(label->backgroundColor(), shell::BaseViewController::themeColor());
    EXPECT_TRUE(label->isUserInteractionEnabled());
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(screen->timer());
    // With the test's own reference dropped, the live timer count returns to the baseline.
    timer.reset();
    EXPECT_EQ(foundation::Timer::liveCount(), timers);
    // Five more seconds change nothing: the countdown does not restart by itself.
    advance(5);
    EXPECT_EQ(label->text(), "发送验证码");
}

// The first code request is refused ("tooOften") and the label stays usable. The second request
// succeeds and starts the countdown.
TEST_F(RegisterControllerTest, ADragHoldsTheCountAndARefusedRequestLeavesTheLabelUsable) {
    server.replyOnce(api("/open/verifyCode"), fixtureReply("/open/verifyCode", "tooOften"));
    server.reply(api("/open/verifyCode"), fixtureReply("/open/verifyCode", "sent"));
    auto screen = show(RegisterController::make());
    const auto& label = screen->sendCodeLabel();
    type(screen->phoneTextField(), kDemoPhone);
    tap(label);
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{"发送过于频繁，请稍后再试"});
    EXPECT_EQ(label->text(), "发送验证码");
    EXPECT_TRUE(label->isUserInteractionEnabled());

    tap(label);
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(label->text(), "59秒后再获取");
    advance(3);
    EXPECT_EQ(label->text(), "56秒后再获取");
    // A list dragged for ten seconds: the default-mode timer waits.
    auto& loop = foundation::RunLoop::main();
    loop.setTracking(true);
    advance(10);
    EXPECT_EQ(label->text(), "56秒后再获取");
    loop.setTracking(false);
    runUntilIdle();
    EXPECT_EQ(label->text(), "55秒后再获取") << "one tick for the missed ones";
    advance(1);
    EXPECT_EQ(label->text(), "54秒后再获取");
    // The countdown runs out before the screen goes: its timer holds the screen until then.
    advance(60);
    EXPECT_EQ(label->text(), "发送验证码");
}

// accept starts true. Both the tick image and the protocol label flip it, and the image follows
// the flag.
TEST_F(RegisterControllerTest, TheTickFlipsTheAgreementAndTheBindingChecksIt) {
    auto screen = show(RegisterController::makeBinding(platformUser()));
    EXPECT_TRUE(screen->accept());
    EXPECT_EQ(screen->agreeImageView()->shownImageName(), "FeedBackSelect");
    tap(screen->agreeImageView());
    EXPECT_FALSE(screen->accept());
    EXPECT_EQ(screen->agreeImageView()->shownImageName(), "FeedBackNoSelect");
    tap(screen->protocolLabel());
    EXPECT_TRUE(screen->accept());
    EXPECT_EQ(screen->agreeImageView()->shownImageName(), "FeedBackSelect");

    // Agreement off: a valid password meets the agreement check, a bad one is reported first.
    tap(screen->protocolLabel());
    ASSERT_FALSE(screen->accept());
    fillRegistration(*screen, kDemoPhone, kDemoCode, "", "");
    // With the agreement off, a valid password reaches the agreement check, while a six-character
    // password is refused first with the password rule. Neither case shows the overlay or sends a
    // request.
    for (auto [password, message] : {std::pair{kDemoPassword, "请接受许可协议"},
                                     std::pair{"short1", "密码需8~16位数字字母组合"}}) {
        SCOPED_TRACE(password);
        advance(shell::BaseViewController::kToastDuration);
        screen->PSWTextField()->setText(password);
        tap(screen->nextButton());
        runUntilIdle();
        EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{message});
        EXPECT_FALSE(overlayShown(*screen));
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    }
    EXPECT_EQ(server.requestCount(), 0u);

    // The eye icon works on the password field.
    EXPECT_TRUE(screen->PSWTextField()->isSecureTextEntry());
    tap(screen->hiddenPSWImageView());
    EXPECT_FALSE(screen->PSWTextField()->isSecureTextEntry());
    EXPECT_EQ(screen->hiddenPSWImageView()->shownImageName(), "showPswIcon");
}

// After the registration is accepted, the binding fetches the user record and logs in to IM. Only
// a fully successful row goes on to the new tab bar, the success toast and the getQiniuConf
// request.
TEST_F(RegisterControllerTest, ABindingTheServerAcceptedRunsTheBindingCompletion) {
    server.reply(api("/open/phoneRegister"), fixtureReply("/open/phoneRegister", "registered"));
    server.reply(api("/confined/getQiniuConf"), fixtureReply("/confined/getQiniuConf", "granted"));
    struct Row {
        std::string what;
        const char* fetchVariant;
        bool imAccepts;
        std::optional<std::string> toast;  // on the screen; none: the new tab bar
    };
    const std::vector<Row> rows = {
        {"record, IM accepts", "demo", true, std::nullopt},
        {"record, IM refuses", "demo", false, "登录失败，请重新登录"},
        {"refused fetch", "refused", true, "登录失败，请返回登录界面，重新登录"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        advance(shell::BaseViewController::kToastDuration);
        // Each row starts signed out with a fresh IM client. scriptLogin makes the local IM
        // service refuse the demo identifier for the "IM refuses" row.
        shell::QVAPPSingleton::instance().logOut();
        server.clearRequests();
        im::ImClient::resetShared(nullptr, dataDir.path());
        if (!row.imAccepts)
            im::LocalImService::shared()->scriptLogin(kDemoImIdentifier, 70001, "签名已过期");
        // The record fetch held until the test has seen the form right after sending it.
        auto fetch = fixtureReply("/confined/getUserData", row.fetchVariant);
        // The record fetch is held, so the form can be checked between the two requests. At that
        // point input is back on, the overlay is still up, and the registration has already stored
        // the login.
        fetch.delaySeconds = kWait;
        server.replyOnce(api("/confined/getUserData"), fetch);

        auto screen = showFilledBinding();
        tap(screen->nextButton());
        ASSERT_TRUE(loop().runUntil([&] { return server.requestCount() >= 2; }, kWait));
        runUntilIdle();
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled()) << "back once the fetch is sent";
        EXPECT_TRUE(overlayShown(*screen));
        EXPECT_TRUE(shell::QVAPPSingleton::instance().hasLogin()) << "stored by the registration";
        server.releaseHeldReplies();
        // A success row waits for a third reply; the failing rows stop after two.
        ASSERT_TRUE(awaitReplies(row.toast ? 2 : 3));
        settle();

        // Even when the fetch or the IM login fails, the stored session is not cleared. The form
        // stays on top with its toast and editing ended.
        EXPECT_TRUE(shell::QVAPPSingleton::instance().hasLogin()) << "the session stays";
        EXPECT_FALSE(overlayShown(*screen));
        if (!row.toast) {
            EXPECT_TRUE(rootTabBar());
            EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"登录成功"});
            EXPECT_EQ(requestsTo("/confined/getQiniuConf").size(), 1u);
            EXPECT_EQ(imLogins(), std::vector<std::string>{kDemoImIdentifier});
        } else {
            EXPECT_EQ(top<RegisterController>(), screen) << "the form stays";
            EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{*row.toast});
            EXPECT_FALSE(screen->phoneTextField()->isFirstResponder()) << "editing ended";
            EXPECT_EQ(requestsTo("/confined/getQiniuConf").size(), 0u);
        }
        // The screen is dropped and released before the next row, so each row starts from its own
        // form.
        screen.reset();
        releaseScreens();
    }
}

// The code is sent at second 0 and the binding completes at second 20. After the test drops the
// screen, the countdown's timer keeps it alive: at 20 + 39 = 59 seconds it is still held, and the
// tick at second 60 ends the countdown and frees it.
TEST_F(RegisterControllerTest, ACountdownKeepsACompletedBindingsScreenUntilItEnds) {
    allowLeakedScreens(
        "the countdown's timer holds the screen past the release of the screens; "
        "the test checks itself that it goes when the countdown ends");
    serveAccountForms();
    auto screen = showFilledBinding();
    tap(screen->sendCodeLabel());
    ASSERT_TRUE(awaitReplies(1));
    advance(20);
    tap(screen->nextButton());
    // Four replies in all, the sent code's included, before the new root tab bar is checked.
    ASSERT_TRUE(awaitReplies(4));
    settle();
    ASSERT_TRUE(rootTabBar());
    std::weak_ptr<RegisterController> weak = screen;
    screen.reset();
    releaseScreens();
    runUntilIdle();
    EXPECT_FALSE(weak.expired()) << "the countdown's timer holds it";
    advance(39);
    EXPECT_FALSE(weak.expired());
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(weak.expired()) << "gone with the countdown";
}

// A filled registration form with editing ended. The send-code label has rounded corners of 5 and
// the next button clips to its bounds.
TEST_F(RegisterControllerTest, TheRegistrationAsSeen) {
    auto screen = show(RegisterController::make());
    fillRegistration(*screen, kDemoPhone, kDemoCode, kDemoPassword, "INV42");
    screen->view()->endEditing(true);
    settle();
    EXPECT_EQ(screen->sendCodeLabel()->layer()->cornerRadius(), 5);
    EXPECT_TRUE(screen->nextButton()->layer()->masksToBounds());
    const auto png = qvtest::RenderedPng::of(*appWindow());
    const ui::Size size = ui::Screen::main().size();
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, size));
    // Each listed control must show something in its on-window rectangle of the rendered picture,
    // and the dump must match its golden file without the password.
    for (const char* id :
         {"phoneTextField", "codeTextField", "sendCodeLabel", "PSWTextField", "hiddenPSWImageView",
          "extendCodeTextField", "agreeImageView", "protocolLabel", "nextButton"}) {
        SCOPED_TRACE(id);
        auto view = find(screen, id);
        ASSERT_TRUE(view);
        EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(
            png, size, view->convertRect(view->bounds(), nullptr)));
    }
    qvtest::saveScreenshot(*appWindow(), "registration");
    EXPECT_TRUE(qvtest::Golden::matches("shell/registration", dump()));
    EXPECT_EQ(dump().find(kDemoPassword), std::string::npos) << "the password stays out";
}

// The filled binding form must render at screen size, not blank, and its dump must match the
// binding golden file.
TEST_F(RegisterControllerTest, ThePhoneBindingAsSeen) {
    showFilledBinding();
    settle();
    const auto png = qvtest::RenderedPng::of(*appWindow());
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, ui::Screen::main().size()));
    qvtest::saveScreenshot(*appWindow(), "phone_binding");
    EXPECT_TRUE(qvtest::Golden::matches("shell/phone_binding", dump()));
}

}  // namespace
