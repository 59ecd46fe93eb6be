// The console's receive, push and pick in the app as it runs: messages go through the IM
// service and the client's own decoding to the app delegate's notifications and the room's
// screen, pushes through the application's delivery (live, or at a cold launch), and picks
// through the photo picker of the one screen that picks today.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "api/NotificationNames.h"
#include "app/ConsoleMessages.h"
#include "automation/CommandRunner.h"
#include "automation/CommandSession.h"
#include "foundation/NotificationCenter.h"
#include "im/Conversation.h"
#include "im/Elem.h"
#include "im/Message.h"
#include "im/TextElem.h"
#include "live/BarrageView.h"
#include "live/RoomFixture.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/WidgetFinder.h"
#include "ui/Screen.h"

namespace {

using automation::CommandRunner;
using automation::CommandSession;

// A console session on the test's main loop: each line answered once the loop is idle.
class Console {
public:
    Console() : session_(CommandSession::make(out_, [] {})) {}
    std::string run(const std::string& line, const std::function<void()>& idle) {
        const size_t from = out_.str().size();
        session_->addLine(line);
        idle();
        return out_.str().substr(from);
    }

private:
    std::ostringstream out_;
    std::shared_ptr<CommandSession> session_;
};

// The app's IM notifications, in order: "Name" or "Name with object".
class NoticeLog {
public:
    NoticeLog() {
        for (const char* name : {"SendGiftSuccessNotification", "TextOnlyMessagesNotification",
                                 "GroupMessagesNotification", "C2CMessagesNotification"}) {
            tokens_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
                name, [this, name](const foundation::Notification& n) {
                    entries.push_back(std::string(name) + (n.object() ? " with object" : ""));
                }));
        }
    }
    std::vector<std::string> entries;

private:
    std::vector<foundation::ObservationToken> tokens_;
};

class ConsoleInTheAppTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        CommandRunner::setReceiver(&app::ConsoleMessages::deliver);
    }
    void TearDown() override {
        console_.reset();
        CommandRunner::setReceiver({});
        RoomTest::TearDown();
    }
    std::string run(const std::string& line) {
        return console_->run(line, [this] { runUntilIdle(); });
    }

    std::unique_ptr<Console> console_ = std::make_unique<Console>();
};

std::string giftNotice(const std::string& userId, const std::string& name) {
    return nlohmann::json{{"from", roomtest::kSystemSender},
                          {"text",
                           {{"mType", "6"},
                            {"content",
                             {{"roomId", "30001"}, {"userId", userId}, {"name", name}, {"giftId", "g1"}, {"giftName", "玫瑰"}}}}}}
        .dump();
}

}  // namespace

TEST_F(ConsoleInTheAppTest, RoomNoticesAndLinesReachTheRoomThroughTheImClientsDecoding) {
    enterRoom();
    qvtest::TempDir dir;
    const std::string list = "[" + giftNotice("20031", "土豪") + "," + giftNotice("20031", "土豪") + "]";
    dir.write("gifts.json", list);

    EXPECT_EQ(run("receive \"" + dir.file("gifts.json") + "\""), "ok\n");
    advance(1);
    EXPECT_NE(dumpRoom().find("text=\"X 2\""), std::string::npos) << dumpRoom();

    // An enter line of the room from a viewer: the enter banner names them.
    const std::string enter =
        nlohmann::json{{"from", "im_20077"},
                       {"group", *roomtest::room1().groupId},
                       {"text", {{"userId", "20077"}, {"name", "路过的人"}, {"type", 3}, {"text", ""}}}}
            .dump();
    EXPECT_EQ(run("receive " + nlohmann::json(enter).dump()), "ok\n");
    EXPECT_NE(dumpRoom().find(std::string("路过的人") + live::BarrageView::kEnterFormat), std::string::npos)
        << dumpRoom();

    // The service stored each as the client stores what it receives.
    const auto conversation = im::ImClient::shared().getConversation(im::ConversationType::C2C, roomtest::kSystemSender);
    ASSERT_TRUE(conversation);
}

