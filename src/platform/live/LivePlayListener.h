#pragma once

#include "live/LiveEvents.h"

namespace livevideo {

// Hears a player. Called on the main loop only, never inside the player call that caused it.
class LivePlayListener {
public:
    virtual ~LivePlayListener() = default;
    virtual void onPlayEvent(int code, const LiveParams& params) = 0;
    virtual void onNetStatus(const LiveParams& params) = 0;
};

}  // namespace livevideo
