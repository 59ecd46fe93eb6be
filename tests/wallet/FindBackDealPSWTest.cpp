// Finding the trade password back, state by state over the fixture server: the masked phone,
// the code's length as the one check before the password step, "确认" by state, a refused
// recovery sent again with the same digits and code, the code button's count-down (and none
// for a refused code), the success view with its closing count (however often the view asks for
// its title), "确认" during the count, and the count set back by every appearance.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DealPSWFixture.h"
#include "support/TouchDriver.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "wallet/FormTableViewCell.h"
#include "wallet/QVFindBackDealPSWViewController.h"

namespace {

using namespace dealpswtest;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using wallet::FormTableViewCell;
using wallet::QVFindBackDealPSWViewController;
using State = QVFindBackDealPSWViewController::State;

// The helpers build the find-back screen on a three-screen stack and drive its two steps: a code
// step, then a six-digit password step. A test that opens the screen again first resets its own
// pointer and calls releaseScreens, so each opening starts fresh.
class FindBackDealPSWTest : public DealPSWTest {
protected:
    // Over a root and a screen standing for the menu, so that a second back would show.
    std::shared_ptr<QVFindBackDealPSWViewController> openFindBack() {
        show(shell::BaseViewController::make());
        push(shell::BaseViewController::make());
        return push(QVFindBackDealPSWViewController::make());
    }
    static bool typeCode(const std::shared_ptr<QVFindBackDealPSWViewController>& screen, const std::string& code) {
        // The field is cleared first so the typed code replaces whatever an earlier step left. For
        // example, "12" followed by typing "34" reads "34", not "1234".
        screen->txtVerfyCode()->setText("");
        return TextInputDriver::type(screen->txtVerfyCode(), code);
    }
    static bool tapConfirm(const std::shared_ptr<QVFindBackDealPSWViewController>& screen) {
        // Returns false when the button takes no tap, so the caller's ASSERT stops the test there.
        return TouchDriver::tap(screen->btnConfirm());
    }
    static std::string confirmTitle(const std::shared_ptr<QVFindBackDealPSWViewController>& screen) {
        // An unset normal title reads as "", so a missing title and an empty title compare the
        // same.
        return screen->btnConfirm()->titleForState(ui::ControlState::Normal).value_or("");
    }
    // The code accepted, the password step reached and `digits` typed: the recovery is out.
    void sendRecovery(const std::shared_ptr<QVFindBackDealPSWViewController>& screen, const std::string& digits) {
        // These ASSERTs end only this void helper, not the test; the caller carries on after
        // reporting the failure. No confirm tap follows the digits because the sixth digit sends
        // on its own.
        ASSERT_TRUE(typeCode(screen, kCode));
        ASSERT_TRUE(tapConfirm(screen));
        ASSERT_EQ(screen->state(), State::Password);
        ASSERT_TRUE(typeDigits(screen->newPSWView(), digits));
    }
    // A recovery that succeeded: the success view and the count's first firing.
    std::shared_ptr<QVFindBackDealPSWViewController> foundBack() {
        auto screen = openFindBack();
        // The count is taken before sending, so the wait below is for exactly one new reply. The
        // checks use EXPECT because gtest's ASSERT cannot be used in a function that returns a
        // value.
        const auto before = server.requestCount();
        sendRecovery(screen, "246810");
        EXPECT_TRUE(awaitReplies(before + 1));
        EXPECT_EQ(screen->state(), State::Success);
        return screen;
    }
    static std::string phoneRow(const std::shared_ptr<QVFindBackDealPSWViewController>& screen) {
        auto cell = std::dynamic_pointer_cast<FormTableViewCell>(
            screen->findBackDealPSWTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        // "(no row)" keeps a missing cell apart from a cell whose title is empty.
        return cell ? cell->titleLabel()->text() : "(no row)";
    }
};

TEST_F(FindBackDealPSWTest, ThePhoneIsMaskedWhateverItsLength) {
    struct Case {
        std::optional<std::string> phone;
        std::string shown;
    };
    // Eleven digits keep the first three and last four ("138****8000"). Seven keep three plus four
    // stars, six keep three plus three stars, and three or fewer show whole. Empty and missing
    // phones both give "".
    const std::vector<Case> cases = {
        {"13800138000", "138****8000"}, {"1380013", "138****"}, {"138001", "138***"},
        {"138", "138"},                 {"", ""},               {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone.value_or("(missing)"));
        EXPECT_EQ(QVFindBackDealPSWViewController::maskedPhone(c.phone), c.shown);
    }
    // The row, and the requests, with the stored phone.
    auto screen = openFindBack();
    EXPECT_EQ(phoneRow(screen), "您绑定的手机号码：138****8000");
    screen.reset();
    releaseScreens();
    setStoredPhone(std::nullopt);
    screen = openFindBack();
    EXPECT_EQ(phoneRow(screen), "您绑定的手机号码：");
    ASSERT_TRUE(TouchDriver::tap(screen->btnGetVerfyCode()));
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(bodies(kCodePath), (std::vector<std::string>{R"({"type":4})"}));
}

TEST_F(FindBackDealPSWTest, OnlyAFourUnitCodeReachesThePasswordStep) {
    struct Case {
        const char* code;
        bool passes;
    };
    // Only the length is checked, not the characters: "a1b2" passes. Three, five or zero units get
    // the toast and stay on the code step.
    for (const Case& c : {Case{"123", false}, Case{"12345", false}, Case{"", false}, Case{"1234", true},
                          Case{"a1b2", true}}) {
        SCOPED_TRACE(c.code);
        auto screen = openFindBack();
        EXPECT_EQ(screen->navigationItem()->title(), "找回交易密码");
        ASSERT_TRUE(typeCode(screen, c.code));
        ASSERT_TRUE(tapConfirm(screen));
        runUntilIdle();
        EXPECT_EQ(screen->state(), c.passes ? State::Password : State::Code);
        EXPECT_EQ(toasts(screen), c.passes ? std::vector<std::string>{} : std::vector<std::string>{"请输入4位验证码"});
        // Passing swaps the views: the table hides, the notice and password view show, and the
        // password field takes the keyboard.
        EXPECT_EQ(screen->findBackDealPSWTableView()->isHidden(), c.passes);
        EXPECT_EQ(screen->lblNotice()->isHidden(), !c.passes);
        EXPECT_EQ(screen->newPSWView()->isHidden(), !c.passes);
        EXPECT_EQ(screen->newPSWView()->tf()->isFirstResponder(), c.passes);
        // Nothing is asked of the server on the way.
        EXPECT_EQ(server.requestCount(), 0u);
        screen.reset();
        releaseScreens();
    }
}

TEST_F(FindBackDealPSWTest, ConfirmBeforeSixDigitsAsksForThemAndARefusalIsSentAgainAsItWas) {
    server.replyOnce(api(kFindPath), refused("验证码错误"));
    auto screen = openFindBack();
    ASSERT_TRUE(typeCode(screen, kCode));
    ASSERT_TRUE(tapConfirm(screen));
    ASSERT_TRUE(typeDigits(screen->newPSWView(), "246"));
    // Three digits and a confirm tap give only a toast; no request reaches the server.
    ASSERT_TRUE(tapConfirm(screen));
    EXPECT_EQ(toasts(screen), (std::vector<std::string>{"请输入新交易密码"}));
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
    advance(2.1);

    // The sixth digit sends at once; the refusal keeps the password step, the digits and the code.
    ASSERT_TRUE(typeDigits(screen->newPSWView(), "810"));
    // The screen is Sending straight after the sixth digit, before any reply has come.
    EXPECT_EQ(screen->state(), State::Sending);
    EXPECT_EQ(waitingText(screen), "加载中");
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(screen->state(), State::Password);
    EXPECT_EQ(screen->dealPSW(), "246810");
    EXPECT_EQ(screen->newPSWView()->password(), "246810");
    EXPECT_EQ(screen->txtVerfyCode()->text(), kCode);
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_EQ(toasts(screen), (std::vector<std::string>{"验证码错误"}));

    ASSERT_TRUE(tapConfirm(screen));
    ASSERT_TRUE(awaitReplies(2));
    // Both recoveries carry the same body: the refusal changed neither the code nor the digits.
    const std::string body = R"({"phone":"13800138000","code":"1234","psw":"246810"})";
    EXPECT_EQ(bodies(kFindPath), (std::vector<std::string>{body, body}));
    EXPECT_EQ(screen->state(), State::Success);
}

TEST_F(FindBackDealPSWTest, TheCodeButtonCountsAMinuteOnceTheCodeWentOutAndNotForARefusal) {
    auto screen = openFindBack();
    auto button = screen->btnGetVerfyCode();
    // The code button is 100 by 30 and sits as the code field's right view.
    EXPECT_EQ(button->frame().size, (ui::Size{100, 30}));
    EXPECT_EQ(screen->txtVerfyCode()->rightView(), button);
    ASSERT_TRUE(TextInputDriver::type(screen->txtVerfyCode(), "1"));

    // What shows while the code's request is out, with its reply held.
    holdReplies(kCodePath, 1);
    ASSERT_TRUE(TouchDriver::tap(button));
    ASSERT_TRUE(awaitHeld(kCodePath, 1));
    EXPECT_EQ(waitingText(screen), "加载中");
    ASSERT_TRUE(releaseInOrder({held(kCodePath)}));
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(waitingText(screen), "");
    // The type travels as a number.
    EXPECT_EQ(bodies(kCodePath), (std::vector<std::string>{R"({"phone":"13800138000","type":4})"}));
    EXPECT_FALSE(screen->txtVerfyCode()->isFirstResponder());
    EXPECT_EQ(toasts(screen), (std::vector<std::string>{"验证码已发送至您的手机"}));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->backgroundColor(), ui::Color::lightGray());
    // One second after the code went out the title reads 59, and after sixty it reads 0 with the
    // button still disabled. The button comes back enabled only at 61 seconds.
    advance(1);
    EXPECT_EQ(button->titleForState(ui::ControlState::Disabled), "59秒后再获取");
    advance(59);
    EXPECT_EQ(button->titleForState(ui::ControlState::Disabled), "0秒后再获取");
    EXPECT_FALSE(button->isEnabled());
    advance(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), "发送验证码");
    EXPECT_EQ(button->backgroundColor(), shell::BaseViewController::themeColor());

