#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HoldingTransport.h"
#include "ImFixture.h"
#include "StoreProbe.h"
#include "im/CustomElem.h"
#include "im/ImTestControls.h"
#include "im/ImageElem.h"
#include "im/OtherElem.h"

using im::ConversationType;

namespace {

class ImConversationTest : public ImFixture {};

TEST_F(ImConversationTest, ListFollowsTheMostRecentActivity) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);

    client->getConversation(ConversationType::C2C, "ann");
    client->getConversation(ConversationType::Group, "room-7");
    auto bob = client->getConversation(ConversationType::C2C, "bob");
    bool joined = false;
    client->joinGroup("room-7", "", [&] { joined = true; }, {});
    runUntilIdle();
    ASSERT_TRUE(joined);
    // New conversations go to the front even without messages.
    EXPECT_EQ(order(*client), (std::vector<std::string>{"1:bob", "2:room-7", "1:ann"}));

    controls.injectIncoming("ann", ConversationType::C2C, "", text("hi"));
    EXPECT_EQ(order(*client), (std::vector<std::string>{"1:ann", "1:bob", "2:room-7"}));

    ASSERT_EQ(
        sendAndRun(client->getConversation(ConversationType::Group, "room-7"), textMessage("line")),
        0);
    EXPECT_EQ(order(*client), (std::vector<std::string>{"2:room-7", "1:ann", "1:bob"}));

    // Reading, asking for an existing conversation and paging do not move anything.
    client->getConversation(ConversationType::C2C, "ann")->setReadMessage();
    client->getConversation(ConversationType::C2C, "bob");
    bob->getLastMessages(5);
    EXPECT_EQ(order(*client), (std::vector<std::string>{"2:room-7", "1:ann", "1:bob"}));

    controls.setConversationOrder({{ConversationType::C2C, "bob"}, {ConversationType::C2C, "ann"}});
    EXPECT_EQ(order(*client), (std::vector<std::string>{"1:bob", "1:ann", "2:room-7"}));
    EXPECT_EQ(client->getConversationByIndex(3), nullptr);
    EXPECT_EQ(client->getConversationByIndex(-1), nullptr);
}

TEST_F(ImConversationTest, HandlesAreLiveAndEqualByTypeAndReceiver) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);

    auto early = client->getConversation(ConversationType::C2C, "ann");
    controls.injectIncoming("ann", ConversationType::C2C, "", text("1"));
    controls.injectIncoming("ann", ConversationType::C2C, "", text("2"));
    auto listed = client->getConversationByIndex(0);

    EXPECT_TRUE(im::Conversation::same(early, listed));
    EXPECT_FALSE(
        im::Conversation::same(early, client->getConversation(ConversationType::Group, "ann")));
    EXPECT_EQ(early->getUnReadMessageNum(), 2);  // an old handle reads the current count
    listed->setReadMessage();
    EXPECT_EQ(early->getUnReadMessageNum(), 0);
}

struct PageCase {
    const char* name;
    int count;
    int anchor;                 // index (1-based line number) of the anchor message, 0 = none
    std::vector<int> expected;  // line numbers, newest first
};

