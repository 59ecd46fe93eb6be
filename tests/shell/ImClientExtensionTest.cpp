// What the app adds to the IM client: whether private messages are unread, and how many.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/im/ImFixture.h"
#include "shell/AppDelegate.h"
#include "shell/ImClientExtension.h"

namespace {

using shell::ImClientExtension;

class ImClientExtensionTest : public ImFixture {
protected:
    struct Incoming {
        std::string sender;
        im::ConversationType type;
        std::string receiver;  // a group's id; empty for one-to-one
        int count;
    };
};

// Only one-to-one conversations with someone other than the server's notice account count;
// one of them with an unread message is enough.
TEST_F(ImClientExtensionTest, OnlyPrivateConversationsCount) {
    const std::string notices = shell::AppDelegate::kSystemSender;
    struct Case {
        const char* name;
        std::vector<Incoming> messages;
        std::vector<std::string> readPeers;  // private conversations read afterwards
        bool unread;
        std::int64_t total;
        std::vector<std::string> deletedPeers = {};  // private conversations deleted afterwards
    };
    const std::vector<Case> cases = {
        {"no conversation", {}, {}, false, 0},
        {"server notices only", {{notices, im::ConversationType::C2C, "", 3}}, {}, false, 0},
        {"room groups only", {{"host", im::ConversationType::Group, "room-1", 2}}, {}, false, 0},
        {"a private message", {{notices, im::ConversationType::C2C, "", 1}, {"ann", im::ConversationType::C2C, "", 2}},
         {}, true, 2},
        {"a mix", {{"ann", im::ConversationType::C2C, "", 3}, {notices, im::ConversationType::C2C, "", 5},
                   {"host", im::ConversationType::Group, "room-1", 9}},
         {}, true, 3},
        {"private ones all read", {{"ann", im::ConversationType::C2C, "", 1}, {"bob", im::ConversationType::C2C, "", 1}},
         {"ann", "bob"}, false, 0},
        {"a read one before an unread one",
         {{"ann", im::ConversationType::C2C, "", 1}, {"bob", im::ConversationType::C2C, "", 2}},
         {"ann"}, true, 2},
        {.name = "the unread one deleted",
         .messages = {{"ann", im::ConversationType::C2C, "", 2}, {"bob", im::ConversationType::C2C, "", 1}},
         .readPeers = {"bob"}, .unread = false, .total = 0, .deletedPeers = {"ann"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = makeClient();
        signIn(*client, std::string("me-") + c.name);
        const std::string me = client->getLoginUser();
        for (const auto& m : c.messages) {
            for (int i = 0; i < m.count; ++i) service->injectIncoming(me, m.sender, m.type, m.receiver, text("hi"));
        }
        runUntilIdle();
        for (const auto& peer : c.readPeers) client->getConversation(im::ConversationType::C2C, peer)->setReadMessage();
        for (const auto& peer : c.deletedPeers) client->deleteConversation(im::ConversationType::C2C, peer);
        EXPECT_EQ(ImClientExtension::hasNoRead(*client), c.unread);
        EXPECT_EQ(ImClientExtension::getAllUnReadMessageNum(*client), c.total);
        client->logout();
        runUntilIdle();
    }
}

}  // namespace
