#pragma once

#include <cstdint>

namespace im {
class ImClient;
}

namespace shell {

// What the app adds to the IM client.
class ImClientExtension {
public:
    // The unread messages of the signed-in user's one-to-one conversations, server notices
    // ("syslogic") and group conversations left out: the count the app's badge and unread marks
    // show.
    static std::int64_t getAllUnReadMessageNum();
    static std::int64_t getAllUnReadMessageNum(const im::ImClient& client);

    // Whether any of those conversations holds an unread message: the conversations are walked
    // in the client's own order and the answer is true at the first one with unread messages.
    // The Mine tab's message button shows it.
    static bool hasNoRead();
    static bool hasNoRead(const im::ImClient& client);

private:
    // Calls `visit` with the unread count of every one-to-one conversation but the server's
    // notices, in the client's order, until it answers false.
    template <class Visit>
    static void forEachPrivateUnread(const im::ImClient& client, Visit&& visit);
};

}  // namespace shell