    // Asked again too soon: a refusal counts nothing.
    server.replyOnce(api(kCodePath), shipped(kCodePath, "tooOften"));
    advance(3);
    ASSERT_TRUE(TouchDriver::tap(button));
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(toasts(screen), (std::vector<std::string>{"发送过于频繁，请稍后再试"}));
    EXPECT_TRUE(button->isEnabled());
    advance(1);
    EXPECT_EQ(button->titleForState(ui::ControlState::Normal), "发送验证码");
    EXPECT_EQ(button->backgroundColor(), shell::BaseViewController::themeColor());
}

TEST_F(FindBackDealPSWTest, SuccessShowsItsViewAndCountsFiveToZeroBeforeGoingBackHoweverOftenTheViewAsks) {
    auto screen = foundBack();
    auto table = screen->findBackDealPSWTableView();
    EXPECT_FALSE(table->isHidden());
    EXPECT_TRUE(screen->lblNotice()->isHidden());
    EXPECT_TRUE(screen->newPSWView()->isHidden());
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    auto empty = screen->emptyDataSetView();
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->titleLabel()->text(), "找回交易密码成功");
    EXPECT_TRUE(empty->imageView()->image() && empty->imageView()->image()->name() == "success");
    EXPECT_EQ(confirmTitle(screen), "确认(5s)");

    // The empty list reloaded again: more title requests, the same count.
    const long asked = empty->titleRequests();
    table->reloadData();
    table->reloadData();
    EXPECT_EQ(empty->titleRequests(), asked + 2);
    EXPECT_EQ(confirmTitle(screen), "确认(5s)");

    std::vector<std::string> shown;
    // Each second takes one off the title: 4s at 1 s down to 1s at 4 s. At 4.9 s the screen is
    // still on top; at 5.0 s the title reads 0s, and it pops once settled.
    for (int second = 1; second <= 4; ++second) {
        advance(1);
        shown.push_back(confirmTitle(screen));
        EXPECT_EQ(top(), screen) << second;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"确认(4s)", "确认(3s)", "确认(2s)", "确认(1s)"}));
    advance(0.9);
    EXPECT_EQ(top(), screen);
    advance(0.1);
    EXPECT_EQ(confirmTitle(screen), "确认(0s)");
    settle();
    EXPECT_EQ(stackDepth(), 2u);
    // After the pop the timer is gone, so the further ten seconds pop nothing more.
    EXPECT_FALSE(screen->timer());
    advance(10);
    EXPECT_EQ(stackDepth(), 2u);
}

