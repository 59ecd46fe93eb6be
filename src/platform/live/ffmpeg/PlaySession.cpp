/*
 * Runs one playback on the worker thread. run() loops over connection attempts, and each
 * playOnce() opens the input, picks the best video stream, decodes it and hands RGBA bitmaps
 * through the link. The media library calls interrupted() from inside its blocking calls, and that
 * is where stop, the connect and read time-outs and the stall watch are checked. Attempt owns
 * every library object of one attempt, so any early return from playOnce frees them all. Between
 * attempts run() waits with doubling delays, pace() spaces frames to their timestamps when pacing
 * is on, and reportStatus() sends counts once a second.
 */
#include "live/ffmpeg/PlaySession.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "live/FrameRelay.h"
#include "live/LiveUrl.h"
#include "live/ffmpeg/FfmpegSupport.h"

namespace livevideo {

namespace {

// These convert between clock durations and seconds as a double, the unit the config's time-outs
// and intervals use.
double seconds(StopSignal::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

StopSignal::Clock::duration span(double s) {
    return std::chrono::duration_cast<StopSignal::Clock::duration>(std::chrono::duration<double>(s));
}

}  // namespace

// What one connection attempt owns; freed when the attempt ends.
struct PlaySession::Attempt {
    AVFormatContext* input = nullptr;
    AVCodecContext* decoder = nullptr;
    // The packet and frame are allocated on construction, and the destructor frees them even when
    // the attempt fails before using them.
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    // videoIndex stays -1 until a video stream is chosen. width and height hold the size of the
    // last shown frame for the status report, and are 0 before any frame.
    int videoIndex = -1;
    int width = 0;
    int height = 0;

    // The scratch buffer is reused across frames, so it only reallocates when the picture needs
    // more room than before.
    std::vector<std::uint8_t> scratch;

    // The frame as RGBA. The converter writes whole vector blocks, past the end of a row and
    // of the picture, so it fills a padded buffer that is then copied out row by row.
    image::Bitmap convert(const AVFrame* f) {
        const int rowBytes = f->width * 4;
        // Each row is rounded up to a multiple of 64 bytes. A 100-pixel frame has 400 bytes a row,
        // padded to 448.
        const int stride = (rowBytes + 63) & ~63;
        // One spare row gives the converter room to write past the last row.
        scratch.resize(static_cast<size_t>(stride) * (f->height + 1));
        std::uint8_t* planes[1] = {scratch.data()};
        const int strides[1] = {stride};
        sws_scale(scaler, f->data, f->linesize, 0, f->height, planes, strides);
        image::Bitmap bitmap(f->width, f->height);
        // The padding is dropped here: each row is copied into the tightly packed bitmap at width
        // times 4 bytes a row.
        for (int y = 0; y < f->height; ++y) {
            std::memcpy(bitmap.rgba().data() + static_cast<size_t>(y) * rowBytes,
                        scratch.data() + static_cast<size_t>(y) * stride, static_cast<size_t>(rowBytes));
        }
        return bitmap;
    }

