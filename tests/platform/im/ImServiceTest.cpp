/*
 * Tests the in-process messaging service end to end. Several ImClient peers, each with a
 * RecordingListener, sign in against the fixture's shared service and exchange private and group
 * lines. Each check then reads the listeners, the conversation stores or the service's own state.
 * A peer may get its own data folder, so two clients of one user act as separate devices. Every
 * call is asynchronous, so each test runs the loop until idle after issuing calls and before
 * checking them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ImFixture.h"
#include "im/ImTestControls.h"

using im::ConversationType;
using im::ImError;

namespace {

class ImServiceTest : public ImFixture {
protected:
    // The listener is created with the Peer and shared with its client, so the test can read what
    // was delivered.
    struct Peer {
        std::unique_ptr<im::ImClient> client;
        std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    };

    // A client on its own device when `device` is given (its own data folder).
    Peer peer(const std::string& user, const qvtest::TempDir* device = nullptr) {
        // Given a folder, the client stands as another device of the same user; otherwise it uses
        // the fixture's folder.
        Peer p{device ? std::make_unique<im::ImClient>(service, device->path()) : makeClient()};
        // The listener is attached before sign-in so no delivery made once signed in is missed.
        p.client->setMessageListener(p.listener);
        signIn(*p.client, user);
        return p;
    }

    // msg is the join message; the service keeps it per group and member, and it can be read back
    // with joinMessage.
    void join(Peer& p, const std::string& group, const std::string& msg = "") {
        int code = -1;
        p.client->joinGroup(
            group, msg, [&] { code = 0; }, [&](int c, const std::string&) { code = c; });
        runUntilIdle();
        ASSERT_EQ(code, 0);
    }

    // Gets the conversation of that type with `to` and sends one text line; returns 0 or the
    // failure code.
    int sendText(Peer& p, ConversationType type, const std::string& to, const std::string& line) {
        return sendAndRun(p.client->getConversation(type, to), textMessage(line));
    }
};

// ann writes to bob, who is signed in on two clients with separate folders; both must get the line
// and ann must not.
TEST_F(ImServiceTest, OneToOneReachesEveryClientOfThePeerButNotTheSender) {
    auto ann = peer("ann");
    auto bobPhone = peer("bob");
    qvtest::TempDir padFolder{"quenvox-im-pad"};
    auto bobPad = peer("bob", &padFolder);
    // The wall clock is set after sign-in and before the send, and the stamp must match it
    // exactly, fraction included.
    clock().setWallNow(1767300000.5);

    auto chat = ann.client->getConversation(ConversationType::C2C, "bob");
    auto msg = textMessage("hi bob");
    ASSERT_EQ(sendAndRun(chat, msg), 0);

    // The sent message is filled in, stored and its conversation is at the front.
    EXPECT_EQ(msg->sender(), "ann");
    EXPECT_TRUE(msg->isSelf());
    EXPECT_DOUBLE_EQ(msg->timestamp(), 1767300000.5);
    // Conversation::same and Message::same are used rather than comparing the pointers.
    EXPECT_TRUE(im::Conversation::same(msg->getConversation(), chat));
    EXPECT_TRUE(im::Message::same(chat->getLastMessages(1).front(), msg));
    // The sender's own line does not count as unread.
    EXPECT_EQ(chat->getUnReadMessageNum(), 0);
    EXPECT_TRUE(ann.listener->batches.empty()) << "own lines are not echoed";

    // On each of bob's clients the conversation's receiver is ann, the sender, so a C2C
    // conversation is named after the other party.
    for (Peer* bob : {&bobPhone, &bobPad}) {
        auto got = bob->listener->all();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(im::Message::same(got[0], msg));
        EXPECT_EQ(got[0]->sender(), "ann");
        EXPECT_FALSE(got[0]->isSelf());
        EXPECT_DOUBLE_EQ(got[0]->timestamp(), 1767300000.5);
        EXPECT_EQ(got[0]->getConversation()->getReceiver(), "ann");
        EXPECT_EQ(bob->client->getConversation(ConversationType::C2C, "ann")->getUnReadMessageNum(),
                  1);
    }

    // The reply goes the other way; the conversation holds both lines in order on each side.
    ASSERT_EQ(sendText(bobPhone, ConversationType::C2C, "ann", "hi ann"), 0);
    // getLastMessages lists newest first: "hi ann" was sent after "hi bob".
    EXPECT_EQ(textsOf(chat->getLastMessages(5)), (std::vector<std::string>{"hi ann", "hi bob"}));
    EXPECT_EQ(
        textsOf(bobPhone.client->getConversation(ConversationType::C2C, "ann")->getLastMessages(5)),
        (std::vector<std::string>{"hi ann", "hi bob"}));
    // bob's other client was not told about bob's own line.
    EXPECT_EQ(bobPad.listener->all().size(), 1u);
}

TEST_F(ImServiceTest, GroupLinesReachTheOtherMembersWithTheGroupAsReceiver) {
    auto ann = peer("ann");
    auto bob = peer("bob");
    auto cat = peer("cat");
    auto outsider = peer("dan");
    join(ann, "room-1", "ann is here");
    join(bob, "room-1");
    join(cat, "room-1");
    join(outsider, "room-2");
    // The join message given for ann is kept by the service under room-1 and ann.
    EXPECT_EQ(service->joinMessage("room-1", "ann"), "ann is here");

    ASSERT_EQ(sendText(ann, ConversationType::Group, "room-1", "hello room"), 0);
    // The sender gets no echo, and a member of another group hears nothing.
    EXPECT_TRUE(ann.listener->batches.empty());
    EXPECT_TRUE(outsider.listener->batches.empty());
    for (Peer* p : {&bob, &cat}) {
        auto got = p->listener->all();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(textOf(got[0]), "hello room");
        EXPECT_EQ(got[0]->sender(), "ann");
        EXPECT_EQ(got[0]->getConversation()->getType(), ConversationType::Group);
        EXPECT_EQ(got[0]->getConversation()->getReceiver(), "room-1");
    }

    // After quitting, cat neither receives nor may send.
    int code = -1;
    // An empty failure callback is passed; only success is expected.
    cat.client->quitGroup("room-1", [&] { code = 0; }, {});
    runUntilIdle();
    ASSERT_EQ(code, 0);
    ASSERT_EQ(sendText(bob, ConversationType::Group, "room-1", "cat left"), 0);
    // Cat still holds only "hello room": nothing after the quit arrives.
    EXPECT_EQ(cat.listener->all().size(), 1u);
    // ann's one line is bob's "cat left"; her own "hello room" was never echoed back.
    EXPECT_EQ(ann.listener->all().size(), 1u);
    // Not being a member and the group not existing fail with different codes.
    EXPECT_EQ(sendText(cat, ConversationType::Group, "room-1", "still here?"),
              ImError::kNotGroupMember);
    EXPECT_EQ(sendText(cat, ConversationType::Group, "room-404", "anyone?"), ImError::kNoSuchGroup);
    // The failed lines are not in cat's history.
    EXPECT_EQ(
        textsOf(cat.client->getConversation(ConversationType::Group, "room-1")->getLastMessages(5)),
        (std::vector<std::string>{"hello room"}));
}

TEST_F(ImServiceTest, APushedBatchIsStoredAndCountedBeforeAnyOfItIsHeard) {
    auto ann = peer("ann");
    auto bob = peer("bob");
    join(ann, "room-1");
    join(bob, "room-1");
    // room-1 already exists from the joins; sam and troll are added to it, and bob still receives
    // afterwards.
    service->createGroup("room-1", {"sam", "troll"});
    bool blocked = false;
    // bob blocks troll before the injection, so troll's line must be filtered for bob only.
    bob.client->addBlackList({"troll"}, [&] { blocked = true; }, {});
    runUntilIdle();
    ASSERT_TRUE(blocked);

    // What each listener finds in its store for every line of the delivery it is told about.
    struct Seen {
        bool stored = false;
        // -1 cannot be a real count, so a line whose hook never ran stays recognisable.
        int64_t unread = -1;
    };
    std::map<std::string, std::vector<Seen>> seen;
    for (Peer* p : {&ann, &bob}) {
        auto* client = p->client.get();
        auto* log = &seen[client->getLoginUser()];
        // The hook captures the raw client pointer and a pointer into the map; std::map keeps
        // element addresses stable when bob's entry is inserted after ann's.
        p->listener->onBatch = [client,
                                log](const std::vector<std::shared_ptr<im::Message>>& msgs) {
            auto room = client->getConversation(ConversationType::Group, "room-1");
            auto kept = room->getLastMessages(100);
            for (const auto& msg : msgs) {
                bool stored = std::any_of(kept.begin(), kept.end(), [&](const auto& m) {
                    // A line counts as stored when the store holds the same message with the same
                    // positive seq.
                    return im::Message::same(m, msg) && m->seq() == msg->seq() && m->seq() > 0;
                });
                // Unread is sampled per line inside the hook; every line reading 3 shows that the
                // whole batch was counted before the first callback.
                log->push_back({stored, room->getUnReadMessageNum()});
            }
        };
    }
    // The returned ids follow injection order, one id per injected line.
    auto ids = service->injectGroupMessages("room-1", {{"sam", text("one")},
                                                       {"troll", text("spam")},
                                                       {"ann", text("two")},
                                                       {"sam", text("three")}});
    ASSERT_EQ(ids.size(), 4u);
    runUntilIdle();

    // One delivery each, of the lines that member may see, all stored and counted first.
    ASSERT_EQ(ann.listener->batches.size(), 1u);
    // ann does not get her own "two" but does get troll's "spam", since she never blocked troll;
    // bob is the reverse.
    EXPECT_EQ(textsOf(ann.listener->batches[0]),
              (std::vector<std::string>{"one", "spam", "three"}));
    ASSERT_EQ(bob.listener->batches.size(), 1u);
    EXPECT_EQ(textsOf(bob.listener->batches[0]), (std::vector<std::string>{"one", "two", "three"}));
    for (const auto& [user, lines] : seen) {
        SCOPED_TRACE(user);
        ASSERT_EQ(lines.size(), 3u);
        for (const auto& line : lines) {
            EXPECT_TRUE(line.stored);
            // 3 is the number of lines delivered to that member, counted before any of them is
            // heard.
            EXPECT_EQ(line.unread, 3);
        }
    }
    // bob's second delivered line, "two", was injected third, so ids are indexed by injection
    // position, not by delivery position.
    EXPECT_EQ(bob.listener->batches[0][1]->msgId(), ids[2]);
}

TEST_F(ImServiceTest, SilencedMembersCannotSendUntilTheirTimeIsUp) {
    auto ann = peer("ann");
    auto bob = peer("bob");
    join(ann, "room-1");
    join(bob, "room-1");
    // until is the whole wall second plus 60: a wall time of 1000.7 gives 1060.
    auto until = static_cast<uint32_t>(clock().wallNow()) + 60;
    service->setSilenceUntil("room-1", "ann", until);

    im::GroupMemberInfo self;
    ann.client->getGroupSelfInfo("room-1", [&](im::GroupMemberInfo info) { self = info; }, {});
    std::vector<im::GroupMemberInfo> others;
    // "nobody" is not a member and is left out, so only ann's entry comes back.
    bob.client->getGroupMembersInfo("room-1", {"ann", "nobody"},
                                    [&](std::vector<im::GroupMemberInfo> infos) { others = infos; },
                                    {});
    runUntilIdle();
    EXPECT_EQ(self.member, "ann");
    EXPECT_EQ(self.silentUntil, until);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].silentUntil, until);

    // A silenced send fails, and nothing reaches the other member.
    EXPECT_EQ(sendText(ann, ConversationType::Group, "room-1", "muted"), ImError::kSilenced);
    EXPECT_TRUE(bob.listener->batches.empty());
    // With wall time x, until is at most x + 60, so after 61 seconds the clock is certainly past
    // it.
    advance(61);
    EXPECT_EQ(sendText(ann, ConversationType::Group, "room-1", "free"), 0);
    EXPECT_EQ(textsOf(bob.listener->all()), (std::vector<std::string>{"free"}));
}

TEST_F(ImServiceTest, MemberListsAndCounts) {
    auto ann = peer("ann");
    join(ann, "room-1");
    // createGroup on an existing group adds bob and cat after ann, who stays first.
    service->createGroup("room-1", {"bob", "cat"});
    // With three real members and a count of 250, the list is padded with made-up members after
    // the real ones, so ann is at 0 and cat at 2.
    service->setMemberCount("room-1", 250);

    int64_t count = 0;
    std::vector<im::GroupMemberInfo> members;
    ann.client->getGroupMemberCount("room-1", [&](int64_t n) { count = n; }, {});
    ann.client->getGroupMembers("room-1", [&](std::vector<im::GroupMemberInfo> m) { members = m; },
                                {});
    runUntilIdle();
    EXPECT_EQ(count, 250);
    ASSERT_EQ(members.size(), 250u);
    EXPECT_EQ(members[0].member, "ann");
    EXPECT_EQ(members[2].member, "cat");

    // Shrinking drops only made-up members.
    service->setMemberCount("room-1", 1);
    // Shrinking below the real membership removes only made-up members; all three real ones
    // remain.
    EXPECT_EQ(service->members("room-1"), (std::vector<std::string>{"ann", "bob", "cat"}));

    int code = 0;
    ann.client->getGroupMemberCount("room-404", {}, [&](int c, const std::string&) { code = c; });
    runUntilIdle();
    EXPECT_EQ(code, ImError::kNoSuchGroup);
    ann.client->getGroupSelfInfo("room-404", {}, [&](int c, const std::string&) { code = c; });
    // room-3 is created with bob only, so ann's next query finds the group but not her in it.
    service->createGroup("room-3", {"bob"});
    runUntilIdle();
    EXPECT_EQ(code, ImError::kNoSuchGroup);
    ann.client->getGroupSelfInfo("room-3", {}, [&](int c, const std::string&) { code = c; });
    runUntilIdle();
    EXPECT_EQ(code, ImError::kNotGroupMember);
}

TEST_F(ImServiceTest, ASeededGroupCountsItsMembersElsewhereBesideThoseWhoJoinAndLeave) {
    auto ann = peer("ann");
    auto bob = peer("bob");
    service->seedMemberCount("room-1", 1532);
    // Returns the count, or the failure code negated, so one int carries both; it stays -1 if no
    // callback ran.
    const auto count = [&](const std::string& group) {
        int64_t n = -1;
        ann.client->getGroupMemberCount(group, [&](int64_t c) { n = c; }, [&](int c, const std::string&) { n = -c; });
        runUntilIdle();
        return n;
    };
    // 1532 is the seeded count alone, before anyone here has joined.
    EXPECT_EQ(count("room-1"), 1532) << "a seeded group exists before anyone here joins it";
    join(ann, "room-1");
    join(bob, "room-1");
    // 1532 seeded plus ann and bob gives 1534.
    EXPECT_EQ(count("room-1"), 1534);

    // The seeded members have no name: only those who joined are listed and hear the lines.
    std::vector<im::GroupMemberInfo> members;
    ann.client->getGroupMembers("room-1", [&](std::vector<im::GroupMemberInfo> m) { members = m; }, {});
    runUntilIdle();
    // Seeded members have no names, so only the two who joined are listed.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(sendText(ann, ConversationType::Group, "room-1", "hello"), 0);
    EXPECT_EQ(textsOf(bob.listener->all()), (std::vector<std::string>{"hello"}));

    int code = -1;
    ann.client->quitGroup("room-1", [&] { code = 0; }, [&](int c, const std::string&) { code = c; });
    runUntilIdle();
    ASSERT_EQ(code, 0);
    // 1534 minus ann gives 1533.
    EXPECT_EQ(count("room-1"), 1533) << "a leave is counted as a join is";

    // Another seed replaces it; none leaves the members who joined.
    service->seedMemberCount("room-1", 10);
    // A new seed replaces the old one rather than adding to it: 10 seeded plus bob gives 11, and a
    // seed of 0 leaves just bob.
    EXPECT_EQ(count("room-1"), 11);
    service->seedMemberCount("room-1", 0);
    EXPECT_EQ(count("room-1"), 1);
    // A group never seeded counts its members only.
    join(ann, "room-2");
    // An unseeded group counts only who joined: here ann alone.
    EXPECT_EQ(count("room-2"), 1);
}

TEST_F(ImServiceTest, TheBlackListDropsMessagesAndRefusesSends) {
    auto me = peer("me");
    auto troll = peer("troll");
    auto friendly = peer("pal");
    join(me, "room-1");
    join(troll, "room-1");
    // ImTestControls reads the client's local copy of the black list.
    im::ImTestControls controls(*me.client);

    bool done = false;
    // "troll" is given twice in one call but is kept once.
    me.client->addBlackList({"troll", "spam", "troll"}, [&] { done = true; }, {});
    runUntilIdle();
    ASSERT_TRUE(done);
    // This add has no callbacks; it is issued before getBlackList, and the listing shows pal added
    // while spam still appears once.
    me.client->addBlackList({"pal", "spam"}, {}, {});
    std::vector<std::string> listed;
    me.client->getBlackList([&](std::vector<std::string> ids) { listed = ids; }, {});
    runUntilIdle();
    EXPECT_EQ(listed, (std::vector<std::string>{"troll", "spam", "pal"}))
        << "insertion order, no repeats";

    // A blocked peer's lines, private or in a group, never reach the store or the listener; the
    // peer itself is not told.
    EXPECT_EQ(sendText(troll, ConversationType::C2C, "me", "private"), 0);
    EXPECT_EQ(sendText(troll, ConversationType::Group, "room-1", "public"), 0);
    EXPECT_TRUE(me.listener->batches.empty());
    // A dropped line does not create a conversation on the blocking side.
    EXPECT_EQ(me.client->getConversationCount(), 0);

    // Sending to a blocked peer fails and stores nothing.
    auto toTroll = me.client->getConversation(ConversationType::C2C, "troll");
    // The refused send is not stored, and troll gets nothing.
    EXPECT_EQ(sendAndRun(toTroll, textMessage("go away")), ImError::kPeerBlocked);
    EXPECT_TRUE(toTroll->getLastMessages(5).empty());
    EXPECT_TRUE(troll.listener->batches.empty());
    // A group line is not a send to the blocked peer.
    EXPECT_EQ(sendText(me, ConversationType::Group, "room-1", "to everyone"), 0);
    // Troll is still a group member, so the group line reaches it.
    EXPECT_EQ(textsOf(troll.listener->all()), (std::vector<std::string>{"to everyone"}));

    // Taking someone off the list lets their lines through again.
    int code = -1;
    me.client->deleteBlackList({"troll", "pal"}, [&] { code = 0; }, {});
    runUntilIdle();
    ASSERT_EQ(code, 0);
    // The local copy reflects the delete at once: only spam is left.
    EXPECT_EQ(controls.blackList(), (std::vector<std::string>{"spam"}));
    EXPECT_EQ(sendText(troll, ConversationType::C2C, "me", "sorry"), 0);
    EXPECT_EQ(textsOf(me.listener->all()), (std::vector<std::string>{"sorry"}));

    int deleteCode = 0;
    int addCode = 0;
    // Removing an unknown id fails with kNotFound and adding an empty id fails with kInvalidParam;
    // neither changes the list.
    me.client->deleteBlackList({"nobody"}, {}, [&](int c, const std::string&) { deleteCode = c; });
    me.client->addBlackList({""}, {}, [&](int c, const std::string&) { addCode = c; });
    runUntilIdle();
    EXPECT_EQ(deleteCode, ImError::kNotFound);
    EXPECT_EQ(addCode, ImError::kInvalidParam);
    EXPECT_EQ(controls.blackList(), (std::vector<std::string>{"spam"}));
}

TEST_F(ImServiceTest, TheBlackListHoldsOnEveryDeviceOfTheUser) {
    auto phone = peer("me");
    qvtest::TempDir padFolder{"quenvox-im-pad"};
    // Same user, separate folder: a second device that never blocks anyone itself.
    auto pad = peer("me", &padFolder);
    auto troll = peer("troll");
    join(phone, "room-1");
    join(troll, "room-1");

    int code = -1;
    phone.client->addBlackList({"troll"}, [&] { code = 0; }, {});
    runUntilIdle();
    ASSERT_EQ(code, 0);

    // The device that did not block the peer gets none of its lines either, and may not write
    // to it.
    EXPECT_EQ(sendText(troll, ConversationType::C2C, "me", "private"), 0);
    EXPECT_EQ(sendText(troll, ConversationType::Group, "room-1", "public"), 0);
    EXPECT_TRUE(pad.listener->batches.empty());
    EXPECT_TRUE(phone.listener->batches.empty());
    EXPECT_EQ(pad.client->getConversationCount(), 0);
    // The pad never called addBlackList, yet its send to troll is refused.
    EXPECT_EQ(sendText(pad, ConversationType::C2C, "troll", "go away"), ImError::kPeerBlocked);
    EXPECT_TRUE(troll.listener->batches.empty());

    // It reads the same list and keeps a copy of it.
    std::vector<std::string> listed;
    pad.client->getBlackList([&](std::vector<std::string> ids) { listed = ids; }, {});
    runUntilIdle();
    EXPECT_EQ(listed, (std::vector<std::string>{"troll"}));
    // Reading the list also fills the pad's local copy.
    EXPECT_EQ(im::ImTestControls(*pad.client).blackList(), (std::vector<std::string>{"troll"}));

    // Taking the peer off on one device lets its lines through to both.
    code = -1;
    // The delete is made on the pad and lets lines through to both devices.
    pad.client->deleteBlackList({"troll"}, [&] { code = 0; }, {});
    runUntilIdle();
    ASSERT_EQ(code, 0);
    EXPECT_EQ(sendText(troll, ConversationType::C2C, "me", "sorry"), 0);
    EXPECT_EQ(textsOf(phone.listener->all()), (std::vector<std::string>{"sorry"}));
    EXPECT_EQ(textsOf(pad.listener->all()), (std::vector<std::string>{"sorry"}));
    // The phone can write to troll before it has read the list again.
    EXPECT_EQ(sendText(phone, ConversationType::C2C, "troll", "ok"), 0);
    // The phone's copy follows the next time it reads the list.
    phone.client->getBlackList([&](std::vector<std::string> ids) { listed = ids; }, {});
    runUntilIdle();
    EXPECT_TRUE(listed.empty());
    EXPECT_TRUE(im::ImTestControls(*phone.client).blackList().empty());
}

TEST_F(ImServiceTest, ASignedOutUserReceivesNothingUntilSigningInAgain) {
    auto ann = peer("ann");
    auto bob = peer("bob");
    // The loop runs so the logout completes before ann sends.
    bob.client->logout();
    runUntilIdle();
    // The send succeeds for ann even though bob is signed out.
    EXPECT_EQ(sendText(ann, ConversationType::C2C, "bob", "while away"), 0);
    EXPECT_TRUE(bob.listener->batches.empty());

    signIn(*bob.client, "bob");
    EXPECT_EQ(sendText(ann, ConversationType::C2C, "bob", "welcome back"), 0);
    // Only the line sent after sign-in arrives; the line sent while bob was away is not delivered
    // on return.
    EXPECT_EQ(textsOf(bob.listener->all()), (std::vector<std::string>{"welcome back"}));
}

}  // namespace
