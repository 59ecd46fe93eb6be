/*
 * Tests the grab flow on a task detail screen. Tapping grab raises a two-button question: cancel
 * sends nothing, and confirm posts the grab request behind a "加载中" overlay. The reply then either
 * opens a host live screen on the task route or leaves a single toast. The fixture's ask opens the
 * detail, taps grab and expects the question, and grabsSent counts what reached kGrabPath. Tests
 * that check the in-flight state register a held reply with replyOnce before answer(1), wait until
 * the request arrives, check, and only then call releaseHeldReplies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TaskDetailFixture.h"
#include "live/ScriptedLivePusher.h"
#include "live/LiveVideoFactory.h"
#include "ui/Label.h"

using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::GrabTaskFlow;
using tasktest::kGrabPath;

namespace {

class GrabTaskFlowTest : public tasktest::TaskDetailTest {
protected:
    // The question, asked from the detail of `o`: the grab button tapped and the dialog shown.
    std::shared_ptr<tasks::TaskDetailViewController> ask(const tasks::TaskInfo& o = tasktest::order()) {
        // gtest's ASSERT_* macros cannot be used in a function that returns a value, so a missing
        // question is recorded with EXPECT_TRUE and the screen is still returned.
        auto screen = openDetail(o);
        tapGrab(*screen);
        EXPECT_TRUE(question());
        return screen;
    }
    // Counts every request recorded at the grab path so far, so tests can compare it with 0 or 1
    // to show that no extra grab was sent.
    std::size_t grabsSent() const { return requestsTo(kGrabPath).size(); }
};

}  // namespace

TEST_F(GrabTaskFlowTest, TheQuestionAsksToGoLiveAndCancelSendsNothing) {
    auto screen = ask();
    auto hint = question();
    EXPECT_EQ(hint->alertType(), live::HintAlertView::kMessage);
    // Button order matters: index 0 is cancel and index 1 is confirm, and answer(0) and answer(1)
    // rely on it.
    ASSERT_EQ(hint->buttons().size(), 2u);
    EXPECT_EQ(hint->buttons()[0]->currentTitle(), "取消");
    EXPECT_EQ(hint->buttons()[1]->currentTitle(), "确定");
    ASSERT_FALSE(hint->bodyLabels().empty());
    EXPECT_EQ(hint->bodyLabels().back()->text(), "确认接单吗？请做好准备，即将为TA开始直播");
    // The hint is shown as the content view of the screen's alert controller in Alert style, not
    // as a separate screen.
    EXPECT_EQ(screen->alertController()->contentView(), hint);
    EXPECT_EQ(screen->alertController()->style(), ui::AlertPresenter::Style::Alert);

    answer(0);
    EXPECT_FALSE(question());
    // Letting a second pass lets any delayed work run, so a grab sent late by cancel would still
    // be counted.
    advance(1);
    EXPECT_EQ(grabsSent(), 0u);
    // Back in Idle, the flow raises the question again on the next tap instead of being stuck.
    EXPECT_EQ(screen->grabFlow()->state(), GrabTaskFlow::State::Idle);
    // Asked again on the next tap.
    tapGrab(*screen);
    EXPECT_TRUE(question());
}

TEST_F(GrabTaskFlowTest, AGrabTakesTheHostLiveForTheOrderWithTheRepliesRoom) {
    auto screen = ask();
    // Held, so the overlay is seen while the grab runs (an answer may come back during the tap).
    auto held = fixtureReply(kGrabPath, "grabbed");
    held.delaySeconds = 30;
    // Registered before answer(1), because confirming sends the grab at once.
    server.replyOnce(api(kGrabPath), held);
    answer(1);
    EXPECT_FALSE(question());
    // Waiting for the request to arrive makes sure the overlay is read while the reply is still
    // held.
    ASSERT_TRUE(server.waitForRequestsFor(api(kGrabPath), 1, kWait));
    EXPECT_EQ(waitingText(screen), "加载中");
    server.releaseHeldReplies();
    // awaitReplies gets the number of requests recorded so far, so it also covers any the host
    // screen sent after the grab.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();

    ASSERT_EQ(grabsSent(), 1u);
    // The body carries only the default order's id, t1.
    EXPECT_EQ(requestsTo(kGrabPath)[0].body, R"({"taskId":"t1"})");
    EXPECT_EQ(waitingText(screen), "");
    const auto hosts = hostScreens();
    ASSERT_EQ(hosts.size(), 1u);
    const auto& host = hosts[0];
    EXPECT_EQ(topScreen(), host);
    ASSERT_TRUE(host->taskInfo());
    // Both sides go through the same JSON text, so the whole order is compared field by field.
    EXPECT_EQ(foundation::ModelMapper::toJsonText(*host->taskInfo()),
              foundation::ModelMapper::toJsonText(tasktest::order()));
    // The push URL, room, channel and group all come from the grab reply, not from the order.
    EXPECT_EQ(host->livePushUrl(), tasktest::grabbedPushUrl());
    EXPECT_EQ(host->roomId(), tasktest::kGrabbedRoom);
    EXPECT_EQ(host->channelId(), tasktest::kGrabbedChannel);
    EXPECT_EQ(host->groupId(), tasktest::kGrabbedGroup);
    // The task route: no form, the push under way at once.
    EXPECT_TRUE(host->isTaskRoute());
    EXPECT_FALSE(host->startView());
    auto pusher = livevideo::LiveVideoFactory::lastScriptedPusher();
    ASSERT_TRUE(pusher);
    // The last call the scripted pusher recorded is the push start with the grabbed URL, so the
    // push begins without any form.
    EXPECT_EQ(pusher->calls().calls().back(), "startPush " + tasktest::grabbedPushUrl());
}

TEST_F(GrabTaskFlowTest, ARefusedGrabIsAToastAndNoHostScreen) {
    // The shipped fixture refuses order t4.
    auto screen = ask(tasktest::order("t4"));
    answer(1);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(grabsSent(), 1u);
    EXPECT_EQ(waitingText(screen), "");
    // Exactly one toast is shown, and the detail stays on top with the flow back in Idle.
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"该订单已被其他主播抢走了"});
    EXPECT_TRUE(hostScreens().empty());
    EXPECT_EQ(topScreen(), screen);
    EXPECT_EQ(screen->grabFlow()->state(), GrabTaskFlow::State::Idle);
}

TEST_F(GrabTaskFlowTest, AGrabWithoutAnAnswerSaysTheOutcomeIsUnknown) {
    auto screen = ask();
    // dropConnection closes the socket with no reply at all, so the client gets a transport
    // failure, not a refusal.
    server.replyOnce(api(kGrabPath), {.dropConnection = true});
    answer(1);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(grabsSent(), 1u);
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"下单结果未知，请查看我的订单"});
    EXPECT_TRUE(hostScreens().empty());
    // Nothing is sent again but by a fresh tap and question.
    EXPECT_EQ(screen->grabFlow()->state(), GrabTaskFlow::State::Idle);
    // A failure does not reopen the question, so a new grab needs a new tap.
    EXPECT_FALSE(question());
}

TEST_F(GrabTaskFlowTest, ASecondConfirmOrGrabTapWhileTheFirstRunsSendsNothingMore) {
    // A held refusal keeps the first grab in flight while the duplicate taps are tried.
    auto slow = refused("稍后再试");
    slow.delaySeconds = 30;
    server.replyOnce(api(kGrabPath), slow);
    auto screen = ask();
    auto hint = question();
    ASSERT_TRUE(TouchDriver::tap(hint->buttons()[1]));
    // The dialog on its way out: a second tap, and its button's action run directly.
    TouchDriver::tap(hint->buttons()[1]);
    hint->buttonAction(*hint->buttons()[1]);
    settle();
    // The grab button under the waiting overlay, and its action run directly.
    EXPECT_FALSE(TouchDriver::tap(screen->rushLiveButton()));
    screen->rushLive();
    settle();
    EXPECT_FALSE(question());
    EXPECT_EQ(screen->grabFlow()->state(), GrabTaskFlow::State::Grabbing);

    ASSERT_TRUE(server.waitForRequestsFor(api(kGrabPath), 1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(grabsSent(), 1u);
    // Despite the four extra attempts, there is one request and one toast with the refusal's text.
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"稍后再试"});
}

TEST_F(GrabTaskFlowTest, AGrabThatSucceedsAfterTheUserLeftStillTakesTheHostLive) {
    auto held = fixtureReply(kGrabPath, "grabbed");
    held.delaySeconds = 30;
    server.replyOnce(api(kGrabPath), held);
    // A weak_ptr keeps no strong reference in the test, so it can show that the detail screen was
    // freed.
    std::weak_ptr<tasks::TaskDetailViewController> detail;
    {
        // The only strong reference in the test lives in this block, so after the pop nothing here
        // keeps the detail alive.
        auto screen = ask();
        detail = screen;
        answer(1);
    }
    ASSERT_TRUE(server.waitForRequestsFor(api(kGrabPath), 1, kWait));
    // Back to the list before the server answers: the detail goes.
    homeNavigation()->popViewController(true);
    settle();
    // The detail is gone before the reply arrives, so the grab's completion must not depend on it.
    EXPECT_TRUE(detail.expired());
    EXPECT_EQ(topScreen(), home());

    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    const auto hosts = hostScreens();
    ASSERT_EQ(hosts.size(), 1u) << "the room the server made is broadcast";
    EXPECT_EQ(topScreen(), hosts[0]);
    EXPECT_EQ(hosts[0]->taskInfo()->taskId, "t1");
    EXPECT_EQ(hosts[0]->roomId(), tasktest::kGrabbedRoom);
}
