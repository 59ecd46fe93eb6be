// The room entry module: the enter sequence and its timing, the password prompt, leaving an open
// room first, the push entry, the push account binding and the shell's seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "browse/ViewerEntry.h"
#include "foundation/NotificationCenter.h"
#include "im/ImTestControls.h"
#include "live/LivePlayerViewController.h"
#include "live/LiveScrollView.h"
#include "live/QXPushModule.h"
#include "live/TovuLiveAnchorView.h"
#include "models/shell/UserBaseInfo.h"
#include "push/PushService.h"
#include "shell/AppDelegate.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/MissingScreen.h"
#include "shell/RoomEntrySeam.h"
#include "support/WidgetFinder.h"
#include "ui/AlertController.h"
#include "ui/TextField.h"

namespace {

using live::QXPushModule;
using qvtest::FixtureServer;
using qvtest::WidgetFinder;

// The server paths the tests filter recorded requests by: the room entry itself, the room settings
// and host record that a push fetches first, and the exit report, which is only ever checked for
// absence.
constexpr const char* kEnterPath = "/confined/enterChannel";
constexpr const char* kRoomSetPath = "/confined/getRoomSet";
constexpr const char* kPushUserPath = "/confined/getSimpleUserData";
constexpr const char* kPushExitPath = "/confined/exitChannel";

// Adds helpers on top of roomtest::RoomTest for counting enter requests, driving the virtual clock
// around the entry delay, finding the password prompt and counting the IM enter lines.
class RoomEntryTest : public roomtest::RoomTest {
protected:
    // Tasks the shared web client still holds; the push test waits for this to drop to 1 so it
    // knows exactly one reply is being held back.
    static std::size_t inFlight() { return api::WebClient::sharedClient().taskCount(); }
    // Only requests the fixture server has actually received; startedEnters() below counts
    // earlier, at the moment the client starts a request.
    std::vector<FixtureServer::RecordedRequest> enters() const { return requestsTo(kEnterPath); }
    // Enter requests started so far: the client logs each request as it starts it.
    std::size_t startedEnters() const {
        // Counting started requests from the log, not server arrivals, lets the delay check tell
        // 1.48 s from 1.52 s without waiting on the network.
        const auto lines = logLines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("请求的url:") != std::string::npos && line.find(kEnterPath) != std::string::npos;
        }));
    }
    // Moves the clock in small steps until the home screen shows `text`: an entry has just begun.
    void advanceUntilWaiting(const std::string& text) {
        // At most 200 steps of 0.01 s, so up to 2 s of clock; it stops at the first step where the
        // text matches, which leaves the clock close to the moment the entry began.
        for (int i = 0; i < 200 && waitingText(home()) != text; ++i) advance(0.01);
        // A fatal assertion here only returns from this helper, not from the calling test.
        ASSERT_EQ(waitingText(home()), text);
    }
    // The entry's request goes out 1.5 s after its waiting text, not earlier.
    void expectTheRequestAfterTheDelay() {
        // Must be called right after the waiting text appears. With a 1.5 s delay the first check
        // lands at 1.48 s, expecting no new request, and the second at 1.52 s, expecting exactly
        // one more.
        const auto before = startedEnters();
        advance(QXPushModule::kEnterDelay - 0.02);
        EXPECT_EQ(startedEnters(), before) << "sent before the delay";
        advance(0.04);
        EXPECT_EQ(startedEnters(), before + 1) << "not sent after the delay";
    }

    // A copy of room1 under its own id and group with secret set, so the server's password
    // handling for room 30003 is exercised.
    static live::LiveInfo lockedRoom() {
        live::LiveInfo room = roomtest::room1();
        room.roomId = "30003";
        room.groupId = "room-30003";
        room.secret = true;
        return room;
    }

    // Null when nothing is presented; tests also compare the returned pointers to tell a fresh
    // prompt from the same one.
    std::shared_ptr<ui::AlertController> prompt() const { return WidgetFinder::presentedAlertController(*appWindow()); }

    // The enter lines the IM client was asked to send to `groupId` (recorded calls).
    static std::size_t enterLinesSent(const std::string& groupId) {
        // Reads the IM client's recorded calls. A call counts only if it is sendMessage, has at
        // least two arguments, targets this group and its text parses as a UserBaseInfo of the
        // enter type; unparseable text is skipped.
        const auto calls = im::ImTestControls(im::ImClient::shared()).calls();
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const im::ImCall& call) {
            if (call.op != "sendMessage" || call.args.size() < 2 || call.args[0] != groupId) return false;
            const auto line = foundation::ModelMapper::fromJsonText<shell::UserBaseInfo>(call.args[1]);
            return line && line->type == shell::UserBaseInfo::kRoomLineEnter;
        }));
    }
    static bool isMember(const std::string& groupId, const std::string& identifier) {
        // Membership as the in-process IM service sees it, independent of what the client
        // recorded.
        const auto members = imService().members(groupId);
        return std::find(members.begin(), members.end(), identifier) != members.end();
    }
    // A push naming room1, with the room settings and the host's record answered.
    void pushRoom1() {
        // Each replyOnce answers a single request on its path. With a userId in the content both
        // requests go out, so callers wait for 2 replies, then the delay, then a third for the
        // entry.
        server.replyOnce(api(kRoomSetPath), ok(R"({"roomId": "30001", "ticketPrice": 0, "secret": false})"));
        server.replyOnce(api(kPushUserPath), ok(nlohmann::json{{"userId", roomtest::kHostId}, {"name", "主播"},
                                                           {"avatar", "http://127.0.0.1/images/host.png"}}
                                                .dump()));
        foundation::NotificationCenter::defaultCenter().post(
            shell::QXUIApplicationDidReceivedPushNotification, std::shared_ptr<void>{}, nullptr,
            nlohmann::json{{"pType", "1"},
                           {"content", {{"roomId", "30001"}, {"groupId", "room-30001"}, {"userId", roomtest::kHostId}}}});
    }
};

