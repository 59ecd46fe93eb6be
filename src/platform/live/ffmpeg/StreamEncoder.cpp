/*
 * Writes FLV through the media library to an RTMP address or a file. open() checks and fixes the
 * settings, creates the video encoder (plus an AAC one when audio is asked for and available),
 * connects and writes the header. writeVideo() converts one BGRX picture to YUV 4:2:0 and encodes
 * it with its frame index as its timestamp. writeSilenceUntil() encodes whole silent frames up to
 * a given time, and finish() drains both encoders and writes the trailer. headerWritten gates
 * every write, Impl owns and frees every library object, and any failure leaves its text in
 * error().
 */
#include "live/ffmpeg/StreamEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}

#include "live/LiveUrl.h"
#include "live/ffmpeg/FfmpegSupport.h"

namespace livevideo {

struct StreamEncoder::Impl {
    Settings settings;
    Interrupt interrupt;
    std::string error;
    AVFormatContext* output = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* silence = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // samplesWritten is the audio timestamp, in samples, of the next silent frame.
    std::int64_t samplesWritten = 0;
    // bytes is the sum of every encoded packet handed to the writer, used for the bitrate.
    std::uint64_t bytes = 0;
    bool headerWritten = false;

    ~Impl() {
        // The output is closed only if it is still open; avio_closep sets the pointer to null, so
        // a close done by finish() is not repeated.
        if (output && output->pb) avio_closep(&output->pb);
        avformat_free_context(output);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&picture);
        av_frame_free(&silence);
        av_packet_free(&packet);
        sws_freeContext(scaler);
    }

    static int interruptCallback(void* opaque) {
        auto* self = static_cast<Impl*>(opaque);
        // With no interrupt function set, nothing is interrupted.
        return self->interrupt && self->interrupt() ? 1 : 0;
    }

    bool fail(const std::string& what, int code = 0) {
        // fail() stores the message and returns false, so callers can return its result directly.
        // A code of 0 adds no library text.
        error = code ? what + ": " + FfmpegSupport::errorText(code) : what;
        return false;
    }

    bool openVideo() {
        // libx264 is preferred, then any H.264 encoder, then FLV1.
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
        if (!codec) return fail("no video encoder");
        video = avcodec_alloc_context3(codec);
        video->width = settings.width;
        video->height = settings.height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // The time base is one frame, so a picture's pts is simply its frame index.
        video->time_base = AVRational{1, settings.fps};
        video->framerate = AVRational{settings.fps, 1};
        video->gop_size = settings.keyFrameInterval;
        // Without B-frames, packets come out in display order, with no reordering delay.
        video->max_b_frames = 0;
        video->bit_rate = static_cast<std::int64_t>(settings.videoKbps) * 1000;
        video->thread_count = 1;
        // When the format asks for out-of-band codec headers, this flag must be set before the
        // encoder opens.
        if (output->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (std::string(codec->name) == "libx264") {
            // These libx264 options trade compression for speed and output without lookahead
            // delay.
            av_opt_set(video->priv_data, "preset", "ultrafast", 0);
            av_opt_set(video->priv_data, "tune", "zerolatency", 0);
        }
        if (int rc = avcodec_open2(video, codec, nullptr); rc < 0) return fail("cannot open the video encoder", rc);
        videoStream = avformat_new_stream(output, nullptr);
        // The stream parameters are copied after the encoder opens, so they include its headers.
        avcodec_parameters_from_context(videoStream->codecpar, video);
        videoStream->time_base = video->time_base;

        // One picture frame is allocated here and reused for every frame written.
        picture = av_frame_alloc();
        picture->format = video->pix_fmt;
        picture->width = video->width;
        picture->height = video->height;
        if (int rc = av_frame_get_buffer(picture, 0); rc < 0) return fail("no picture buffer", rc);
        // The input is 32-bit pixels of the same size. On a little-endian machine,
        // AV_PIX_FMT_0RGB32 is the byte order B, G, R, X.
        scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_0RGB32, settings.width, settings.height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        return scaler ? true : fail("no colour converter");
    }

    bool openAudio() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        // Without an AAC encoder the stream carries video only, which is not an error.
        if (!codec) return true;  // video alone still plays
        audio = avcodec_alloc_context3(codec);
        // The encoder's first supported sample format is used, with 44.1 kHz mono at 64 kbps.
        audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = 44100;
        av_channel_layout_default(&audio->ch_layout, 1);
        audio->bit_rate = 64000;
        audio->time_base = AVRational{1, audio->sample_rate};
        if (output->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int rc = avcodec_open2(audio, codec, nullptr); rc < 0) return fail("cannot open the audio encoder", rc);
        audioStream = avformat_new_stream(output, nullptr);
        avcodec_parameters_from_context(audioStream->codecpar, audio);
        audioStream->time_base = audio->time_base;

        silence = av_frame_alloc();
        silence->format = audio->sample_fmt;
        silence->sample_rate = audio->sample_rate;
        // Fixed-size encoders need exactly frame_size samples per frame; 1024 is used when the
        // encoder states no size.
        silence->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
        av_channel_layout_copy(&silence->ch_layout, &audio->ch_layout);
        if (int rc = av_frame_get_buffer(silence, 0); rc < 0) return fail("no sound buffer", rc);
        // The buffer is filled with silence once and reused for every audio frame.
        av_samples_set_silence(silence->data, 0, silence->nb_samples, audio->ch_layout.nb_channels, audio->sample_fmt);
        return true;
    }

