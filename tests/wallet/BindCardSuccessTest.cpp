// The bound card's result screen on the virtual display link: the count-down's titles and its
// pop two screens back, the finish button and back doing the same, "设置交易密码" offered only
// to a user without a trade password and ending the count-down for good, and no link left
// behind.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BankCardFixture.h"
#include "foundation/DisplayLink.h"
#include "ui/NavigationItem.h"

namespace {

using foundation::DisplayLink;
using wallet::BindCardSuccessViewController;
using namespace bankcardtest;
using namespace wallethometest;

class BindCardSuccessTest : public BankCardTest {
protected:
    // Root, the card screen's and the form's stand-ins and the result over them, its query
    // answered when it asks.
    std::shared_ptr<BindCardSuccessViewController> openResult(bool hasSetTransPSW, std::size_t depth = 4) {
        show(shell::BaseViewController::make());
        for (std::size_t i = 2; i < depth; ++i) push(shell::BaseViewController::make());
        const auto before = server.requestCount();
        auto result = push(BindCardSuccessViewController::make(hasSetTransPSW));
        if (!hasSetTransPSW) {
            EXPECT_TRUE(awaitReplies(before + 1));
        }
        settle();
        return result;
    }
    static std::string title(const std::shared_ptr<BindCardSuccessViewController>& screen) {
        return screen->btnFinish()->titleForState(ui::ControlState::Normal).value_or("");
    }
};

TEST_F(BindCardSuccessTest, TheCountDownTitlesNineToZeroThenPopsTwoScreensBack) {
    const int links = DisplayLink::liveCount();
    auto result = openResult(true);
    EXPECT_EQ(result->navigationItem()->title(), "绑定支付成功");
    EXPECT_EQ(DisplayLink::liveCount(), links + 1);
    auto opener = navigation()->viewControllers()[1];
    EXPECT_FALSE(navigation()->gestureRecognizerShouldBegin(*navigation()->interactivePopGestureRecognizer()))
        << "no swipe-back to the filled-in form";
    for (long count = 9; count >= 1; --count) {
        advance(1);
        EXPECT_EQ(title(result), "确认(" + std::to_string(count) + "s)");
        EXPECT_EQ(top(), result);
    }
    advance(1);
    settle();
    EXPECT_EQ(title(result), "确认(0s)");
    EXPECT_EQ(top(), opener) << "the screen at count - 3";
    EXPECT_EQ(stackDepth(), 2u);
    EXPECT_EQ(DisplayLink::liveCount(), links);
    advance(5);
    EXPECT_EQ(title(result), "确认(0s)") << "no tick after the end";
}

// The finish button and back pop at once, to the screen two below, or to the root on a
// shorter stack; no link outlives the pop.
TEST_F(BindCardSuccessTest, TheFinishButtonAndBackPopTwoScreensOrToTheRoot) {
    struct Case {
        const char* name;
        std::size_t depth;
        bool back;
        std::size_t left;
    };
    const int links = DisplayLink::liveCount();
    for (const auto& c : std::vector<Case>{{"button", 4, false, 2}, {"back", 4, true, 2}, {"button, two screens", 2, false, 1},
                                           {"back, five screens", 5, true, 3}}) {
        SCOPED_TRACE(c.name);
        auto result = openResult(true, c.depth);
        advance(3);
        if (c.back) {
            result->goBack();
        } else {
            ASSERT_TRUE(qvtest::TouchDriver::tap(result->btnFinish()));
        }
        settle();
        EXPECT_EQ(stackDepth(), c.left);
        result.reset();
        releaseScreens();
        EXPECT_EQ(DisplayLink::liveCount(), links);
    }
}

// The item over (flag, the query's answer): with the flag on nothing is asked.
TEST_F(BindCardSuccessTest, TheSetPasswordItemOnlyForAUserWithoutOne) {
    struct Case {
        const char* name;
        bool flag;
        std::optional<qvtest::FixtureServer::Reply> answer;
        bool offered;
    };
    const std::vector<Case> cases = {
        {"flag on", true, std::nullopt, false},
        {"no password", false, shipped(kPasswordPath, "firstTime"), true},
        {"has one", false, shipped(kPasswordPath), false},
        {"query refused", false, shipped(kPasswordPath, "refused"), false},
        {"query failed", false, qvtest::FixtureServer::Reply::json("down", 500), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto asked = requestsTo(kPasswordPath).size();
        if (c.answer) server.replyOnce(api(kPasswordPath), *c.answer);
        auto result = openResult(c.flag);
        EXPECT_EQ(requestsTo(kPasswordPath).size(), asked + (c.flag ? 0 : 1));
        EXPECT_EQ(result->offersSetPassword(), c.offered);
        EXPECT_TRUE(toasts(result).empty());
        result.reset();
        releaseScreens();
    }
}

// "设置交易密码" drops the link for good and pushes the set screen without a block; back on
// the result screen nothing counts, and its button still pops two screens back.
TEST_F(BindCardSuccessTest, SettingThePasswordEndsTheCountDownForGood) {
    const int links = DisplayLink::liveCount();
    server.replyOnce(api(kPasswordPath), shipped(kPasswordPath, "firstTime"));
    auto result = openResult(false);
    ASSERT_TRUE(result->offersSetPassword());
    advance(2);
    EXPECT_EQ(title(result), "确认(8s)");
    clearOpened();
    ASSERT_TRUE(result->navigationItem()->rightBarButtonItems().front()->sendAction());
    settle();
    EXPECT_EQ(opened(), (std::vector<std::string>{"QVSetDealPSWViewController -"}));
    EXPECT_FALSE(result->displayLink());
    EXPECT_EQ(DisplayLink::liveCount(), links);
    advance(20);
    EXPECT_EQ(stackDepth(), 5u) << "nothing popped under the set screen";
    navigation()->popViewController(false);
    settle();
    advance(20);
    EXPECT_EQ(top(), result);
    EXPECT_EQ(title(result), "确认(8s)");
    ASSERT_TRUE(qvtest::TouchDriver::tap(result->btnFinish()));
    settle();
    EXPECT_EQ(stackDepth(), 2u);
}

TEST_F(BindCardSuccessTest, TheResultAsSeen) {
    server.replyOnce(api(kPasswordPath), shipped(kPasswordPath, "firstTime"));
    auto result = openResult(false);
    advance(1);
    expectSeen("wallet/bind_card_success", appWindow(),
               {.picture = "wallet_bind_card_success", .drawnIn = {result->btnFinish()}});
}

}  // namespace