// --- the enter sequence -------------------------------------------------------------------------

TEST_F(RoomEntryTest, EntersAfterTheWaitingTextAndHandsOverToAViewerScreenThatJoinsTheGroup) {
    // A taskId on the room must reach both the enter body and the viewer's LiveInfo.
    live::LiveInfo room = roomtest::room1();
    room.taskId = "task-7";
    QXPushModule::enterChannelWithSecret(room, "马上进入");
    EXPECT_EQ(waitingText(home()), "马上进入");
    // The waiting text appeared synchronously above, so the clock is still at the entry's start
    // when the delay is timed.
    expectTheRequestAfterTheDelay();
    ASSERT_TRUE(awaitReplies(1));
    settle();

    const auto body = enters().at(0);
    EXPECT_EQ(bodyField(body, "roomId"), "30001");
    EXPECT_EQ(bodyField(body, "taskId"), "task-7");
    // A plain entry sends isBuyTicket "0" and leaves out secretNumber entirely, which the nullopt
    // check distinguishes from an empty value.
    EXPECT_EQ(bodyField(body, "isBuyTicket"), "0");
    EXPECT_EQ(bodyField(body, "secretNumber"), std::nullopt);

    auto screen = viewer();
    ASSERT_TRUE(screen);
    // Home plus exactly one viewer screen on the navigation stack.
    EXPECT_EQ(stack().size(), 2u);
    EXPECT_EQ(screen->rtmpUrl(), std::string(roomtest::kMediaBase) + "/room1") << "the shipped reply's address";
    EXPECT_FALSE(screen->isTrysee());
    ASSERT_TRUE(screen->currentLiveInfo());
    EXPECT_EQ(screen->currentLiveInfo()->name, room.name);
    EXPECT_EQ(screen->currentLiveInfo()->taskId, "task-7");
    EXPECT_EQ(waitingText(home()), "") << "the waiting overlay went with the screen that showed it";

    const auto members = imService().members(*room.groupId);
    EXPECT_NE(std::find(members.begin(), members.end(), roomtest::kViewerIm), members.end());
    // An empty join message: the join itself carries no text, and the enter announcement travels
    // as a separate group line.
    EXPECT_EQ(imService().joinMessage(*room.groupId, roomtest::kViewerIm), "");
    EXPECT_TRUE(logged(QXPushModule::kJoinedLogLine));
}

TEST_F(RoomEntryTest, AFailedJoinIsOnlyLoggedAndARefusalToastsWithoutAPrompt) {
    // The next joinGroup fails with code 10010. The log line asserted below shows how the code and
    // message are formatted, with two spaces before "msg".
    imService().failNext("joinGroup", 10010, "group is full");
    QXPushModule::enterChannelWithSecret(roomtest::room1(), "马上进入");
    advance(QXPushModule::kEnterDelay);
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_TRUE(viewer()) << "the viewer screen stays and plays";
    EXPECT_TRUE(logged("观众进入直播间失败 : code : 10010  msg : group is full"));
    EXPECT_EQ(enterLinesSent(*roomtest::room1().groupId), 0u) << "no enter line without the group";
    backHome();

    // Second half: the server refuses the entry. The refusal text becomes the only toast, no
    // screen is pushed and no password prompt opens, because the message is not one of the two
    // password messages.
    server.replyOnce(api(kEnterPath), refused("直播已结束"));
    QXPushModule::enterChannelWithSecret(roomtest::room1(), "马上进入");
    advance(QXPushModule::kEnterDelay);
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_EQ(waitingText(home()), "");
    EXPECT_EQ(WidgetFinder::toastTexts(home()->view()), std::vector<std::string>{"直播已结束"});
    EXPECT_FALSE(prompt());
}

TEST_F(RoomEntryTest, TwoEntriesCloseTogetherEachSendTheirOwnRequest) {
    QXPushModule::enterChannelWithSecret(roomtest::room1(), "第一个");
    // Worked timing: the first entry goes out at 1.5 s and the second, started at 0.5 s, at 2.0 s.
    // After advance(1.0) the clock is at 1.5 s with one request started, and 0.5 s later there are
    // two.
    advance(0.5);
    QXPushModule::enterChannelWithSecret(roomtest::room1(), "第二个");
    EXPECT_EQ(waitingText(home()), "第一个") << "one waiting overlay, shown once";
    advance(1.0);
    EXPECT_EQ(startedEnters(), 1u);
    advance(0.5);
    EXPECT_EQ(startedEnters(), 2u);
    ASSERT_TRUE(awaitReplies(2));
    settle();
    EXPECT_TRUE(viewer());
}

