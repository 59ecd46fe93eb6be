#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>

#include "HoldingTransport.h"
#include "ImFixture.h"
#include "StoreProbe.h"
#include "foundation/FileUtil.h"
#include "im/ConnectionListener.h"
#include "im/ImTestControls.h"
#include "im/UserStatusListener.h"

using im::ConversationType;
using im::ImError;

namespace {

class ImClientTest : public ImFixture {};

// How one asynchronous call ended.
struct Outcome {
    int calls = 0;  // how many times a callback ran
    int code = 0;   // 0 = success
    std::string msg;
};

// Each entry starts one asynchronous operation and reports through the Outcome.
struct Operation {
    const char* name;
    std::function<void(im::ImClient&, Outcome&)> start;
};

std::vector<Operation> operations() {
    auto ok = [](Outcome& o) { return [&o] { ++o.calls; }; };
    auto fail = [](Outcome& o) {
        return [&o](int code, const std::string& msg) {
            ++o.calls;
            o.code = code;
            o.msg = msg;
        };
    };
    return {
        {"logout", [=](im::ImClient& c, Outcome& o) { c.logout(ok(o), fail(o)); }},
        {"joinGroup",
         [=](im::ImClient& c, Outcome& o) { c.joinGroup("g1", "hello", ok(o), fail(o)); }},
        {"quitGroup", [=](im::ImClient& c, Outcome& o) { c.quitGroup("g0", ok(o), fail(o)); }},
        {"getGroupMembers",
         [=](im::ImClient& c, Outcome& o) {
             c.getGroupMembers(
                 "g0", [&o](std::vector<im::GroupMemberInfo>) { ++o.calls; }, fail(o));
         }},
        {"getGroupMemberCount",
         [=](im::ImClient& c, Outcome& o) {
             c.getGroupMemberCount(
                 "g0", [&o](int64_t) { ++o.calls; }, fail(o));
         }},
        {"getGroupSelfInfo",
         [=](im::ImClient& c, Outcome& o) {
             c.getGroupSelfInfo(
                 "g0", [&o](im::GroupMemberInfo) { ++o.calls; }, fail(o));
         }},
        {"getGroupMembersInfo",
         [=](im::ImClient& c, Outcome& o) {
             c.getGroupMembersInfo(
                 "g0", {"me"}, [&o](std::vector<im::GroupMemberInfo>) { ++o.calls; }, fail(o));
         }},
        {"getBlackList",
         [=](im::ImClient& c, Outcome& o) {
             c.getBlackList([&o](std::vector<std::string>) { ++o.calls; }, fail(o));
         }},
        {"addBlackList",
         [=](im::ImClient& c, Outcome& o) { c.addBlackList({"x"}, ok(o), fail(o)); }},
        {"deleteBlackList",
         [=](im::ImClient& c, Outcome& o) { c.deleteBlackList({"old"}, ok(o), fail(o)); }},
        {"sendMessage",
         [=](im::ImClient& c, Outcome& o) {
             auto conv = c.getConversation(ConversationType::C2C, "peer");
             auto msg = im::Message::make();
             msg->addElem(im::TextElem::make("hi"));
             if (conv) {
                 conv->sendMessage(msg, ok(o), fail(o));
             } else {
                 // No store yet: a detached handle still answers through the main loop.
                 im::Conversation::make(ConversationType::C2C, "peer")
                     ->sendMessage(msg, ok(o), fail(o));
             }
         }},
        {"getMessages",
         [=](im::ImClient& c, Outcome& o) {
             auto conv = c.getConversation(ConversationType::C2C, "peer");
             if (!conv) conv = im::Conversation::make(ConversationType::C2C, "peer");
             conv->getMessages(
                 20, nullptr, [&o](std::vector<std::shared_ptr<im::Message>>) { ++o.calls; },
                 fail(o));
         }},
    };
}

TEST_F(ImClientTest, EveryCallbackArrivesOnALaterTurnExactlyOnce) {
    for (const auto& op : operations()) {
        for (bool injectFailure : {false, true}) {
            SCOPED_TRACE(std::string(op.name) + (injectFailure ? " failing" : " succeeding"));
            auto client = makeClient();
            signIn(*client, "me");
            service->createGroup("g0", {"me"});
            client->addBlackList({"old"}, {}, {});
            runUntilIdle();
            im::ImTestControls controls(*client);
            if (injectFailure) controls.failNext(op.name, 77, "broken");

            Outcome outcome;
            op.start(*client, outcome);
            EXPECT_EQ(outcome.calls, 0) << "called inside the call";
            runUntilIdle();
            EXPECT_EQ(outcome.calls, 1);
            EXPECT_EQ(outcome.code, injectFailure ? 77 : 0) << outcome.msg;
            if (injectFailure) {
                EXPECT_EQ(outcome.msg, "broken");
            }
        }
    }
}

TEST_F(ImClientTest, CallsBeforeLoginFailWithNotLoggedIn) {
    for (const auto& op : operations()) {
        SCOPED_TRACE(op.name);
        auto client = makeClient();
        Outcome outcome;
        op.start(*client, outcome);
        EXPECT_EQ(outcome.calls, 0);
        runUntilIdle();
        EXPECT_EQ(outcome.calls, 1);
        // Conversation calls without any store come from a detached handle.
        bool conversationCall =
            std::string(op.name) == "sendMessage" || std::string(op.name) == "getMessages";
        EXPECT_EQ(outcome.code, conversationCall ? ImError::kDetached : ImError::kNotLoggedIn);
        // The text is for the user, who reads Chinese; the details go to the log.
        EXPECT_EQ(outcome.msg, conversationCall ? "会话已失效" : "未登录");
    }
    EXPECT_TRUE(service->calls().empty()) << "nothing reaches the service without a login";
}

TEST_F(ImClientTest, AfterLogoutNoStoreIsOpenAndCallsFail) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    controls.injectIncoming("ann", ConversationType::C2C, "", text("hello"));
    auto ann = client->getConversationByIndex(0);
    ASSERT_EQ(ann->getUnReadMessageNum(), 1);
    bool loggedOut = false;
    client->logout([&] { loggedOut = true; }, {});
    EXPECT_EQ(client->getLoginUser(), "");
    runUntilIdle();
    EXPECT_TRUE(loggedOut);

