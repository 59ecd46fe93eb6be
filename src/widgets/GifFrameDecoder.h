#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "image/GifImageSource.h"

namespace ui {
class Image;
}

namespace widgets {

// Decodes the frames of one playing GIF off the main loop, for XJGIFImageView: a full-screen
// frame takes milliseconds to decode and copy, which the main loop must not spend.
//
// The main loop asks for a frame (request); a job on foundation::GlobalQueue decodes it from the
// source into an image ready to show and hands it back through a one-slot relay: a frame the main
// loop has not taken yet is replaced by the next one, and at most one hand-over post (`ready`,
// run on the main loop) is outstanding, however slow either side is. Requests take one slot too:
// a request that has not started is replaced by the next, so a decoder slower than the frames
// skips them instead of queueing them. One job at a time uses the source.
//
// close() ends it: nothing further is decoded or handed over, and the source is released once no
// job uses it. Thread-safe.
class GifFrameDecoder : public std::enable_shared_from_this<GifFrameDecoder> {
public:
    struct Frame {
        std::uint64_t index = 0;
        std::shared_ptr<ui::Image> image;  // null when the frame could not be decoded
    };
    struct Stats {
        std::uint64_t requested = 0;
        std::uint64_t decoded = 0;
        std::uint64_t requestsReplaced = 0;  // asked for, replaced before a job started on them
        std::uint64_t framesReplaced = 0;    // decoded, replaced before the main loop took them
    };

    // `ready` runs on the main loop when a frame waits to be taken.
    static std::shared_ptr<GifFrameDecoder> make(std::unique_ptr<image::GifImageSource> source,
                                                 std::function<void()> ready);

    // Main loop: decode frame `index` next.
    void request(std::uint64_t index);
    // Main loop: the decoded frame waiting, if any.
    std::optional<Frame> take();
    void close();

    // Frames asked for and not decoded yet (0 or 1), and decoded and not taken yet (0 or 1).
    int pendingRequests() const;
    int waitingFrames() const;
    Stats stats() const;
    // The open source (null once closed): tests read what it decoded.
    image::GifImageSource* source() const;

    GifFrameDecoder(std::unique_ptr<image::GifImageSource> source, std::function<void()> ready);

private:
    void run();

    mutable std::mutex mutex_;
    std::unique_ptr<image::GifImageSource> source_;
    std::function<void()> ready_;
    std::optional<std::uint64_t> wanted_;
    std::optional<Frame> slot_;
    bool running_ = false;
    bool posted_ = false;
    bool closed_ = false;
    Stats stats_;
};

}  // namespace widgets
