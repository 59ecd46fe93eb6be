#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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
// The frames the view stops showing come back through retire(): the job drops them, so the
// main loop never frees a frame's pixels (several megabytes for a full-screen frame: returning
// them to the system can take milliseconds). A frame retired while no job runs waits for the
// next request's job.
//
// The frames' pixels live in buffers the decoder keeps for reuse: once the last reference to a
// frame goes (in the job, for a retired frame), its buffer goes back to the decoder, and the next
// frame is written into it. Playing, the process neither allocates nor frees a frame's pixels
// (mapping and unmapping megabytes, with the page faults and the other threads' address caches
// flushed that go with it, slowed the main loop down as well); at most kSpareBuffers wait.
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
    // Main loop: `object` (a frame no longer shown, or one not drawn) is released by a job.
    void retire(std::shared_ptr<const void> object);
    void close();

    // Frames asked for and not decoded yet (0 or 1), and decoded and not taken yet (0 or 1).
    int pendingRequests() const;
    int waitingFrames() const;
    // Objects retired and not released by a job yet.
    std::size_t retiredObjects() const;
    // Frame buffers decoded into since the start, and those of them that were new allocations.
    struct Buffers {
        std::uint64_t used = 0;
        std::uint64_t allocated = 0;
    };
    Buffers buffers() const;

    static constexpr std::size_t kSpareBuffers = 2;
    Stats stats() const;
    // The open source (null once closed): tests read what it decoded.
    image::GifImageSource* source() const;

    GifFrameDecoder(std::unique_ptr<image::GifImageSource> source, std::function<void()> ready);

private:
    class BufferPool;

    void run();
    // A frame's bitmap in a buffer that returns to the pool when the last reference goes.
    std::shared_ptr<const image::Bitmap> pooled(std::unique_ptr<image::Bitmap> buffer) const;

    mutable std::mutex mutex_;
    std::unique_ptr<image::GifImageSource> source_;
    std::function<void()> ready_;
    std::optional<std::uint64_t> wanted_;
    std::optional<Frame> slot_;
    std::vector<std::shared_ptr<const void>> retired_;
    bool running_ = false;
    bool posted_ = false;
    bool closed_ = false;
    Stats stats_;
    std::shared_ptr<BufferPool> pool_;
};

}  // namespace widgets
