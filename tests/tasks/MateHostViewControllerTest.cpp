// Host matching: the screen's states walked as a user and the server move it (the circle on the
// virtual clock, "取消", the tip dialog, the alerts, the two notices), the bar without a way back,
// the tip amounts, the state table itself and a hundred visits leaving nothing behind.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "WantOrderFixture.h"
#include "foundation/JsonValue.h"
#include "models/tasks/GeneralContent.h"
#include "support/LiveObjects.h"
#include "support/ViewFinder.h"
#include "ui/Label.h"
#include "ui/SegmentedControl.h"

using qvtest::FixtureServer;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::MateHostViewController;
using State = tasks::MateHostViewController::State;
using Event = tasks::MateHostViewController::Event;
using namespace wantordertest;

namespace {

constexpr const char* kOwnOrder = kMatchingOrder;

class MateHostTest : public WantOrderTest {
protected:
    // The requests since the screen opened (its tip amounts left out), as "path body".
    std::vector<std::string> sent() const {
        // Each recorded path is taken to start with api(""). The prefix's length is cut off the
        // front, so api("") + kCancelPath is kept as kCancelPath, the form cancelBody, tipBody and
        // hallBody build.
        std::vector<std::string> out;
        const std::string prefix = api("");
        for (const auto& r : server.requests()) {
            const std::string path = r.path.substr(prefix.size());
            // The tip-amount content request is dropped, so each walk's expected list holds only
            // the order requests, in the order they were sent.
            if (path == kContentPath) continue;
            // Path and body are joined by one space and compared as exact text. The body's key
            // order and spacing must match the helpers below character for character.
            out.push_back(path + " " + r.body);
        }
        return out;
    }
    // The circle's label reads "60s" when the screen opens and loses one per virtual second, so
    // advance(1) gives "59s".
    static std::string circleText(const Matching& screen) { return screen.countDownView()->contentLabel()->text(); }
    // The tip dialog's segment `index`, as a finger picks i
    void tapAmount(const Matching& screen, int index) {
        // The segment is looked up again on each call, because the dialog's control is read from
        // the screen at the moment of the tap.
        const auto& segment = screen.segmentedControl();
        ASSERT_TRUE(segment);
        // The segment's centre is converted from the control's own coordinates to the window's (a
        // nullptr target), then tapped through the window, so the touch goes through hit-testing
        // like a finger would.
        TouchDriver::tapAt(appWindow(), segment->convertPoint(segment->rectForSegment(index).center(), nullptr));
    }
    bool tipDialogShown(const Matching& screen) const {
        // The dialog can exist and still be hidden, so both checks are needed: a dialog that has
        // been closed counts as not shown.
        return screen.cardAlertView() && screen.cardAlertView()->isVisible();
    }
    void timeOut(const Matching& screen) {
        // A full 60 virtual seconds from a fresh count reaches "0s". After a tip has restarted the
        // count, this still runs it out, as the "first id" walk relies on.
        advance(60);
        ASSERT_EQ(circleText(screen), "0s");
    }
};

// One walk: what happens, then where the screen stands.
struct Walk {
    const char* name;
    // Runs before openMatching, so a replyOnce scripted here answers the screen's first request to
    // that path.
    std::function<void()> prepare;  // before the screen opens
    std::function<void(const std::shared_ptr<tasks::MateHostViewController>&)> act;
    // The state expected once act returns, checked before any cleanup.
    State state;
    // The order requests expected after the screen opened, in sending order and formatted as
    // sent() gives them. Requests made while opening are cleared first.
    std::vector<std::string> sent;
    std::string alert;         // the current alert's title ("": none)
    bool onTop;                // the screen is still the tab's top screen
    bool tipDialog = false;    // the tip dialog shows
    // nullopt skips the circle check, for walks where the count no longer matters.
    std::optional<std::string> circle = std::nullopt;
    // Toasts are looked for on the screen's view. windowToasts collects those shown on the window
    // once the screen has gone, such as 取消失败 or 取消成功.
    std::vector<std::string> screenToasts = {};
    std::vector<std::string> windowToasts = {};
};

// With the default id this gives kCancelPath + ` {"taskId":"` + kOwnOrder + `"}`, the exact text
// sent() records.
std::string cancelBody(const std::string& id = kOwnOrder) { return std::string(kCancelPath) + R"( {"taskId":")" + id + R"("})"; }
// nullopt leaves tipAmt out altogether. "50" appends ,"tipAmt":"50" before the closing brace.
std::string tipBody(const std::optional<std::string>& amount) {
    return std::string(kReCreatePath) + R"( {"taskId":")" + kOwnOrder + "\"" +
           (amount ? R"(,"tipAmt":")" + *amount + "\"" : std::string()) + "}";
}
// The form's matching request sent to the hall: `which` "2", the chosen host still named.
std::string hallBody() {
    // Compared as exact text, so the field order and the two string literals, which join with no
    // separator, must stay as the screen serialises them.
    return std::string(kCreatePath) +
           R"( {"title":"海边弹唱","content":"带上吉他","rewardAmt":"50","ticketAmt":"5","channelId":"c1",)"
           R"("personId":"20003","gender":"1","which":"2","isTrysee":true})";
}

}  // namespace

