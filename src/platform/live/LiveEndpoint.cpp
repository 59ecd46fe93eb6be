/*
 * Routes one worker's events, status and frames to the main loop, per channel. openSession stamps
 * a Link with a fresh session number and marks it as the channel's open one. A Link posts events
 * and status to the main run loop, and it passes frames through the channel's FrameRelay. On the
 * main loop, receive and receiveFrame drop anything whose session no longer matches the open one.
 * The endpoint is held weakly in every post, so posts that run after it is gone do nothing.
 */
#include "live/LiveEndpoint.h"

#include <chrono>

#include "foundation/RunLoop.h"
#include "live/FrameRelay.h"
#include "live/LiveVideoView.h"
#include "ui/Image.h"

namespace livevideo {

LiveEndpoint::LiveEndpoint() {
    // One relay per channel, shared with every Link opened on that channel.
    for (auto& relay : relays_) relay = std::make_shared<FrameRelay>();
}

const std::shared_ptr<FrameRelay>& LiveEndpoint::frameRelay(Channel channel) const {
    return relays_[static_cast<size_t>(channel)];
}

std::string LiveEndpoint::describe(const LiveParams& params) {
    std::string text;
    for (const auto& [key, value] : params) {
        if (!text.empty()) text += ' ';
        text += key + "=" + value;
    }
    return text;
}

LiveEndpoint::Link LiveEndpoint::openSession(Channel channel) {
    Link link;
    link.owner_ = weakSelf<LiveEndpoint>();
    link.channel_ = channel;
    // Pre-incremented so the first session is 1; 0 marks a closed channel and an empty Link, and
    // receive rejects it.
    link.session_ = ++lastSession_;
    link.relay_ = frameRelay(channel);
    open_[static_cast<size_t>(channel)] = link.session_;
    return link;
}

void LiveEndpoint::closeSession(Channel channel) {
    open_[static_cast<size_t>(channel)] = 0;
}

bool LiveEndpoint::isOpen(Channel channel) const {
    return open_[static_cast<size_t>(channel)] != 0;
}

void LiveEndpoint::ScriptedSession::begin(const Link& link) {
    link_ = link;
    time_.start();
}

void LiveEndpoint::ScriptedSession::end() {
    link_ = Link();
    time_.stop();
}

bool LiveEndpoint::ScriptedSession::emit(int code, LiveParams params) const {
    // Once the channel is closed, nothing more is posted and the caller learns it from false.
    if (!owner_.isOpen(channel_)) return false;
    link_.event(code, std::move(params));
    return true;
}

bool LiveEndpoint::ScriptedSession::emitStatus(LiveParams params) const {
    if (!owner_.isOpen(channel_)) return false;
    link_.status(std::move(params));
    return true;
}

void LiveEndpoint::Link::event(int code, LiveParams params) const {
    post(*this, Kind::Event, code, std::move(params));
}

void LiveEndpoint::Link::status(LiveParams params) const {
    post(*this, Kind::Status, 0, std::move(params));
}

void LiveEndpoint::Link::frame(image::Bitmap bitmap) const {
    // A Link with no relay drops the frame; when put answers false, a post is already outstanding
    // and will take this newer frame.
    if (!relay_ || !relay_->put(session_, std::move(bitmap))) return;
    // The posted task carries no session; receiveFrame checks the session stored with the frame
    // itself.
    foundation::RunLoop::main().post([owner = owner_, channel = channel_] {
        if (auto self = owner.lock()) self->receiveFrame(channel);
    });
}

void LiveEndpoint::post(const Link& link, Kind kind, int code, LiveParams params) {
    foundation::RunLoop::main().post(
        [owner = link.owner_, channel = link.channel_, session = link.session_, kind, code,
         params = std::move(params)] {
            if (auto self = owner.lock()) self->receive(channel, session, kind, code, params);
        });
}

void LiveEndpoint::receive(Channel channel, std::uint64_t session, Kind kind, int code,
                           const LiveParams& params) {
    // A message from a session that was replaced or closed before it reached the main loop is
    // dropped.
    if (session == 0 || open_[static_cast<size_t>(channel)] != session) return;
    if (kind == Kind::Status) {
        deliverStatus(channel, params);
        return;
    }
    // The session closes before delivery, so the handler already sees the channel closed and any
    // later posts of this session are dropped.
    if (isFinalEvent(channel, code)) {
        closeSession(channel);
        sessionFinished(channel);
    }
    deliverEvent(channel, code, params);
}

void LiveEndpoint::receiveFrame(Channel channel) {
    const auto started = std::chrono::steady_clock::now();
    const auto& relay = frameRelay(channel);
    auto frame = relay->take();
    // A stale frame is still taken, which empties the slot, but it is neither shown nor counted as
    // shown.
    if (!frame || frame->session != open_[static_cast<size_t>(channel)]) return;
    auto view = viewFor(channel);
    if (!view) return;
    view->showFrame(ui::Image::fromBitmap(std::move(frame->bitmap)));
    // The time measured runs from the take through showFrame.
    relay->didShow(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

}  // namespace livevideo
