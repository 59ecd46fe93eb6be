#pragma once

#include <string>
#include <vector>

#include "im/ImEnvelope.h"

namespace im {

// The client's side of a login session: what the service pushes to a signed-in client. Called
// on the main thread; implementations store first and post their own notifications.
class ImTransportSink {
public:
    virtual ~ImTransportSink();
    virtual void deliver(const std::vector<ImEnvelope>& batch) = 0;
    // The session was ended by the service (the same user signed in elsewhere, kicked).
    virtual void forceOffline() = 0;
    virtual void userSigExpired() = 0;
    virtual void disconnected(int code, const std::string& msg) = 0;
};

}  // namespace im
