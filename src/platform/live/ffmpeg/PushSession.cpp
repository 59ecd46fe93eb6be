/*
 * Runs one push on the worker thread. run() clamps the config into encoder settings and opens the
 * StreamEncoder with an interrupt that depends on whether connecting has finished. It then writes
 * one synthetic picture per frame slot, plus audio silence to match, until it is stopped or a
 * write fails. Frame slots are fixed against the start time, so a loop that falls behind skips
 * ahead rather than sending a burst. interrupted() gives a stopped, connected stream kClosingGrace
 * seconds to close before the library's blocking calls are cut off.
 */
#include "live/ffmpeg/PushSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "live/LiveUrl.h"
#include "live/ffmpeg/StreamEncoder.h"

namespace livevideo {

namespace {

// How long a stop waits for the stream to close properly.
constexpr double kClosingGrace = 1.0;

}  // namespace

PushSession::PushSession(LiveEndpoint::Link link, std::string url, const LivePushConfig& config,
                         SyntheticCamera::Options camera)
    : link_(std::move(link)), url_(std::move(url)), config_(config), camera_(std::move(camera)) {}

bool PushSession::interrupted() const {
    // Nothing interrupts before a stop. After one, the library may keep working for kClosingGrace
    // seconds so that finish() can send the stream's end.
    if (!stop_.requested()) return false;
    return std::chrono::duration<double>(StopSignal::Clock::now() - stop_.requestedAt()).count() > kClosingGrace;
}

void PushSession::run() {
    const std::string shownUrl = LiveUrl::shown(url_);
    StreamEncoder::Settings settings;
    // Each side is at least 16 and even: 641 becomes 640, and 10 becomes 16.
    settings.width = std::max(16, config_.videoWidth) & ~1;
    settings.height = std::max(16, config_.videoHeight) & ~1;
    settings.fps = std::clamp(config_.fps, 1, 60);
    settings.videoKbps = std::max(50, config_.videoKbps);
    // The key-frame interval in seconds becomes a count of frames: 2 s at 30 fps gives 60, and the
    // count is at least 1.
    settings.keyFrameInterval = std::max(1, static_cast<int>(std::lround(config_.keyFrameInterval * settings.fps)));
    // The camera draws at the encoder's size, so the encoder's converter only changes the pixel
    // format.
    camera_.width = settings.width;
    camera_.height = settings.height;

    // Connecting stops at once on a stop request; once connected, closing gets its grace.
    bool connected = false;  // outlives the encoder, whose callback reads it
    StreamEncoder encoder;
    // While connecting, a stop interrupts at once; once connected, the grace period applies.
    const auto interrupt = [this, &connected] { return connected ? interrupted() : stop_.requested(); };
    if (!encoder.open(url_, settings, interrupt)) {
        // A failure caused by a stop raises no event.
        if (!stop_.requested()) {
            link_.event(PushEvent::PushFailed, {{LiveParam::Message, encoder.error()}, {LiveParam::Url, shownUrl}});
        }
        return;
    }
    connected = true;
    link_.event(PushEvent::PushStarted, {{LiveParam::Url, shownUrl}, {LiveParam::Codec, encoder.videoCodec()}});

    SyntheticCamera camera(camera_);
    using Clock = StopSignal::Clock;
    const auto start = Clock::now();
    // Frame n is due n/fps seconds after the start, so the spacing does not drift over time.
    const auto frameTime = [&](std::int64_t frame) {
        return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                           static_cast<double>(frame) / settings.fps));
    };
    std::int64_t frame = 0;
    auto statusDue = start + std::chrono::seconds(1);
    std::int64_t sent = 0;
    std::int64_t sentAtStatus = 0;
    std::uint64_t bytesAtStatus = 0;
    // The loop leaves when the wait until the frame's slot reports false.
    while (stop_.waitUntil(frameTime(frame))) {
        const SyntheticPicture& picture = camera.capture();
        const bool written = encoder.writeVideo(picture.bgrx(), picture.stride(), frame) &&
                             encoder.writeSilenceUntil(static_cast<double>(frame + 1) / settings.fps);
        if (!written) {
            if (!stop_.requested()) {
                link_.event(PushEvent::ConnectionClosed, {{LiveParam::Message, encoder.error()}, {LiveParam::Url, shownUrl}});
            }
            return;
        }
        ++sent;
        // Behind time (a slow connection): skip the frames that are already late.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // At 30 fps, if 0.5 s has passed after frame 10, the next frame is 15 rather than 11.
        frame = std::max(frame + 1, static_cast<std::int64_t>(elapsed * settings.fps));
        if (Clock::now() >= statusDue) {
            // The Fps value is the number of frames actually sent since the last report.
            link_.status({{LiveParam::Fps, std::to_string(sent - sentAtStatus)},
                          {LiveParam::Kbps, std::to_string((encoder.bytesWritten() - bytesAtStatus) * 8 / 1000)},
                          {LiveParam::Codec, encoder.videoCodec()},
                          {LiveParam::Camera, camera.isFront() ? "front" : "back"},
                          {LiveParam::Width, std::to_string(settings.width)},
                          {LiveParam::Height, std::to_string(settings.height)}});
            sentAtStatus = sent;
            bytesAtStatus = encoder.bytesWritten();
            // The due time moves by whole seconds from the start, so a report that runs late is
            // followed quickly by the next.
            statusDue += std::chrono::seconds(1);
        }
    }
    // Stopped: close the stream properly, so viewers hear of its end at once.
    encoder.finish();
}

}  // namespace livevideo
