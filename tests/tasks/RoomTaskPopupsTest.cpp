// The task pop-ups in the room they were built for: the room's task flows with the real host's
// list, task card and request form behind their seams, one road each.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TaskListAlertFixture.h"
#include "live/RoomTaskFixture.h"
#include "live/TovuLiveAnchorView.h"
#include "support/TextInputDriver.h"
#include "tasks/MyTaskAlert.h"
#include "tasks/SendTaskAlert.h"
#include "tasks/TaskScreens.h"
#include "ui/TextField.h"

using live::TovuLiveAnchorView;
using qvtest::TouchDriver;

namespace {

using Texts = std::vector<std::string>;

// Room fixture from roomtest::RoomTaskTest: overlays, toasts, hint buttons, lastBody and answerAll
// all come from there.
class RoomTaskPopupsTest : public roomtest::RoomTaskTest {
protected:
    // The base setup runs first, then registerAll replaces the fixture's doubles with the real
    // pop-ups.
    void SetUp() override {
        RoomTaskTest::SetUp();
        // The real pop-ups instead of the fixture's doubles, as the app's registration has them.
        tasks::TaskScreens::registerAll();
    }
};

}  // namespace

TEST_F(RoomTaskPopupsTest, TheHostAcceptsAWaitingOrderFromTheList) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    overlay->toolBarClick(TovuLiveAnchorView::kTaskButton);
    settle();
    auto list = shown<tasks::TaskListAlertView>(*overlay);
    ASSERT_TRUE(list);
    // Opening the list sends no host-list request; loading starts only with the pull below.
    EXPECT_TRUE(requestsTo(listtest::kHostsPath).empty()) << "nothing loads before a pull";

    // A single waiting order with id 9; the task id the list sends back for it below is o9.
    server.replyOnce(api(listtest::kHostsPath),
                     ok(R"({"dataList": [)" +
                        foundation::ModelMapper::toJsonText(listtest::hostOrder(9, "0")) + "]}"));
    ASSERT_TRUE(TouchDriver::tap(list->topView()->noAcceptButton()));
    // Half a second lets the switch to the waiting page finish before its table is pulled.
    advance(0.5);
    settle();
    ASSERT_TRUE(
        qvtest::RefreshDriver::pullToRefresh(list->table(tasks::TaskListAlertView::kWaitingPage)));
    answerAll();
    // lastBody keeps only the named fields, here the list type and the room.
    EXPECT_EQ(lastBody(listtest::kHostsPath, {"hType", "roomId"}), "hType=1 roomId=30001");
    ASSERT_EQ(list->centerDatas().size(), 1u);

    // The first row of the waiting page's table, section 0.
    auto cell = std::dynamic_pointer_cast<tasks::TaskListAlertCell>(
        list->table(tasks::TaskListAlertView::kWaitingPage)
            ->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(TouchDriver::tap(cell->rightButton()));
    answerAll();
    // The right button accepts the order as o9, with which=1 and rewardSource=1.
    EXPECT_EQ(lastBody("/confined/inroomOpr", {"taskId", "which", "rewardSource"}),
              "taskId=o9 which=1 rewardSource=1");
    EXPECT_EQ(overlayToasts(*overlay), Texts{"接受成功，开始表演吧"});
    // The room closes the list after a successful accept.
    EXPECT_FALSE(shown<tasks::TaskListAlertView>(*overlay)) << "the room closed the list";
}

TEST_F(RoomTaskPopupsTest, TheViewerCancelsTheWaitingTaskFromTheCard) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    tapTaskButton(*overlay);
    auto card = shown<tasks::MyTaskAlert>(*overlay);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->stateLabel()->text(), "等待中");
    ASSERT_TRUE(TouchDriver::tap(card->enterButton()));
    settle();
    // The card's button does not cancel at once; the room shows a hint first, and hint button 1
    // confirms.
    ASSERT_TRUE(shownHint(*overlay)) << "the room asks first";
    ASSERT_TRUE(tapHintButton(1));
    answerAll();
    EXPECT_EQ(lastBody("/confined/cancelTask", {"taskId"}), "taskId=t5001");
    EXPECT_EQ(overlayToasts(*overlay), Texts{"取消成功"});
}

TEST_F(RoomTaskPopupsTest, TheViewersFormIsSentForTheRoom) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    // With this room reply, the task button opens the request form instead of the card.
    server.replyOnce(api("/confined/taskListInroom"),
                     fixtureReply("/confined/taskListInroom", "emptyRoom2"));
    tapTaskButton(*overlay);
    auto form = shown<tasks::SendTaskAlert>(*overlay);
    ASSERT_TRUE(form);
    // The room sets no amount, so the reward field has no placeholder.
    EXPECT_EQ(form->rewardTextField()->placeholder(), "") << "the room passes no amount";
    ASSERT_TRUE(qvtest::TextInputDriver::type(form->titleTextField(), "唱首歌"));
    ASSERT_TRUE(qvtest::TextInputDriver::type(form->contentTextField(), "晴天"));
    ASSERT_TRUE(qvtest::TextInputDriver::type(form->rewardTextField(), "20"));
    ASSERT_TRUE(TouchDriver::tap(form->enterButton()));
    answerAll();
    // roomId is not typed; the room supplies 30001 to the request.
    EXPECT_EQ(lastBody("/confined/createTaskInroom", {"roomId", "title", "content", "rewardAmt"}),
              "roomId=30001 title=唱首歌 content=晴天 rewardAmt=20");
    // The success toast goes to the screen, not the overlay, and the form is closed.
    EXPECT_EQ(screenToasts(), Texts{"发单成功，等待主播接受"});
    EXPECT_FALSE(shown<tasks::SendTaskAlert>(*overlay));
}
