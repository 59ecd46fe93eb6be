// The room's task flows as a viewer and a host meet them: the viewer's task button (card or
// request form), cancelling a waiting task, confirming the reward and evaluating, sending a
// request; the host's task list and task notices, and which dialog a late reply may close.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomTaskFixture.h"
#include "live/LiveScrollView.h"
#include "live/RoomTaskFlows.h"
#include "live/TovuLiveAnchorView.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "widgets/HintAlertView.h"

namespace {

using live::HintAlertView;
using live::RoomTaskFlows;
using live::TovuLiveAnchorView;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using Texts = std::vector<std::string>;

// Endpoint paths of the task flows. Each is wrapped with api() when a reply is queued or awaited
// on the server, and passed bare to lastBody and requestsTo.
constexpr const char* kTaskList = "/confined/taskListInroom";
constexpr const char* kCancel = "/confined/cancelTask";
constexpr const char* kAnswer = "/confined/inroomOpr";
constexpr const char* kEvaluate = "/confined/evaluate";
constexpr const char* kCreate = "/confined/createTaskInroom";

// Adds helpers that bring a room up to a given dialog state. The room helpers return null when no
// overlay could be made, so callers ASSERT on the result before touching it.
class RoomTaskFlowsTest : public roomtest::RoomTaskTest {
protected:
    // The viewer's room with the card of the task the shipped list variant `variant` starts with.
    std::shared_ptr<TovuLiveAnchorView> viewerWithCard(const std::string& variant) {
        // ASSERT macros cannot be used in a function that returns a value, so a missing card is
        // only reported with EXPECT and the overlay is still returned. Callers check shownCard
        // themselves.
        auto overlay = viewerOverlay();
        if (!overlay) return nullptr;
        // The reply must be queued before the tap, because the tap is what sends the list request;
        // replyOnce serves just that one request.
        server.replyOnce(api(kTaskList), fixtureReply(kTaskList, variant));
        tapTaskButton(*overlay);
        EXPECT_TRUE(shownCard(*overlay)) << "no task card for " << variant;
        return overlay;
    }
    // The viewer's waiting task with its cancel question showing.
    std::shared_ptr<TovuLiveAnchorView> viewerWithCancelQuestion() {
        // The card is checked again here because viewerWithCard hands back the overlay even when
        // no card appeared.
        auto overlay = viewerWithCard("waiting");
        if (!overlay || !shownCard(*overlay)) return nullptr;
        // Tapping the waiting status turns the card into the cancel question; settle lets that
        // presentation finish before the caller looks at the slot.
        shownCard(*overlay)->tap(RoomTaskFlows::kWaitingStatus);
        settle();
        return overlay;
    }
    // The viewer's played task confirmed and its evaluation offered.
    std::shared_ptr<TovuLiveAnchorView> viewerWithEvaluation() {
        auto overlay = viewerWithCard("played");
        if (!overlay || !shownCard(*overlay)) return nullptr;
        // Status 2 on the played card sends the confirmation to kAnswer, and answerAll lets its
        // reply open the evaluation dialog.
        shownCard(*overlay)->tap(2);
        answerAll();
        return overlay;
    }
    // The host's room with a task notice (task t8) showing.
    std::shared_ptr<TovuLiveAnchorView> hostWithNotice() {
        auto overlay = hostOverlay();
        if (!overlay) return nullptr;
        // The second argument is the notice's reward source, the value that later appears as
        // rewardSource in the answer body.
        injectTaskNotice("t8", "2");
        return overlay;
    }
    // The emptyRoom2 list has no task, so the task button opens the request form instead of a
    // card.
    std::shared_ptr<TovuLiveAnchorView> viewerWithForm() {
        auto overlay = viewerOverlay();
        if (!overlay) return nullptr;
        server.replyOnce(api(kTaskList), fixtureReply(kTaskList, "emptyRoom2"));
        tapTaskButton(*overlay);
        EXPECT_TRUE(shownForm(*overlay)) << "no request form";
        return overlay;
    }
    // Reads button titles in order, with an untitled button recorded as an empty string. The list
    // keeps one entry per button, so its indexes match the ones passed to tapHintButton.
    static Texts titlesOf(const HintAlertView& hint) {
        Texts titles;
        for (const auto& button : hint.buttons()) titles.push_back(button->currentTitle().value_or(""));
        return titles;
    }
    // Reads the dialog's body label texts in order, for whole-list comparison.
    static Texts labelsOf(const HintAlertView& hint) {
        Texts texts;
        for (const auto& label : hint.bodyLabels()) texts.push_back(label->text());
        return texts;
    }
    // A tap on the dimmed background beside a centred dialog.
    void tapBackground() {
        // {5, 5} is a window corner outside any centred dialog, so the tap lands on the dimmed
        // backdrop. settle lets a dismissal run to its end.
        TouchDriver::tapAt(appWindow(), {5, 5});
        settle();
    }
    // The waiting overlay over the room screen's container ("" when none shows).
    std::string containerWaitingText() const {
        // Looks for the HUD on the home navigation's view rather than on the overlay, so it reads
        // the waiting overlay that covers the room screen's container.
        auto hud = WidgetFinder::hud(homeNavigation()->view());
        return hud ? hud->text() : "";
    }
    // Takes the reply by value and adds a 30-second delay. The request then stays open through a
    // test step until releaseHeldReplies lets it go.
    qvtest::FixtureServer::Reply held(qvtest::FixtureServer::Reply reply) const {
        reply.delaySeconds = 30;
        return reply;
    }
};

// --- viewer: the task button --------------------------------------------------------------------

TEST_F(RoomTaskFlowsTest, TheTaskButtonOpensTheFirstTasksCardOrTheFormWithoutTasks) {
    // popup is the line the popup double logs, and width and height are the content frame the
    // presenter must give it. A card spans the whole screen width at kCardHeight; the form is
    // kFormInset narrower at kFormHeight.
    struct Case {
        const char* variant;
        const char* popup;   // what the pop-up was given
        double width;
        double height;
    };
    // Taken from the window so the expected widths follow whatever size the test window has.
    const double screenWidth = appWindow()->bounds().size.width;
    const Case cases[] = {
        {"waiting", "MyTaskAlert t5001 1", screenWidth, RoomTaskFlows::kCardHeight},
        {"several", "MyTaskAlert t5003 1", screenWidth, RoomTaskFlows::kCardHeight},
        {"emptyRoom2", "SendTaskAlert amount none", screenWidth - RoomTaskFlows::kFormInset,
         RoomTaskFlows::kFormHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        auto overlay = viewerOverlay();
        ASSERT_TRUE(overlay);
        // The popup log is shared across rooms, so it is emptied for each case.
        popups().clear();
        // The reply is held so the waiting overlay can be seen while the request is open.
        // waitForRequestsFor confirms the request reached the server before the check.
        server.replyOnce(api(kTaskList), held(fixtureReply(kTaskList, c.variant)));
        overlay->toolBarClick(TovuLiveAnchorView::kTaskButton);
        ASSERT_TRUE(server.waitForRequestsFor(api(kTaskList), 1, kWait));
        // Lets the main loop put the waiting overlay up before it is read.
        runUntilIdle();
        EXPECT_EQ(containerWaitingText(), "加载中") << "the waiting overlay covers the container while loading";
        server.releaseHeldReplies();
        answerAll();
        EXPECT_EQ(containerWaitingText(), "");
        // The list is asked for room 30001, first page, 20 per page.
        EXPECT_EQ(lastBody(kTaskList, {"roomId", "p", "size"}), "roomId=30001 p=1 size=20");

        // Even the several-task list yields a single popup, for its first task t5003.
        EXPECT_EQ(popups(), Texts{c.popup}) << "only the first task is shown";
        const auto& presenter = overlay->notiAlertController();
        ASSERT_TRUE(presenter);
        EXPECT_EQ(presenter->style(), ui::AlertPresenter::Style::ActionSheet);
        EXPECT_TRUE(presenter->closesOnBackgroundTap());
        EXPECT_EQ(presenter->contentView()->frame().size, (ui::Size{c.width, c.height}));
        // Each case needs a fresh viewer room, so the room is left at the end of the pass.
        leaveRoom();
    }
}

// A refused list reply gives an error toast on the overlay, lifts the waiting overlay and sets no
// presenter.
TEST_F(RoomTaskFlowsTest, AFailedLoadToastsOnTheOverlayAndOpensNothing) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    server.replyOnce(api(kTaskList), fixtureReply(kTaskList, "refused"));
    tapTaskButton(*overlay);
    EXPECT_EQ(containerWaitingText(), "");
    EXPECT_EQ(overlayToasts(*overlay), Texts{"获取失败"});
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(overlay->notiAlertController());
}

// --- viewer: cancelling a waiting task ------------------------------------------------------------

TEST_F(RoomTaskFlowsTest, AWaitingTaskAsksBeforeCancellingAndEachOutcomeClosesTheDialog) {
    // button indexes the cancel dialog's buttons as titlesOf lists them. A null reply means no
    // cancel request is expected, so none is queued.
    struct Case {
        const char* name;
        std::size_t button;        // of the cancel dialog
        const char* reply;         // variant of the cancel reply; null: nothing sent
        const char* toast;
    };
    // The first case presses the first button and sends nothing; the other two press the second
    // button and differ only in the server's answer.
    const Case cases[] = {
        {"wait", 0, nullptr, nullptr},
        {"cancelled", 1, "cancelled", RoomTaskFlows::kCancelledText},
        {"refused", 1, "refused", "取消失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = viewerWithCard("waiting");
        ASSERT_TRUE(overlay);
        const auto card = shownCard(*overlay);
        ASSERT_TRUE(card);
        card->tap(RoomTaskFlows::kWaitingStatus);
        settle();

        // The card and the question share the overlay's single dialog slot, so showing the
        // question removes the card.
        EXPECT_FALSE(shownCard(*overlay)) << "the dialog replaces the card";
        auto hint = shownHint(*overlay);
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->alertType(), HintAlertView::kTaskCancel);
        EXPECT_EQ(titlesOf(*hint), (Texts{"再等等", "确定"}));
        EXPECT_EQ(labelsOf(*hint), (Texts{"点播取消", "主题", "唱一首晴天", "内容", "副歌部分要清唱", "奖励", "50Q码"}));
        // Unlike the card's action sheet, the cancel question ignores taps on the backdrop and can
        // only be closed by its buttons.
        EXPECT_FALSE(overlay->notiAlertController()->closesOnBackgroundTap());

        // A reply is queued only when the press is expected to send, so an unexpected request
        // finds nothing queued.
        if (c.reply) server.replyOnce(api(kCancel), fixtureReply(kCancel, c.reply));
        ASSERT_TRUE(tapHintButton(c.button));
        answerAll();
        // The question closes in all three outcomes, the refused one included.
        EXPECT_FALSE(shownHint(*overlay));
        if (c.reply) {
            // t5001 is the first task of the waiting list, the same task the task button showed as
            // a card.
            EXPECT_EQ(lastBody(kCancel, {"taskId"}), "taskId=t5001");
            EXPECT_EQ(overlayToasts(*overlay), Texts{c.toast});
        } else {
            EXPECT_TRUE(requestsTo(kCancel).empty());
            EXPECT_TRUE(overlayToasts(*overlay).empty());
        }
        leaveRoom();
    }
}

// --- viewer: confirming the reward and evaluating --------------------------------------------------

TEST_F(RoomTaskFlowsTest, ConfirmingTheRewardOffersTheEvaluationWhichSendsWhatWasGiven) {
    // stars is the fraction handed to starRateViewScoreChanged; when absent the star view keeps
    // its initial value. text is typed into the assess view.
    struct Case {
        const char* name;
        std::optional<double> stars;     // fraction of the stars touched
        std::optional<std::string> text; // typed
        const char* reply;
        const char* expectedBody;
        const char* toast;
    };
    // Worked values: with nothing touched the body carries cnt=100, and a 0.2 touch gives cnt=40.
    // An empty text shows in the expected body as the bare field name content.
    const Case cases[] = {
        {.name = "untouched", .stars = std::nullopt, .text = std::nullopt, .reply = "evaluated",
         .expectedBody = "taskId=t5002 cnt=100 content source=1", .toast = RoomTaskFlows::kEvaluatedText},
        {.name = "one star and a text", .stars = 0.2, .text = "很好听", .reply = "evaluated",
         .expectedBody = "taskId=t5002 cnt=40 content=很好听 source=1", .toast = RoomTaskFlows::kEvaluatedText},
        {.name = "refused", .stars = std::nullopt, .text = std::nullopt, .reply = "refused",
         .expectedBody = "taskId=t5002 cnt=100 content source=1", .toast = "操作失败"},
    };
    // Each pass rebuilds the played room, so every evaluation starts from a freshly confirmed
    // reward.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = viewerWithCard("played");
        ASSERT_TRUE(overlay);
        shownCard(*overlay)->tap(2);
        answerAll();

        // The confirmation for the played task t5002 goes to kAnswer with which=3 and
        // rewardSource=2.
        EXPECT_EQ(lastBody(kAnswer, {"taskId", "which", "rewardSource"}), "taskId=t5002 which=3 rewardSource=2");
        EXPECT_FALSE(shownCard(*overlay));
        auto hint = shownHint(*overlay);
        ASSERT_TRUE(hint) << "the evaluation is offered";
        EXPECT_EQ(hint->alertType(), HintAlertView::kEvaluation);
        EXPECT_EQ(titlesOf(*hint), Texts{"发表评价"});
        ASSERT_FALSE(hint->bodyLabels().empty());
        // The first body label carries the reward amount from the confirmation.
        EXPECT_EQ(hint->bodyLabels()[0]->text(), "您的直播奖励：12.5Q码");
        // The evaluation is presented as a centred Alert, unlike the card's ActionSheet.
        EXPECT_EQ(overlay->notiAlertController()->style(), ui::AlertPresenter::Style::Alert);

        // The stars are set before typing, so a star change cannot clear the typed text before the
        // send.
        if (c.stars) hint->starRateViewScoreChanged(*c.stars);
        if (c.text) {
            // Typing must succeed, or the content field checked below would say nothing.
            ASSERT_TRUE(qvtest::TextInputDriver::type(hint->assessTextView(), *c.text));
        }
        // Queued after the dialog is up but before the press, because the press sends the
        // evaluation.
        server.replyOnce(api(kEvaluate), fixtureReply(kEvaluate, c.reply));
        ASSERT_TRUE(tapHintButton(0));
        answerAll();
        EXPECT_EQ(lastBody(kEvaluate, {"taskId", "cnt", "content", "source"}), c.expectedBody);
        EXPECT_FALSE(shownHint(*overlay));
        // The evaluation's toast takes the place of the reward's.
        EXPECT_EQ(overlayToasts(*overlay), (Texts{c.toast}));
        leaveRoom();
    }
}

