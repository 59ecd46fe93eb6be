#pragma once

#include <vector>

#include "live/LivePlayListener.h"
#include "live/LivePushListener.h"

namespace livetest {

// Keeps what a player or publisher told it, in order.
class LiveEventRecorder : public livevideo::LivePlayListener, public livevideo::LivePushListener {
public:
    struct Event {
        int code = 0;
        livevideo::LiveParams params;
    };

    void onPlayEvent(int code, const livevideo::LiveParams& params) override { events.push_back({code, params}); }
    void onPushEvent(int code, const livevideo::LiveParams& params) override { events.push_back({code, params}); }
    void onNetStatus(const livevideo::LiveParams& params) override { statuses.push_back(params); }

    std::vector<int> codes() const;
    bool has(int code) const;
    // Index of the first event with this code, or -1.
    int indexOf(int code) const;
    // The parameters of the first event with this code (empty when none).
    livevideo::LiveParams paramsOf(int code) const;

    std::vector<Event> events;
    std::vector<livevideo::LiveParams> statuses;
};

}  // namespace livetest
