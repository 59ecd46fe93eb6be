/*
 * Implements what every publisher shares, using two LiveEndpoint channels: Preview, shown in
 * previewView_, and Push, which has no view. Each start opens a session and gives its link to the
 * subclass's beginPreview or beginPush. Each stop closes the session before endPreview or endPush.
 * Events from both channels go to the one weakly held listener. The configuration is held by
 * shared pointer, so later edits by its other holders are seen.
 */
#include "live/LivePusher.h"

#include "foundation/Log.h"
#include "live/LiveUrl.h"
#include "live/LiveVideoView.h"
#include "ui/View.h"

namespace livevideo {

std::vector<int> LivePusher::version() {
    return {1, 0, 0};
}

// A null configuration is replaced by a default one, so config_ is never null.
LivePusher::LivePusher(std::shared_ptr<LivePushConfig> config)
    : config_(config ? std::move(config) : std::make_shared<LivePushConfig>()) {}

void LivePusher::teardown() {
    endPush();
    endPreview();
    if (previewView_) previewView_->removeFromSuperview();
    LiveEndpoint::teardown();
}

void LivePusher::startPreview(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    // A running preview is only moved: its frame is set again and it is reinserted at index 0. The
    // session opens only on the first call.
    const bool running = previewView_ != nullptr;
    if (!running) previewView_ = LiveVideoView::make(LiveVideoView::Kind::Preview);
    previewView_->setFrame(view->bounds());
    view->insertSubview(previewView_, 0);
    if (!running) beginPreview(openSession(Channel::Preview));
}

void LivePusher::stopPreview() {
    if (!previewView_) return;
    closeSession(Channel::Preview);
    endPreview();
    previewView_->removeFromSuperview();
    previewView_.reset();
}

int LivePusher::startPush(const std::string& url) {
    // Only rtmp addresses can be pushed. Unlike the player, every refusal is logged, with no level
    // check.
    if (LiveUrl::parse(url) != LiveUrl::Scheme::Rtmp) {
        QV_LOGF("startPush refused an unusable address %@", LiveUrl::shown(url));
        return StartResult::UnusableAddress;
    }
    // Closes an earlier push first; its false result when nothing was pushing does not matter
    // here.
    endSession();
    url_ = url;
    QV_LOGF("push %@", LiveUrl::shown(url));
    beginPush(openSession(Channel::Push), url);
    return StartResult::Started;
}

int LivePusher::stopPush() {
    return endSession() ? 0 : -1;
}

bool LivePusher::endSession() {
    if (!isPushing()) return false;
    closeSession(Channel::Push);
    endPush();
    return true;
}

void LivePusher::switchCamera() {
    frontCamera_ = !frontCamera_;
    cameraSwitched(frontCamera_);
}

void LivePusher::deliverEvent(Channel, int code, const LiveParams& params) {
    // Every push event is logged; statuses below are not.
    QV_LOGF("push event %d %@", code, describe(params));
    if (auto listener = listener_.lock()) listener->onPushEvent(code, params);
}

void LivePusher::deliverStatus(Channel, const LiveParams& params) {
    if (auto listener = listener_.lock()) listener->onNetStatus(params);
}

// Either code closes the Push session on arrival, and sessionFinished ends the push work.
bool LivePusher::isFinalEvent(Channel, int code) const {
    return code == PushEvent::ConnectionClosed || code == PushEvent::PushFailed;
}

void LivePusher::sessionFinished(Channel) {
    endPush();
}

std::shared_ptr<LiveVideoView> LivePusher::viewFor(Channel channel) const {
    // The Push channel has no view, so its frames are dropped.
    return channel == Channel::Preview ? previewView_ : nullptr;
}

}  // namespace livevideo