// A refused answer to the card's press closes the card and shows the failure toast, without
// opening an evaluation.
TEST_F(RoomTaskFlowsTest, AFailedConfirmationClosesTheCardAndOffersNoEvaluation) {
    auto overlay = viewerWithCard("played");
    ASSERT_TRUE(overlay);
    server.replyOnce(api(kAnswer), fixtureReply(kAnswer, "refused"));
    shownCard(*overlay)->tap(3);
    answerAll();
    EXPECT_FALSE(shownCard(*overlay));
    EXPECT_FALSE(shownHint(*overlay));
    EXPECT_EQ(overlayToasts(*overlay), Texts{"操作失败"});
}

// Closing by the backdrop sends no evaluation. runUntilIdle gives any late send a chance to show
// up before the requests are counted.
TEST_F(RoomTaskFlowsTest, ClosingTheEvaluationByTheBackgroundSendsNone) {
    auto overlay = viewerWithCard("played");
    ASSERT_TRUE(overlay);
    shownCard(*overlay)->tap(2);
    answerAll();
    ASSERT_TRUE(shownHint(*overlay));
    tapBackground();
    EXPECT_FALSE(shownHint(*overlay));
    runUntilIdle();
    EXPECT_TRUE(requestsTo(kEvaluate).empty());
    EXPECT_EQ(requestsTo(kAnswer).size(), 1u) << "the reward stays confirmed, nothing more is sent";
}

