#pragma once

namespace livevideo {

// Time spent in a state (playing, pushing) on the main loop's clock: virtual in tests.
class RunningTime {
public:
    void start();
    void stop();
    bool isRunning() const { return running_; }
    // Seconds in the state so far, the current spell included.
    double total() const;

private:
    bool running_ = false;
    double startedAt_ = 0;
    double total_ = 0;
};

}  // namespace livevideo
