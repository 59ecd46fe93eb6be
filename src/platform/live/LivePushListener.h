#pragma once

#include "live/LiveEvents.h"

namespace livevideo {

// Hears a publisher. Called on the main loop only, never inside the publisher call that caused
// it.
class LivePushListener {
public:
    virtual ~LivePushListener() = default;
    virtual void onPushEvent(int code, const LiveParams& params) = 0;
    virtual void onNetStatus(const LiveParams& params) = 0;
};

}  // namespace livevideo