TEST_F(ImConversationTest, HistoryPagesAreStrictlyOlderThanTheAnchorNewestFirst) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    auto chat = client->getConversation(ConversationType::C2C, "ann");

    // Lines 1..25, every third one sent by us, with another conversation's lines in between.
    std::vector<std::shared_ptr<im::Message>> lines(26);
    for (int i = 1; i <= 25; ++i) {
        std::string line = std::to_string(i);
        if (i % 3 == 0) {
            ASSERT_EQ(sendAndRun(chat, textMessage(line)), 0);
        } else {
            controls.injectIncoming("ann", ConversationType::C2C, "", text(line));
        }
        controls.injectIncoming("bob", ConversationType::C2C, "", text("bob " + line));
        lines[i] = chat->getLastMessages(1).front();
        ASSERT_EQ(textOf(lines[i]), line);
    }
    runUntilIdle();

    auto range = [](int from, int to) {
        std::vector<int> out;
        for (int i = from; i >= to; --i) out.push_back(i);
        return out;
    };
    const PageCase cases[] = {
        {"no anchor: the newest", 20, 0, range(25, 6)},
        {"after the first page", 20, 6, range(5, 1)},
        {"anchor is the oldest: nothing left", 20, 1, {}},
        {"small page in the middle", 3, 10, range(9, 7)},
        {"anchor is the newest", 2, 25, range(24, 23)},
        {"more than there is", 100, 0, range(25, 1)},
        {"zero count", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = page(chat, c.count, c.anchor ? lines[c.anchor] : nullptr);
        ASSERT_TRUE(got.has_value());
        std::vector<int> numbers;
        for (const auto& msg : *got) numbers.push_back(std::stoi(textOf(msg)));
        EXPECT_EQ(numbers, c.expected);
    }

    // Walking page by page with the last element as the next anchor visits every line once.
    std::vector<std::string> walked;
    std::shared_ptr<im::Message> anchor;
    for (int guard = 0; guard < 10; ++guard) {
        auto got = page(chat, 7, anchor);
        ASSERT_TRUE(got.has_value());
        if (got->empty()) break;
        for (const auto& msg : *got) walked.push_back(textOf(msg));
        anchor = got->back();
    }
    ASSERT_EQ(walked.size(), 25u);
    EXPECT_EQ(walked.front(), "25");
    EXPECT_EQ(walked.back(), "1");

    // Equality survives the store: a message read back equals the one received or sent.
    EXPECT_TRUE(im::Message::same(page(chat, 1, lines[4])->front(), lines[3]));
    EXPECT_TRUE(lines[3]->isSelf());
    EXPECT_EQ(lines[3]->sender(), "me");
    EXPECT_FALSE(lines[4]->isSelf());

    // getLastMessages agrees with the first page.
    EXPECT_EQ(textsOf(chat->getLastMessages(3)), (std::vector<std::string>{"25", "24", "23"}));
}

TEST_F(ImConversationTest, AnAnchorFromElsewhereIsRefused) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    controls.injectIncoming("bob", ConversationType::C2C, "", text("bob's"));
    auto bobLine =
        client->getConversation(ConversationType::C2C, "bob")->getLastMessages(1).front();
    auto ann = client->getConversation(ConversationType::C2C, "ann");

    int code = 0;
    EXPECT_FALSE(page(ann, 20, bobLine, &code).has_value());
    EXPECT_EQ(code, im::ImError::kInvalidParam);
    EXPECT_FALSE(page(ann, 20, textMessage("never stored"), &code).has_value());
    EXPECT_EQ(code, im::ImError::kInvalidParam);
}

