#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace livevideo {

// Encodes pictures (and silence) and writes them as an FLV stream: to an RTMP server when
// pushing, to a file for test clips. Video is H.264 through libx264 (any other H.264 encoder
// the library offers, else FLV1 when there is none); sound is AAC silence, mono 44.1 kHz. One
// thread at a time.
class StreamEncoder {
public:
    struct Settings {
        int width = 360;
        int height = 640;
        int fps = 20;
        int videoKbps = 700;
        int keyFrameInterval = 20;  // frames
        bool audio = true;
        // Off: the FLV header states neither duration nor size (never stated to an RTMP server,
        // where the stream has no end in advance).
        bool statesLength = true;
    };
    // Polled while connecting and writing; true aborts the blocking operation.
    using Interrupt = std::function<bool()>;

    StreamEncoder();
    ~StreamEncoder();
    StreamEncoder(const StreamEncoder&) = delete;
    StreamEncoder& operator=(const StreamEncoder&) = delete;

    // Connects to (or creates) `address`, an rtmp or file address that LiveUrl accepts, and
    // writes the stream header. False with error() when that fails.
    bool open(const std::string& address, const Settings& settings, Interrupt interrupt = {});
    // Encodes one picture (32-bit pixels, blue-green-red-x in memory, width x height of the
    // settings, rows `stride` bytes apart) as frame number `frameIndex` (1/fps units; numbers
    // must grow) and writes what the encoder hands out.
    bool writeVideo(const std::uint8_t* bgrx, int stride, std::int64_t frameIndex);
    // Writes silence up to `seconds` of stream time.
    bool writeSilenceUntil(double seconds);
    // Drains the encoders, writes the trailer and closes the output.
    bool finish();

    const std::string& error() const;
    // The video encoder's name ("libx264"...); empty before open.
    std::string videoCodec() const;
    // Bytes of encoded packets written so far.
    std::uint64_t bytesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace livevideo
