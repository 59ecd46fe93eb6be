#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace im {

// Kinds of conversation. Only one-to-one and group conversations carry user lines; a system
// conversation may appear in the list and is left to the caller to skip.
enum class ConversationType : int { Invalid = 0, C2C = 1, Group = 2, System = 3 };

using SuccessBlock = std::function<void()>;
using FailBlock = std::function<void(int code, const std::string& msg)>;

struct LoginParam {
    int64_t sdkAppId = 0;
    std::string accountType;
    std::string appidAt3rd;
    std::string identifier;
    std::string userSig;
};

struct GroupMemberInfo {
    std::string member;
    uint32_t silentUntil = 0;  // seconds since epoch; 0 = not silenced
};

// Failure codes the client reports through FailBlock (and that the in-process service uses).
// A test can inject any other code with the test controls.
struct ImError {
    static constexpr int kNotLoggedIn = 1001;  // the call needs a signed-in user
    static constexpr int kInvalidParam =
        1002;  // empty/oversized identifier, bad type, empty message...
    static constexpr int kLoginRejected = 1003;  // the service refused the identifier/signature
    static constexpr int kPeerBlocked = 1004;  // a one-to-one send to a peer on the own black list
    static constexpr int kNoSuchGroup = 1005;  // unknown group id
    static constexpr int kNotGroupMember = 1006;  // a group operation by someone who has not joined
    static constexpr int kStoreFailure =
        1007;  // the local message store could not be opened/written
    static constexpr int kNoTransport = 1008;  // the client has no service to talk to
    static constexpr int kDetached = 1009;     // a handle whose client has gone (or never existed)
    static constexpr int kSilenced = 1010;     // a group send while the sender is silenced there
    static constexpr int kNotFound = 1011;     // removing black-list entries that are not there
    static constexpr int kCancelled = 1012;    // a login overtaken by a logout or another login
};

}  // namespace im
