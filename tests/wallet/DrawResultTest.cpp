// The withdrawal's result screen on the virtual clock: the button's titles second by second and
// the way back to the root screen, by itself or by the button, never twice and never from
// another screen; no way back to the filled-in form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WalletHomeFixture.h"
#include "ui/Appearance.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"

namespace {

using wallet::QVDrawResultViewController;
using namespace wallethometest;

class DrawResultTest : public WalletHomeTest {
protected:
    // Root, a form and the result over it, as a withdrawal leaves the stack.
    std::shared_ptr<QVDrawResultViewController> openResult(const std::string& money) {
        show(shell::BaseViewController::make());
        push(shell::BaseViewController::make());
        auto result = push(QVDrawResultViewController::initWithMoney(money));
        return result;
    }
    static std::string buttonTitle(const std::shared_ptr<QVDrawResultViewController>& screen) {
        return screen->countDownButton()->titleForState(ui::ControlState::Normal).value_or("");
    }
};

TEST_F(DrawResultTest, TheButtonCountsFiveSecondsAndThenTheStackGoesBackToItsRoot) {
    auto result = openResult("12.5");
    EXPECT_EQ(result->navigationItem()->title(), "提现申请");
    EXPECT_EQ(buttonTitle(result), "确定(5s)");
    EXPECT_FALSE(result->countDownButton()->isEnabled());
    const std::vector<std::string> titles = {"确定(4s)", "确定(3s)", "确定(2s)", "确定(1s)", "确定"};
    for (std::size_t second = 0; second < titles.size(); ++second) {
        SCOPED_TRACE("second " + std::to_string(second + 1));
        advance(1);
        EXPECT_EQ(buttonTitle(result), titles[second]);
        EXPECT_EQ(stackDepth(), 3u);
    }
    EXPECT_FALSE(result->countDownButton()->isEnabled()) << "still counting at 0";
    advance(1);
    settle();
    EXPECT_EQ(stackDepth(), 1u) << "about 6 s after the start";
    EXPECT_EQ(buttonTitle(result), "确定");
    EXPECT_TRUE(result->countDownButton()->isEnabled());
}

TEST_F(DrawResultTest, NoWayBackToTheForm) {
    auto result = openResult("12");
    EXPECT_FALSE(result->navigationItem()->leftBarButtonItem());
    EXPECT_TRUE(result->navigationItem()->rightBarButtonItems().empty());
    EXPECT_TRUE(result->navigationItem()->hidesBackButton());
    EXPECT_FALSE(navigation()->gestureRecognizerShouldBegin(*navigation()->interactivePopGestureRecognizer()))
        << "no swipe-back";
    EXPECT_EQ(ui::Appearance::barButtonItem().backButtonTitlePositionAdjustment, (ui::Offset{0, -60}));

    // The amount's first occurrence is styled; the rest is not.
    const auto text = result->drawMoneyLabel()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "提现金额：12元");
    EXPECT_EQ(text->attributesAt(5).color, shell::BaseViewController::themeColor());
    EXPECT_EQ(text->attributesAt(5).font, ui::Font::systemFont(15));
    EXPECT_FALSE(text->attributesAt(0).color);
    EXPECT_FALSE(text->attributesAt(7).color);
    EXPECT_FALSE(QVDrawResultViewController::moneyText("").runs().front().attributes.color) << "nothing to style";
}

// The button's action pops at once (a tap cannot: the button is disabled while it counts); the
// count-down's end then finds the screen gone from the stack and pops nothing, even with a new
// screen on top of the root by then.
TEST_F(DrawResultTest, AfterTheButtonsPopNoLaterPop) {
    auto result = openResult("12");
    advance(2);
    EXPECT_FALSE(qvtest::TouchDriver::tap(result->countDownButton())) << "disabled while counting";
    result->countDownButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(stackDepth(), 1u);
    auto next = push(shell::BaseViewController::make());
    advance(10);
    settle();
    EXPECT_EQ(top(), next);
    EXPECT_EQ(stackDepth(), 2u);
}

// Covered by another screen when the count ends (something pushed over it), it pops nothing:
// the pop is for the screen the user sees.
TEST_F(DrawResultTest, ACountDownEndingUnderAnotherScreenPopsNothing) {
    auto result = openResult("12");
    advance(3);
    auto cover = push(shell::BaseViewController::make());
    advance(5);
    settle();
    EXPECT_EQ(top(), cover);
    EXPECT_EQ(stackDepth(), 4u);
}

}  // namespace
