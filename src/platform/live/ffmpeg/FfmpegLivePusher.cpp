/*
 * Drives the preview and push sessions from the base publisher's hooks, each started fresh after
 * ending the previous one of its kind. Both kinds of session get camera options built from the
 * shared config and from the pusher's own state. The front-camera flag is handed over as the same
 * shared atomic, so a camera switch reaches sessions that are already running without restarting
 * them.
 */
#include "live/ffmpeg/FfmpegLivePusher.h"

#include "live/LiveUrl.h"
#include "live/ffmpeg/PreviewSession.h"
#include "live/ffmpeg/PushSession.h"

namespace livevideo {

namespace {

// The stream name: the last path segment of the address as shown (no login, no query).
std::string streamName(const std::string& url) {
    // The shown form drops the login and query, so the label never carries them. A path ending in
    // /app/room1 gives room1, and one with no slash is returned whole.
    const std::string path = LiveUrl::shown(url);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<FfmpegLivePusher> FfmpegLivePusher::make(std::shared_ptr<LivePushConfig> config) {
    return foundation::Object::create<FfmpegLivePusher>(std::move(config));
}

FfmpegLivePusher::FfmpegLivePusher(std::shared_ptr<LivePushConfig> config) : LivePusher(std::move(config)) {}

SyntheticCamera::Options FfmpegLivePusher::cameraOptions(const std::string& label) const {
    SyntheticCamera::Options options;
    options.width = config()->videoWidth;
    options.height = config()->videoHeight;
    options.beautyLevel = config()->beautyLevel;
    options.whiteningLevel = config()->whiteningLevel;
    options.label = label;
    options.frontCamera = front_;
    // origin_ is set once, when the pusher is made, so every preview and push this pusher starts
    // gets the same origin.
    options.origin = origin_;
    return options;
}

void FfmpegLivePusher::beginPreview(const Link& link) {
    endPreview();
    // The preview's label is empty; only a push labels its picture, with the stream name.
    preview_ = WorkerSession::launchNew<PreviewSession>(link, cameraOptions(""), config()->previewFps);
}

void FfmpegLivePusher::endPreview() {
    if (preview_) preview_->stop();
    preview_.reset();
}

void FfmpegLivePusher::beginPush(const Link& link, const std::string& url) {
    endPush();
    push_ = WorkerSession::launchNew<PushSession>(link, url, *config(), cameraOptions(streamName(url)));
}

void FfmpegLivePusher::endPush() {
    if (push_) push_->stop();
    push_.reset();
}

void FfmpegLivePusher::cameraSwitched(bool front) {
    // Only the shared flag changes. Running sessions read the same flag through their camera
    // options, so nothing is restarted.
    front_->store(front);
}

}  // namespace livevideo
