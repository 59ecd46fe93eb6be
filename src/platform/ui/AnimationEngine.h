#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/WeakList.h"

namespace ui {

class Animation;
class Layer;

// Runs layer animations on the main run loop's clock. Every added animation
// gets one scheduled job at its end time (nothing ticks in between), so under
// the virtual clock a 0.3 s animation takes no real time and ends exactly when
// the clock passes its end; animations ending at the same time stop in the
// order they were added.
//
// Test controls: instant mode (every animation ends on the next turn), a log
// of added animations, finishAll / cancelAll, and reset() for fixtures.
class AnimationEngine {
public:
    struct Record {
        std::weak_ptr<Layer> layer;
        std::string key;
        std::shared_ptr<const Animation> animation;
        double addedAt = 0;
    };

    static AnimationEngine& shared();

    // The animation clock: RunLoop::main().now().
    double now() const;

    void setInstant(bool instant) { instant_ = instant; }
    bool isInstant() const { return instant_; }

    // The log is off by default (the app never reads it); fixtures switch it on.
    void setRecording(bool on) { recording_ = on; }
    bool isRecording() const { return recording_; }
    const std::vector<Record>& log() const { return log_; }
    void clearLog() { log_.clear(); }

    // Animations currently on live layers (finished ones kept by
    // removedOnCompletion = false included).
    size_t runningCount() const;
    // Ends every running animation now as if its time had elapsed (true).
    void finishAll();
    // Removes every running animation (their didStop gets false).
    void cancelAll();
    // Tests: forgets layers and log, leaves instant mode and stops recording.
    void reset();

    // Toolkit: called by Layer.
    void layerAddedAnimation(const std::shared_ptr<Layer>& layer, const std::string& key,
                             const std::shared_ptr<const Animation>& animation);

private:
    AnimationEngine() = default;

    bool instant_ = false;
    bool recording_ = false;
    std::vector<Record> log_;
    foundation::WeakList<Layer> layers_;
};

}  // namespace ui
