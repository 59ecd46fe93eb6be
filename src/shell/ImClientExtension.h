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
};

}  // namespace shell