TEST_F(ImConversationTest, UnreadCountsFollowReceiveReadDeleteAndRevive) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    auto ann = [&] { return client->getConversation(ConversationType::C2C, "ann"); };
    auto receive = [&](const std::string& line) {
        controls.injectIncoming("ann", ConversationType::C2C, "", text(line));
    };

    receive("1");
    receive("2");
    receive("3");
    EXPECT_EQ(ann()->getUnReadMessageNum(), 3);

    // Reading up to the second line leaves the third unread; an older mark never raises it.
    auto history = *page(ann(), 20, nullptr);
    ann()->setReadMessage(history[1]);
    EXPECT_EQ(ann()->getUnReadMessageNum(), 1);
    EXPECT_EQ(controls.readMark(ConversationType::C2C, "ann"), history[1]->seq());
    ann()->setReadMessage(history[2]);
    EXPECT_EQ(ann()->getUnReadMessageNum(), 1);

    // Own lines never count; a read mark on our own line counts only later received ones.
    ASSERT_EQ(sendAndRun(ann(), textMessage("mine")), 0);
    receive("4");
    EXPECT_EQ(ann()->getUnReadMessageNum(), 2);
    ann()->setReadMessage(ann()->getLastMessages(2).back());
    EXPECT_EQ(ann()->getUnReadMessageNum(), 1);
    ann()->setReadMessage();
    EXPECT_EQ(ann()->getUnReadMessageNum(), 0);

    // Deleting hides the conversation and resets its count but keeps the messages.
    receive("5");
    EXPECT_TRUE(client->deleteConversation(ConversationType::C2C, "ann"));
    EXPECT_FALSE(client->deleteConversation(ConversationType::C2C, "ann"));
    EXPECT_EQ(client->getConversationCount(), 0);

    // A new message revives it at the front, counting only what came after the deletion.
    client->getConversation(ConversationType::C2C, "bob");
    receive("6");
    EXPECT_EQ(order(*client), (std::vector<std::string>{"1:ann", "1:bob"}));
    EXPECT_EQ(ann()->getUnReadMessageNum(), 1);
    EXPECT_EQ(textsOf(ann()->getLastMessages(10)),
              (std::vector<std::string>{"6", "5", "4", "mine", "3", "2", "1"}));

    // Asking for a deleted conversation revives it too, with nothing unread.
    EXPECT_TRUE(client->deleteConversation(ConversationType::C2C, "ann"));
    EXPECT_EQ(ann()->getUnReadMessageNum(), 0);
    EXPECT_EQ(order(*client), (std::vector<std::string>{"1:ann", "1:bob"}));
    EXPECT_EQ(ann()->getLastMessages(1).size(), 1u);
}

TEST_F(ImConversationTest, ReopeningTheStoreRestoresEverything) {
    std::vector<std::string> ids;
    {
        auto client = makeClient();
        signIn(*client, "me");
        im::ImTestControls controls(*client);
        controls.injectIncoming("ann", ConversationType::C2C, "", text("a1"));
        controls.injectIncoming("ann", ConversationType::C2C, "", text("a2"));
        controls.injectIncoming("sam", ConversationType::Group, "room-1", text("g1"));
        client->getConversation(ConversationType::C2C, "empty");
        client->getConversation(ConversationType::C2C, "gone");
        client->deleteConversation(ConversationType::C2C, "gone");
        bool added = false;
        client->addBlackList({"troll", "spam"}, [&] { added = true; }, {});
        runUntilIdle();
        ASSERT_TRUE(added);
        for (const auto& m :
             client->getConversation(ConversationType::C2C, "ann")->getLastMessages(5))
            ids.push_back(m->msgId());
        runUntilIdle();
    }

    auto again = makeClient();
    signIn(*again, "me");
    im::ImTestControls controls(*again);
    EXPECT_EQ(order(*again), (std::vector<std::string>{"1:empty", "2:room-1", "1:ann"}));
    auto ann = again->getConversation(ConversationType::C2C, "ann");
    EXPECT_EQ(ann->getUnReadMessageNum(), 2);
    auto msgs = ann->getLastMessages(5);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0]->msgId(), ids[0]);
    EXPECT_EQ(msgs[1]->msgId(), ids[1]);
    EXPECT_EQ(textsOf(msgs), (std::vector<std::string>{"a2", "a1"}));
    EXPECT_EQ(msgs[0]->sender(), "ann");
    EXPECT_DOUBLE_EQ(msgs[0]->timestamp(), clock().wallNow());
    EXPECT_EQ(controls.blackList(), (std::vector<std::string>{"troll", "spam"}));

    // New activity after the reopen still goes to the front.
    controls.injectIncoming("ann", ConversationType::C2C, "", text("a3"));
    EXPECT_EQ(order(*again).front(), "1:ann");
    EXPECT_EQ(ann->getUnReadMessageNum(), 3);
}

