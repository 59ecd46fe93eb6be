#include <gtest/gtest.h>

#include "TaskDetailFixture.h"
#include "live/RoomTaskFixture.h"
#include "live/TovuLiveAnchorView.h"
#include "support/RefreshDriver.h"
#include "support/TouchDriver.h"
#include "tasks/TaskHallViewController.h"
#include "tasks/TaskListAlertTopView.h"
#include "tasks/TaskListAlertView.h"
#include "tasks/TaskScreens.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/Screen.h"

namespace {

class TaskScreensTest : public tasktest::TaskDetailTest {};

}  // namespace

TEST_F(TaskScreensTest, TheTaskDetailWithTwoTags) {
    auto screen = openDetail();
    ASSERT_EQ(screen->taskInfo().tags.size(), 2u);
    // The rows and the grab button under them.
    expectSeen("tasks/task_detail", homeNavigation()->view(), {.drawnIn = {ui::Rect{15, 64 + 415 + 30, 345, 40}}});
}

TEST_F(TaskScreensTest, TheTaskHallWithTheShippedFirstPage) {
    auto hall = tasks::TaskHallViewController::make();
    homeNavigation()->pushViewController(hall, true);
    settle();
    advance(0.1);
    ASSERT_TRUE(awaitReplies(2));
    settle();
    ASSERT_EQ(hall->datas().size(), 6u);
    // The banner, the strip and the first row.
    expectSeen("tasks/task_hall", homeNavigation()->view(),
               {.drawnIn = {ui::Rect{15, 64 + 10, 345, 88}, ui::Rect{15, 64 + 108 + 15, 180, 13},
                            ui::Rect{0, 64 + 151, 375, 158}}});
}

namespace {

// The room's task pop-ups as they are seen over a room: the real pop-ups behind the seams.
class TaskPopupScreensTest : public roomtest::RoomTaskTest {
protected:
    void SetUp() override {
        RoomTaskTest::SetUp();
        tasks::TaskScreens::registerAll();
    }
    // The pop-up `name` as seen: its view tree against "tasks/<name>", drawn where it stands.
    void expectPopupSeen(const std::shared_ptr<ui::View>& popup, const std::string& name) {
        ASSERT_TRUE(popup) << "no pop-up for " << name;
        expectSeen("tasks/" + name, popup, {.picture = name, .drawnIn = {popup}});
    }
};

}  // namespace

TEST_F(TaskPopupScreensTest, TheHostsTaskListWithItsWaitingPagePulled) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    overlay->toolBarClick(live::TovuLiveAnchorView::kTaskButton);
    settle();
    auto list = shown<tasks::TaskListAlertView>(*overlay);
    ASSERT_TRUE(list);
    server.replyOnce(api("/confined/hosterList"), fixtureReply("/confined/hosterList", "room30100Waiting"));
    ASSERT_TRUE(qvtest::TouchDriver::tap(list->topView()->noAcceptButton()));
    advance(0.5);
    settle();
    // The page comes once the pull has ended: a reply that landed while the finger was still
    // moving would show the footer under the drag, which then asks the next page.
    holdReplies("/confined/hosterList", 1);
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(list->table(tasks::TaskListAlertView::kWaitingPage)));
    ASSERT_TRUE(awaitHeld("/confined/hosterList", 1));
    ASSERT_TRUE(releaseInOrder({held("/confined/hosterList")}));
    answerAll();
    ASSERT_EQ(list->centerDatas().size(), 2u);
    expectPopupSeen(list, "room_task_list");
}

TEST_F(TaskPopupScreensTest, TheViewersTaskCardAndRequestForm) {
    struct Case {
        const char* variant;
        const char* name;
    };
    for (const Case& c : {Case{"waiting", "room_task_card"}, Case{"emptyRoom2", "room_task_form"}}) {
        SCOPED_TRACE(c.name);
        auto overlay = viewerOverlay();
        ASSERT_TRUE(overlay);
        server.replyOnce(api("/confined/taskListInroom"), fixtureReply("/confined/taskListInroom", c.variant));
        tapTaskButton(*overlay);
        const auto& presenter = overlay->notiAlertController();
        ASSERT_TRUE(presenter);
        expectPopupSeen(presenter->contentView(), c.name);
        leaveRoom();
    }
}