    // The signed-out user's store is closed: nothing of it is listed, made or read through an
    // old handle, as before the first login.
    EXPECT_EQ(client->currentStorePath(), "");
    EXPECT_EQ(client->getConversationCount(), 0);
    EXPECT_EQ(client->getConversationByIndex(0), nullptr);
    EXPECT_EQ(client->getConversation(ConversationType::C2C, "ann"), nullptr);
    EXPECT_FALSE(client->deleteConversation(ConversationType::C2C, "ann"));
    EXPECT_EQ(ann->getUnReadMessageNum(), 0);
    EXPECT_TRUE(ann->getLastMessages(5).empty());

    for (const auto& op : operations()) {
        SCOPED_TRACE(op.name);
        Outcome outcome;
        op.start(*client, outcome);
        runUntilIdle();
        // Conversation calls go through a detached handle: there is no store to give one.
        bool conversationCall =
            std::string(op.name) == "sendMessage" || std::string(op.name) == "getMessages";
        EXPECT_EQ(outcome.code, conversationCall ? ImError::kDetached : ImError::kNotLoggedIn);
        // The text is for the user, who reads Chinese; the details go to the log.
        EXPECT_EQ(outcome.msg, conversationCall ? "会话已失效" : "未登录");
    }
    int code = 0;
    EXPECT_FALSE(page(ann, 5, nullptr, &code).has_value());
    EXPECT_NE(code, 0);
    // Nothing is delivered to a signed-out user.
    EXPECT_FALSE(service->isLoggedIn("me"));
    service->injectIncoming("me", "ann", ConversationType::C2C, "", text("late"));