TEST_F(ImConversationTest, EachUserHasItsOwnStore) {
    auto client = makeClient();
    signIn(*client, "ann");
    im::ImTestControls controls(*client);
    controls.injectIncoming("bob", ConversationType::C2C, "", text("to ann"));
    auto annsChat = client->getConversation(ConversationType::C2C, "bob");
    std::string annStore = client->currentStorePath();

    signIn(*client, "carl");
    EXPECT_NE(client->currentStorePath(), annStore);
    EXPECT_EQ(client->getConversationCount(), 0);
    // A handle from the previous user's store is detached rather than reading the new one.
    EXPECT_EQ(annsChat->getUnReadMessageNum(), 0);
    EXPECT_TRUE(annsChat->getLastMessages(5).empty());
    int code = 0;
    EXPECT_FALSE(page(annsChat, 5, nullptr, &code).has_value());
    EXPECT_EQ(code, im::ImError::kDetached);
}

TEST_F(ImConversationTest, ARoomKeepsItsNewestLinesAndAPrivateChatKeepsEveryMessage) {
    auto client = makeClient();
    signIn(*client, "me");
    auto listener = std::make_shared<RecordingListener>();
    client->setMessageListener(listener);
    service->createGroup("room-1", {"me", "sam"});
    im::ImTestControls controls(*client);
    for (int push = 0; push < 21; ++push) {
        std::vector<im::LocalImService::GroupLine> lines;
        std::vector<im::ImTestControls::Incoming> privateLines;
        for (int i = 0; i < 50; ++i) {
            const std::string n = std::to_string(push * 50 + i);
            lines.push_back({"sam", text("r" + n)});
            privateLines.push_back({"ann", ConversationType::C2C, "", text("p" + n)});
        }
        service->injectGroupMessages("room-1", lines);
        controls.injectBatch(privateLines);
    }
    runUntilIdle();

    auto room = client->getConversation(ConversationType::Group, "room-1");
    auto kept = room->getLastMessages(5000);
    ASSERT_EQ(kept.size(), 1000u);
    EXPECT_EQ(textOf(kept.front()), "r1049");
    EXPECT_EQ(textOf(kept.back()), "r50");
    EXPECT_EQ(room->getUnReadMessageNum(), 1000);
    auto ann = client->getConversation(ConversationType::C2C, "ann");
    EXPECT_EQ(ann->getLastMessages(5000).size(), 1050u);
    EXPECT_EQ(ann->getUnReadMessageNum(), 1050);
    EXPECT_EQ(client->getUnreadTotal(ConversationType::C2C), 1050);
    EXPECT_EQ(client->getUnreadTotal(ConversationType::C2C, {"ann"}), 0);
    EXPECT_EQ(client->getUnreadTotal(ConversationType::Group), 1000);

    // A page anchored on a line that went after it was heard holds what is left before it.
    std::shared_ptr<im::Message> gone;
    for (const auto& heard : listener->all()) {
        if (!gone && heard->getConversation()->getType() == ConversationType::Group) gone = heard;
    }
    ASSERT_TRUE(gone);
    ASSERT_EQ(textOf(gone), "r0");
    auto older = page(room, 20, gone);
    ASSERT_TRUE(older);
    EXPECT_TRUE(older->empty());
    auto fromKept = page(room, 3, kept[1]);
    ASSERT_TRUE(fromKept);
    EXPECT_EQ(textsOf(*fromKept), (std::vector<std::string>{"r1047", "r1046", "r1045"}));
    int code = 0;
    EXPECT_FALSE(page(ann, 3, gone, &code)) << "the room's line is no anchor elsewhere";
    EXPECT_EQ(code, im::ImError::kInvalidParam);
}

TEST_F(ImConversationTest, ARoomPushLargerThanTheLimitIsHeardAsFarAsItIsKept) {
    auto client = makeClient();
    signIn(*client, "me");
    auto listener = std::make_shared<RecordingListener>();
    client->setMessageListener(listener);
    service->createGroup("room-1", {"me", "sam"});
    std::vector<im::LocalImService::GroupLine> lines;
    for (int i = 0; i < 1200; ++i) lines.push_back({"sam", text("r" + std::to_string(i))});
    service->injectGroupMessages("room-1", lines);
    runUntilIdle();

    // The 200 oldest went again in the same write: the listener hears what the room keeps.
    auto heard = listener->all();
    ASSERT_EQ(heard.size(), 1000u);
    EXPECT_EQ(textOf(heard.front()), "r200");
    EXPECT_EQ(textOf(heard.back()), "r1199");
    auto kept = client->getConversation(ConversationType::Group, "room-1")->getLastMessages(5000);
    ASSERT_EQ(kept.size(), heard.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(heard[heard.size() - 1 - i]->msgId(), kept[i]->msgId());
        EXPECT_EQ(heard[heard.size() - 1 - i]->seq(), kept[i]->seq());
    }
}