TEST_F(MateHostTest, TheScreenCountsWithCancelAsTheOnlyWayBack) {
    auto screen = openMatching();
    EXPECT_EQ(screen->navigationItem()->title(), "主播匹配中");
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title(), "取消");
    auto left = screen->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(left);
    // The left item exists so that the bar shows no default back button. With an empty title and
    // no action, it takes nothing back.
    EXPECT_EQ(left->title(), "");
    EXPECT_FALSE(left->hasAction());
    // With this flag false the swipe-back gesture stays off, which the drag at the end of the test
    // checks.
    EXPECT_FALSE(screen->navigationControllerShouldReceiveGestural);
    EXPECT_EQ(screen->countDownView()->superview(), screen->view());
    // The x of 135 centres the 105-wide circle on a 375-wide view: (375 - 105) / 2 = 135.
    EXPECT_EQ(screen->countDownView()->frame(), (ui::Rect{135, 30, 105, 105}));
    EXPECT_EQ(screen->waitLabel()->frame(), (ui::Rect{0, 155, 375, 100}));
    EXPECT_EQ(screen->waitLabel()->text(), "正在为您寻找您心目中的主播\n并等待主播接单，不要急，请耐心等待");
    EXPECT_EQ(circleText(*screen), "60s");
    advance(1);
    EXPECT_EQ(circleText(*screen), "59s");
    // The shipped amounts are numbers: shown and sent as text, the first the tip.
    EXPECT_EQ(lastField(kContentPath, "gcType"), "4");
    // The fixture's numeric amounts turn into strings, so 10 is shown and sent as "10".
    EXPECT_EQ(screen->priceArray(), (std::vector<std::string>{"10", "20", "50", "100"}));
    EXPECT_EQ(screen->tipAmt(), "10");
    // A swipe from the left edge takes nothing back.
    TouchDriver::drag(appWindow(), {2, 300}, {300, 300});
    // Settling lets any transition the drag could have started finish before the top screen is
    // read.
    settle();
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(MateHostTest, WalksThroughItsStates) {
    const std::vector<Walk> walks = {
        {"取消 in the first second offers the tip and sends nothing", nullptr,
         [this](const auto& s) {
             // Half a second, the tap, then one more second: 1.5 s have passed, so the circle,
             // still counting under the dialog, reads "59s".
             advance(0.5);
             tapCancel(*s);
             advance(1);
         },
         State::TipDialog, {}, "", true, true, "59s"},
        {"取消 at 30 s: the same, the circle counting on", nullptr,
         [this](const auto& s) {
             // 30 + 2 seconds have passed, so the circle reads 60 - 32 = "28s".
             advance(30);
             tapCancel(*s);
             advance(2);
         },
         State::TipDialog, {}, "", true, true, "28s"},
        {"the time-out closes an open tip dialog unrun", nullptr,
         [this](const auto& s) {
             // 10 + 50 = 60 seconds: the time-out arrives while the dialog is open. The dialog
             // closes without a request, and the 匹配超时 alert shows.
             advance(10);
             tapCancel(*s);
             advance(50);
         },
         State::Stopped, {}, "匹配超时", true, false, "0s"},
        {"取消 after the time-out cancels the order and leaves", nullptr,
         [this](const auto& s) {
             // The alert's first button dismisses it. Only then does 取消 move Stopped to Cancelling
             // and send the cancel; its answer moves the state to Left.
             timeOut(*s);
             tapAlert(0);
             tapCancel(*s);
             answered();
         },
         State::Left, {cancelBody()}, "", false},
        {"a refused cancel still leaves, its message on the window",
         [this] { server.replyOnce(api(kCancelPath), fixtureReply(kCancelPath, "refused")); },
         [this](const auto& s) {
             // The refused reply still ends in Left. Because the screen is gone by then, its
             // failure toast lands on the window.
             timeOut(*s);
             tapAlert(0);
             tapCancel(*s);
             answered();
         },
         State::Left, {cancelBody()}, "", false, false, std::nullopt, {}, {"取消失败"}},
        {"a tip of the third amount restarts the count", nullptr,
         [this](const auto& s) {
             advance(5);
             tapCancel(*s);
             // Index 2 of {"10", "20", "50", "100"} is "50", which the tip body carries.
             tapAmount(*s, 2);
             tapTipButton(*s, MateHostViewController::kAddTipButton);
             answered();
         },
         State::Counting, {tipBody("50")}, "", true, false, "60s", {"增加小费成功，正在重新匹配"}},
        {"after a tip the order keeps its first id", nullptr,
         [this](const auto& s) {
             tapCancel(*s);
             // No segment is tapped, so the first amount, "10", goes.
             tapTipButton(*s, MateHostViewController::kAddTipButton);
             answered();
             // The tip restarted the count at 60, so a full time-out applies again. The cancel
             // that follows still carries kOwnOrder.
             timeOut(*s);
             tapAlert(0);
             tapCancel(*s);
             answered();
         },
         State::Left, {tipBody("10"), cancelBody()}, "", false},
        {"a tip answered without an id changes nothing",
         [this] { server.replyOnce(api(kReCreatePath), fixtureReply(kReCreatePath, "noTaskId")); },
         [this](const auto& s) {
             // Without a task id in the answer the count is not restarted. Cancelling at 5 s and
             // then waiting 1 s leaves "54s", and no toast shows.
             advance(5);
             tapCancel(*s);
             tapTipButton(*s, MateHostViewController::kAddTipButton);
             answered();
             advance(1);
         },
         State::Counting, {tipBody("10")}, "", true, false, "54s"},
        {"a refused tip is a toast and the count goes on",
         [this] { server.replyOnce(api(kReCreatePath), fixtureReply(kReCreatePath, "refused")); },
         [this](const auto& s) {
             // A refused tip keeps the running count (5 + 1 s gives "54s") and shows 小费添加失败 on the
             // screen.
             advance(5);
             tapCancel(*s);
             tapTipButton(*s, MateHostViewController::kAddTipButton);
             answered();
             advance(1);
         },
         State::Counting, {tipBody("10")}, "", true, false, "54s", {"小费添加失败"}},
        {"without tip amounts the tip goes without tipAmt",
         [this] { server.replyOnce(api(kContentPath), fixtureReply(kContentPath, "noTipAmounts")); },
         [this](const auto& s) {
             tapCancel(*s);
             // No amounts means no segments, so tipAmt is absent from the body. The tip still
             // succeeds and the count restarts at "60s".
             EXPECT_EQ(s->segmentedControl()->numberOfSegments(), 0);
             tapTipButton(*s, MateHostViewController::kAddTipButton);
             answered();
         },
         State::Counting, {tipBody(std::nullopt)}, "", true, false, "60s", {"增加小费成功，正在重新匹配"}},
        {"不加了 leaves at once and withdraws the order", nullptr,
         [this](const auto& s) {
             tapCancel(*s);
             tapTipButton(*s, MateHostViewController::kNoTipButton);
             // 不加了 pops the screen before its request is answered. The withdrawal goes to
             // kWantPath, and its 取消成功 toast lands on the window.
             EXPECT_EQ(topScreen(), home()) << "popped before the answer";
             answered();
         },
         State::Left, {std::string(kWantPath) + R"( {"taskId":")" + kOwnOrder + R"("})"}, "", false, false,
         std::nullopt, {}, {"取消成功"}},
        {"no match, then the hall with the form's request", nullptr,
         [this](const auto&) {
             MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder);
             // A no-match notice for the own order opens 匹配结果. Its first button publishes the
             // form's request to the hall.
             EXPECT_EQ(MateHostTest::alertTitle(), "匹配结果");
             tapAlert(0);
             answered();
             // After a successful publish the screen is Left but stays on top, under the 发布结果
             // alert.
             EXPECT_EQ(ui::BlockAlertView::currentAlert()->message(), "您的点播已进入Quenvox大厅，请耐心等待");
         },
         State::Left, {hallBody()}, "发布结果", true},
        {"the hall answering without an id offers 重试, which publishes again",
         [this] { server.replyOnce(api(kCreatePath), fixtureReply(kCreatePath, "noTaskId")); },
         [this](const auto& s) {
             MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder);
             tapAlert(0);
             answered();
             // A publish answered without an id keeps the state Publishing and offers 重试 as the
             // first button.
             EXPECT_EQ(s->state(), State::Publishing);
             EXPECT_EQ(ui::BlockAlertView::currentAlert()->message(), "您的点播发布失败,请重试");
             EXPECT_EQ(ui::BlockAlertView::currentAlert()->buttonTitleAtIndex(0), "重试");
             // The retry sends the same body again. The replyOnce is used up, so the second answer
             // is the default reply, which leads to the 发布结果 alert.
             tapAlert(0);
             answered();
             tapAlert(0);  // "返回首页"
         },
         State::Left, {hallBody(), hallBody()}, "", false},
        {"a refused hall is a toast, and 取消 then cancels the order",
         [this] { server.replyOnce(api(kCreatePath), fixtureReply(kCreatePath, "refused")); },
         [this](const auto& s) {
             MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder);
             tapAlert(0);
             answered();
             // A refused publish moves Publishing back to NoMatch (PublishFailed), which leaves 取消
             // to cancel the order.
             EXPECT_EQ(s->state(), State::NoMatch);
             tapCancel(*s);
             answered();
         },
         State::Left, {hallBody(), cancelBody()}, "", false, false, std::nullopt, {"余额不足，请先充值"}},
        {"a hall publish without an answer is unknown, and 取消 then cancels the order",
         [this] { server.replyOnce(api(kCreatePath), {.dropConnection = true}); },
         [this](const auto& s) {
             MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder);
             tapAlert(0);
             answered();
             // A dropped connection also returns to NoMatch, with the "result unknown" toast
             // instead of a refusal.
             EXPECT_EQ(s->state(), State::NoMatch);
             EXPECT_EQ(toasts(*s), std::vector<std::string>{"下单结果未知，请查看我的订单"});
             tapCancel(*s);
             answered();
         },
         State::Left, {hallBody(), cancelBody()}, "", false, false, std::nullopt, {"下单结果未知，请查看我的订单"}},
        {"取消订单 sends nothing; 返回首页 leaves", nullptr,
         [this](const auto&) {
             MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder);
             // The second button, 取消订单, sends nothing itself. It opens a 提示 alert whose first
             // button leaves.
             tapAlert(1);
             EXPECT_EQ(MateHostTest::alertTitle(), "提示");
             EXPECT_EQ(ui::BlockAlertView::currentAlert()->message(), "您的点播已取消，不要担心哦，可以试试看其他内容");
             tapAlert(0);
         },
         State::Left, {}, "", false},
        {"取消订单, then 重新发起订单 publishes", nullptr,
         [this](const auto&) {
             MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder);
             tapAlert(1);
             // In the 提示 alert the second button republishes the form's hall request.
             tapAlert(1);
             answered();
         },
         State::Left, {hallBody()}, "发布结果", true},
        {"no match through the IM listener, with the tip dialog open", nullptr,
         [this](const auto& s) {
             tapCancel(*s);
             // An IM notice of type "4" carrying the order id acts like the no-match notification:
             // the tip dialog closes and 匹配结果 shows.
             injectNotice("4", {{"taskId", kOwnOrder}});
         },
         State::NoMatch, {}, "匹配结果", true, false, "60s"},
        {"a repeated no-match is ignored", nullptr,
         [](const auto&) {
             MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder);
             MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder);
             // NoMatch ignores a second NoMatch, so only one alert is visible.
             EXPECT_EQ(ui::BlockAlertView::visibleAlerts().size(), 1u);
         },
         State::NoMatch, {}, "匹配结果", true},
        {"matched with the tip dialog open: closed, back to the root", nullptr,
         [this](const auto& s) {
             tapCancel(*s);
             // A matched notice with the own id closes the open dialog and pops back to the root
             // without any request.
             MateHostTest::postNotice(shell::ComeInRoomNotification, kOwnOrder);
             settle();
         },
         State::Left, {}, "", false},
        {"matched after the time-out closes its alert too", nullptr,
         [this](const auto& s) {
             timeOut(*s);
             // A matched notice without an id is still acted on, unlike notices carrying another
             // order's id.
             MateHostTest::postNotice(shell::ComeInRoomNotification, std::nullopt);
             settle();
         },
         State::Left, {}, "", false},
        {"taken off its stack by others with the dialog open: closed unrun, the circle stopped", nullptr,
         [this](const auto& s) {
             tapCancel(*s);
             // Once others have popped the screen, the no-match notice that follows raises no
             // alert, and the dialog closes without running.
             homeNavigation()->popToRootViewController(false);
             settle();
             postNotice(shell::NoMateResultNotification, kOwnOrder);
         },
         State::Left, {}, "", false},
        {"notices about another order are ignored", nullptr,
         [this](const auto&) {
             MateHostTest::postNotice(shell::NoMateResultNotification, "t-other");
             MateHostTest::postNotice(shell::ComeInRoomNotification, "t-other");
             // Both foreign notices are ignored. The count goes on, so one second later the circle
             // reads "59s".
             advance(1);
         },
         State::Counting, {}, "", true, false, "59s"},
        {"a notice about the order a tip made counts", nullptr,
         [this](const auto& s) {
             tapCancel(*s);
             tapTipButton(*s, MateHostViewController::kAddTipButton);
             answered();
             // After a successful tip, notices carrying kTippedOrder are acted on as the screen's
             // own.
             MateHostTest::postNotice(shell::NoMateResultNotification, kTippedOrder);
         },
         State::NoMatch, {tipBody("10")}, "匹配结果", true, false, std::nullopt, {"增加小费成功，正在重新匹配"}},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(w.name);
        // Prepare must come before opening, so that its scripted reply meets the screen's first
        // request.
        if (w.prepare) w.prepare();
        auto screen = openMatching();
        // Clearing after opening keeps the requests made while the screen opened out of the
        // comparison.
        server.clearRequests();
        w.act(screen);
        // On failure, the name of the actual state is printed alongside.
        EXPECT_EQ(screen->state(), w.state) << MateHostViewController::stateName(screen->state());
        EXPECT_EQ(sent(), w.sent);
        EXPECT_EQ(alertTitle(), w.alert);
        EXPECT_EQ(topScreen() == screen, w.onTop);
        EXPECT_EQ(tipDialogShown(*screen), w.tipDialog);
        if (w.circle) { EXPECT_EQ(circleText(*screen), *w.circle); }
        EXPECT_EQ(toasts(*screen), w.screenToasts);
        EXPECT_EQ(windowToastTexts(), w.windowToasts);
        // Once left, nothing more happens to it: no circle, no aler
        if (w.state == State::Left) {
            EXPECT_FALSE(screen->countDownView()->runningTimer());
            advance(61);
            EXPECT_EQ(alertTitle(), w.alert);
        }
        // Alerts, the stack and the request log are all reset, so that each walk starts from the
        // home screen with an empty log.
        ui::ModalAlertView::dismissAll();
        backHome();
        server.clearRequests();
    }
}