TEST_F(RoomEntryTest, AnEntryWhileTheRootIsNotTheMainTabBarDoesNothing) {
    // Replaces the window's root so the main tab bar is gone; all three ways in below must then do
    // nothing.
    auto landing = shell::BaseNavigationViewController::make(shell::MissingScreen::make("RootViewController"));
    appWindow()->setRootViewController(landing);
    settle();
    clearLog();

    QXPushModule::enterChannelWithSecret(roomtest::room1(), "马上进入");
    QXPushModule::enterLiveRoom(roomtest::room1(), "马上进入");
    foundation::NotificationCenter::defaultCenter().post(
        shell::QXUIApplicationDidReceivedPushNotification, std::shared_ptr<void>{}, nullptr,
        nlohmann::json{{"pType", "1"}, {"content", {{"roomId", "30001"}, {"userId", "20001"}}}});
    // Five seconds is well past the entry delay, so a request sent late would still be counted.
    advance(5);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(waitingText(landing->topViewController()), "");
    // The two direct entry calls log the "not entered" line; the push notification logs the
    // "ignored" line.
    EXPECT_TRUE(logged("not entered: the main tab bar is not the window's root"));
    EXPECT_TRUE(logged("ignored: the main tab bar is not the window's root"));
}

// --- the enter line -----------------------------------------------------------------------------

// The room's group refuses lines from non-members, so the viewer is announced only once the
// join has succeeded, on every road into a room. The join's answer is held back: nothing may be
// sent before it, and the host (on a device of their own) must see the line after it.
TEST_F(RoomEntryTest, TheEnterLineFollowsASuccessfulJoinOnEveryRoadIn) {
    // ReEntry opens room1 first, so the push has to close the open viewer screen before entering
    // again.
    enum class Road { Entry, Push, ReEntry, List };
    struct Case {
        const char* label;
        Road road;
    };
    // Each case runs in the same test, so every iteration ends with backHome() to reset the stack
    // for the next one.
    const std::vector<Case> cases = {
        {"the entry module (the accepted order)", Road::Entry},
        {"a push", Road::Push},
        {"a push for the room already open", Road::ReEntry},
        {"a room list", Road::List},
    };
    const std::string group = *roomtest::room1().groupId;
    auto host = roomtest::RoomMember::signIn(roomtest::kHostIm, loop());
    im::ImTestControls im(im::ImClient::shared());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Stays empty, and so expired, for every road but ReEntry, which keeps the expired check
        // below meaningful there and trivially true elsewhere.
        std::weak_ptr<live::LivePlayerViewController> before;
        if (c.road == Road::ReEntry) {
            before = enterRoom();
            ASSERT_TRUE(before.lock());
            // The first entry has to have been announced already, otherwise the zero count after
            // the clears below proves nothing.
            ASSERT_EQ(enterLinesSent(group), 1u);
        }
        host->clear();
        server.clearRequests();
        clearImCalls();
        clearLog();

        // Holds the IM client's callbacks so the join's answer cannot arrive; anything sent before
        // the join is answered would show up while they are held.
        im.holdCallbacks(true);
        std::shared_ptr<browse::ViewerEntry> list;
        switch (c.road) {
            case Road::Entry:
                QXPushModule::enterChannelWithSecret(roomtest::room1(), "马上进入");
                advance(QXPushModule::kEnterDelay);
                ASSERT_TRUE(awaitReplies(1));
                break;
            case Road::Push:
            case Road::ReEntry:
                pushRoom1();
                // The settings and host-record replies come first, then the delay, then the third
                // reply, which is the entry.
                ASSERT_TRUE(awaitReplies(2));
                advance(QXPushModule::kEnterDelay);
                ASSERT_TRUE(awaitReplies(3));
                break;
            case Road::List:
                list = browse::ViewerEntry::make(std::dynamic_pointer_cast<shell::BaseViewController>(home()));
                // The room list passes no password, and its entry is awaited without moving the
                // clock.
                list->enterChannelWithSecret(roomtest::room1(), std::nullopt);
                ASSERT_TRUE(awaitReplies(1));
                break;
        }
        settle();
        auto screen = viewer();
        ASSERT_TRUE(screen);
        EXPECT_EQ(stack().size(), 2u);
        EXPECT_TRUE(before.expired()) << "the room open before was closed";
        EXPECT_EQ(enterLinesSent(group), 0u) << "sent before the join answered";
        EXPECT_TRUE(host->lines().empty());

        // Releasing the held callbacks delivers the join's answer; only then may the single enter
        // line go out.
        im.holdCallbacks(false);
        runUntilIdle();
        EXPECT_TRUE(isMember(group, roomtest::kViewerIm));
        EXPECT_EQ(enterLinesSent(group), 1u);
        const auto entered = host->linesOfType(shell::UserBaseInfo::kRoomLineEnter);
        ASSERT_EQ(entered.size(), 1u) << "the host saw the viewer enter";
        EXPECT_EQ(entered[0].sender, roomtest::kViewerIm);
        // The host's copy of the line carries the anchor view's enter text and the viewer's name,
        // sent from the viewer's IM identity.
        EXPECT_EQ(entered[0].line.text, live::TovuLiveAnchorView::kEnterText);
        EXPECT_EQ(entered[0].line.name, roomtest::kViewerName);
        EXPECT_FALSE(logged("发送失败"));
        backHome();
    }
}

