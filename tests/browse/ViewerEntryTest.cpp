// Entering a room from a room list, through a channel's page on the room fixture: the login gate,
// the password prompt, the request, the hand-over to the viewer screen and the group join, and
// an owner that goes before the reply.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChannelFixture.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "browse/ViewerEntry.h"
#include "support/WidgetFinder.h"
#include "ui/AlertController.h"
#include "ui/BlockAlertView.h"
#include "ui/TextField.h"

namespace {

using browse::ViewerEntry;
using channeltest::kEnterPath;
using qvtest::FixtureServer;
using qvtest::WidgetFinder;

// The fixture adds only prompt(), which looks up the alert controller presented on the app window;
// the tests read a null result as no password prompt being open.
class ViewerEntryTest : public channeltest::ChannelTest {
protected:
    std::shared_ptr<ui::AlertController> prompt() const { return WidgetFinder::presentedAlertController(*appWindow()); }
};

// How a row answers the password prompt: None expects no prompt at all, Cancel taps the cancel
// action, Empty confirms with the field left blank, and Typed fills the field with `typed` and
// then confirms.
enum class Prompt { None, Cancel, Empty, Typed };
// What the fixture server does with the enter request: Shipped keeps its default reply, Refused
// queues a refusal carrying a text, and Dropped closes the connection.
enum class Answer { Shipped, Refused, Dropped };

// One row of the table: the fields up to `answer` set the row up and the rest are its
// expectations; positional rows give the first ten fields and leave `trial` false.
struct EntryCase {
    const char* name;
    bool signedIn;
    live::LiveInfo room;
    Prompt prompt = Prompt::None;
    std::string typed;
    Answer answer = Answer::Shipped;
    // What must follow.
    bool loginAsked = false;
    bool requested = false;
    std::optional<std::string> toast;  // "*": any text
    // The stream address the viewer screen must carry; nullopt means no viewer screen is pushed
    // and no group is joined.
    std::optional<std::string> pushedAddress;
    bool trial = false;
};

// The room is taken by value, so the caller gets a copy with the taskId set and the room() row it
// came from is left as it was.
live::LiveInfo withTask(live::LiveInfo room, const std::string& taskId) {
    room.taskId = taskId;
    return room;
}

// Each row restarts from home, then signs in or stays a guest, so the login gate, the prompt, the
// request and the hand-over are judged in that order for every row.
TEST_F(ViewerEntryTest, GateThenPromptThenRequestThenHandOver) {
    using channeltest::room;
    const std::string media = roomtest::kMediaBase;
    const std::vector<EntryCase> cases = {
        {"a guest is asked to sign in and nothing else happens", false, room(1), Prompt::None, "", Answer::Shipped,
         true, false, std::nullopt, std::nullopt},
        {"a guest tapping a locked room sees no password prompt", false, room(3, true), Prompt::None, "",
         Answer::Shipped, true, false, std::nullopt, std::nullopt},
        {"an open room goes straight to the request and is entered", true, room(1), Prompt::None, "",
         Answer::Shipped, false, true, std::nullopt, media + "/room1"},
        {.name = "a room serving a want order sends its taskId and may be a trial", .signedIn = true,
         .room = withTask(room(2), "task-9"), .prompt = Prompt::None, .typed = "", .answer = Answer::Shipped,
         .loginAsked = false, .requested = true, .toast = std::nullopt, .pushedAddress = media + "/room2",
         .trial = true},
        {"a refusal is a toast and no screen", true, room(1), Prompt::None, "", Answer::Refused, false, true,
         "直播已结束", std::nullopt},
        {"a transport error is a toast and no screen", true, room(1), Prompt::None, "", Answer::Dropped, false, true,
         "*", std::nullopt},
        {"an empty password toasts and ends the attempt", true, room(3, true), Prompt::Empty, "", Answer::Shipped,
         false, false, ViewerEntry::kEmptyPasswordText, std::nullopt},
        {"cancel ends the attempt", true, room(3, true), Prompt::Cancel, "", Answer::Shipped, false, false,
         std::nullopt, std::nullopt},
        {"the right password enters", true, room(3, true), Prompt::Typed, "8888", Answer::Shipped, false, true,
         std::nullopt, media + "/room1"},
        {"a wrong password toasts the server's text and asks no more", true, room(3, true), Prompt::Typed, "1234",
         Answer::Shipped, false, true, "输入的房间密码不正确", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backHome();
        if (c.signedIn) {
            signIn(roomtest::kViewerId);
        } else {
            continueAsGuest();
        }
        // The rooms are scripted before the channel opens, so the page lists only c.room, at index
        // 0, which is the one tapRoom taps.
        scriptRooms({c.room});
        auto page = openChannel();
        // Requests and IM calls are cleared after the page has loaded, so the counts below see
        // only what the tap caused.
        server.clearRequests();
        clearImCalls();
        // replyOnce overrides only the next enter reply; Shipped rows get the fixture's default
        // reply.
        if (c.answer == Answer::Refused) server.replyOnce(api(kEnterPath), refused("直播已结束"));
        if (c.answer == Answer::Dropped) {
            FixtureServer::Reply dropped;
            dropped.dropConnection = true;
            server.replyOnce(api(kEnterPath), dropped);
        }

        tapRoom(*page, 0);
        EXPECT_EQ(WidgetFinder::currentAlert() != nullptr, c.loginAsked);
        auto alert = prompt();
        // The login alert and the password prompt are looked up separately; guest rows expect no
        // prompt even for a locked room, because the gate stops the attempt first.
        EXPECT_EQ(alert != nullptr, c.prompt != Prompt::None);
        if (alert) {
            EXPECT_EQ(alert->alertTitle(), ViewerEntry::kPasswordTitle);
            EXPECT_EQ(alert->message(), std::nullopt);
            ASSERT_EQ(alert->textFields().size(), 1u);
            const auto& field = alert->textFields()[0];
            EXPECT_EQ(field->placeholder(), ViewerEntry::kPasswordPlaceholder);
            EXPECT_TRUE(field->isSecureTextEntry()) << "the room password is masked";
            EXPECT_EQ(field->keyboardType(), ui::TextInput::KeyboardType::Default);
            EXPECT_EQ(page->entry()->passwordField(), field);
            if (c.prompt == Prompt::Typed) {
                ASSERT_TRUE(WidgetFinder::fillAlertField(*appWindow(), 0, c.typed));
            }
            // Empty and Typed both tap confirm and differ only in what the field holds.
            ASSERT_TRUE(WidgetFinder::tapAlertAction(
                *appWindow(), c.prompt == Prompt::Cancel ? ViewerEntry::kCancelTitle : ViewerEntry::kConfirmTitle));
            settle();
            EXPECT_FALSE(prompt()) << "the prompt never opens again";
            EXPECT_FALSE(page->entry()->passwordField()) << "the field is let go when the prompt closes";
        }
        // With a request expected, the test waits for its reply and settles so the hand-over runs;
        // otherwise it moves the clock one step so that a stray request would have time to show up
        // before the count below.
        if (c.requested) {
            ASSERT_TRUE(awaitReplies(1));
            settle();
        } else {
            advance(1);
        }

        const auto enters = requestsTo(kEnterPath);
        ASSERT_EQ(enters.size(), c.requested ? 1u : 0u);
        if (c.requested) {
            EXPECT_EQ(bodyField(enters[0], "roomId"), c.room.roomId);
            EXPECT_EQ(bodyField(enters[0], "isBuyTicket"), "0");
            EXPECT_EQ(bodyField(enters[0], "taskId"), c.room.taskId) << "no taskId key for a room without one";
            // The password is sent only for a typed answer; rows that cancel or leave it empty
            // send no request, so they never reach this check.
            EXPECT_EQ(bodyField(enters[0], "secretNumber"),
                      c.prompt == Prompt::Typed ? std::optional<std::string>(c.typed) : std::nullopt);
        }
        const auto toasts = WidgetFinder::toastTexts(page->view());
        if (!c.toast) {
            EXPECT_EQ(toasts, std::vector<std::string>{});
        } else {
            ASSERT_EQ(toasts.size(), 1u);
            if (*c.toast == "*") {
                EXPECT_FALSE(toasts[0].empty());
            } else {
                EXPECT_EQ(toasts[0], *c.toast);
            }
        }
        // The waiting overlay must be hidden in every row, on failure paths as much as on success.
        EXPECT_EQ(waitingText(page), "") << "the overlay is hidden";

        auto screen = viewer();
        EXPECT_EQ(screen != nullptr, c.pushedAddress.has_value());
        // Dereferencing groupId assumes every scripted room has one; a join is expected exactly
        // when a screen is pushed.
        EXPECT_EQ(imJoins(*c.room.groupId), c.pushedAddress ? 1u : 0u);
        if (screen && c.pushedAddress) {
            EXPECT_EQ(stack().size(), 3u) << "pushed on the page's own container";
            EXPECT_EQ(screen->rtmpUrl(), *c.pushedAddress);
            EXPECT_EQ(screen->isTrysee(), c.trial);
            ASSERT_TRUE(screen->currentLiveInfo());
            EXPECT_EQ(screen->currentLiveInfo()->roomId, c.room.roomId);
            // The viewer's join message to the room's group is expected to be the empty string.
            EXPECT_EQ(imService().joinMessage(*c.room.groupId, roomtest::kViewerIm), "");
        }
    }
}

// The reply is held until the page is gone, so it arrives with no owner to act on it.
TEST_F(ViewerEntryTest, AReplyAfterTheOwnerHasGoneNeitherPushesNorJoins) {
    scriptRooms({channeltest::room(1)});
    auto page = openChannel();
    server.clearRequests();
    clearImCalls();
    // The room1 reply would push a viewer if it were delivered; holdReplies keeps it back until
    // releaseInOrder.
    server.replyOnce(api(kEnterPath), fixtureReply(kEnterPath, "room1"));
    holdReplies(kEnterPath);

    tapRoom(*page, 0);
    // The request must already be sent and held before the page is popped, or the test would not
    // cover a pending request.
    ASSERT_TRUE(awaitHeld(kEnterPath, 1));
    homeNavigation()->popToRootViewController(false);
    settle();
    // Once the test drops its own reference and the loop runs idle, an expired weak pointer shows
    // that nothing else, the pending request included, keeps the page alive.
    std::weak_ptr<browse::ChannelViewController> gone = page;
    page.reset();
    runUntilIdle();
    EXPECT_TRUE(gone.expired());
    // When the held reply is released, the stack stays at its root alone, no viewer appears and
    // the room's group sees no join.
    ASSERT_TRUE(releaseInOrder({held(kEnterPath)}));
    EXPECT_EQ(stack().size(), 1u);
    EXPECT_FALSE(viewer());
    EXPECT_EQ(imJoins("room-30001"), 0u);
}

}  // namespace
