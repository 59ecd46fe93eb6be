#pragma once

#include <string>

namespace im {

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

    // The text for the user of one of the codes above, in the device's language (Simplified
    // Chinese); "" for any other code, whose text comes from whoever reported it.
    static std::string descriptionFor(int code);
};

}  // namespace im