    // Sends `frame` (null drains) and writes every packet the encoder hands out.
    bool encode(AVCodecContext* encoder, AVStream* stream, AVFrame* frame) {
        // EOF from sending is accepted, so draining an encoder that was already drained does not
        // fail.
        if (int rc = avcodec_send_frame(encoder, frame); rc < 0 && rc != AVERROR_EOF) return fail("encoding failed", rc);
        for (;;) {
            const int rc = avcodec_receive_packet(encoder, packet);
            // EAGAIN means the encoder wants more input, and EOF means it is fully drained.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return fail("encoding failed", rc);
            packet->stream_index = stream->index;
            // Timestamps move from the encoder's time base to the stream's, which the header
            // writer may have changed.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            bytes += static_cast<std::uint64_t>(packet->size);
            const int written = av_interleaved_write_frame(output, packet);
            av_packet_unref(packet);
            if (written < 0) return fail("writing failed", written);
        }
    }
};

StreamEncoder::StreamEncoder() : impl_(std::make_unique<Impl>()) {}

StreamEncoder::~StreamEncoder() = default;

bool StreamEncoder::open(const std::string& address, const Settings& settings, Interrupt interrupt) {
    FfmpegSupport::ensureInitialised();
    Impl& d = *impl_;
    d.settings = settings;
    // Both sides are made even: 641 becomes 640.
    d.settings.width &= ~1;  // 4:2:0 pictures have even sides
    d.settings.height &= ~1;
    d.interrupt = std::move(interrupt);
    const LiveUrl::Scheme scheme = LiveUrl::parse(address);
    // Any other scheme is refused before anything is allocated.
    if (scheme != LiveUrl::Scheme::Rtmp && scheme != LiveUrl::Scheme::File) return d.fail("not an rtmp or file address");
    if (d.settings.width < 16 || d.settings.height < 16 || d.settings.fps <= 0) return d.fail("unusable picture settings");
    const std::string target = LiveUrl::mediaAddress(address);

    // The FLV writer is chosen explicitly, whatever the address's extension.
    if (int rc = avformat_alloc_output_context2(&d.output, nullptr, "flv", target.c_str()); rc < 0 || !d.output) {
        return d.fail("no FLV writer", rc);
    }
    // The interrupt is set before connecting; the same callback is also handed to the I/O open
    // below.
    d.output->interrupt_callback = AVIOInterruptCB{&Impl::interruptCallback, &d};
    d.packet = av_packet_alloc();
    if (!d.openVideo()) return false;
    if (settings.audio && !d.openAudio()) return false;

    AVDictionary* ioOptions = nullptr;
    av_dict_set(&ioOptions, "protocol_whitelist", LiveUrl::protocolWhitelist(scheme), 0);
    // Connecting uses the interrupt callback, so a stop can cut a hanging connect short.
    const int opened = avio_open2(&d.output->pb, target.c_str(), AVIO_FLAG_WRITE, &d.output->interrupt_callback, &ioOptions);
    av_dict_free(&ioOptions);
    if (opened < 0) return d.fail("cannot connect", opened);

    AVDictionary* muxOptions = nullptr;
    // With no_duration_filesize, the writer does not go back at the end to fill in the duration
    // and file size.
    if (scheme == LiveUrl::Scheme::Rtmp || !settings.statesLength) {
        av_dict_set(&muxOptions, "flvflags", "no_duration_filesize", 0);
    }
    const int header = avformat_write_header(d.output, &muxOptions);
    av_dict_free(&muxOptions);
    if (header < 0) return d.fail("the stream header was refused", header);
    // Only from here on do writeVideo, writeSilenceUntil and finish do any work.
    d.headerWritten = true;
    return true;
}

