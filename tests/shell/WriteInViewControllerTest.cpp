// Profile completion: the gender and the registration it sends, the checks that run here (also
// on the values of the previous screen), a refusal, editing, the whole road from phone sign-in
// to the main tab bar, and how the screen looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountFormFixture.h"
#include "api/QVAPPSingleton.h"
#include "shell/BaseViewController.h"
#include "shell/PhoneLoginController.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TouchDriver.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using shell::RegisterController;
using shell::WriteInViewController;
using signintest::kDemoPassword;
using signintest::kDemoPhone;

// The fixture builds on the shared account form test. showDemo opens profile completion with the
// demo phone and the chosen code, password and agreement flag, and tapSegment taps through the
// window as a user would.
class WriteInViewControllerTest : public accountformtest::AccountFormTest {
protected:
    // Profile completion with the demo account's values handed over.
    std::shared_ptr<WriteInViewController> showDemo(const std::string& code = kDemoCode,
                                                    const std::string& password = kDemoPassword,
                                                    bool accept = true) {
        return show(WriteInViewController::make(kDemoPhone, code, password, accept, ""));
    }
    // A tap in the middle of one segment of the gender control.
    void tapSegment(const WriteInViewController& screen, int index) {
        const auto& segment = screen.genderSegment();
        ASSERT_TRUE(segment);
        // The segment's rect is converted to window coordinates (a null target view) before its
        // centre is tapped.
        const ui::Rect rect = segment->convertRect(segment->rectForSegment(index), nullptr);
        qvtest::TouchDriver::tapAt(appWindow(), rect.center());
        // settle lets the tap and the selection change finish before the caller reads the control.
        settle();
    }
};

TEST_F(WriteInViewControllerTest, TheGenderGoesIntoAPlainPhoneRegistration) {
    // Every registration is refused, so no row signs in and each row can start from a fresh
    // screen.
    server.reply(api("/open/phoneRegister"), refused("验证码错误"));
    struct Row {
        std::vector<int> segmentTaps;
        const char* gender;
    };
    // With no tap, the default segment 0 sends "1"; tapping segment 1 sends "0"; tapping 1 then 0
    // sends "1" again. Segment 0 thus stands for "1" and segment 1 for "0".
    const std::vector<Row> rows = {{{}, "1"}, {{1}, "0"}, {{1, 0}, "1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gender + std::to_string(row.segmentTaps.size()));
        // Time moves past the toast duration, so the previous row's toast is gone before the next
        // screen is shown.
        advance(shell::BaseViewController::kToastDuration);
        // Requests are cleared, so only this row's registration is counted.
        server.clearRequests();
        auto screen = showDemo();
        EXPECT_EQ(screen->navigationItem()->title(), "填写资料");
        EXPECT_EQ(screen->genderSegment()->selectedSegmentIndex(), 0);
        for (int index : row.segmentTaps) tapSegment(*screen, index);
        type(screen->userNameLabel(), "小林");
        tap(screen->confirmButton());
        ASSERT_TRUE(awaitReplies(1));
        EXPECT_EQ(screen->gender(), row.gender);
        EXPECT_EQ(screen->userName(), "小林");
        const auto sent = requestsTo("/open/phoneRegister");
        ASSERT_EQ(sent.size(), 1u);
        // type is 0 and sourceType names the simulator device, while isReadAndAccept follows the
        // agreement flag passed to showDemo.
        EXPECT_EQ(sent[0].body,
                  std::string(R"({"phone":"13800138000","code":"1234","psw":"demo1234",)") +
                      R"("type":0,"name":"小林","gender":")" + row.gender +
                      R"(","extendCode":"","sourceType":"iPhone Simulator",)" +
                      R"("isReadAndAccept":true})");
    }
}

