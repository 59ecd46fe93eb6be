#pragma once

namespace im {

// Account state changes, on the main loop. Every method does nothing by default.
class UserStatusListener {
public:
    virtual ~UserStatusListener();
    // The same user signed in elsewhere and this login was ended.
    virtual void onForceOffline() {}
    // The login signature is no longer accepted; sign in again with a fresh one.
    virtual void onUserSigExpired() {}
};

}  // namespace im