bool StreamEncoder::writeVideo(const std::uint8_t* bgrx, int stride, std::int64_t frameIndex) {
    Impl& d = *impl_;
    if (!d.headerWritten) return d.fail("not open");
    // The encoder may still hold the previous picture. Making the frame writable keeps the new
    // picture from overwriting it.
    if (int rc = av_frame_make_writable(d.picture); rc < 0) return d.fail("no picture buffer", rc);
    const std::uint8_t* planes[1] = {bgrx};
    const int strides[1] = {stride};
    // The caller's buffer must hold settings.height rows of BGRX at the given stride.
    sws_scale(d.scaler, planes, strides, 0, d.settings.height, d.picture->data, d.picture->linesize);
    // The frame index is the timestamp, in the 1/fps time base.
    d.picture->pts = frameIndex;
    return d.encode(d.video, d.videoStream, d.picture);
}

bool StreamEncoder::writeSilenceUntil(double seconds) {
    Impl& d = *impl_;
    if (!d.headerWritten) return d.fail("not open");
    if (!d.audio) return true;
    // The target is in samples: 1.0 s at 44100 Hz is 44100. With 1024-sample frames, 43 frames
    // (44032 samples) go out, and the remainder waits for the next call.
    const auto target = static_cast<std::int64_t>(seconds * d.audio->sample_rate);
    while (d.samplesWritten + d.silence->nb_samples <= target) {
        if (int rc = av_frame_make_writable(d.silence); rc < 0) return d.fail("no sound buffer", rc);
        d.silence->pts = d.samplesWritten;
        d.samplesWritten += d.silence->nb_samples;
        if (!d.encode(d.audio, d.audioStream, d.silence)) return false;
    }
    return true;
}

bool StreamEncoder::finish() {
    Impl& d = *impl_;
    if (!d.headerWritten) return d.fail("not open");
    // headerWritten is cleared first, so no write follows and a second finish() reports "not
    // open".
    d.headerWritten = false;
    // Draining sends a null frame to each encoder, video first, so held-back packets are written
    // before the trailer.
    bool ok = d.encode(d.video, d.videoStream, nullptr);
    if (ok && d.audio) ok = d.encode(d.audio, d.audioStream, nullptr);
    if (ok) {
        if (int rc = av_write_trailer(d.output); rc < 0) ok = d.fail("writing the trailer failed", rc);
    }
    // The connection is closed even after a failed drain or trailer. A closing error is reported
    // only when nothing failed before it.
    if (int rc = avio_closep(&d.output->pb); rc < 0 && ok) ok = d.fail("closing failed", rc);
    return ok;
}

const std::string& StreamEncoder::error() const {
    return impl_->error;
}

std::string StreamEncoder::videoCodec() const {
    // The name is empty before the video encoder is created.
    return impl_->video && impl_->video->codec ? impl_->video->codec->name : "";
}

std::uint64_t StreamEncoder::bytesWritten() const {
    return impl_->bytes;
}

}  // namespace livevideo