TEST_F(ImConversationTest, AnOwnRoomLineThatWentCanBeSentAgain) {
    auto client = makeClient();
    signIn(*client, "me");
    service->createGroup("room-1", {"me", "sam"});
    auto room = client->getConversation(ConversationType::Group, "room-1");
    auto msg = textMessage("mine");
    ASSERT_EQ(sendAndRun(room, msg), 0);
    const std::string firstId = msg->msgId();
    std::vector<im::LocalImService::GroupLine> lines;
    for (int i = 0; i < 1000; ++i) lines.push_back({"sam", text("r" + std::to_string(i))});
    service->injectGroupMessages("room-1", lines);
    runUntilIdle();
    ASSERT_EQ(textOf(room->getLastMessages(1000).back()), "r0") << "the own line went";

    // Sent again, the message is a new line under a new id, though the old one's id may still
    // be in the file.
    ASSERT_EQ(sendAndRun(room, msg), 0);
    EXPECT_NE(msg->msgId(), firstId);
    auto newest = room->getLastMessages(1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0]->msgId(), msg->msgId());
    EXPECT_EQ(textOf(newest[0]), "mine");
}

TEST_F(ImConversationTest, ARoomLineReadInAnotherLoginIsNoAnchor) {
    auto client = makeClient();
    im::ImTestControls controls(*client);
    signIn(*client, "ann");
    for (int i = 0; i < 10; ++i)
        controls.injectIncoming("sam", ConversationType::Group, "room-1",
                                text("a" + std::to_string(i)));
    auto annsLine =
        client->getConversation(ConversationType::Group, "room-1")->getLastMessages(1).front();
    ASSERT_GT(annsLine->seq(), 0);

    signIn(*client, "carl");
    for (int i = 0; i < 20; ++i)
        controls.injectIncoming("sam", ConversationType::Group, "room-1",
                                text("c" + std::to_string(i)));
    auto room = client->getConversation(ConversationType::Group, "room-1");
    // Not in carl's store, and its position is one in ann's: no page of carl's is older than it.
    int code = 0;
    EXPECT_FALSE(page(room, 5, annsLine, &code).has_value());
    EXPECT_EQ(code, im::ImError::kInvalidParam);
    auto fromCarls = page(room, 2, room->getLastMessages(1).front());
    ASSERT_TRUE(fromCarls);
    EXPECT_EQ(textsOf(*fromCarls), (std::vector<std::string>{"c18", "c17"}));
}