TEST_F(RoomEntryTest, AJoinAnsweredAfterTheViewerMovedOnAnnouncesNobody) {
    enum class Then { Left, LiveEnded };
    const std::string group = *roomtest::room1().groupId;
    auto host = roomtest::RoomMember::signIn(roomtest::kHostIm, loop());
    im::ImTestControls im(im::ImClient::shared());
    // Both cases hold the join's answer, move the viewer away from the room, and then release the
    // answer.
    for (const Then then : {Then::Left, Then::LiveEnded}) {
        SCOPED_TRACE(then == Then::Left ? "left the room" : "the live ended");
        host->clear();
        clearImCalls();
        im.holdCallbacks(true);
        QXPushModule::enterChannelWithSecret(roomtest::room1(), "马上进入");
        advance(QXPushModule::kEnterDelay);
        ASSERT_TRUE(awaitReplies(1));
        settle();
        // Held as a screen on its way out is, so the join's answer still finds it.
        auto screen = viewer();
        ASSERT_TRUE(screen);
        if (then == Then::Left) {
            // Closing from the anchor view takes the viewer out of the room while the join is
            // still unanswered.
            screen->closeAction(*screen->scrollView()->anchorView(), false);
        } else {
            // A C2C message from the system sender with mType "10" for room 30001, standing for
            // the end of the live.
            imService().injectIncoming(
                roomtest::kViewerIm, roomtest::kSystemSender, im::ConversationType::C2C, "",
                {im::TextElem::make(nlohmann::json{{"mType", "10"},
                                                   {"content", {{"roomId", "30001"}, {"roomPersonCnt", 3}}}}
                                        .dump())});
            runUntilIdle();  // the delivery is stored off the main loop before its callback waits
            // Callbacks are still held, so only the onNewMessage callback is released, by its
            // position in the pending list; the join's answer stays held.
            const auto names = im.pendingNames();
            const auto notice = std::find(names.begin(), names.end(), "onNewMessage");
            ASSERT_NE(notice, names.end());
            im.release(static_cast<std::size_t>(notice - names.begin()));
            runUntilIdle();
            // The end card has to be up before the join's answer is released, or the case would
            // not test an answer arriving after the live ended.
            ASSERT_TRUE(screen->overView()) << "the end card";
        }
        // Now the join's answer arrives, after the viewer has left or the live has ended; no enter
        // line may follow from it.
        im.holdCallbacks(false);
        settle();
        EXPECT_EQ(enterLinesSent(group), 0u);
        EXPECT_TRUE(host->linesOfType(shell::UserBaseInfo::kRoomLineEnter).empty());
        // Drops the test's own reference so the screen can be destroyed before the next case
        // starts.
        screen.reset();
        backHome();
    }
}

// --- the password prompt ------------------------------------------------------------------------

