#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/Object.h"
#include "image/Bitmap.h"
#include "live/LiveEvents.h"
#include "live/RunningTime.h"

namespace livevideo {

class FrameRelay;
class LiveVideoView;

// What players and publishers share: sessions and the way their news reaches the main loop.
//
// An endpoint has up to three channels (a player's playback, a publisher's push and its
// preview), each with at most one open session. Opening a session gives a Link, the only thing
// a worker thread holds: it raises events and statuses and hands over frames. Everything a
// link sends runs on a later main-loop turn and only while its session is still the open one
// and the endpoint is alive, so nothing arrives inside the call that caused it, after the
// session was closed, or after the endpoint died. A final event (isFinalEvent) closes its
// session on arrival.
//
// Frames go through the channel's FrameRelay: one waiting frame and one outstanding hand-over
// at most, however slow the main loop is.
class LiveEndpoint : public foundation::Object {
public:
    enum class Channel { Play = 0, Push = 1, Preview = 2 };

    // A worker's handle on its session. Copyable; usable from any thread.
    class Link {
    public:
        Link() = default;
        void event(int code, LiveParams params = {}) const;
        void status(LiveParams params) const;
        // Hands a frame (RGBA) over to the channel's video view.
        void frame(image::Bitmap bitmap) const;
        std::uint64_t session() const { return session_; }
        // The relay the frames go through (for statistics).
        const std::shared_ptr<FrameRelay>& relay() const { return relay_; }

    private:
        friend class LiveEndpoint;
        std::weak_ptr<LiveEndpoint> owner_;
        Channel channel_ = Channel::Play;
        std::uint64_t session_ = 0;
        std::shared_ptr<FrameRelay> relay_;
    };

    // The channel's frame relay (statistics; lives as long as the endpoint).
    const std::shared_ptr<FrameRelay>& frameRelay(Channel channel) const;

protected:
    LiveEndpoint();

    // What a scripted double (no threads, no media) keeps of a channel's session: the link the
    // test raises events through, and the time sessions ran on the main loop's clock.
    // begin/end go in the double's begin.../end... overrides, which the base class calls
    // whenever a session opens or closes.
    class ScriptedSession {
    public:
        ScriptedSession(const LiveEndpoint& owner, Channel channel) : owner_(owner), channel_(channel) {}
        void begin(const Link& link);
        void end();
        // Raises an event (or a status) of the open session on the next main-loop turn; false,
        // and nothing is sent, when the channel has no open session.
        bool emit(int code, LiveParams params) const;
        bool emitStatus(LiveParams params) const;
        // Seconds spent in sessions so far, the open one included.
        double runningTime() const { return time_.total(); }

    private:
        const LiveEndpoint& owner_;
        Channel channel_;
        Link link_;
        RunningTime time_;
    };

    // "key=value key=value" for the log.
    static std::string describe(const LiveParams& params);

    // Main loop. Opens a new session on the channel (closing the open one) and returns its link.
    Link openSession(Channel channel);
    void closeSession(Channel channel);
    bool isOpen(Channel channel) const;

    // Main loop, for events and statuses of the open session.
    virtual void deliverEvent(Channel channel, int code, const LiveParams& params) = 0;
    virtual void deliverStatus(Channel channel, const LiveParams& params) = 0;
    // Whether the event ends its session; sessionFinished then runs before the delivery.
    virtual bool isFinalEvent(Channel channel, int code) const = 0;
    virtual void sessionFinished(Channel channel) = 0;
    // Where the channel's frames are shown (null: dropped).
    virtual std::shared_ptr<LiveVideoView> viewFor(Channel channel) const = 0;

private:
    enum class Kind { Event, Status };
    static void post(const Link& link, Kind kind, int code, LiveParams params);
    void receive(Channel channel, std::uint64_t session, Kind kind, int code, const LiveParams& params);
    void receiveFrame(Channel channel);

    static constexpr size_t kChannels = 3;
    std::array<std::uint64_t, kChannels> open_{};  // 0: no open session
    std::uint64_t lastSession_ = 0;
    std::array<std::shared_ptr<FrameRelay>, kChannels> relays_;
};

}  // namespace livevideo