TEST_F(MateHostTest, ATipAnsweredAfterTheTimeOutClosesItsAlertAndCountsAgain) {
    auto screen = openMatching();
    holdReplies(kReCreatePath);
    // The tip request is held at 50 s, so the remaining 10 s run out before its answer arrives.
    advance(50);
    tapCancel(*screen);
    tapTipButton(*screen, MateHostViewController::kAddTipButton);
    ASSERT_TRUE(awaitHeld(kReCreatePath, 1));
    // The count runs out before the tip is answered.
    advance(11);
    ASSERT_EQ(alertTitle(), "匹配超时");
    ASSERT_EQ(screen->state(), State::Stopped);

    // The late answer moves Stopped to Counting through TipAdded. That closes the time-out alert
    // and restarts the circle at 60.
    ASSERT_TRUE(releaseInOrder({held(kReCreatePath, 1)}));
    settle();
    EXPECT_EQ(screen->state(), State::Counting);
    EXPECT_EQ(alertTitle(), "") << "the time-out no longer stands";
    EXPECT_EQ(toasts(*screen), std::vector<std::string>{"增加小费成功，正在重新匹配"});
    EXPECT_EQ(circleText(*screen), "60s");
    // 61 more seconds exceed the new count, which raises its own time-out alert.
    advance(61);
    EXPECT_EQ(alertTitle(), "匹配超时") << "the new count has its own time-out";
}

