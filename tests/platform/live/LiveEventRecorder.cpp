/*
 * Lookups over the recorded events, each scanning in arrival order so the first event with a code
 * wins.
 */
#include "LiveEventRecorder.h"

namespace livetest {

std::vector<int> LiveEventRecorder::codes() const {
    std::vector<int> result;
    for (const auto& event : events) result.push_back(event.code);
    return result;
}

bool LiveEventRecorder::has(int code) const {
    return indexOf(code) >= 0;
}

int LiveEventRecorder::indexOf(int code) const {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].code == code) return static_cast<int>(i);
    }
    return -1;
}

livevideo::LiveParams LiveEventRecorder::paramsOf(int code) const {
    const int index = indexOf(code);
    // A code never recorded yields an empty parameter set instead of failing, so callers can index
    // the result directly.
    return index < 0 ? livevideo::LiveParams{} : events[static_cast<size_t>(index)].params;
}

}  // namespace livetest