    // The next account starts from an empty list, also while its login fails.
    service->scriptLogin("you", 70001);
    client->login({1, "a", "1", "you", "sig"}, {}, {});
    runUntilIdle();
    EXPECT_EQ(client->getConversationCount(), 0);
    service->scriptLogin("you", 0);
    signIn(*client, "you");
    EXPECT_EQ(order(*client), (std::vector<std::string>{}));

    // The signed-out user's messages are kept for the next time they sign in.
    client->logout();
    signIn(*client, "me");
    EXPECT_EQ(order(*client), (std::vector<std::string>{"1:ann"}));
    EXPECT_EQ(textsOf(client->getConversationByIndex(0)->getLastMessages(5)),
              (std::vector<std::string>{"hello"}));
}

TEST_F(ImClientTest, LogoutEndsTheLoginEvenWhenTheServiceFails) {
    // A service that keeps pushing to the login it was not allowed to end.
    auto client =
        std::make_unique<im::ImClient>(std::make_shared<HoldingTransport>(service), dir.path());
    signIn(*client, "me");
    service->failNext("logout", 500, "service down");
    int code = 0;
    client->logout({}, [&](int c, const std::string&) { code = c; });
    runUntilIdle();
    EXPECT_EQ(code, 500);
    EXPECT_EQ(client->getLoginUser(), "");

    // The service still holds the session, but the client keeps nothing for a signed-out user.
    ASSERT_TRUE(service->isLoggedIn("me"));
    auto listener = std::make_shared<RecordingListener>();
    client->setMessageListener(listener);
    service->injectIncoming("me", "ann", ConversationType::C2C, "", text("private"));
    runUntilIdle();
    EXPECT_TRUE(listener->batches.empty());
    EXPECT_EQ(client->getConversationCount(), 0);
}

struct LoginCase {
    const char* name;
    std::string identifier;
    std::string signature;
    int expected;
};

TEST_F(ImClientTest, LoginChecksItsInput) {
    service->scriptLogin("refused", 70001, "signature expired");
    const LoginCase cases[] = {
        {"accepted", "me", "sig", 0},
        {"no identifier", "", "sig", ImError::kInvalidParam},
        {"no signature", "me", "", ImError::kInvalidParam},
        {"identifier too long", std::string(im::ImClient::kMaxIdentifierBytes + 1, 'a'), "sig",
         ImError::kInvalidParam},
        {"longest identifier", std::string(im::ImClient::kMaxIdentifierBytes, 'a'), "sig", 0},
        {"scripted refusal", "refused", "sig", 70001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = makeClient();
        Outcome outcome;
        client->login(
            {1, "acct", "1", c.identifier, c.signature}, [&] { ++outcome.calls; },
            [&](int code, const std::string& msg) {
                ++outcome.calls;
                outcome.code = code;
                outcome.msg = msg;
            });
        EXPECT_EQ(outcome.calls, 0);
        runUntilIdle();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.code, c.expected) << outcome.msg;
        EXPECT_EQ(client->getLoginUser(), c.expected == 0 ? c.identifier : "");
        EXPECT_EQ(client->currentStorePath().empty(), c.expected != 0);
    }
}

