// The room's task dialogs as they are seen over a room: the host's task notice, and the
// viewer's cancel question and evaluation, each rendered over the room and compared with its
// view tree.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RoomTaskFixture.h"
#include "live/RoomTaskFlows.h"
#include "live/TovuLiveAnchorView.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "widgets/HintAlertView.h"

namespace {

using live::TovuLiveAnchorView;

class RoomTaskScreensTest : public roomtest::RoomTaskTest {
protected:
    // The window rendered with the dialog in the room's slot showing; its picture saved and its
    // view tree compared under `name`.
    void expectDialogSeen(const TovuLiveAnchorView& overlay, const std::string& name) {
        settle();
        auto hint = shownHint(overlay);
        ASSERT_TRUE(hint) << "no dialog for " << name;
        expectSeen("live/" + name, hint, {.picture = name, .drawnIn = {hint}});
    }
};

TEST_F(RoomTaskScreensTest, TheHostsTaskNotice) {
    auto overlay = hostOverlay();
    ASSERT_TRUE(overlay);
    injectTaskNotice("t8", "2");
    expectDialogSeen(*overlay, "room_task_notice");
}

TEST_F(RoomTaskScreensTest, TheViewersCancelQuestionAndEvaluation) {
    struct Case {
        const char* variant;
        std::int64_t status;
        const char* name;
    };
    for (const Case& c : {Case{"waiting", 1, "room_task_cancel"}, Case{"played", 2, "room_task_evaluation"}}) {
        SCOPED_TRACE(c.name);
        auto overlay = viewerOverlay();
        ASSERT_TRUE(overlay);
        server.replyOnce(api("/confined/taskListInroom"), fixtureReply("/confined/taskListInroom", c.variant));
        tapTaskButton(*overlay);
        auto card = shownCard(*overlay);
        ASSERT_TRUE(card);
        card->tap(c.status);
        answerAll();
        expectDialogSeen(*overlay, c.name);
        leaveRoom();
    }
}

}  // namespace