TEST_F(ConsoleInTheAppTest, APrivateMessageIsDispatchedAndWhatTheClientCannotReadIsRefusedAsItWouldBe) {
    NoticeLog log;
    const struct {
        const char* name;
        std::string message;
        std::vector<std::string> dispatched;
    } cases[] = {
        {"a private message", R"({"from": "im_peer7", "text": "你好"})", {"C2CMessagesNotification with object"}},
        {"a notice", R"({"from": "syslogic", "text": {"mType": "6", "content": {"roomId": "1"}}})",
         {"SendGiftSuccessNotification with object"}},
        {"a notice that is no JSON", R"({"from": "syslogic", "text": "maintenance at 3"})",
         {"TextOnlyMessagesNotification with object"}},  // the text itself, as no notice
        // Elements the client cannot read make a message without elements: nothing is posted.
        {"unreadable elements", R"({"from": "syslogic", "elems": "[{\"type\": \"text\", \"text\": "})", {}},
        {"elements of an unknown kind", R"({"from": "im_peer7", "elems": [{"type": "sticker", "id": 4}]})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.entries.clear();
        EXPECT_EQ(run("receive " + nlohmann::json(c.message).dump()), "ok\n");
        EXPECT_EQ(log.entries, c.dispatched);
    }
    const auto peer = im::ImClient::shared().getConversation(im::ConversationType::C2C, "im_peer7");
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->getUnReadMessageNum(), 2);
}

TEST_F(ConsoleInTheAppTest, ReceiveSaysWhyWhenNothingCanBeDelivered) {
    const std::string line = nlohmann::json{{"from", "im_20077"}, {"group", "room-30001"}, {"text", "hi"}}.dump();
    EXPECT_EQ(run("receive " + nlohmann::json(line).dump()),
              "error: the signed-in user is not in the group \"room-30001\"\n");
    EXPECT_EQ(run("receive \"[]\""), "error: the list holds no message\n");
    EXPECT_EQ(run("receive \"[{\\\"text\\\": 1}]\""), "error: message 1: \"from\" names no sender\n");
    EXPECT_EQ(run("receive \"{\\\"from\\\": \\\"x\\\", \\\"txt\\\": 1}\""),
              "error: the message has a key other than \"from\", \"group\", \"text\" and \"elems\"\n");

    im::ImClient::shared().logout();
    runUntilIdle();
    EXPECT_EQ(run("receive " + nlohmann::json(giftNotice("1", "a")).dump()),
              "error: nobody is signed in to IM to receive the messages\n");
}

TEST_F(ConsoleInTheAppTest, ARepeatingReceiveDeliversTheListInTurnOncePeopleAreThere) {
    enterRoom();
    const std::string list = "[" + giftNotice("20031", "土豪") + "," + giftNotice("20032", "夜猫子") + "]";
    EXPECT_EQ(run("receive " + nlohmann::json(list).dump() + " --every 2.5"), "ok\n");
    EXPECT_NE(dumpRoom().find("土豪"), std::string::npos);
    EXPECT_EQ(dumpRoom().find("夜猫子"), std::string::npos) << "one at a time";
    advance(2.6);
    EXPECT_NE(dumpRoom().find("夜猫子"), std::string::npos);
}

TEST_F(ConsoleInTheAppTest, APushWhileTheAppRunsAsksAndEntersTheRoom) {
    const nlohmann::json payload = {
        {"aps", {{"alert", "晚风小夜曲开播啦"}}},
        {"pType", "1"},
        {"content", {{"roomId", "30001"}, {"groupId", "room-30001"}, {"userId", roomtest::kHostId}, {"name", "晚风小夜曲"}}}};
    const auto seen = server.requestCount();
    EXPECT_EQ(run("push " + nlohmann::json(payload.dump()).dump()), "ok\n");
    ASSERT_TRUE(qvtest::WidgetFinder::currentAlert());
    EXPECT_EQ(qvtest::WidgetFinder::currentAlert()->message(), "晚风小夜曲开播啦");
    ASSERT_TRUE(qvtest::WidgetFinder::tapAlertButton(1));  // "进入直播间"
    // The room's settings and the host's record first, then the entry itself.
    ASSERT_TRUE(awaitReplies(seen + 2));
    advance(live::QXPushModule::kEnterDelay);
    ASSERT_TRUE(awaitReplies(seen + 3));
    settle();
    ASSERT_TRUE(viewer());
    EXPECT_EQ(bodyField(requestsTo("/confined/enterChannel").back(), "roomId"), "30001");
}

TEST_F(ConsoleInTheAppTest, AColdStartFromAPushHandsThePayloadToTheLaunch) {
    qvtest::TempDir dir;
    dir.write("room.json", R"({"aps": {"alert": "晚风小夜曲开播啦"}, "pType": "1",
                               "content": {"roomId": "30001", "groupId": "room-30001", "userId": "20001"}})");
    std::string error;
    const auto payload = CommandRunner::pushPayload(dir.file("room.json"), error);
    ASSERT_TRUE(payload) << error;
    EXPECT_EQ(payload->text("pType"), "1");
    EXPECT_FALSE(CommandRunner::pushPayload(dir.file("none.json"), error));
    EXPECT_EQ(error, "cannot read \"" + dir.file("none.json") + "\"");

    // The app launched from it (with a session, as here) asks one second after the launch.
    auto cold = shell::AppDelegate::make();
    ui::LaunchOptions options;
    options.remoteNotification = payload;
    ui::Application::shared().launch(cold, options);
    advance(shell::AppDelegate::kLaunchPayloadDelay - 0.1);
    EXPECT_FALSE(qvtest::WidgetFinder::currentAlert());
    advance(0.2);
    ASSERT_TRUE(qvtest::WidgetFinder::currentAlert());
    EXPECT_EQ(qvtest::WidgetFinder::currentAlert()->message(), "晚风小夜曲开播啦");
    // Back to the fixture's delegate (which runs no launch step of its own); the cold one goes.
    ui::BlockAlertView::dismissAll();
    ui::Application::shared().launch(appDelegate());
}