TEST_F(ImClientTest, IdentifiersNeverShapeTheStorePath) {
    const std::string identifiers[] = {
        "../../etc/passwd", "a/b", "a_b", "a%2Fb", ".", "名字", "x\ny"};
    std::set<std::string> files;
    for (const auto& identifier : identifiers) {
        SCOPED_TRACE(identifier);
        auto client = makeClient();
        signIn(*client, identifier);
        std::string path = client->currentStorePath();
        ASSERT_EQ(path.rfind(dir.path() + "/im/u", 0), 0u) << path;
        std::string name = path.substr(dir.path().size() + 4);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdefu.sqlite"), std::string::npos) << name;
        EXPECT_TRUE(foundation::FileUtil::isRegularFile(path));
        files.insert(path);
    }
    EXPECT_EQ(files.size(), std::size(identifiers)) << "two identifiers share a store";

    struct stat info {};
    ASSERT_EQ(::stat(im::ImClient::storePath(dir.path(), "a/b").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u) << "the store is readable by others";
}

TEST_F(ImClientTest, InjectedFailuresAreQueuedPerOperationAndChangeNothing) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    controls.failNext("sendMessage", 10, "first");
    controls.failNext("sendMessage", 11, "second");
    auto chat = client->getConversation(ConversationType::C2C, "ann");
    auto msg = textMessage("hello");
    std::string idBefore = msg->msgId();

    EXPECT_EQ(sendAndRun(chat, msg), 10);
    EXPECT_EQ(sendAndRun(chat, msg), 11);
    // A failed send stores nothing and leaves the message as it was.
    EXPECT_TRUE(chat->getLastMessages(5).empty());
    EXPECT_EQ(msg->sender(), "");
    EXPECT_EQ(msg->getConversation(), nullptr);
    EXPECT_EQ(msg->msgId(), idBefore);
    EXPECT_EQ(sendAndRun(chat, msg), 0);
    EXPECT_EQ(chat->getLastMessages(5).size(), 1u);

    // Service-side failures come through with their code and text, and nothing is stored.
    service->failNext("send", 20013, "network");
    std::string text;
    int code = 0;
    chat->sendMessage(textMessage("lost"), {}, [&](int c, const std::string& m) {
        code = c;
        text = m;
    });
    runUntilIdle();
    EXPECT_EQ(code, 20013);
    EXPECT_EQ(text, "network");
    EXPECT_EQ(textsOf(chat->getLastMessages(5)), (std::vector<std::string>{"hello"}));

    service->failNext("login", 6208, "kicked");
    auto other = makeClient();
    Outcome outcome;
    other->login(
        {1, "a", "1", "you", "sig"}, [&] { ++outcome.calls; },
        [&](int c, const std::string&) { outcome.code = c; });
    runUntilIdle();
    EXPECT_EQ(outcome.code, 6208);
    EXPECT_EQ(other->getLoginUser(), "");
}

TEST_F(ImClientTest, NothingIsRecordedUnlessRecordingIsOn) {
    // What a running app's user does (typed texts included) must not pile up in memory.
    auto quiet = std::make_shared<im::LocalImService>();
    im::ImClient client(quiet, dir.path());
    im::ImTestControls controls(client);
    EXPECT_FALSE(controls.isRecording());
    EXPECT_FALSE(quiet->isRecording());
    auto talk = [&](const std::string& line) {
        client.getConversation(ConversationType::C2C, "ann")
            ->sendMessage(textMessage(line), {}, {});
        runUntilIdle();
    };
    client.initSdk(1);
    signIn(client, "me");
    talk("private words");
    EXPECT_TRUE(controls.calls().empty());
    EXPECT_TRUE(quiet->calls().empty());

    controls.setRecording(true);
    quiet->setRecording(true);
    talk("recorded");
    EXPECT_EQ(controls.calls().back(), (im::ImCall{"sendMessage", {"ann", "recorded"}}));
    EXPECT_EQ(quiet->calls().back().op, "send");
    controls.setRecording(false);
    quiet->setRecording(false);
    size_t kept = controls.calls().size();
    size_t keptByService = quiet->calls().size();
    talk("not recorded");
    EXPECT_EQ(controls.calls().size(), kept);
    EXPECT_EQ(quiet->calls().size(), keptByService);

    // The test start-over records from the start.
    im::ImClient& shared = im::ImClient::resetShared(nullptr, dir.path());
    EXPECT_TRUE(im::ImTestControls(shared).isRecording());
    EXPECT_TRUE(im::LocalImService::shared()->isRecording());
    im::ImClient::resetShared(nullptr, dir.path());
}