TEST_F(RoomEntryTest, ThePasswordPromptAsksUntilTheServerTakesThePassword) {
    // The shipped fixture: room 30003 asks for a password and takes "8888".
    QXPushModule::enterChannelWithSecret(lockedRoom(), "马上进入");
    // The waiting text appears at call time, so the delay can be timed straight away.
    expectTheRequestAfterTheDelay();
    ASSERT_TRUE(awaitReplies(1));
    settle();
    // The refusal's text is the one toast, and the waiting overlay has gone before the prompt
    // asks.
    EXPECT_EQ(WidgetFinder::toastTexts(home()->view()), std::vector<std::string>{QXPushModule::kPasswordNeededMessage});
    EXPECT_EQ(waitingText(home()), "");
    auto alert = prompt();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), QXPushModule::kPasswordTitle);
    EXPECT_EQ(alert->message(), std::nullopt);
    ASSERT_EQ(alert->textFields().size(), 1u);
    const auto& field = alert->textFields()[0];
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->keyboardType(), ui::TextInput::KeyboardType::NumbersAndPunctuation);
    EXPECT_EQ(field->placeholder(), QXPushModule::kPasswordPlaceholder);

    // Empty: a toast, and the prompt again; nothing is sent.
    ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), QXPushModule::kPasswordConfirmTitle));
    settle();
    EXPECT_EQ(WidgetFinder::toastTexts(home()->view()).back(), QXPushModule::kPasswordEmptyText);
    ASSERT_TRUE(prompt());
    // A new alert object each time, not the old one presented again.
    EXPECT_NE(prompt(), alert);
    advance(3);
    // Three seconds with an empty password still leaves only the first enter request.
    EXPECT_EQ(enters().size(), 1u);

    // A wrong password: sent 1.5 s after the waiting text shows again, refused, asked again.
    ASSERT_TRUE(WidgetFinder::fillAlertField(*appWindow(), 0, "1234"));
    ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), QXPushModule::kPasswordConfirmTitle));
    // Confirming restarts the entry asynchronously, so the clock is stepped until the waiting text
    // shows and the delay is timed from there.
    advanceUntilWaiting("马上进入");
    expectTheRequestAfterTheDelay();
    ASSERT_TRUE(awaitReplies(2));
    settle();
    // The typed password travels as secretNumber, in the order of the requests.
    EXPECT_EQ(bodyField(enters().at(1), "secretNumber"), "1234");
    EXPECT_EQ(WidgetFinder::toastTexts(home()->view()).back(), QXPushModule::kPasswordWrongMessage);
    ASSERT_TRUE(prompt());

    // The right one enters.
    ASSERT_TRUE(WidgetFinder::fillAlertField(*appWindow(), 0, "8888"));
    ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), QXPushModule::kPasswordConfirmTitle));
    settle();
    advance(QXPushModule::kEnterDelay);
    ASSERT_TRUE(awaitReplies(3));
    settle();
    EXPECT_EQ(bodyField(enters().at(2), "secretNumber"), "8888");
    ASSERT_TRUE(viewer());
    EXPECT_EQ(viewer()->currentLiveInfo()->roomId, "30003");

    // Supplying a password never marks a ticket purchase.
    for (const auto& request : enters()) EXPECT_EQ(bodyField(request, "isBuyTicket"), "0");
    // The enter bodies were logged with the password masked.
    bool sawBody = false;
    // Neither password may appear anywhere in the log, yet at least one logged enter body must
    // show secretNumber as "***".
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find("8888"), std::string::npos) << line;
        EXPECT_EQ(line.find("1234"), std::string::npos) << line;
        if (line.find(kEnterPath) != std::string::npos && line.find("\"secretNumber\":\"***\"") != std::string::npos) {
            sawBody = true;
        }
    }
    EXPECT_TRUE(sawBody) << "no logged enter body with a masked secretNumber";
}

TEST_F(RoomEntryTest, OnlyTheTwoExactMessagesOpenThePromptAndCancelEndsTheAttempt) {
    struct Case {
        std::string message;
        bool prompts;
    };
    // Only the two constants open the prompt. The other three are near-misses that differ in
    // wording, punctuation or a trailing space, and each of those must only toast.
    const std::vector<Case> cases = {
        {QXPushModule::kPasswordNeededMessage, true},
        {QXPushModule::kPasswordWrongMessage, true},
        {"该房间需要输入密码", false},
        {"输入的房间密码不正确!", false},
        {"该房间需要输入密码哦 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case refuses exactly one entry with its message; the toast is checked to equal that
        // message whether or not a prompt follows.
        server.replyOnce(api(kEnterPath), refused(c.message));
        QXPushModule::enterChannelWithSecret(roomtest::room1(), "马上进入");
        advance(QXPushModule::kEnterDelay);
        ASSERT_TRUE(awaitReplies(1));
        settle();
        EXPECT_EQ(WidgetFinder::toastTexts(home()->view()), std::vector<std::string>{c.message});
        EXPECT_EQ(prompt() != nullptr, c.prompts);
        if (prompt()) {
            // Cancelling closes the prompt, and after 5 s there is still only one enter request
            // and no waiting text.
            ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), QXPushModule::kPasswordCancelTitle));
            settle();
            EXPECT_FALSE(prompt());
            advance(5);
            EXPECT_EQ(enters().size(), 1u) << "cancel sends nothing";
            EXPECT_EQ(waitingText(home()), "");
        }
        backHome();
    }
}

// --- leaving an open room first -----------------------------------------------------------------

TEST_F(RoomEntryTest, EnteringFromAPushClosesTheOpenViewerScreenAndEverythingAboveIt) {
    // No viewer screen: nothing is popped.
    QXPushModule::enterLiveRoom(roomtest::room1(), QXPushModule::kPushWaitingText);
    // With no viewer screen open, the push entry leaves home alone and only shows the waiting
    // text.
    EXPECT_EQ(stack(), std::vector<std::shared_ptr<ui::ViewController>>{home()});
    EXPECT_EQ(waitingText(home()), QXPushModule::kPushWaitingText);
    advance(QXPushModule::kEnterDelay);
    ASSERT_TRUE(awaitReplies(1));
    settle();
    std::weak_ptr<live::LivePlayerViewController> first = viewer();
    ASSERT_TRUE(first.lock());

    // A viewer screen with two screens above it.
    auto above1 = shell::MissingScreen::make("UserPage");
    auto above2 = shell::MissingScreen::make("ChatPage");
    homeNavigation()->pushViewController(above1, false);
    settle();
    homeNavigation()->pushViewController(above2, false);
    settle();
    ASSERT_EQ(stack().size(), 4u);
    server.clearRequests();
    clearImCalls();

    live::LiveInfo other = roomtest::room1();
    other.roomId = "30002";
    other.groupId = "room-30002";
    QXPushModule::enterLiveRoom(other, QXPushModule::kPushWaitingText);
    // The pop happens synchronously inside enterLiveRoom, so the stack is back to home before the
    // clock moves.
    EXPECT_EQ(stack(), std::vector<std::shared_ptr<ui::ViewController>>{home()}) << "popped at once, not animated";
    // The test's references would keep these screens alive; they are dropped so the old viewer can
    // be destroyed and quit its group.
    above1.reset();
    above2.reset();
    runUntilIdle();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(imQuits("room-30001"), 1u) << "the destroyed screen quits its group";
    // Closing the old screen this way sends no exit report, only the IM group quit.
    EXPECT_TRUE(requestsTo(kPushExitPath).empty()) << "no exit report";

    advance(QXPushModule::kEnterDelay);
    ASSERT_TRUE(awaitReplies(1));
    settle();
    ASSERT_TRUE(viewer());
    EXPECT_EQ(viewer()->currentLiveInfo()->roomId, "30002");
    EXPECT_EQ(stack().size(), 2u);
}