// --- viewer: the request form --------------------------------------------------------------------

TEST_F(RoomTaskFlowsTest, TheFormSendsForTheRoomAndClosesOnlyOnSuccess) {
    // The form pointer is kept so the test can later confirm that the very same form is still in
    // the slot.
    auto overlay = viewerWithForm();
    ASSERT_TRUE(overlay);
    auto form = shownForm(*overlay);

    // Refused: the server's text on the screen, the form stays with its input.
    form->send("唱一首晴天", "副歌清唱", "99999");
    // A reward of 99999 is refused with the server's own text. That text shows on the screen
    // rather than the overlay, and the form stays up with its input.
    answerAll();
    EXPECT_EQ(lastBody(kCreate, {"roomId", "title", "content", "rewardAmt"}),
              "roomId=30001 title=唱一首晴天 content=副歌清唱 rewardAmt=99999");
    EXPECT_EQ(screenToasts(), Texts{"Q码余额不足"});
    EXPECT_EQ(waitingText(overlayScreen()), "");
    EXPECT_EQ(shownForm(*overlay), form);

    // Accepted, under the screen's waiting overlay; a second tap meanwhile sends nothing more.
    advance(5);
    server.clearRequests();
    // The held reply keeps the accepted request open while the second send is tried.
    server.replyOnce(api(kCreate), held(fixtureReply(kCreate, "sent")));
    form->send("唱一首晴天", "副歌清唱", "50");
    ASSERT_TRUE(server.waitForRequestsFor(api(kCreate), 1, kWait));
    runUntilIdle();
    EXPECT_EQ(waitingText(overlayScreen()), "加载中");
    // This send comes while the first request is still open and must not reach the server.
    form->send("唱一首晴天", "副歌清唱", "50");
    server.releaseHeldReplies();
    answerAll();
    EXPECT_EQ(requestsTo(kCreate).size(), 1u);
    EXPECT_EQ(waitingText(overlayScreen()), "");
    EXPECT_EQ(screenToasts(), Texts{RoomTaskFlows::kTaskSentText});
    EXPECT_FALSE(shownForm(*overlay));
}