TEST_F(ImClientTest, RecordsCallsWithoutTheSignature) {
    auto client = makeClient();
    im::ImTestControls controls(*client);
    controls.setRecording(true);
    client->initSdk(1400012345);
    signIn(*client, "me");
    client->joinGroup("room-9", "hi", {}, {});
    client->getConversation(ConversationType::Group, "room-9")
        ->sendMessage(textMessage("line"), {}, {});
    runUntilIdle();

    EXPECT_EQ(controls.callNames(), (std::vector<std::string>{"initSdk", "login", "joinGroup",
                                                              "getConversation", "sendMessage"}));
    auto calls = controls.calls();
    EXPECT_EQ(calls[2], (im::ImCall{"joinGroup", {"room-9", "hi"}}));
    EXPECT_EQ(calls[4], (im::ImCall{"sendMessage", {"room-9", "line"}}));
    for (const auto& call : calls) {
        for (const auto& arg : call.args)
            EXPECT_EQ(arg.find("sig-me"), std::string::npos) << call.op;
    }
    for (const auto& call : service->calls()) {
        for (const auto& arg : call.args)
            EXPECT_EQ(arg.find("sig-me"), std::string::npos) << call.op;
    }
}

TEST_F(ImClientTest, TheListenerSeesEachBatchAfterItIsStored) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    auto listener = std::make_shared<RecordingListener>();
    client->setMessageListener(listener);

    int64_t unreadSeen = -1;
    std::vector<std::string> storedSeen;
    listener->onBatch = [&](const std::vector<std::shared_ptr<im::Message>>& msgs) {
        auto conv = msgs.front()->getConversation();
        unreadSeen = conv->getUnReadMessageNum();
        storedSeen = textsOf(conv->getLastMessages(5));
    };
    auto ids =
        controls.injectBatch({{"ann", ConversationType::C2C, "", text("one")},
                              {"ann", ConversationType::C2C, "", text("two")},
                              {"syslogic", ConversationType::C2C, "", text("{\"mType\":\"3\"}")},
                              {"sam", ConversationType::Group, "room-1", {}}});
    ASSERT_EQ(ids.size(), 4u);
    // Stored and counted at once, before the listener has run.
    EXPECT_TRUE(listener->batches.empty());
    EXPECT_EQ(client->getConversation(ConversationType::C2C, "ann")->getUnReadMessageNum(), 2);
    EXPECT_EQ(order(*client), (std::vector<std::string>{"2:room-1", "1:syslogic", "1:ann"}));

    runUntilIdle();
    ASSERT_EQ(listener->batches.size(), 1u);
    const auto& batch = listener->batches[0];
    ASSERT_EQ(batch.size(), 4u);
    EXPECT_EQ(textsOf(batch), (std::vector<std::string>{"one", "two", "{\"mType\":\"3\"}", ""}));
    for (size_t i = 0; i < batch.size(); ++i) EXPECT_EQ(batch[i]->msgId(), ids[i]);
    EXPECT_EQ(batch[2]->sender(), "syslogic");
    EXPECT_EQ(batch[3]->getConversation()->getType(), ConversationType::Group);
    EXPECT_EQ(batch[3]->getConversation()->getReceiver(), "room-1");
    EXPECT_EQ(batch[3]->elemCount(), 0);
    EXPECT_EQ(unreadSeen, 2);
    EXPECT_EQ(storedSeen, (std::vector<std::string>{"two", "one"}));

    // A listener that has gone is simply skipped; the message is still stored.
    listener.reset();
    controls.injectIncoming("ann", ConversationType::C2C, "", text("three"));
    runUntilIdle();
    EXPECT_EQ(client->getConversation(ConversationType::C2C, "ann")->getUnReadMessageNum(), 3);
}