TEST_F(RoomEntryTest, AViewerScreenAtTheBottomOfTheStackIsLeftInPlace) {
    auto bottom = live::LivePlayerViewController::initWithRtmpUrl(std::string(roomtest::kMediaBase) + "/room1", false);
    bottom->setCurrentLiveInfo(std::make_shared<live::LiveInfo>(roomtest::room1()));
    // The viewer screen is the navigation stack's only controller, so there is nothing below it to
    // pop back to.
    homeNavigation()->setViewControllers({bottom}, false);
    settle();
    QXPushModule::enterLiveRoom(roomtest::room1(), QXPushModule::kPushWaitingText);
    EXPECT_EQ(stack(), std::vector<std::shared_ptr<ui::ViewController>>{bottom});
    EXPECT_TRUE(logged("a viewer screen at the bottom of the stack stays"));
}

// --- the push entry -----------------------------------------------------------------------------

struct PushCase {
    // Describes one push run: which reply comes first, whether the payload already names the host,
    // which request fails, whether the host record is missing, and the expected outcome.
    const char* label;
    bool settingsFirst;
    bool payloadHasNameAndAvatar;
    // Settings means the room-settings request is refused; User means the host-record request
    // drops its connection.
    enum Failure { None, Settings, User } failing;
    bool userWithoutRecord;
    // Expected:
    bool enters;
    // The name and avatar the viewer's LiveInfo must end up with; empty means neither is set.
    std::optional<std::string> hostName;
    std::optional<std::string> hostAvatar;
};

constexpr const char* kPayloadName = "推送里的名字";
constexpr const char* kPayloadAvatar = "http://127.0.0.1/images/payload.png";
constexpr const char* kUserName = "主播本人";
constexpr const char* kUserAvatar = "http://127.0.0.1/images/host.png";

