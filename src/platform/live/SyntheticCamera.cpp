/*
 * Renders the shared synthetic picture for each capture. Motion time is measured from
 * options_.origin, the clock from wall time, and the side from the publisher's shared flag.
 */
#include "live/SyntheticCamera.h"

namespace livevideo {

SyntheticCamera::SyntheticCamera(Options options)
    : options_(std::move(options)), picture_(options_.width, options_.height) {}

bool SyntheticCamera::isFront() const {
    // With no shared flag the camera counts as front.
    return !options_.frontCamera || options_.frontCamera->load();
}

const SyntheticPicture& SyntheticCamera::capture() {
    SyntheticPicture::Scene scene;
    // Measured from the shared origin, so two cameras with one origin show the same motion at the
    // same moment.
    scene.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - options_.origin).count();
    scene.wallTime = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    scene.frontCamera = isFront();
    scene.beautyLevel = options_.beautyLevel;
    scene.whiteningLevel = options_.whiteningLevel;
    scene.label = options_.label;
    picture_.render(scene);
    return picture_;
}

}  // namespace livevideo