TEST_F(ImClientTest, DeliveriesAreWrittenOffTheMainLoopAndStoredBeforeTheListenerHears) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    auto listener = std::make_shared<RecordingListener>();
    client->setMessageListener(listener);
    // What the listener finds in the file itself (another connection) when it hears each batch.
    std::vector<std::size_t> inFileWhenHeard;
    listener->onBatch = [&](const std::vector<std::shared_ptr<im::Message>>&) {
        inFileWhenHeard.push_back(
            qvtest::StoreProbe(client->currentStorePath()).rows("SELECT msg_id FROM messages").size());
    };
    const std::uint64_t before = controls.deliveriesWrittenOffTheMainLoop();
    for (const char* line : {"one", "two", "three"})
        service->injectIncoming("me", "ann", ConversationType::C2C, "", text(line));
    // A read on the main loop right after the deliveries sees them all: it waits for the writes.
    auto ann = client->getConversation(ConversationType::C2C, "ann");
    EXPECT_EQ(textsOf(ann->getLastMessages(5)), (std::vector<std::string>{"three", "two", "one"}));
    EXPECT_EQ(ann->getUnReadMessageNum(), 3);
    EXPECT_EQ(controls.deliveriesWrittenOffTheMainLoop() - before, 3u);

    runUntilIdle();
    ASSERT_EQ(listener->batches.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_GE(inFileWhenHeard[i], i + 1) << "batch " << i << " heard unstored";
    EXPECT_EQ(textsOf({listener->batches[0][0], listener->batches[1][0], listener->batches[2][0]}),
              (std::vector<std::string>{"one", "two", "three"}));

    // Signed out right after a delivery: it is in the user's file all the same, and nobody hears it.
    service->injectIncoming("me", "ann", ConversationType::C2C, "", text("four"));
    const std::string path = client->currentStorePath();
    client->logout({}, {});
    runUntilIdle();
    EXPECT_EQ(listener->batches.size(), 3u);
    EXPECT_EQ(qvtest::StoreProbe(path).rows("SELECT msg_id FROM messages").size(), 4u);
}

TEST_F(ImClientTest, GroupLinesOfOneFrameAreStoredAndHeardTogetherAtItsEnd) {
    auto client = makeClient();
    signIn(*client, "me");
    service->createGroup("room-1", {"me", "sam"});
    im::ImTestControls controls(*client);
    auto listener = std::make_shared<RecordingListener>();
    client->setMessageListener(listener);
    const std::uint64_t before = controls.deliveriesWrittenOffTheMainLoop();
    auto writes = [&] { return controls.deliveriesWrittenOffTheMainLoop() - before; };
    auto line = [&](const char* t, double after) {
        advance(after);
        service->injectGroupMessage("room-1", "sam", text(t));
        runUntilIdle();
    };
    auto lastBatch = [&] { return textsOf(listener->batches.back()); };

    // After a quiet spell a line goes at once; lines 5 ms apart within the frame of that hand-over
    // wait for the frame's end and are written and heard as one delivery, in order.
    line("one", 1);
    EXPECT_EQ(writes(), 1u);
    ASSERT_EQ(listener->batches.size(), 1u);
    for (const char* t : {"two", "three", "four"}) line(t, 0.005);
    EXPECT_EQ(writes(), 1u);
    EXPECT_EQ(listener->batches.size(), 1u);
    advance(0.002);
    EXPECT_EQ(writes(), 2u);
    ASSERT_EQ(listener->batches.size(), 2u);
    EXPECT_EQ(lastBatch(), (std::vector<std::string>{"two", "three", "four"}));

    // A read of the store while a line is held finds it: the read hands it over first.
    line("five", 1);
    line("six", 0.005);
    auto room = client->getConversation(ConversationType::Group, "room-1");
    EXPECT_EQ(textsOf(room->getLastMessages(2)), (std::vector<std::string>{"six", "five"}));
    runUntilIdle();
    EXPECT_EQ(lastBatch(), (std::vector<std::string>{"six"}));

    // A one-to-one message is never held: it takes the held lines with it, after them.
    line("seven", 1);
    line("eight", 0.005);
    service->injectIncoming("me", "ann", ConversationType::C2C, "", text("hi"));
    runUntilIdle();
    EXPECT_EQ(lastBatch(), (std::vector<std::string>{"eight", "hi"}));

    // Signed out, or the client gone, while a line is held: it is in the user's file all the
    // same, and nobody hears it.
    const std::string path = client->currentStorePath();
    const auto heard = listener->batches.size();
    line("nine", 1);
    line("ten", 0.005);
    client->logout({}, {});
    runUntilIdle();
    EXPECT_EQ(listener->batches.size(), heard + 1);
    signIn(*client, "me");
    line("eleven", 1);
    line("twelve", 0.005);
    client.reset();
    runUntilIdle();
    EXPECT_EQ(listener->batches.size(), heard + 2);
    EXPECT_EQ(qvtest::StoreProbe(path).rows("SELECT m.msg_id FROM messages m JOIN conversations c ON m.conversation = c.id WHERE c.receiver = 'room-1'").size(), 12u);
}

