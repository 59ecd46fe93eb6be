// Login password reset: the checks, a reset from phone sign-in and above a signed-in screen, the
// code button's countdown, and how the screen looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountFormFixture.h"
#include "api/QVAPPSingleton.h"
#include "shell/BaseViewController.h"
#include "shell/CountDownButton.h"
#include "shell/PhoneLoginController.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TouchDriver.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using shell::ResetLoginViewController;
using signintest::kDemoPhone;

constexpr const char* kNewPassword = "newpass99";

// Adds only the form-filling helper. The server, screen, touch and toast helpers used below are
// reached through the account-form fixture this class extends.
class ResetLoginViewControllerTest : public accountformtest::AccountFormTest {
protected:
    // The new password for every fill. It is longer than the seven-character row that the first
    // test refuses, and the successful resets below accept it.
    static void fill(const ResetLoginViewController& screen, const std::string& phone,
                     const std::string& code, const std::string& password) {
        type(screen.phoneTextField(), phone);
        type(screen.codeTextField(), code);
        type(screen.resetPSWTextField(), password);
    }
};

TEST_F(ResetLoginViewControllerTest, InputTheChecksRefuseSendsNothing) {
    // One invalid input per row, with the single toast it must produce.
    struct Row {
        std::string what;
        std::string phone;
        std::string code;
        std::string password;
        std::string toast;
    };
    const std::vector<Row> rows = {
        {"spaces in the number", "138 0013 8000", kDemoCode, kNewPassword, "手机号不能超过11位"},
        {"seven-character password", kDemoPhone, kDemoCode, "abc1234", "密码需8~16位数字字母组合"},
        {"five-character code", kDemoPhone, "12345", kNewPassword, "验证码为4位数字"},
        {"no code", kDemoPhone, "", kNewPassword, "验证码不能为空"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Lets any toast from the previous row run out before a fresh screen is shown, so each row
        // sees only its own message.
        advance(shell::BaseViewController::kToastDuration);
        auto screen = show(ResetLoginViewController::make());
        EXPECT_EQ(screen->navigationItem()->title(), "重置登录密码");
        fill(*screen, row.phone, row.code, row.password);
        tap(screen->enterButton());
        runUntilIdle();
        // Exactly one toast, the row's. A check that reports more than one problem at once would
        // fail here.
        EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{row.toast});
        // No overlay and a touchable view show the refusal happened before any request was
        // started.
        EXPECT_FALSE(overlayShown(*screen));
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
        // Only the phone field is rechecked, as a sample of the form keeping what was typed.
        EXPECT_EQ(screen->phoneTextField()->text(), row.phone) << "the form stays filled";
    }
    // Across all four rows nothing reached the server, so every check runs locally before a send.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ResetLoginViewControllerTest, AResetFromPhoneSignInPopsWithTheWindowToastShowing) {
    // Only the first reset request gets the wrongCode reply. The retry falls through to the
    // handlers that serveAccountForms installs.
    server.replyOnce(api("/open/resetPsw"), fixtureReply("/open/resetPsw", "wrongCode"));
    serveAccountForms();
    auto signIn = show(shell::PhoneLoginController::make());
    tap(find(signIn, "forgetPSWButton"));
    // The forget-password button pushed the reset screen on top of the sign-in screen.
    auto screen = top<ResetLoginViewController>();
    ASSERT_TRUE(screen);
    fill(*screen, kDemoPhone, kDemoCode, kNewPassword);

    // A refusal: its message, the form usable. Called, not tapped: the state right after the
    // action, before any reply.
    screen->enterButtonAction();
    // While the request is in flight the overlay shows and the whole view refuses touches, so the
    // form cannot be sent twice.
    EXPECT_TRUE(overlayShown(*screen));
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    // The reply count is cumulative over the test, so the retry below waits for 2.
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{"验证码错误"});
    EXPECT_FALSE(overlayShown(*screen));
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());

    // Same form, second attempt: this one is accepted.
    tap(screen->enterButton());
    ASSERT_TRUE(awaitReplies(2));
    settle();
    // Members come in the order phone, psw, code, with the number exactly as typed.
    EXPECT_EQ(requestsTo("/open/resetPsw").back().body,
              R"({"phone":"13800138000","psw":"newpass99","code":"1234"})");
    EXPECT_EQ(top<shell::PhoneLoginController>(), signIn);
    // Dropping the test's own reference and settling must free the popped screen. Nothing else,
    // such as a pending callback or timer, may keep it alive.
    std::weak_ptr<ResetLoginViewController> gone = screen;
    screen.reset();
    settle();
    EXPECT_TRUE(gone.expired());
    // The success toast is read from the window one second later. It outlives the screen that
    // triggered it.
    advance(1);
    EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"重置密码成功"});
    EXPECT_EQ(signIn->phoneTextField()->text(), "") << "the sign-in form is unchanged";
    // A reset does not sign the user in.
    EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
}