    ~Attempt() {
        // The library's free functions take pointers to pointers and accept null, so a partly
        // set-up attempt is freed the same way as a complete one.
        avformat_close_input(&input);
        avcodec_free_context(&decoder);
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
    }
};

PlaySession::PlaySession(LiveEndpoint::Link link, std::string url, LivePlayType type, LivePlayConfig config)
    : link_(std::move(link)), url_(std::move(url)), shownUrl_(LiveUrl::shown(url_)), type_(type), config_(config) {
    // For a file, pacing follows realtimeFiles. Any other input is paced only when automatic cache
    // adjustment is off.
    paced_ = type_ == LivePlayType::File ? config_.realtimeFiles : !config_.enableAutoAdjustCacheTime;
}

void PlaySession::run() {
    FfmpegSupport::ensureInitialised();
    // The stall clock starts here, so Buffering can fire after stallTimeout even if the first
    // connection never shows video.
    lastVideo_ = Clock::now();
    int failures = 0;
    for (;;) {
        bool showed = false;
        const Outcome outcome = playOnce(showed);
        // A stop outranks every outcome, so no event follows a stop, not even StreamEnded.
        if (outcome == Outcome::Stopped || stop_.requested()) return;
        if (outcome == Outcome::Ended) {
            link_.event(PlayEvent::StreamEnded, {{LiveParam::Url, shownUrl_}});
            return;
        }
        // Frames flowed: the connection worked, so the count starts again. Not when the input
        // simply ran out: each replay of a finite source shows frames too.
        if (showed && outcome == Outcome::Failed) failures = 0;
        // Buffering is raised once per spell; watchStall may already have raised it during the
        // attempt.
        if (!buffering_) {
            buffering_ = true;
            link_.event(PlayEvent::Buffering, {{LiveParam::Message, lastError_}});
        }
        // failures counts the retries already made. With connectRetryCount 3, three Reconnecting
        // events go out and the fourth loss raises ConnectFailed; with 0, the first loss fails at
        // once.
        if (failures >= config_.connectRetryCount) {
            link_.event(PlayEvent::ConnectFailed, {{LiveParam::Message, lastError_}, {LiveParam::Url, shownUrl_}});
            return;
        }
        ++failures;
        // The delay doubles with each retry up to maxRetryInterval, and negative settings count as
        // 0. An interval of 1 and a cap of 5 give 1, 2, 4, 5, 5 seconds.
        const double delay = std::min(std::max(config_.maxRetryInterval, 0.0),
                                      std::max(config_.connectRetryInterval, 0.0) * std::pow(2.0, failures - 1));
        link_.event(PlayEvent::Reconnecting, {{LiveParam::Attempt, std::to_string(failures)},
                                              {LiveParam::Retries, std::to_string(config_.connectRetryCount)},
                                              {LiveParam::Delay, std::to_string(delay)},
                                              {LiveParam::Message, lastError_}});
        // The session leaves when the wait reports false; otherwise the next attempt starts after
        // the full delay.
        if (!stop_.waitFor(delay)) return;
    }
}

// The library calls this from within its blocking calls on the worker thread, so the stall watch
// keeps running while no packet arrives. timedOut_ marks an interrupt caused by a time-out, which
// failed() turns into a "timed out" message.
bool PlaySession::interrupted() {
    if (stop_.requested()) return true;
    const auto now = Clock::now();
    watchStall(now);
    // The Opening phase lasts until the decoder is open, so stream probing also counts against
    // connectTimeout.
    if (phase_ == Phase::Opening && seconds(now - attemptStart_) > config_.connectTimeout) {
        timedOut_ = true;
        return true;
    }
    // lastData_ moves with each packet read, so a server that sends nothing for readTimeout counts
    // as a dropped connection.
    if (phase_ == Phase::Reading && seconds(now - lastData_) > config_.readTimeout) {
        timedOut_ = true;
        return true;
    }
    return false;
}

void PlaySession::watchStall(Clock::time_point now) {
    // The check compares against the last shown video frame, not the last packet, so audio packets
    // alone do not hold off Buffering.
    if (buffering_ || seconds(now - lastVideo_) <= config_.stallTimeout) return;
    buffering_ = true;
    link_.event(PlayEvent::Buffering, {{LiveParam::Message, "no video for a while"}});
}

PlaySession::Outcome PlaySession::playOnce(bool& showed) {
    phase_ = Phase::Opening;
    // These are reset for each attempt, so the time-outs, the key-frame event and the pacing all
    // start fresh.
    attemptStart_ = lastData_ = Clock::now();
    timedOut_ = false;
    paceSet_ = false;
    // failed() reports Stopped when a stop caused the error, so a stop never shows as a failure.
    // Otherwise it records the message that Buffering, Reconnecting and ConnectFailed carry.
    const auto failed = [&](const std::string& what, int code) {
        if (stop_.requested()) return Outcome::Stopped;
        lastError_ = timedOut_ ? what + ": timed out" : code ? what + ": " + FfmpegSupport::errorText(code) : what;
        return Outcome::Failed;
    };

    Attempt attempt;
    attempt.input = avformat_alloc_context();
    // The callback receives this session as its opaque pointer. It is set before opening, so the
    // connect itself can be interrupted.
    attempt.input->interrupt_callback = AVIOInterruptCB{
        [](void* opaque) { return static_cast<PlaySession*>(opaque)->interrupted() ? 1 : 0; }, this};
    AVDictionary* options = nullptr;
    // The whitelist allows only the protocols that LiveUrl lists for this address's scheme.
    av_dict_set(&options, "protocol_whitelist", LiveUrl::protocolWhitelist(LiveUrl::parse(url_)), 0);
    // Probing is limited to one second of media; the option is given in microseconds.
    av_dict_set(&options, "analyzeduration", "1000000", 0);
    av_dict_set(&options, "fpsprobesize", "0", 0);
    // The library opens the media address; shownUrl_ only ever goes into events.
    const std::string address = LiveUrl::mediaAddress(url_);
    const int opened = avformat_open_input(&attempt.input, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return failed("cannot open", opened);
    // Connected is raised as soon as the input opens, before its streams are probed.
    link_.event(PlayEvent::Connected, {{LiveParam::Url, shownUrl_}});

    if (int rc = avformat_find_stream_info(attempt.input, nullptr); rc < 0) return failed("no stream information", rc);
    const AVCodec* codec = nullptr;
    attempt.videoIndex = av_find_best_stream(attempt.input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (attempt.videoIndex < 0 || !codec) return failed("no video stream", 0);
    AVStream* stream = attempt.input->streams[attempt.videoIndex];
    attempt.decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(attempt.decoder, stream->codecpar);
    // A single decoding thread avoids frame threading, which holds back one frame per extra
    // thread.
    attempt.decoder->thread_count = 1;
    if (int rc = avcodec_open2(attempt.decoder, codec, nullptr); rc < 0) return failed("cannot decode the video", rc);

    phase_ = Phase::Reading;
    // The first status goes out one second after reading starts.
    statusDue_ = Clock::now() + std::chrono::seconds(1);
    bool keySeen = false;
    // Decodes what the decoder has ready; false when stopped.
    const auto drain = [&]() {
        while (avcodec_receive_frame(attempt.decoder, attempt.frame) == 0) {
            const AVFrame* f = attempt.frame;
            const int width = f->width;
            const int height = f->height;
            // A frame without a timestamp counts as stream time 0, which the pacer may then treat
            // as a jump.
            const double pts = f->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : f->best_effort_timestamp * av_q2d(stream->time_base);
            // Pacing comes before conversion, so a frame waits for its time and is then handed
            // over at once.
            if (!pace(pts)) return false;
            // The converter is reused while the size and pixel format stay the same; a change
            // mid-stream builds a new one.
            attempt.scaler = sws_getCachedContext(attempt.scaler, width, height, static_cast<AVPixelFormat>(f->format),
                                                  width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            // A frame that cannot be converted is dropped, and draining goes on with the next.
            if (!attempt.scaler || width <= 0 || height <= 0) {
                av_frame_unref(attempt.frame);
                continue;
            }
            link_.frame(attempt.convert(f));
            av_frame_unref(attempt.frame);
            attempt.width = width;
            attempt.height = height;
            lastVideo_ = Clock::now();
            ++statusFrames_;
            showed = true;
            // Playing goes out for the first frame of the session and for the first frame after
            // each Buffering.
            if (buffering_ || !shownAny_) {
                buffering_ = false;
                shownAny_ = true;
                link_.event(PlayEvent::Playing, {{LiveParam::Width, std::to_string(width)},
                                                 {LiveParam::Height, std::to_string(height)}});
            }
        }
        return true;
    };

    for (;;) {
        const int read = av_read_frame(attempt.input, attempt.packet);
        if (read < 0) {
            if (stop_.requested()) return Outcome::Stopped;
            if (read != AVERROR_EOF) return failed("reading failed", read);
            // A file, or an input that states its duration, has come to its end; for any other
            // the connection has dropped, however cleanly.
            const bool knownLength = type_ == LivePlayType::File || attempt.input->duration > 0;
            // Outcome RanOut keeps this case apart from Failed, so run() does not reset the retry
            // count for it, while the message still says the stream ended.
            if (!knownLength) {
                const Outcome dropped = failed("the stream ended", 0);
                return dropped == Outcome::Failed ? Outcome::RanOut : dropped;
            }
            // A null packet puts the decoder into drain mode, so frames it still holds are shown
            // before StreamEnded.
            avcodec_send_packet(attempt.decoder, nullptr);
            return drain() ? Outcome::Ended : Outcome::Stopped;
        }
        const auto now = Clock::now();
        lastData_ = now;
        // Every packet counts towards the bitrate, audio included, but only video packets reach
        // the decoder.
        statusBytes_ += static_cast<std::uint64_t>(attempt.packet->size);
        if (attempt.packet->stream_index == attempt.videoIndex) {
            // FirstKeyFrame is raised once per attempt, on the first video packet flagged as a key
            // frame.
            if (!keySeen && (attempt.packet->flags & AV_PKT_FLAG_KEY)) {
                keySeen = true;
                link_.event(PlayEvent::FirstKeyFrame, {});
            }
            avcodec_send_packet(attempt.decoder, attempt.packet);
        }
        av_packet_unref(attempt.packet);
        // The decoder is drained after every packet, so each frame is shown as soon as it is
        // ready.
        if (!drain()) return Outcome::Stopped;
        watchStall(Clock::now());
        reportStatus(Clock::now(), attempt);
        if (stop_.requested()) return Outcome::Stopped;
    }
}

bool PlaySession::pace(double streamSeconds) {
    // Without pacing, frames go out as soon as they are decoded.
    if (!paced_) return !stop_.requested();
    const auto now = Clock::now();
    // The first frame of an attempt fixes the mapping from stream time to wall time and is shown
    // at once.
    if (!paceSet_) {
        paceSet_ = true;
        paceBase_ = streamSeconds;
        paceStart_ = now;
        return !stop_.requested();
    }
    // With a base of 10 s at wall time t0, a frame at 10.04 s is due 40 ms after t0.
    const auto due = paceStart_ + span(streamSeconds - paceBase_);
    // Far behind (a stall) or a jump in the timestamps: start the spacing again from here.
    if (due < now - std::chrono::seconds(1) || due > now + std::chrono::seconds(5)) {
        paceBase_ = streamSeconds;
        paceStart_ = now;
        return !stop_.requested();
    }
    // The wait's result is returned as is: false when the session stops during the wait.
    return stop_.waitUntil(due);
}

void PlaySession::reportStatus(Clock::time_point now, const Attempt& attempt) {
    if (now < statusDue_) return;
    // window is the real time since the last report. If the check ran 0.5 s late, the counts are
    // divided by 1.5, so 45 frames give 30 fps.
    const double window = 1.0 + seconds(now - statusDue_);
    link_.status({{LiveParam::Width, std::to_string(attempt.width)},
                  {LiveParam::Height, std::to_string(attempt.height)},
                  {LiveParam::Fps, std::to_string(static_cast<int>(std::lround(statusFrames_ / window)))},
                  {LiveParam::Kbps, std::to_string(static_cast<std::uint64_t>(statusBytes_ * 8 / 1000 / window))},
                  {LiveParam::Codec, attempt.decoder && attempt.decoder->codec ? attempt.decoder->codec->name : ""},
                  {LiveParam::Dropped, std::to_string(link_.relay() ? link_.relay()->stats().dropped : 0)}});
    // The next report is due one second after this one, not after the old due time, so late checks
    // do not pile up.
    statusDue_ = now + std::chrono::seconds(1);
    statusBytes_ = 0;
    statusFrames_ = 0;
}

}  // namespace livevideo