// The form's cancel closes it without a create request. clearRequests leaves only what the cancel
// itself sends.
TEST_F(RoomTaskFlowsTest, TheFormsCancelClosesItAndSendsNothing) {
    auto overlay = viewerWithForm();
    ASSERT_TRUE(overlay);
    server.clearRequests();
    shownForm(*overlay)->cancel();
    settle();
    EXPECT_FALSE(shownForm(*overlay));
    EXPECT_TRUE(requestsTo(kCreate).empty());
}

// --- host: the task list --------------------------------------------------------------------------

TEST_F(RoomTaskFlowsTest, TheHostsListAnswersForTheRoomAndClosesOnTheReply) {
    // operation is the row action passed to tapRow, and it reappears as which in the answer body.
    struct Case {
        const char* name;
        int operation;
        const char* reply;
        const char* expectedBody;
        const char* toast;
    };
    const Case cases[] = {
        {"accept", 1, "done", "taskId=t7 which=1 rewardSource=1", RoomTaskFlows::kAcceptedText},
        {"refuse", 2, "done", "taskId=t7 which=2 rewardSource=1", RoomTaskFlows::kRefusedText},
        {"refused", 1, "refused", "taskId=t7 which=1 rewardSource=1", "操作失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = hostOverlay();
        ASSERT_TRUE(overlay);
        popups().clear();
        overlay->toolBarClick(TovuLiveAnchorView::kTaskButton);
        settle();
        // The host's list is not fetched through kTaskList when the button is tapped; the popup
        // double is only given the room id.
        EXPECT_TRUE(requestsTo(kTaskList).empty()) << "the host's list loads itself";
        auto list = shownList(*overlay);
        ASSERT_TRUE(list);
        EXPECT_EQ(popups(), Texts{"TaskListAlertView room 30001"});
        EXPECT_EQ(overlay->notiAlertController()->style(), ui::AlertPresenter::Style::ActionSheet);
        EXPECT_TRUE(overlay->notiAlertController()->closesOnBackgroundTap());

        // Queued before the row tap, which sends the answer at once.
        server.replyOnce(api(kAnswer), fixtureReply(kAnswer, c.reply));
        list->tapRow(c.operation, "t7");
        answerAll();
        EXPECT_EQ(lastBody(kAnswer, {"taskId", "which", "rewardSource"}), c.expectedBody);
        EXPECT_EQ(overlayToasts(*overlay), Texts{c.toast});
        // The list closes after the reply whether the server accepted or refused.
        EXPECT_FALSE(shownList(*overlay));
        leaveRoom();
    }
}

// --- host: task notices ----------------------------------------------------------------------------

TEST_F(RoomTaskFlowsTest, ANoticeShowsTheTaskAndItsButtonsAnswerWithTheNoticesSource) {
    // mType is passed as the notice's third argument; rewardSource, when absent, is left out of
    // the notice.
    struct Case {
        const char* name;
        const char* mType;
        std::optional<std::string> rewardSource;
        std::size_t button;
        const char* expectedBody;  // null: nothing sent
        const char* toast;
    };
    // Worked values: a notice with source 2 answers with rewardSource=2, and one without a source
    // answers with rewardSource=1. Button 0 answers nothing at all.
    const Case cases[] = {
        {.name = "accepted", .mType = "1", .rewardSource = "2", .button = 1,
         .expectedBody = "taskId=t8 which=1 rewardSource=2", .toast = RoomTaskFlows::kAcceptedText},
        {.name = "refused, appointed, no source", .mType = "3", .rewardSource = std::nullopt, .button = 2,
         .expectedBody = "taskId=t8 which=2 rewardSource=1", .toast = RoomTaskFlows::kRefusedText},
        {.name = "accepted, no source", .mType = "1", .rewardSource = std::nullopt, .button = 1,
         .expectedBody = "taskId=t8 which=1 rewardSource=1", .toast = RoomTaskFlows::kAcceptedText},
        {.name = "later", .mType = "1", .rewardSource = "2", .button = 0, .expectedBody = nullptr, .toast = nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = hostOverlay();
        ASSERT_TRUE(overlay);
        injectTaskNotice("t8", c.rewardSource, c.mType);
        auto hint = shownHint(*overlay);
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->alertType(), HintAlertView::kTaskNotice);
        // Button 0 defers, button 1 accepts and button 2 refuses, matching the which values 1 and
        // 2 in the bodies.
        EXPECT_EQ(titlesOf(*hint), (Texts{"考虑一下", "确定接受", "拒绝"}));
        EXPECT_EQ(labelsOf(*hint), (Texts{"点歌的人", "奖励：66Q码", "内容：来一首成都"}));
        // Like the cancel question, a notice cannot be closed from the backdrop.
        EXPECT_FALSE(overlay->notiAlertController()->closesOnBackgroundTap());

        ASSERT_TRUE(tapHintButton(c.button));
        answerAll();
        EXPECT_FALSE(shownHint(*overlay));
        if (c.expectedBody) {
            EXPECT_EQ(lastBody(kAnswer, {"taskId", "which", "rewardSource"}), c.expectedBody);
            EXPECT_EQ(overlayToasts(*overlay), Texts{c.toast});
        } else {
            EXPECT_TRUE(requestsTo(kAnswer).empty());
        }
        leaveRoom();
    }
}

// A notice arriving while the host's list is open takes the single dialog slot and the list goes.
TEST_F(RoomTaskFlowsTest, ANoticeReplacesTheDialogThatWasOpen) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    overlay->toolBarClick(TovuLiveAnchorView::kTaskButton);
    settle();
    ASSERT_TRUE(shownList(*overlay));
    injectTaskNotice("t8", "2");
    EXPECT_FALSE(shownList(*overlay));
    auto hint = shownHint(*overlay);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->alertType(), HintAlertView::kTaskNotice);
}

