/*
 * Keeps the shared engine's record of layers that have received animations, held weakly, plus a
 * log of each addition while recording is on. The bulk test controls walk a snapshot of the layers
 * that are still alive.
 */
#include "ui/AnimationEngine.h"

#include "foundation/RunLoop.h"
#include "ui/Layer.h"

namespace ui {

AnimationEngine& AnimationEngine::shared() {
    static AnimationEngine engine;
    return engine;
}

double AnimationEngine::now() const { return foundation::RunLoop::main().now(); }

size_t AnimationEngine::runningCount() const {
    size_t n = 0;
    for (const auto& l : layers_.snapshot()) n += l->animations().size();
    return n;
}

void AnimationEngine::finishAll() {
    for (const auto& l : layers_.snapshot()) l->finishAllAnimations();
}

void AnimationEngine::cancelAll() {
    for (const auto& l : layers_.snapshot()) l->removeAllAnimations();
}

void AnimationEngine::reset() {
    layers_.clear();
    log_.clear();
    instant_ = false;
    recording_ = false;
}

// A null layer is not tracked, but it is still logged while recording is on, stamped with the
// current clock.
void AnimationEngine::layerAddedAnimation(const std::shared_ptr<Layer>& layer, const std::string& key,
                                          const std::shared_ptr<const Animation>& animation) {
    if (layer) layers_.add(layer);
    if (recording_) log_.push_back({layer, key, animation, now()});
}

}  // namespace ui