TEST_F(FindBackDealPSWTest, ConfirmDuringTheCountGoesBackOnceAtOnce) {
    auto screen = foundBack();
    advance(2);
    ASSERT_TRUE(tapConfirm(screen));
    // The tap stops the timer at once, before the pop has settled.
    EXPECT_FALSE(screen->timer());
    settle();
    EXPECT_EQ(stackDepth(), 2u);
    // The count, stopped, pops nothing more.
    advance(10);
    EXPECT_EQ(stackDepth(), 2u);
}

TEST_F(FindBackDealPSWTest, EveryAppearanceSetsTheCountBackToFiveAndACoveredScreenIsNeverLeftFromUnder) {
    auto screen = foundBack();
    advance(2);
    // Covering the screen and showing it again resets the counter to 5, stops the timer and leaves
    // the plain "确认" title.
    EXPECT_EQ(screen->counter(), 2);
    {
        SCOPED_TRACE("covered and shown again while counting");
        push(shell::BaseViewController::make());
        advance(1);
        navigation()->popViewController(true);
        settle();
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(screen->counter(), 5);
        EXPECT_FALSE(screen->timer());
        EXPECT_EQ(confirmTitle(screen), "确认");
    }
    {
        SCOPED_TRACE("a count that ends while covered");
        // The count is restarted by hand and left to run past five seconds under a cover. It pops
        // nothing, so the depth stays at 4.
        screen->enterCountDown();
        auto cover = push(shell::BaseViewController::make());
        advance(6);
        EXPECT_EQ(top(), cover);
        EXPECT_EQ(stackDepth(), 4u);
        navigation()->popViewController(true);
        settle();
        EXPECT_EQ(screen->counter(), 5);
        EXPECT_EQ(confirmTitle(screen), "确认");
    }
    // "确认" still goes back.
    ASSERT_TRUE(tapConfirm(screen));
    settle();
    EXPECT_EQ(stackDepth(), 2u);
}

}  // namespace