// A held answer to t7 is still open when a newer notice t9 takes the slot. Its late reply must
// toast but leave t9's presenter and dialog in place.
TEST_F(RoomTaskFlowsTest, AReplyAfterANewerNoticeTookTheSlotLeavesThatNoticeOpen) {
    struct Case {
        const char* name;
        bool fromList;  // answered from the task list, else from a first notice
        const char* reply;
        const char* toast;
    };
    const Case cases[] = {
        {"list, accepted", true, "done", RoomTaskFlows::kAcceptedText},
        {"list, refused", true, "refused", "操作失败"},
        {"notice, accepted", false, "done", RoomTaskFlows::kAcceptedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto overlay = hostOverlay();
        ASSERT_TRUE(overlay);
        // The reply is held from the start, so the first answer stays open while the newer notice
        // arrives.
        server.replyOnce(api(kAnswer), held(fixtureReply(kAnswer, c.reply)));
        if (c.fromList) {
            overlay->toolBarClick(TovuLiveAnchorView::kTaskButton);
            settle();
            ASSERT_TRUE(shownList(*overlay));
            shownList(*overlay)->tapRow(1, "t7");
        } else {
            injectTaskNotice("t7", "1");
            ASSERT_TRUE(tapHintButton(1));
        }
        // Waits until the answer has reached the server, so the newer notice is injected only
        // after the first request is out.
        ASSERT_TRUE(server.waitForRequestsFor(api(kAnswer), 1, kWait));

        injectTaskNotice("t9", "1");
        // The presenter after the newer notice, compared by identity once the late reply is
        // handled.
        const auto newer = overlay->notiAlertController();
        ASSERT_TRUE(shownHint(*overlay));
        server.releaseHeldReplies();
        answerAll();
        EXPECT_EQ(overlayToasts(*overlay), Texts{c.toast});
        EXPECT_EQ(overlay->notiAlertController(), newer);
        EXPECT_TRUE(shownHint(*overlay)) << "the newer notice stays open";
        leaveRoom();
    }
}

// --- a second tap while a dialog closes --------------------------------------------------------------

TEST_F(RoomTaskFlowsTest, EveryDialogButtonActsOnceThoughTappedAgainWhileItsDialogCloses) {
    // acted counts how often the button took effect: requests to its path, or the room closes
    // recorded by the delegate spy.
    struct Case {
        const char* dialog;
        // Brings the room up with the dialog showing.
        std::function<std::shared_ptr<TovuLiveAnchorView>()> open;
        std::size_t button;
        // How often the button's action reached the server (or the room screen).
        std::function<std::size_t()> acted;
    };
    // Builds a counter for one path; the path pointer is captured by value, so each case keeps its
    // own.
    auto sent = [this](const char* path) { return [this, path] { return requestsTo(path).size(); }; };
    const Case cases[] = {
        {"accept a task notice", [this] { return hostWithNotice(); }, 1, sent(kAnswer)},
        // The cancel question closes when the cancel is answered.
        {"cancel a waiting task", [this] { return viewerWithCancelQuestion(); }, 1, sent(kCancel)},
        {"evaluate the show", [this] { return viewerWithEvaluation(); }, 0, sent(kEvaluate)},
        {"leave the room",
         [this] {
             // The close button asks before leaving; awaitLeaveQuestion waits until that question
             // holds the slot.
             auto overlay = viewerOverlay();
             overlay->closeButtonAction(nullptr);
             awaitLeaveQuestion();
             return overlay;
         },
         1, [this] { return delegateSpy().closes.size(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        auto overlay = c.open();
        ASSERT_TRUE(overlay);
        auto hint = shownHint(*overlay);
        ASSERT_TRUE(hint);
        // at() throws if the dialog has fewer buttons than the case expects.
        const auto& button = hint->buttons().at(c.button);
        // Converting to window coordinates lets tapAt go through hit-testing the way a real touch
        // does, so a second tap can miss.
        const ui::Point place = button->convertPoint(button->bounds().center(), nullptr);
        EXPECT_TRUE(TouchDriver::tapAt(appWindow(), place));
        // Waits for replies to every request sent so far, because some dialogs close only when
        // their reply arrives.
        ASSERT_TRUE(awaitReplies(server.requestCount()));  // the reply may close the dialog
        // The second tap must come during the dismissal, not after it.
        ASSERT_TRUE(overlay->notiAlertController()->isBeingDismissed()) << "the dialog closes";
        // 0.15 s into the dismissal the second tap at the same point must hit nothing.
        advance(0.15);
        EXPECT_FALSE(TouchDriver::tapAt(appWindow(), place)) << "the second tap lands nowhere";
        answerAll();
        // Exactly one effect per case, whichever way the dialog closed.
        EXPECT_EQ(c.acted(), 1u);
        EXPECT_FALSE(shownHint(*overlay));
        leaveRoom();
    }
}

// --- a second tap while the first request is out -----------------------------------------------------

TEST_F(RoomTaskFlowsTest, EveryDialogButtonActsOnceWhileItsRequestIsOut) {
    using Press = std::function<void()>;
    // A real touch on button `index` of the hint dialog in the slot, at the place it has now.
    auto hintButton = [this](std::size_t index) {
        // The button is looked up when the case asks for it, and its window point is fixed then.
        // The result is null if no hint or no such button is shown, so the ASSERT on press fails
        // cleanly.
        return [this, index](TovuLiveAnchorView& overlay) -> Press {
            auto hint = shownHint(overlay);
            if (!hint || index >= hint->buttons().size()) return nullptr;
            const auto& button = hint->buttons()[index];
            const ui::Point place = button->convertPoint(button->bounds().center(), nullptr);
            return [this, place] { TouchDriver::tapAt(appWindow(), place); };
        };
    };
    struct Case {
        const char* dialog;
        // Brings the room up with the dialog showing.
        std::function<std::shared_ptr<TovuLiveAnchorView>()> open;
        // The dialog's button, ready to be pressed (null when the dialog is not there).
        std::function<Press(TovuLiveAnchorView&)> button;
        const char* path;  // what the button sends
        const char* toast; // what its reply shows
    };
    const Case cases[] = {
        // These stay up until their reply.
        {"cancel a waiting task", [this] { return viewerWithCancelQuestion(); }, hintButton(1), kCancel,
         RoomTaskFlows::kCancelledText},
        {"confirm the reward", [this] { return viewerWithCard("played"); },
         [this](TovuLiveAnchorView& overlay) -> Press {
             // The press keeps the card it found, so the second press goes to the same card even
             // after the slot has changed.
             auto card = shownCard(overlay);
             if (!card) return nullptr;
             return [card] { card->tap(2); };
         },
         kAnswer, RoomTaskFlows::kRewardConfirmedText},
        {"answer from the host's task list",
         [this] {
             auto overlay = hostOverlay();
             overlay->toolBarClick(TovuLiveAnchorView::kTaskButton);
             settle();
             return overlay;
         },
         [this](TovuLiveAnchorView& overlay) -> Press {
             auto list = shownList(overlay);
             if (!list) return nullptr;
             return [list] { list->tapRow(1, "t7"); };
         },
         kAnswer, RoomTaskFlows::kAcceptedText},
        // These close as their request goes out.
        {"evaluate the show", [this] { return viewerWithEvaluation(); }, hintButton(0), kEvaluate,
         RoomTaskFlows::kEvaluatedText},
        {"accept a task notice", [this] { return hostWithNotice(); }, hintButton(1), kAnswer,
         RoomTaskFlows::kAcceptedText},
        {"refuse a task notice", [this] { return hostWithNotice(); }, hintButton(2), kAnswer,
         RoomTaskFlows::kRefusedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        auto overlay = c.open();
        ASSERT_TRUE(overlay);
        // The presenter the button was pressed in, checked after the reply for being closed.
        const auto pressedIn = overlay->notiAlertController();
        ASSERT_TRUE(pressedIn);
        const Press press = c.button(*overlay);
        ASSERT_TRUE(press);
        // Requests to this path made while opening the dialog are counted first, so only the
        // presses are measured.
        const std::size_t before = requestsTo(c.path).size();

        // Replies on this path are gated. awaitHeld confirms the first request is out before the
        // second press.
        holdReplies(c.path);
        press();
        ASSERT_TRUE(awaitHeld(c.path, 1));
        press();
        settle();
        // Only the first held reply is released, which is the reply that must close the dialog and
        // toast once.
        ASSERT_TRUE(releaseInOrder({roomtest::RoomTaskTest::held(c.path, 1)}));
        answerAll();

        EXPECT_EQ(requestsTo(c.path).size(), before + 1) << "the second tap sent nothing";
        // Passes if the presenter is no longer shown or is still in its dismissal.
        EXPECT_TRUE(!pressedIn->presentingViewController() || pressedIn->isBeingDismissed())
            << "the reply closed the dialog";
        const auto toasts = overlayToasts(*overlay);
        // One toast per case proves the second press produced no second reply.
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), c.toast), 1);
        server.releaseHeldReplies();  // lifts the gate for the next row
        answerAll();
        leaveRoom();
    }
}

// --- seams -------------------------------------------------------------------------------------------

TEST_F(RoomTaskFlowsTest, APopupNotYetBuiltShowsNothingAndSaysSoInTheLog) {
    // unfill resets a popup seam so nothing can be built, and the flow must log "no <popup> to
    // show" instead.
    struct Case {
        const char* popup;
        bool host;
        const char* listVariant;  // the viewer's task list reply
        void (*unfill)();
    };
    const Case cases[] = {
        {"TaskListAlertView", true, nullptr, [] { live::TaskListAlertSeam::reset(); }},
        {"MyTaskAlert", false, "waiting", [] { live::MyTaskAlertSeam::reset(); }},
        {"SendTaskAlert", false, "emptyRoom2", [] { live::SendTaskAlertSeam::reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        auto overlay = c.host ? hostOverlay() : viewerOverlay();
        ASSERT_TRUE(overlay);
        // The seam is reset after the room is up and before the tap. clearLog makes sure only this
        // tap's lines are searched.
        c.unfill();
        if (c.listVariant) server.replyOnce(api(kTaskList), fixtureReply(kTaskList, c.listVariant));
        clearLog();
        tapTaskButton(*overlay);
        const auto lines = logLines();
        // No presenter is set when the popup cannot be built.
        EXPECT_FALSE(overlay->notiAlertController());
        const std::string expected = std::string("no ") + c.popup + " to show";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(expected) != std::string::npos; }))
            << "no debug line \"" << expected << "\"";
        leaveRoom();
    }
}

// --- lifetime --------------------------------------------------------------------------------------

TEST_F(RoomTaskFlowsTest, DialogsComeAndGoWithoutLeavingViewsBehind) {
    // One card, one cancel question and one dismissal per cycle; a hundred cycles must leave the
    // live view and controller counts where they were.
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // The card, its cancel question and "再等等": a card, a presenter and a hint dialog each time.
    auto cycle = [&] {
        tapTaskButton(*overlay);
        auto card = shownCard(*overlay);
        ASSERT_TRUE(card);
        card->tap(RoomTaskFlows::kWaitingStatus);
        settle();
        ASSERT_TRUE(tapHintButton(0));
        server.clearRequests();
    };
    // The baseline is taken after a full first cycle, so whatever that first pass keeps does not
    // count against the next hundred.
    cycle();
    settleEverything();
    const int views = ui::View::liveCount();
    const int screens = ui::ViewController::liveCount();
    for (int i = 0; i < 100; ++i) cycle();
    settleEverything();
    EXPECT_EQ(ui::View::liveCount(), views);
    EXPECT_EQ(ui::ViewController::liveCount(), screens);
}

// A list reply that lands after the room has gone must present nothing anywhere in the window.
TEST_F(RoomTaskFlowsTest, RepliesForARoomThatHasGoneChangeNothing) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // The weak pointer shows whether anything, the open request included, still holds the room.
    std::weak_ptr<TovuLiveAnchorView> weak = overlay;
    server.replyOnce(api(kTaskList), held(fixtureReply(kTaskList, "waiting")));
    overlay->toolBarClick(TovuLiveAnchorView::kTaskButton);
    ASSERT_TRUE(server.waitForRequestsFor(api(kTaskList), 1, kWait));
    // The test drops its own reference before leaving, so the expiry check reflects only other
    // holders.
    overlay.reset();
    leaveRoom();
    EXPECT_TRUE(weak.expired()) << "the request does not hold the room";
    server.releaseHeldReplies();
    answerAll();
    EXPECT_TRUE(popups().empty());
    // Nothing may be presented on the window either, not only in the room's slot.
    EXPECT_FALSE(WidgetFinder::presentedSheet(*appWindow()));
}

