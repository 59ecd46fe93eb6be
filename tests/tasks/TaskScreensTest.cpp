#include <gtest/gtest.h>

#include "TaskDetailFixture.h"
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
