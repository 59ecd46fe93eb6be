/*
 * Implements what every player shares, using LiveEndpoint's Play channel. It checks the address
 * and play type, opens a session, and gives its link to the subclass's beginPlayback. The
 * session's events and statuses go to the weakly held listener, logged according to
 * config_.logLevel. Stop and pause close the session before endPlayback, so nothing from the old
 * session is delivered afterwards. Pause keeps url_ and type_, so resume can begin again. The
 * video view is owned here and returned by viewFor, so frames go to whichever view
 * setupVideoWidget made last.
 */
#include "live/LivePlayer.h"

#include "foundation/Log.h"
#include "live/LiveUrl.h"
#include "live/LiveVideoView.h"
#include "ui/View.h"

namespace livevideo {

namespace {

// Maps each play type to the schemes it accepts; the final false covers values outside the listed
// enumerators.
bool typeFits(LiveUrl::Scheme scheme, LivePlayType type) {
    switch (type) {
        case LivePlayType::Rtmp: return scheme == LiveUrl::Scheme::Rtmp;
        case LivePlayType::HttpLive: return scheme == LiveUrl::Scheme::Http || scheme == LiveUrl::Scheme::Https;
        case LivePlayType::File: return scheme == LiveUrl::Scheme::File;
    }
    return false;
}

}  // namespace

LivePlayer::LivePlayer(LivePlayConfig config) : config_(config) {}

void LivePlayer::teardown() {
    endPlayback();
    if (videoView_) videoView_->removeFromSuperview();
    LiveEndpoint::teardown();
}

void LivePlayer::setupVideoWidget(const ui::Rect& frame, const std::shared_ptr<ui::View>& view, size_t index) {
    if (!view) return;
    // Removes the previous view from its superview first, so a second setup does not leave a stale
    // view behind.
    takeOutVideoView();
    videoView_ = LiveVideoView::make(LiveVideoView::Kind::Play, frame);
    view->insertSubview(videoView_, index);
}

void LivePlayer::removeVideoWidget() {
    takeOutVideoView();
}

void LivePlayer::takeOutVideoView() {
    if (!videoView_) return;
    videoView_->removeFromSuperview();
    videoView_.reset();
}

// Both checks come before stopSession, so a refused start leaves the current playback running.
int LivePlayer::startPlay(const std::string& url, LivePlayType type) {
    const LiveUrl::Scheme scheme = LiveUrl::parse(url);
    if (scheme == LiveUrl::Scheme::None) {
        if (config_.logLevel <= 3) QV_LOGF("startPlay refused an unusable address %@", LiveUrl::shown(url));
        return StartResult::UnusableAddress;
    }
    if (!typeFits(scheme, type)) {
        if (config_.logLevel <= 3) QV_LOGF("startPlay: play type %d does not fit %@", static_cast<int>(type), LiveUrl::shown(url));
        return StartResult::TypeMismatch;
    }
    stopSession();
    url_ = url;
    type_ = type;
    begin();
    return StartResult::Started;
}

// openSession closes any earlier Play session and returns a link with a new session number.
void LivePlayer::begin() {
    paused_ = false;
    if (config_.logLevel <= 1) QV_LOGF("play %@", LiveUrl::shown(url_));
    const Link link = openSession(Channel::Play);
    beginPlayback(link, url_, type_);
}

int LivePlayer::stopPlay() {
    return stopSession() ? 0 : -1;
}

bool LivePlayer::stopSession() {
    // A paused player counts as active, so stopPlay returns 0 for it, but only an open session is
    // closed.
    const bool active = isPlaying() || paused_;
    if (isPlaying()) {
        closeSession(Channel::Play);
        endPlayback();
    }
    paused_ = false;
    // Only stop clears the picture; pause leaves the last frame on screen.
    if (videoView_) videoView_->showFrame(nullptr);
    return active;
}

void LivePlayer::pause() {
    if (!isPlaying()) return;
    // The session is closed before endPlayback, so anything the worker sends while stopping is
    // dropped.
    closeSession(Channel::Play);
    endPlayback();
    paused_ = true;
}

void LivePlayer::resume() {
    if (!paused_) return;
    begin();
}

void LivePlayer::deliverEvent(Channel, int code, const LiveParams& params) {
    const bool failure = code < 0;
    // Failures log at level 3 or below, Reconnecting at 2 or below, and other events only at 0 or
    // 1. Example: ConnectFailed (-2301) is logged with the default logLevel 2, but Playing (2004)
    // is not.
    const int level = failure ? 3 : code == PlayEvent::Reconnecting ? 2 : 1;
    if (config_.logLevel <= level) {
        QV_LOGF("play event %d %@", code, describe(params));
    }
    if (auto listener = listener_.lock()) listener->onPlayEvent(code, params);
}

void LivePlayer::deliverStatus(Channel, const LiveParams& params) {
    if (config_.logLevel <= 0) QV_LOGF("play status %@", describe(params));
    if (auto listener = listener_.lock()) listener->onNetStatus(params);
}

// The base class closes the session on these codes and calls sessionFinished, which runs
// endPlayback, before the event is delivered.
bool LivePlayer::isFinalEvent(Channel, int code) const {
    return code == PlayEvent::ConnectFailed || code == PlayEvent::StreamEnded;
}

void LivePlayer::sessionFinished(Channel) {
    endPlayback();
}

std::shared_ptr<LiveVideoView> LivePlayer::viewFor(Channel) const {
    return videoView_;
}

}  // namespace livevideo
