#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "live/LiveEndpoint.h"
#include "live/LivePlayConfig.h"
#include "live/WorkerSession.h"

namespace livevideo {

// One playback on a worker thread: opens the address, decodes its video, converts each frame
// to RGBA and hands it over through the link; raises the play events from what really happens:
//   Connected when the address opened; FirstKeyFrame; Playing for the first frame and for the
//   first after a buffering spell; Buffering when no video came for stallTimeout (while
//   connecting and retrying too); Reconnecting before each retry (a failed or dropped
//   connection; a connection silent for readTimeout counts as dropped); ConnectFailed once the
//   retries are used up; StreamEnded at the end of an input of known length (a file, or any
//   address whose duration the input states).
// The end of an input of unknown length (a live stream over http, say) is a dropped connection.
// The retry count starts again after an attempt that showed frames, unless that attempt ended
// at the end of its input: a finite source would otherwise replay for ever. Blocking calls of
// the media library are interrupted by stop() and by the time-outs, so a stalled server never
// holds the thread long.
// A network status goes out every second while data arrives. Audio is read and dropped.
class PlaySession : public WorkerSession {
private:
    friend class WorkerSession;
    using Clock = StopSignal::Clock;
    // Failed: a failed or dropped connection; RanOut: the end of an input of unknown length;
    // Ended: the end of one of known length.
    enum class Outcome { Stopped, Failed, RanOut, Ended };
    enum class Phase { Opening, Reading };
    struct Attempt;

    PlaySession(LiveEndpoint::Link link, std::string url, LivePlayType type, LivePlayConfig config);
    void run() override;
    // One connection attempt; `showed` tells whether it showed any frame.
    Outcome playOnce(bool& showed);
    // The media library's interrupt callback: stop, time-outs, and the buffering watch.
    bool interrupted();
    void watchStall(Clock::time_point now);
    // Waits for a frame's time when frames keep their spacing; false when stopped meanwhile.
    bool pace(double streamSeconds);
    void reportStatus(Clock::time_point now, const Attempt& attempt);

    LiveEndpoint::Link link_;
    std::string url_;
    std::string shownUrl_;
    LivePlayType type_;
    LivePlayConfig config_;
    bool paced_ = false;

    // Worker-thread state.
    Phase phase_ = Phase::Opening;
    Clock::time_point attemptStart_{};
    Clock::time_point lastData_{};
    Clock::time_point lastVideo_{};
    bool buffering_ = false;
    bool shownAny_ = false;
    bool timedOut_ = false;
    std::string lastError_;
    // Pacing: stream time `paceBase_` seconds maps to wall time `paceStart_`.
    bool paceSet_ = false;
    double paceBase_ = 0;
    Clock::time_point paceStart_{};
    // Status: counts since the last one.
    Clock::time_point statusDue_{};
    std::uint64_t statusBytes_ = 0;
    int statusFrames_ = 0;
};

}  // namespace livevideo