TEST_F(ResetLoginViewControllerTest, AResetAboveASignedInScreenLeavesTheSession) {
    serveAccountForms();
    // Signs in as 10002 with ticket-b. The reset must leave exactly these values in the store.
    signIn("10002", "ticket-b");
    auto below = show(shell::BaseViewController::make());
    auto screen = ResetLoginViewController::make();
    push(screen);
    fill(*screen, kDemoPhone, kDemoCode, kNewPassword);
    tap(screen->enterButton());
    ASSERT_TRUE(awaitReplies(1));
    settle();
    // Success pops back to the screen below, not to any sign-in screen.
    EXPECT_EQ(navigation()->topViewController(), below);
    auto& store = shell::QVAPPSingleton::instance();
    EXPECT_TRUE(store.hasLogin());
    EXPECT_EQ(store.currentLoginUserId(), "10002");
    EXPECT_EQ(store.currentTicket(), "ticket-b");
}

TEST_F(ResetLoginViewControllerTest, TheCodeButtonCountsOnlyAfterTheCodeWentOut) {
    // The first code request is refused as too frequent; every later one is answered as sent.
    server.replyOnce(api("/open/verifyCode"), fixtureReply("/open/verifyCode", "tooOften"));
    server.reply(api("/open/verifyCode"), fixtureReply("/open/verifyCode", "sent"));
    auto screen = show(ResetLoginViewController::make());
    const auto& button = screen->btnSendVerfyCode();
    ASSERT_TRUE(button);
    type(screen->phoneTextField(), kDemoPhone);

    // Called rather than tapped, so the overlay can be seen before the reply arrives.
    screen->sendCode();
    EXPECT_TRUE(overlayShown(*screen));
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_FALSE(overlayShown(*screen));
    EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{"发送过于频繁，请稍后再试"});
    // A failed send leaves the button enabled and with no timer. The countdown starts only once a
    // code has actually gone out.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->timer());

    // Lets the refusal toast expire, so the next check sees only the success toast.
    advance(shell::BaseViewController::kToastDuration);
    tap(button);
    ASSERT_TRUE(awaitReplies(2));
    // The body carries the phone as typed and type 2.
    EXPECT_EQ(requestsTo("/open/verifyCode").back().body, R"({"phone":"13800138000","type":2})");
    EXPECT_FALSE(overlayShown(*screen));
    EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{"发送成功"});
    // While counting, the button is grey and disabled.
    EXPECT_EQ(button->backgroundColor(), ui::Color::lightGray());
    EXPECT_FALSE(button->isEnabled());
    advance(1);
    // One second after the send the title reads 59, so the count starts at 60 and drops by one
    // each second.
    EXPECT_EQ(button->currentTitle(), "59秒后再获取");

    // A tap while it counts sends nothing.
    qvtest::TouchDriver::tap(button);
    settle();
    runUntilIdle();
    // Still two requests: the refused send and the successful one.
    EXPECT_EQ(server.requestCount(), 2u);
    // Sixty more seconds, 61 in all, end the countdown. The button is enabled again with its
    // original title.
    advance(60);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "发送验证码");
}

TEST_F(ResetLoginViewControllerTest, TheResetAsSeen) {
    auto screen = show(ResetLoginViewController::make());
    fill(*screen, kDemoPhone, kDemoCode, kNewPassword);
    // Ends editing, so no field is focused when the window is rendered and dumped.
    screen->view()->endEditing(true);
    settle();
    EXPECT_EQ(screen->btnSendVerfyCode()->layer()->cornerRadius(), 5);
    EXPECT_EQ(screen->enterButton()->layer()->cornerRadius(), 5);
    // The eye icon works on the new password.
    tap(screen->hiddenPSWImageView());
    EXPECT_FALSE(screen->resetPSWTextField()->isSecureTextEntry());
    // The second tap restores secure entry before rendering, so neither the image nor the dump
    // shows the password.
    tap(screen->hiddenPSWImageView());
    const auto png = qvtest::RenderedPng::of(*appWindow());
    const ui::Size size = ui::Screen::main().size();
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, size));
    // Each named view must paint something inside its own bounds, converted to window coordinates
    // by passing nullptr.
    for (const char* id : {"phoneTextField", "codeTextField", "btnSendVerfyCode", "sendCodeLabel",
                           "resetPSWTextField", "hiddenPSWImageView", "enterButton"}) {
        SCOPED_TRACE(id);
        auto view = find(screen, id);
        ASSERT_TRUE(view);
        EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(
            png, size, view->convertRect(view->bounds(), nullptr)));
    }
    // The screenshot is kept for viewing; only the dump is compared with the golden.
    qvtest::saveScreenshot(*appWindow(), "password_reset");
    EXPECT_TRUE(qvtest::Golden::matches("shell/password_reset", dump()));
    EXPECT_EQ(dump().find(kNewPassword), std::string::npos) << "the password stays out";
}

}  // namespace