// --- the app's wiring ------------------------------------------------------------------------------

// The room as the app's registration leaves it: the task button reaches the flows.
class RoomTaskWiringTest : public roomtest::RoomTest {
protected:
    // The test below installs a card factory, so the seam is reset before the base teardown and
    // the next test starts without it.
    void TearDown() override {
        live::MyTaskAlertSeam::reset();
        roomtest::RoomTest::TearDown();
    }
};

// The room is entered through the app's path rather than the fixture's overlay, so the tap goes
// through the app's own registration.
TEST_F(RoomTaskWiringTest, TheViewersTaskButtonReachesTheFlowsThroughTheAppsRegistration) {
    auto log = std::make_shared<roomtest::PopupLog>();
    // The log is shared with each card the factory builds, so it can be read after the popup is
    // made.
    live::MyTaskAlertSeam::setFactory([log] { return foundation::Object::create<roomtest::TaskCardDouble>(log); });
    auto screen = enterRoom();
    ASSERT_TRUE(screen);
    // Lets the requests made on entering the room finish before the task button is tapped.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    auto overlay = screen->scrollView()->anchorView();
    overlay->toolBarClick(TovuLiveAnchorView::kTaskButton);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // The default list answer for room 30001 shows task t5001 with status 1, the same task as the
    // waiting variant.
    EXPECT_EQ(*log, Texts{"MyTaskAlert t5001 1"}) << "the shipped list of room 30001";
}

}  // namespace
