// The seams through which screens reach screens of subsystems not built yet: a stand-in named
// after the missing screen while unfilled, the factory's screen (with the caller's arguments)
// once filled, and unfilled again after a reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "im/Conversation.h"
#include "models/tasks/TaskInfo.h"
#include "shell/ChatScreenSeam.h"
#include "shell/OtherUserMainSeam.h"
#include "shell/TaskDetailSeam.h"
#include "shell/TaskHallSeam.h"
#include "support/ControllerTest.h"
#include "support/ScreenSeamRecorder.h"
#include "ui/ViewController.h"

namespace {

using Calls = std::vector<std::string>;

class ScreenSeamsTest : public ControllerTest {};

// userId "42" and txIdentifier "im_42" are what the filled chat seam records: "ChatViewController
// im_42 42 im_42" is the conversation's id, then this user's id and IM identifier.
shell::UserInfo peer() {
    shell::UserInfo user;
    user.userId = "42";
    user.name = "Ada";
    user.avatar = "http://127.0.0.1/a.png";
    user.txIdentifier = "im_42";
    return user;
}

// Only the task id is set, and it is all the filled task detail seam records
// ("TaskDetailViewController t7").
tasks::TaskInfo task() {
    tasks::TaskInfo info;
    info.taskId = "t7";
    return info;
}

// Every seam once, as the screens call them.
std::vector<std::shared_ptr<ui::ViewController>> openAll() {
    // Both tests index the result by position, so the order here (other user, chat, task hall,
    // task detail) must match the names list and the recorder's expected calls.
    return {shell::OtherUserMainSeam::make("42"),
            shell::ChatScreenSeam::make(im::Conversation::make(im::ConversationType::C2C, "im_42"), peer()),
            shell::TaskHallSeam::make(), shell::TaskDetailSeam::make(task())};
}

TEST_F(ScreenSeamsTest, UnfilledSeamsGiveAStandInNamedAfterTheScreenAndSaySo) {
    const std::vector<std::string> names = {"OtherUserMainController", "ChatViewController", "TaskHallViewController",
                                            "TaskDetailViewController"};
    const auto screens = openAll();
    ASSERT_EQ(screens.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(screens[i]);
        EXPECT_TRUE(screens[i]->isKindOfClassNamed("MissingScreen")) << names[i];
        EXPECT_EQ(screens[i]->className(), names[i]);
        EXPECT_TRUE(logged("no " + names[i] + " screen: a stand-in takes its place")) << names[i];
    }
}

TEST_F(ScreenSeamsTest, FilledSeamsHandTheCallersArgumentsOnAndAResetUnfillsThem) {
    std::vector<std::shared_ptr<ui::ViewController>> screens;
    {
        // The recorder fills all four seams while it is in scope, and its destruction at the
        // closing brace unfills them, which the checks after the block rely on.
        qvtest::ScreenSeamRecorder recorder;
        EXPECT_TRUE(shell::OtherUserMainSeam::filled());
        screens = openAll();
        EXPECT_EQ(recorder.calls(), (Calls{"OtherUserMainController 42", "ChatViewController im_42 42 im_42",
                                           "TaskHallViewController", "TaskDetailViewController t7"}));
        ASSERT_EQ(recorder.screens().size(), 4u);
        // The recorder keeps weak references to what its factories made, and the chat screen it
        // made is the very object the seam handed out.
        EXPECT_EQ(recorder.screens()[1].lock(), screens[1]);
    }
    EXPECT_FALSE(shell::OtherUserMainSeam::filled());
    EXPECT_FALSE(shell::ChatScreenSeam::filled());
    EXPECT_FALSE(shell::TaskHallSeam::filled());
    EXPECT_FALSE(shell::TaskDetailSeam::filled());

    // A factory answering nothing still gives the stand-in.
    shell::TaskHallSeam::setFactory([] { return std::shared_ptr<ui::ViewController>(); });
    EXPECT_TRUE(shell::TaskHallSeam::make()->isKindOfClassNamed("MissingScreen"));
    // Unfills the seam again so this factory does not reach a later test.
    shell::TaskHallSeam::reset();
}

}  // namespace