TEST_F(RoomEntryTest, ThePushEntryEntersOnceOnTheSecondReply) {
    // A missing host record stops the entry only when it comes first and the payload names no
    // host. When the payload names the host, its name and avatar are used; when the record comes
    // last, the entry happens without a name.
    const std::vector<PushCase> cases = {
        {"settings, then user", true, false, PushCase::None, false, true, kUserName, kUserAvatar},
        {"user, then settings", false, false, PushCase::None, false, true, kUserName, kUserAvatar},
        {"payload named; user replaces", true, true, PushCase::None, false, true, kUserName, kUserAvatar},
        {"user without record, settings last", false, false, PushCase::None, true, false, {}, {}},
        {"user without record, payload named", false, true, PushCase::None, true, true, kPayloadName, kPayloadAvatar},
        {"user without record comes last", true, false, PushCase::None, true, true, {}, {}},
        {"settings refused first", true, true, PushCase::Settings, false, false, {}, {}},
        {"settings refused last", false, true, PushCase::Settings, false, false, {}, {}},
        {"user request fails first", false, true, PushCase::User, false, false, {}, {}},
        {"user request fails last", true, true, PushCase::User, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A successful settings reply carries ticketPrice 15, secret and isTrySee, which the
        // entered room is checked against further down.
        FixtureServer::Reply settings =
            c.failing == PushCase::Settings
                ? refused("房间不存在")
                : ok(R"({"roomId": "30001", "ticketPrice": 15, "secret": true, "isTrySee": true})");
        FixtureServer::Reply user;
        if (c.failing == PushCase::User) {
            // A dropped connection gives a transport error rather than a server answer.
            user.dropConnection = true;
        } else if (c.userWithoutRecord) {
            // Sent raw so that success is false with code 1006, rather than wrapped by ok() or
            // refused().
            user = FixtureServer::Reply::json(R"({"success": false, "code": 1006, "msg": "用户不存在"})");
        } else {
            user = ok(nlohmann::json{{"userId", "20001"}, {"name", kUserName}, {"avatar", kUserAvatar}}.dump());
        }
        // The later reply is held back until the earlier one has been handled.
        (c.settingsFirst ? user : settings).delaySeconds = 30;
        server.replyOnce(api(kRoomSetPath), settings);
        server.replyOnce(api(kPushUserPath), user);

        nlohmann::json content = {{"roomId", "30001"}, {"groupId", "room-30001"}, {"userId", "20001"}};
        if (c.payloadHasNameAndAvatar) {
            content["name"] = kPayloadName;
            content["avatar"] = kPayloadAvatar;
        }
        foundation::NotificationCenter::defaultCenter().post(
            shell::QXUIApplicationDidReceivedPushNotification, std::shared_ptr<void>{}, nullptr,
            nlohmann::json{{"aps", {{"alert", "主播开播啦"}}}, {"pType", "1"}, {"content", content}});
        // Both requests have reached the server and exactly one is still in flight, meaning the
        // first reply has arrived and the second is being held.
        ASSERT_TRUE(loop().runUntil([&] { return server.requestCount() >= 2 && inFlight() == 1; }, kWait));
        runUntilIdle();
        EXPECT_EQ(waitingText(home()), "") << "nothing entered after the first reply";
        server.releaseHeldReplies();
        ASSERT_TRUE(awaitReplies(2));

        if (!c.enters) {
            EXPECT_EQ(waitingText(home()), "");
            const auto toasts = WidgetFinder::toastTexts(home()->view());
            // A missing host record on its own shows no toast, while each failure shows exactly
            // one.
            EXPECT_EQ(toasts.size(), c.failing == PushCase::None ? 0u : 1u);
            if (c.failing == PushCase::Settings && !toasts.empty()) {
                EXPECT_EQ(toasts[0], "获取失败");
            }
            if (c.failing == PushCase::User && !toasts.empty()) {
                EXPECT_FALSE(toasts[0].empty()) << "the transport's description";
            }
            const auto started = startedEnters();
            // One second past the delay, still no enter request may start for a push that did not
            // enter.
            advance(QXPushModule::kEnterDelay + 1);
            EXPECT_EQ(startedEnters(), started);
            backHome();
            continue;
        }
        EXPECT_EQ(waitingText(home()), QXPushModule::kPushWaitingText);
        expectTheRequestAfterTheDelay();
        ASSERT_TRUE(awaitReplies(3));
        settle();
        ASSERT_EQ(enters().size(), 1u);
        EXPECT_EQ(bodyField(enters()[0], "roomId"), "30001");
        ASSERT_TRUE(viewer());
        const auto& room = *viewer()->currentLiveInfo();
        EXPECT_EQ(room.name, c.hostName);
        EXPECT_EQ(room.avatar, c.hostAvatar);
        // The settings' number 15 arrives as text with six decimals.
        EXPECT_EQ(room.ticketPrice, "15.000000");
        EXPECT_TRUE(room.secret);
        // The second reply has to trigger one entry, not one per reply.
        EXPECT_EQ(stack().size(), 2u) << "exactly one viewer screen";
        backHome();
    }
}

TEST_F(RoomEntryTest, PayloadsThatAreNoRoomInvitationOrNameNoRoomSendNothing) {
    // In order: no pType, pType 2 as text, pType 2 as a number, no content, content without
    // roomId, an empty roomId, and content that is not JSON.
    const std::vector<nlohmann::json> payloads = {
        {{"aps", {{"alert", "hi"}}}, {"content", {{"roomId", "30001"}}}},
        {{"pType", "2"}, {"content", {{"roomId", "30001"}}}},
        {{"pType", 2}, {"content", {{"roomId", "30001"}}}},
        {{"pType", "1"}},
        {{"pType", "1"}, {"content", {{"userId", "20001"}, {"name", "主播"}}}},
        {{"pType", "1"}, {"content", {{"roomId", ""}}}},
        {{"pType", "1"}, {"content", "not a room"}},
    };
    for (const auto& payload : payloads) {
        SCOPED_TRACE(payload.dump());
        foundation::NotificationCenter::defaultCenter().post(shell::QXUIApplicationDidReceivedPushNotification, std::shared_ptr<void>{},
                                                             nullptr, payload);
        advance(3);
        EXPECT_EQ(server.requestCount(), 0u);
        // Three seconds covers the entry delay, so no late request or screen can slip past these
        // checks.
        EXPECT_EQ(stack().size(), 1u);
    }
    // Checked once after the loop, so it only shows that some of these payloads logged the line,
    // not every one of them.
    EXPECT_TRUE(logged("push entry ignored: its content names no roomId"));
}

TEST_F(RoomEntryTest, APayloadWithoutAHostEntersOnTheSettingsReplyAloneAndContentMayBeText) {
    const nlohmann::json content = {{"roomId", "30002"}, {"groupId", "room-30002"}};
    // pType is the number 1 here and content is JSON text, not an object; both forms are accepted.
    foundation::NotificationCenter::defaultCenter().post(shell::QXUIApplicationDidReceivedPushNotification, std::shared_ptr<void>{},
                                                         nullptr, nlohmann::json{{"pType", 1}, {"content", content.dump()}});
    ASSERT_TRUE(awaitReplies(1));
    // With no userId in the content, only the settings request goes out and its single reply is
    // enough to enter.
    EXPECT_TRUE(requestsTo(kPushUserPath).empty());
    EXPECT_EQ(requestsTo(kRoomSetPath).size(), 1u);
    EXPECT_EQ(waitingText(home()), QXPushModule::kPushWaitingText);
    expectTheRequestAfterTheDelay();
    ASSERT_TRUE(awaitReplies(2));
    settle();
    ASSERT_TRUE(viewer());
    EXPECT_EQ(viewer()->currentLiveInfo()->roomId, "30002");
    EXPECT_TRUE(viewer()->isTrysee()) << "the shipped reply for room 30002 is a trial";
    EXPECT_EQ(viewer()->currentLiveInfo()->ticketPrice, "15.000000");
}

// --- the push account ---------------------------------------------------------------------------

TEST_F(RoomEntryTest, TheTokenIsRegisteredWithoutASessionAndTheAccountBoundOnlyWithOne) {
    using Call = push::PushService::Call;
    auto& push = push::PushService::shared();
    auto& store = shell::QVAPPSingleton::instance();
    push.setRecording(true);
    // Posts the registration notification with no payload; the handler reads the token and the
    // session from the app's store.
    auto post = [] {
        foundation::NotificationCenter::defaultCenter().post(shell::QXUIApplicationDidRegisterForRemoteNotifications);
    };

    // Signed in, no token yet: the account only.
    push.clearCalls();
    post();
    // The fixture starts signed in as the viewer, so the account is bound but there is no token
    // yet to register.
    EXPECT_EQ(push.calls(), (std::vector<Call>{{"setAccount", roomtest::kViewerId}}));

    // Signed in with a token.
    store.setDeviceNotificationToken("0a1b2c3d");
    push.clearCalls();
    post();
    EXPECT_EQ(push.calls(), (std::vector<Call>{{"setAccount", roomtest::kViewerId}, {"registerDevice", "0a1b2c3d"}}));

    // The system's token through the app delegate, which stores it before it posts.
    push.clearCalls();
    // The bytes 0xbe 0xef come out as the lowercase hex "beef". The recorded order is one
    // registration followed by two account-and-token pairs.
    ui::Application::shared().deliverDeviceToken({0xbe, 0xef});
    EXPECT_EQ(push.calls(), (std::vector<Call>{{"registerDevice", "beef"},
                                               {"setAccount", roomtest::kViewerId},
                                               {"registerDevice", "beef"},
                                               {"setAccount", roomtest::kViewerId},
                                               {"registerDevice", "beef"}}));

    // Signed out: the token alone.
    store.logOut();
    // Lets the sign-out finish before the calls are cleared, so its own effects are not recorded.
    runUntilIdle();
    push.clearCalls();
    post();
    // The stored token outlives sign-out and is still registered, now without an account.
    EXPECT_EQ(push.calls(), (std::vector<Call>{{"registerDevice", "beef"}}));
}

// --- the shell's seam ---------------------------------------------------------------------------

TEST_F(RoomEntryTest, TheOrderAcceptedNoticeEntersThroughTheSeamAndTheProbeKnowsViewerScreens) {
    // Notice type "7", carrying the accepting host in its r-prefixed fields and a taskId that must
    // reach the enter body.
    injectNotice("7", {{"roomId", "30001"},
                       {"groupId", "room-30001"},
                       {"taskId", "task-9"},
                       {"rUserId", "20001"},
                       {"rName", "接单主播"},
                       {"rAvatar", "http://127.0.0.1/images/avatar-host1.png"},
                       {"rewardSource", "2"}});
    // The shell's own waiting text, not the push text, shows right away, so the delay is timed
    // from here.
    EXPECT_EQ(waitingText(home()), shell::AppDelegate::kRoomEntryWaitingText);
    expectTheRequestAfterTheDelay();
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_EQ(bodyField(enters().at(0), "taskId"), "task-9");
    auto screen = viewer();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->currentLiveInfo()->name, "接单主播");
    EXPECT_EQ(screen->currentLiveInfo()->userId, "20001");

    // The probe returns room info only for viewer screens, null for home, and info without a
    // roomId for a viewer screen that has no LiveInfo.
    ASSERT_TRUE(shell::RoomEntrySeam::viewerScreen(screen));
    EXPECT_EQ(shell::RoomEntrySeam::viewerScreen(screen)->roomId, "30001");
    EXPECT_FALSE(shell::RoomEntrySeam::viewerScreen(home()));
    auto roomless = live::LivePlayerViewController::initWithRtmpUrl("rtmp://127.0.0.1/live/x", false);
    ASSERT_TRUE(shell::RoomEntrySeam::viewerScreen(roomless));
    EXPECT_EQ(shell::RoomEntrySeam::viewerScreen(roomless)->roomId, std::nullopt);

    // The same notice again while this room shows: the shell only tells the viewer so.
    injectNotice("7", {{"roomId", "30001"}, {"groupId", "room-30001"}, {"rUserId", "20001"}});
    ASSERT_TRUE(WidgetFinder::currentAlert());
    EXPECT_EQ(WidgetFinder::currentAlert()->message(), shell::AppDelegate::kOrderTakenHereText);
    advance(3);
    EXPECT_EQ(enters().size(), 1u);
}

}  // namespace