TEST_F(MateHostTest, ATimeOutWhileAnotherScreenCoversTheWaitShowsItsAlertWhenTheWaitIsBack) {
    struct Case {
        const char* name;
        bool tipOut;  // a tip sent before the time-out, answered while covered
        std::string alert;
        State state;
    };
    const Case cases[] = {
        {"the time-out alone", false, "匹配超时", State::Stopped},
        {"a tip answered meanwhile restarts the count instead", true, "", State::Counting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = openMatching();
        // The tip request is held, so its answer can arrive while the other screen covers the
        // wait.
        if (c.tipOut) {
            holdReplies(kReCreatePath);
            tapCancel(*screen);
            tapTipButton(*screen, MateHostViewController::kAddTipButton);
            ASSERT_TRUE(awaitHeld(kReCreatePath, 1));
        }
        // Pushing a plain screen covers the matching screen without it leaving the stack.
        homeNavigation()->pushViewController(shell::BaseViewController::make(), true);
        settle();
        // The time-out still fires under the cover (Stopped), but its alert is kept back until the
        // screen is on top again.
        advance(61);
        EXPECT_EQ(screen->state(), State::Stopped);
        EXPECT_EQ(alertTitle(), "") << "nothing of the wait over the other screen";
        // Released under the cover, the tip's answer replaces the waiting time-out with a new
        // count, so no alert shows on return.
        if (c.tipOut) { ASSERT_TRUE(releaseInOrder({held(kReCreatePath, 1)})); }
        homeNavigation()->popViewController(true);
        settle();
        ASSERT_EQ(topScreen(), screen);
        // The alert that was kept back shows once the wait is back on top, unless a tip restarted
        // the count.
        EXPECT_EQ(alertTitle(), c.alert);
        EXPECT_EQ(screen->state(), c.state);
        backHome();
    }
}

TEST_F(MateHostTest, ADoubleTapOnEachButtonSendsOnce) {
    struct Case {
        const char* name;
        const char* path;
        std::function<void(Matching&)> reach;   // up to the button
        std::function<void(Matching&)> tap;     // one tap on it
    };
    const std::vector<Case> cases = {
        {"加小费", kReCreatePath, [this](Matching& s) { tapCancel(s); },
         [](Matching& s) { TouchDriver::tap(s.cardAlertView()->buttonAtIndex(MateHostViewController::kAddTipButton)); }},
        {"不加了", kWantPath, [this](Matching& s) { tapCancel(s); },
         [](Matching& s) { TouchDriver::tap(s.cardAlertView()->buttonAtIndex(MateHostViewController::kNoTipButton)); }},
        {"取消 after the time-out", kCancelPath,
         [this](Matching& s) {
             timeOut(s);
             tapAlert(0);
         },
         [this](Matching& s) { tapBarItem(s.navigationItem()->rightBarButtonItem()); }},
        {"发布到Quenvox大厅", kCreatePath,
         [](Matching&) { MateHostTest::postNotice(shell::NoMateResultNotification, kOwnOrder); },
         [](Matching&) { WidgetFinder::tapAlertButton(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = openMatching();
        c.reach(*screen);
        holdReplies(c.path);
        // The second tap comes while the first request is still held, so whatever blocks repeats
        // must hold for as long as the request is in flight.
        c.tap(*screen);
        c.tap(*screen);
        settle();
        // The release and the count are checked only after the held request has reached the
        // server.
        ASSERT_TRUE(awaitHeld(c.path, 1));
        ASSERT_TRUE(releaseInOrder({held(c.path, 1)}));
        answered();
        // Exactly one request to the path means the second tap sent nothing.
        EXPECT_EQ(requestsTo(c.path).size(), 1u);
        ui::ModalAlertView::dismissAll();
        backHome();
    }
}

TEST_F(MateHostTest, TheStateTableListsEveryMoveAndLeftEndsThem) {
    struct Move {
        State from;
        Event event;
        std::optional<State> to;
    };
    // A nullopt target means the state ignores that event.
    const std::vector<Move> moves = {
        {State::Counting, Event::TimeOut, State::Stopped},
        {State::Counting, Event::Cancel, State::TipDialog},
        {State::Counting, Event::NoTip, std::nullopt},
        {State::TipDialog, Event::Cancel, std::nullopt},
        {State::TipDialog, Event::AddTip, State::Counting},
        {State::TipDialog, Event::NoTip, State::Left},
        {State::TipDialog, Event::TipAdded, State::TipDialog},
        {State::Stopped, Event::Cancel, State::Cancelling},
        {State::Stopped, Event::TimeOut, std::nullopt},
        {State::Stopped, Event::TipAdded, State::Counting},
        {State::NoMatch, Event::NoMatch, std::nullopt},
        {State::NoMatch, Event::TipAdded, std::nullopt},
        {State::NoMatch, Event::Publish, State::Publishing},
        {State::Publishing, Event::Cancel, std::nullopt},
        {State::Publishing, Event::NoMatch, std::nullopt},
        {State::Publishing, Event::PublishFailed, State::NoMatch},
        {State::Publishing, Event::Matched, State::Left},
        {State::Cancelling, Event::Cancel, std::nullopt},
        {State::Cancelling, Event::NoMatch, std::nullopt},
        {State::Cancelling, Event::Matched, State::Left},
        {State::Cancelling, Event::Cancelled, State::Left},
    };
    for (const auto& m : moves) {
        // The event prints as its integer, and the state by its name.
        SCOPED_TRACE(std::string(MateHostViewController::stateName(m.from)) + " " + std::to_string(static_cast<int>(m.event)));
        EXPECT_EQ(MateHostViewController::next(m.from, m.event), m.to);
    }
    // Every event is walked as an integer from TimeOut to Leave, and Left ignores each one.
    for (int e = static_cast<int>(Event::TimeOut); e <= static_cast<int>(Event::Leave); ++e) {
        EXPECT_EQ(MateHostViewController::next(State::Left, static_cast<Event>(e)), std::nullopt);
    }
}

TEST_F(MateHostTest, TipAmountsAreTextsWhateverTheirJsonType) {
    tasks::GeneralContent content;
    // Numbers become their text (5 → "5", 2.5 → "2.5") and strings are kept. null and the object
    // are dropped, which leaves four amounts.
    content.rewardAmtList = nlohmann::json::parse(R"([5, "10", 2.5, null, {"x": 1}, "二十"])");
    EXPECT_EQ(MateHostViewController::tipAmounts(content), (std::vector<std::string>{"5", "10", "2.5", "二十"}));
    // Anything but an array gives no amounts. A default content does too.
    content.rewardAmtList = nlohmann::json::parse(R"({"a": 1})");
    EXPECT_TRUE(MateHostViewController::tipAmounts(content).empty());
    EXPECT_TRUE(MateHostViewController::tipAmounts(tasks::GeneralContent{}).empty());
}

TEST_F(MateHostTest, EachOpeningOfTheTipDialogStartsAtTheFirstAmountItShows) {
    auto screen = openMatching();
    tapCancel(*screen);
    // The dialog is 270 wide, so the segmented control's midX of 135 centres it: 270 / 2 = 135.
    ASSERT_EQ(screen->cardAlertView()->frame().size, (ui::Size{270, 167}));
    EXPECT_EQ(screen->cardAlertView()->title(), "真的不想看了?再加点小费说不定主播就有了。");
    EXPECT_EQ(screen->segmentedControl()->frame().minY(), 80);
    EXPECT_EQ(screen->segmentedControl()->frame().height(), 30);
    EXPECT_EQ(screen->segmentedControl()->frame().midX(), 135);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    // Index 3 of {"10", "20", "50", "100"} selects "100".
    tapAmount(*screen, 3);
    EXPECT_EQ(screen->tipAmt(), "100");
    tapTipButton(*screen, MateHostViewController::kAddTipButton);
    answered();
    // Asked again: the dialog shows the first amount, and that is what goes.
    tapCancel(*screen);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->tipAmt(), "10");
    tapTipButton(*screen, MateHostViewController::kAddTipButton);
    answered();
    const auto tips = requestsTo(kReCreatePath);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(bodyField(tips[0], "tipAmt"), "100");
    EXPECT_EQ(bodyField(tips[1], "tipAmt"), "10");
    // Both tips carry kOwnOrder, the first id.
    EXPECT_EQ(bodyField(tips[1], "taskId"), kOwnOrder);
}

TEST_F(MateHostTest, AHundredVisitsLeftByNoTipLeaveNothingBehind) {
    // Each visit opens the screen, leaves it through 不加了, waits for the answer, and lets 3 virtual
    // seconds pass.
    expectVisitsLeaveNothingBehind([this] {
        auto screen = openMatching();
        tapCancel(*screen);
        tapTipButton(*screen, MateHostViewController::kNoTipButton);
        answered();
        advance(3);
    });
    // Past the minute every circle would have counted: nothing fires, nothing is left.
    const auto settled = qvtest::LiveObjects::now();
    // 61 seconds exceed any circle's 60-second count. Nothing may fire in that time, no object may
    // be created or freed, no alert may show, and no countdown view may remain in the window.
    advance(61);
    EXPECT_EQ(qvtest::LiveObjects::now(), settled);
    EXPECT_EQ(alertTitle(), "");
    EXPECT_TRUE(qvtest::ViewFinder::ofType<widgets::RLKCircleCountDown>(appWindow()).empty());
}