TEST_F(ImClientTest, HeldCallbacksCanBeReleasedInAnyOrder) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    controls.holdCallbacks(true);
    std::vector<std::string> ran;
    client->joinGroup("a", "", [&] { ran.push_back("a"); }, {});
    client->joinGroup("b", "", [&] { ran.push_back("b"); }, {});
    client->quitGroup("nope", {}, [&](int, const std::string&) { ran.push_back("quit failed"); });
    runUntilIdle();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(controls.pendingNames(),
              (std::vector<std::string>{"joinGroup.ok", "joinGroup.ok", "quitGroup.fail"}));

    controls.release(2);
    EXPECT_TRUE(ran.empty()) << "a released callback still waits for the loop";
    runUntilIdle();
    controls.release(1);
    controls.release(0);
    runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"quit failed", "b", "a"}));
    EXPECT_EQ(controls.pendingCount(), 0u);
}

class StatusRecorder : public im::ConnectionListener, public im::UserStatusListener {
public:
    void onConnSucc() override { events.push_back("connected"); }
    void onForceOffline() override { events.push_back("force offline"); }
    void onUserSigExpired() override { events.push_back("signature expired"); }
    std::vector<std::string> events;
};

TEST_F(ImClientTest, ConnectionAndUserStatusReachTheirListeners) {
    auto client = makeClient();
    auto recorder = std::make_shared<StatusRecorder>();
    client->setConnectionListener(recorder);
    client->setUserStatusListener(recorder);
    signIn(*client, "me");
    service->expireSignature("me");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"connected"}));
    runUntilIdle();
    service->forceOffline("me");
    EXPECT_EQ(client->getLoginUser(), "");
    runUntilIdle();
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"connected", "signature expired", "force offline"}));
}

TEST_F(ImClientTest, ResetSharedStartsOverAndDropsPendingCallbacks) {
    im::ImClient& shared = im::ImClient::resetShared(nullptr, dir.path());
    EXPECT_EQ(&shared, &im::ImClient::shared());
    signIn(shared, "me");
    EXPECT_TRUE(im::LocalImService::shared()->isLoggedIn("me"));
    auto oldService = im::LocalImService::shared();

    bool ran = false;
    shared.joinGroup("g", "", [&] { ran = true; }, {});
    im::ImClient::resetShared(nullptr, dir.path());
    runUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_EQ(shared.getLoginUser(), "");
    EXPECT_NE(im::LocalImService::shared(), oldService);
    EXPECT_FALSE(oldService->isLoggedIn("me")) << "the old session was ended";

    // The shared client works again on the fresh service.
    signIn(shared, "me");
    EXPECT_TRUE(im::LocalImService::shared()->isLoggedIn("me"));
    im::ImClient::resetShared(nullptr, dir.path());
}

}  // namespace
