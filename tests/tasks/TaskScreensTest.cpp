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
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/Screen.h"

namespace {

class TaskScreensTest : public tasktest::TaskDetailTest {};

}  // namespace

TEST_F(TaskScreensTest, TheTaskDetailWithTwoTags) {
    auto screen = openDetail();
    ASSERT_EQ(screen->taskInfo().tags.size(), 2u);
    EXPECT_TRUE(qvtest::Golden::matches("tasks/task_detail", dump(homeNavigation()->view())));
    const auto png = qvtest::RenderedPng::of(*appWindow());
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, ui::Screen::main().size()));
    // The rows and the grab button under them.
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, ui::Screen::main().size(), {15, 64 + 415 + 30, 345, 40}));
    qvtest::saveScreenshot(appWindow(), "tasks-task-detail");
}

TEST_F(TaskScreensTest, TheTaskHallWithTheShippedFirstPage) {
    auto hall = tasks::TaskHallViewController::make();
    homeNavigation()->pushViewController(hall, true);
    settle();
    advance(0.1);
    ASSERT_TRUE(awaitReplies(2));
    settle();
    ASSERT_EQ(hall->datas().size(), 6u);
    EXPECT_TRUE(qvtest::Golden::matches("tasks/task_hall", dump(homeNavigation()->view())));
    const auto size = ui::Screen::main().size();
    const auto png = qvtest::RenderedPng::of(*appWindow());
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, size));
    // The banner, the strip and the first row.
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, size, {15, 64 + 10, 345, 88}));
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, size, {15, 64 + 108 + 15, 180, 13}));
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, size, {0, 64 + 151, 375, 158}));
    qvtest::saveScreenshot(appWindow(), "tasks-task-hall");
}

namespace {

// The room's task pop-ups as they are seen over a room: the real pop-ups behind the seams.
class TaskPopupScreensTest : public roomtest::RoomTaskTest {
protected:
    void SetUp() override {
        RoomTaskTest::SetUp();
        tasks::TaskScreens::registerAll();
    }
    // The window rendered with `popup` showing; its picture saved and its view tree compared
    // under `name`.
    void expectSeen(const std::shared_ptr<ui::View>& popup, const std::string& name) {
        settle();
        ASSERT_TRUE(popup) << "no pop-up for " << name;
        const auto size = ui::Screen::main().size();
        const auto png = qvtest::RenderedPng::of(*appWindow());
        EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, size));
        EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, size, popup->convertRect(popup->bounds(), nullptr)));
        qvtest::saveScreenshot(appWindow(), name);
        EXPECT_TRUE(qvtest::Golden::matches("tasks/" + name, dump(popup)));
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
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(list->table(tasks::TaskListAlertView::kWaitingPage)));
    answerAll();
    ASSERT_EQ(list->centerDatas().size(), 2u);
    expectSeen(list, "room_task_list");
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
        expectSeen(presenter->contentView(), c.name);
        leaveRoom();
    }
}
