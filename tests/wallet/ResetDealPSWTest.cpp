// Resetting the trade password, as a sequence on the virtual clock: the current password asks
// nothing and claims no success, the new boxes slide in over a second and take the input, the
// new password sends both; a refusal clears only the new boxes and the retry sends the same
// current password; the success toast stays on the window after the pop.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DealPSWFixture.h"
#include "support/ViewFinder.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "wallet/QVResetDealPSWViewController.h"

namespace {

using namespace dealpswtest;
using qvtest::ViewFinder;
using wallet::QVResetDealPSWViewController;
using Step = QVResetDealPSWViewController::Step;

class ResetDealPSWTest : public DealPSWTest {
protected:
    std::shared_ptr<QVResetDealPSWViewController> openReset() {
        show(shell::BaseViewController::make());
        push(shell::BaseViewController::make());
        return push(QVResetDealPSWViewController::make());
    }
    // The current password typed and the slide over.
    void passCurrentStep(const std::shared_ptr<QVResetDealPSWViewController>& screen, const std::string& digits) {
        ASSERT_TRUE(typeDigits(screen->oldPSWView(), digits));
        advance(QVResetDealPSWViewController::kSlideDuration);
    }
};

TEST_F(ResetDealPSWTest, CurrentPasswordThenTheSlideThenTheNewOneSendsBothAndTheToastOutlivesThePop) {
    auto screen = openReset();
    EXPECT_EQ(screen->navigationItem()->title(), "重置交易密码");
    EXPECT_EQ(screen->lblTitle()->text(), "请输入当前密码，以校验身份");
    const double width = ui::Screen::main().bounds().width();
    const ui::Rect boxes{(width - 250) / 2, 75, 250, 50};
    EXPECT_EQ(screen->oldPSWView()->frame(), boxes);
    EXPECT_EQ(screen->thenewPSWView()->frame().minX(), width);
    // The current password's input starts at once.
    EXPECT_TRUE(screen->oldPSWView()->tf()->isFirstResponder());

    const auto before = server.requestCount();
    ASSERT_TRUE(typeDigits(screen->oldPSWView(), "112233"));
    runUntilIdle();
    // Nothing is checked yet, so nothing claims a check passed.
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_FALSE(ViewFinder::first(appWindow(), [](const ui::View& v) {
        return v.isKindOfClassNamed("RLKImageHud") || v.displayedText() == "身份校验成功";
    }));
    EXPECT_EQ(screen->step(), Step::New);
    EXPECT_EQ(screen->oldPSW(), "112233");
    EXPECT_TRUE(screen->oldPSWView()->isHidden());
    EXPECT_EQ(screen->lblTitle()->text(), "请输入新密码");

    // The slide: 1.0 s to the old boxes' place, then the input.
    advance(0.5);
    EXPECT_FALSE(screen->thenewPSWView()->tf()->isFirstResponder());
    // The boxes' centre on screen, half way.
    const double halfway = screen->thenewPSWView()->layer()->presentationValue("position").as<ui::Point>().x;
    EXPECT_GT(halfway, boxes.midX());
    EXPECT_LT(halfway, width + 125);
    advance(0.5);
    EXPECT_EQ(screen->thenewPSWView()->frame(), boxes);
    EXPECT_TRUE(screen->thenewPSWView()->tf()->isFirstResponder());

    ASSERT_TRUE(typeDigits(screen->thenewPSWView(), "445566"));
    EXPECT_EQ(waitingText(screen), "加载中");
    ASSERT_TRUE(awaitReplies(before + 1));
    EXPECT_EQ(bodies(kResetPath), (std::vector<std::string>{R"({"passPwd":"112233","psw":"445566"})"}));
    settle();
    EXPECT_EQ(stackDepth(), 2u);
    EXPECT_EQ(windowToastTexts(), (std::vector<std::string>{"重置成功"}));
    advance(1);
    screen.reset();
    releaseScreens();
    EXPECT_EQ(windowToastTexts(), (std::vector<std::string>{"重置成功"}));
}

TEST_F(ResetDealPSWTest, ARefusalClearsOnlyTheNewBoxesAndTheRetrySendsTheSameCurrentPassword) {
    server.replyOnce(api(kResetPath), refused("当前交易密码错误"));
    auto screen = openReset();
    passCurrentStep(screen, "112233");
    ASSERT_TRUE(typeDigits(screen->thenewPSWView(), "445566"));
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(toasts(screen), (std::vector<std::string>{"当前交易密码错误"}));
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_EQ(screen->step(), Step::New);
    EXPECT_EQ(screen->thenewPSWView()->password(), "");
    EXPECT_EQ(screen->oldPSWView()->password(), "112233");
    EXPECT_EQ(top(), screen);

    ASSERT_TRUE(typeDigits(screen->thenewPSWView(), "778899"));
    ASSERT_TRUE(awaitReplies(2));
    EXPECT_EQ(bodies(kResetPath), (std::vector<std::string>{R"({"passPwd":"112233","psw":"445566"})",
                                                            R"({"passPwd":"112233","psw":"778899"})"}));
    settle();
    EXPECT_EQ(stackDepth(), 2u);
}

TEST_F(ResetDealPSWTest, AnAnswerAfterTheUserWentBackMovesNoScreen) {
    server.replyOnce(api(kResetPath), stalled(shipped(kResetPath)));
    auto screen = openReset();
    passCurrentStep(screen, "112233");
    ASSERT_TRUE(typeDigits(screen->thenewPSWView(), "445566"));
    ASSERT_TRUE(server.waitForRequestsFor(api(kResetPath), 1, kWait));
    navigation()->popViewController(true);
    settle();
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    settle();
    // The screen below the one that was left stays.
    EXPECT_EQ(stackDepth(), 2u);
}

}  // namespace
