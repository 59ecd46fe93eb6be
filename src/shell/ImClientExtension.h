#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/shell/UserBaseInfo.h"

namespace im {
class Conversation;
class ImClient;
}  // namespace im

namespace shell {

// What the app adds to the IM client. A private conversation is a one-to-one conversation
// whose peer is not the server's notice account ("syslogic"): room groups and server notices
// never count and never list. Conversations are read in the client's own order, never sorted.
//
// Each operation has an overload on a given client; the others use im::ImClient::shared().
// Profiles come from "/confined/getSimpleUserData" through the shared api::WebClient. Main
// thread only.
class ImClientExtension {
public:
    using Conversations = std::vector<std::shared_ptr<im::Conversation>>;
    // Profiles and conversations aligned entry for entry: profile i is the peer of
    // conversation i.
    using RecentSessionBlock = std::function<void(std::vector<UserBaseInfo> profiles, Conversations conversations)>;
    // Never called: recent conversations report no failure (a peer without a profile is left
    // out). Kept so the call reads as every asynchronous operation of the app does.
    using RecentSessionFailBlock = std::function<void()>;
    using BlackListBlock = std::function<void(std::vector<UserBaseInfo> profiles)>;
    // The IM client's failure, code and text unchanged.
    using ImFailBlock = std::function<void(int code, const std::string& msg)>;

    // The unread messages of the signed-in user's private conversations: the count the app's
    // badge and unread marks show. The IM store keeps the total as counts change, so neither
    // counter walks the conversations.
    static std::int64_t getAllUnReadMessageNum();
    static std::int64_t getAllUnReadMessageNum(const im::ImClient& client);

    // Whether any private conversation holds an unread message (their unread total is above
    // zero). The Mine tab's message button shows it on every private message.
    static bool hasNoRead();
    static bool hasNoRead(const im::ImClient& client);

    // The private conversations with their peers' profiles. With none, `succ` is called with
    // two empty lists before this returns. Otherwise one profile request per conversation
    // (targetId = its peer's IM identifier) starts at once, and `succ` is called once, on a
    // later turn, when the last of them has ended: a reply, a failure, a cancellation or the
    // end of a 401 (counted by the client's request-finished signal, since a 401 runs neither
    // block). Each conversation is kept, in the client's order, with the first profile that
    // arrived whose txIdentifier is its peer; one without is left out. Each call is a batch of
    // its own, and nothing is kept once it has answered.
    static void getRecentSession(RecentSessionBlock succ, RecentSessionFailBlock fail = {});
    static void getRecentSession(im::ImClient& client, RecentSessionBlock succ, RecentSessionFailBlock fail = {});

    // The users on the IM black list as server profiles, in the list's order; one without a
    // profile is left out. An empty list answers an empty one without asking the server; the
    // IM client's failure goes to `fail` with its code and text.
    static void getBlackList(BlackListBlock succ, ImFailBlock fail);
    static void getBlackList(im::ImClient& client, BlackListBlock succ, ImFailBlock fail);

    // Takes one IM identifier off the black list: the IM client's success runs `succ`, its
    // failure `fail` with its code and text. Nothing changes here either way.
    static void delBlackUser(const std::string& identifier, std::function<void()> succ, ImFailBlock fail);
    static void delBlackUser(im::ImClient& client, const std::string& identifier, std::function<void()> succ,
                             ImFailBlock fail);

    // The private conversations, in the client's order.
    static Conversations privateConversations(const im::ImClient& client);

private:
    // Calls `visit` with every private conversation, in the client's order, until it answers
    // false.
    template <class Visit>
    static void forEachPrivateConversation(const im::ImClient& client, Visit&& visit);
};

}  // namespace shell