TEST_F(ImConversationTest, WhatThisClientDoesNotReadIsStoredAndForwardedAsItCame) {
    auto transport = std::make_shared<HoldingTransport>(service);
    im::ImClient client(transport, dir.path());
    signIn(client, "me");
    qvtest::TempDir bobsDevice{"quenvox-im-bob"};
    im::ImClient bob(service, bobsDevice.path());
    signIn(bob, "bob");

    const struct {
        const char* name;
        std::string json;
        bool forwardedAsItCame;  // every element is one this client does not read
    } cases[] = {
        {"an unknown kind", R"([{"type":"sound","url":"http://127.0.0.1/a.amr","duration":7}])",
         true},
        {"unknown among known",
         R"([{"type":"text","text":"look"},{"type":"location","lat":1.5,"name":"pier"}])", true},
        {"keys this client does not know",
         R"([{"type":"image","url":"u","width":5000000000,"height":3,"thumb":"t"}])", false},
        {"a line with more than its text", R"([{"type":"text","text":"hi","style":"bold"}])",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        im::ImEnvelope env;
        env.msgId = std::string("in-") + c.name;
        env.sender = "ann";
        env.type = ConversationType::C2C;
        env.receiver = "ann";
        env.timestamp = clock().wallNow();
        env.elemsJson = c.json;
        transport->sinks().back()->deliver({env});
        runUntilIdle();  // the delivery is written off the main loop, before the listener hears it
        auto stored =
            qvtest::StoreProbe(client.currentStorePath())
                .rows("SELECT elems, text FROM messages WHERE msg_id = '" + env.msgId + "'");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0], (std::vector<std::string>{c.json, "NULL"}));

        auto back = client.getConversation(ConversationType::C2C, "ann")->getLastMessages(1);
        ASSERT_EQ(back.size(), 1u);
        ASSERT_EQ(back[0]->msgId(), env.msgId);
        if (!c.forwardedAsItCame) continue;
        auto forward = im::Message::make();
        for (const auto& elem : back[0]->elems()) forward->addElem(elem);
        ASSERT_EQ(sendAndRun(client.getConversation(ConversationType::C2C, "bob"), forward), 0);
        auto atBob =
            qvtest::StoreProbe(bob.currentStorePath())
                .rows("SELECT elems FROM messages WHERE msg_id = '" + forward->msgId() + "'");
        ASSERT_EQ(atBob.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(atBob[0][0]), nlohmann::json::parse(c.json));
    }

    // What the app reads: sizes out of range as unknown, unknown kinds by name.
    auto read = client.getConversation(ConversationType::C2C, "ann")->getLastMessages(5);
    ASSERT_EQ(read.size(), 4u);
    auto image = std::static_pointer_cast<im::ImageElem>(read[1]->getElem(0));
    ASSERT_EQ(image->type(), im::ElemType::Image);
    EXPECT_EQ(image->width(), 0);
    EXPECT_EQ(image->height(), 3);
    ASSERT_EQ(read[3]->getElem(0)->type(), im::ElemType::Other);
    EXPECT_EQ(std::static_pointer_cast<im::OtherElem>(read[3]->getElem(0))->kind(), "sound");
    EXPECT_EQ(textOf(read[0]), "hi");
}

TEST_F(ImConversationTest, ElementsOfEveryKindSurviveTheStore) {
    auto client = makeClient();
    signIn(*client, "me");
    im::ImTestControls controls(*client);
    controls.injectIncoming(
        "ann", ConversationType::C2C, "",
        {im::TextElem::make("caption \"quoted\" 中文"),
         im::ImageElem::make("http://127.0.0.1/p.jpg", 640, 480),
         im::CustomElem::make("{\"k\":1}", "card"), im::OtherElem::make("sound")});
    controls.injectIncoming("ann", ConversationType::C2C, "", {});

    auto msgs = client->getConversation(ConversationType::C2C, "ann")->getLastMessages(2);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0]->elemCount(), 0);  // an element-less message is kept as it came
    const auto& full = msgs[1];
    ASSERT_EQ(full->elemCount(), 4);
    EXPECT_EQ(std::static_pointer_cast<im::TextElem>(full->getElem(0))->text(),
              "caption \"quoted\" 中文");
    auto image = std::static_pointer_cast<im::ImageElem>(full->getElem(1));
    ASSERT_EQ(image->type(), im::ElemType::Image);
    EXPECT_EQ(image->url(), "http://127.0.0.1/p.jpg");
    EXPECT_EQ(image->width(), 640);
    auto custom = std::static_pointer_cast<im::CustomElem>(full->getElem(2));
    ASSERT_EQ(custom->type(), im::ElemType::Custom);
    EXPECT_EQ(custom->data(), "{\"k\":1}");
    EXPECT_EQ(custom->desc(), "card");
    ASSERT_EQ(full->getElem(3)->type(), im::ElemType::Other);
    EXPECT_EQ(std::static_pointer_cast<im::OtherElem>(full->getElem(3))->kind(), "sound");
    EXPECT_EQ(full->getElem(4), nullptr);
    EXPECT_EQ(full->getElem(-1), nullptr);
}

}  // namespace