TEST_F(WriteInViewControllerTest, ChecksAndRefusalsLeaveTheFormUsable) {
    // The server refuses here too, so the last row's toast is the refusal message it sends back.
    server.reply(api("/open/phoneRegister"), refused("验证码错误"));
    struct Row {
        std::string what;
        std::string code;
        std::string password;
        bool accept;
        std::string name;
        std::string toast;
        std::size_t requests;
    };
    // The rows show the order of the checks: a bad code is reported before an empty nickname, and
    // a bad password is reported even with the agreement off, so the password check comes before
    // the agreement check. Only the last row reaches the server.
    const std::vector<Row> rows = {
        {.what = "five-digit code", .code = "12345", .password = kDemoPassword, .accept = true, .name = "小林",
         .toast = "验证码为4位数字", .requests = 0},
        {.what = "no nickname", .code = kDemoCode, .password = kDemoPassword, .accept = true, .name = "",
         .toast = "昵称不能为空", .requests = 0},
        {.what = "bad password, agreement off", .code = kDemoCode, .password = "short1", .accept = false, .name = "小林",
         .toast = "密码需8~16位数字字母组合", .requests = 0},
        {.what = "agreement off", .code = kDemoCode, .password = kDemoPassword, .accept = false, .name = "小林",
         .toast = "请接受许可协议", .requests = 0},
        {.what = "server refuses", .code = kDemoCode, .password = kDemoPassword, .accept = true, .name = "小林",
         .toast = "验证码错误", .requests = 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        advance(shell::BaseViewController::kToastDuration);
        server.clearRequests();
        auto screen = showDemo(row.code, row.password, row.accept);
        type(screen->userNameLabel(), row.name);
        tap(screen->confirmButton());
        ASSERT_TRUE(awaitReplies(row.requests));
        EXPECT_EQ(server.requestCount(), row.requests);
        EXPECT_EQ(toastTexts(screen->view()), std::vector<std::string>{row.toast});
        // After every outcome the loading overlay is gone, the view takes touches again and the
        // nickname field accepts input at once.
        EXPECT_FALSE(overlayShown(*screen));
        EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
        EXPECT_TRUE(qvtest::TextInputDriver::type(screen->userNameLabel(), "x"))
            << "the nickname can be edited at once";
        EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
    }
}

TEST_F(WriteInViewControllerTest, ConfirmingAndATouchOutsideTheFieldsEndEditing) {
    server.reply(api("/open/phoneRegister"), refused("验证码错误"));
    auto screen = showDemo();
    type(screen->userNameLabel(), "小林");
    ASSERT_TRUE(screen->userNameLabel()->isFirstResponder());
    // A tap on the top view, outside the fields, resigns the nickname field.
    tap(screen->topView());
    EXPECT_FALSE(screen->userNameLabel()->isFirstResponder());

    type(screen->userNameLabel(), "1");
    // Called, not tapped: the state right after the action, before any reply.
    screen->confirmButtonClicked();
    EXPECT_FALSE(screen->userNameLabel()->isFirstResponder());
    // While the request is in flight, the overlay is shown and the whole view ignores touches.
    EXPECT_TRUE(overlayShown(*screen));
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    ASSERT_TRUE(awaitReplies(1));
    // The second typing appends to the first, giving the nickname "小林" followed by "1".
    EXPECT_EQ(screen->userName(), "小林1");
}

TEST_F(WriteInViewControllerTest, FromPhoneSignInThroughBothStepsToTheMainTabBar) {
    // Server replies are set up for every step from sign-in to the tab bar.
    serveAccountForms();
    auto signIn = show(shell::PhoneLoginController::make());
    tap(find(signIn, "registerButton"));
    auto registration = top<RegisterController>();
    ASSERT_TRUE(registration);
    // The registration is reached through the sign-in screen's register button, so it is not in
    // binding mode.
    EXPECT_FALSE(registration->isBinding());
    fillRegistration(*registration, kDemoPhone, kDemoCode, kDemoPassword, "INV42");
    tap(registration->nextButton());
    auto first = top<WriteInViewController>();
    ASSERT_TRUE(first);
    tapSegment(*first, 1);
    type(first->userNameLabel(), "小林");
    EXPECT_EQ(first->gender(), "0");

    // Back, then forward again: a new instance, afresh; the registration kept its fields.
    navigation()->popViewController(true);
    settle();
    EXPECT_EQ(top<RegisterController>(), registration);
    std::weak_ptr<WriteInViewController> gone = first;
    first.reset();
    settle();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(registration->phoneTextField()->text(), kDemoPhone);
    EXPECT_EQ(registration->extendCodeTextField()->text(), "INV42");
    tap(registration->nextButton());
    auto second = top<WriteInViewController>();
    ASSERT_TRUE(second);
    // The new screen starts over at segment 0, gender "1" and an empty nickname, while extendCode
    // comes from the registration fields that were kept.
    EXPECT_EQ(second->gender(), "1");
    EXPECT_EQ(second->genderSegment()->selectedSegmentIndex(), 0);
    EXPECT_EQ(second->userNameLabel()->text(), "");
    EXPECT_EQ(second->extendCode(), "INV42");

    type(second->userNameLabel(), "小林");
    tap(second->confirmButton());
    // The flow waits for three replies before the tab bar is checked.
    ASSERT_TRUE(awaitReplies(3));
    settle();
    ASSERT_TRUE(rootTabBar()) << "the main tab bar is the root";
    EXPECT_EQ(windowToastTexts(), std::vector<std::string>{"登录成功"});
    EXPECT_EQ(imLogins(), std::vector<std::string>{signintest::kDemoImIdentifier});
    const auto sent = requestsTo("/open/phoneRegister");
    ASSERT_EQ(sent.size(), 1u);
    // gender is "1" because the second screen was left at the default segment.
    EXPECT_EQ(bodyField(sent[0], "gender"), "1");
    EXPECT_EQ(bodyField(sent[0], "extendCode"), "INV42");
    EXPECT_EQ(bodyField(sent[0], "type"), "0");
}

TEST_F(WriteInViewControllerTest, TheProfileCompletionAsSeen) {
    auto screen = showDemo();
    type(screen->userNameLabel(), "小林");
    screen->view()->endEditing(true);
    settle();
    EXPECT_EQ(screen->confirmButton()->layer()->cornerRadius(), 5);
    EXPECT_EQ(screen->genderSegment()->tintColor(), shell::BaseViewController::themeColor());
    EXPECT_EQ(screen->genderSegment()->font().pointSize(), 15);
    // The window is rendered once, and each named view's window rect must show something in it.
    const auto png = qvtest::RenderedPng::of(*appWindow());
    const ui::Size size = ui::Screen::main().size();
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, size));
    for (const char* id : {"topView", "userNameLabel", "genderSegment", "confirmButton"}) {
        SCOPED_TRACE(id);
        auto view = find(screen, id);
        ASSERT_TRUE(view);
        EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(
            png, size, view->convertRect(view->bounds(), nullptr)));
    }
    qvtest::saveScreenshot(*appWindow(), "profile_completion");
    // The dump must match the stored golden file.
    EXPECT_TRUE(qvtest::Golden::matches("shell/profile_completion", dump()));
}

}  // namespace
