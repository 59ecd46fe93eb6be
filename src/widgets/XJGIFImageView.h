#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RunLoopMode.h"
#include "image/GifImageSource.h"
#include "ui/ImageView.h"
#include "widgets/GifFrameDecoder.h"

namespace widgets {

// An image view that plays an animated GIF frame by frame on the shared display link of
// XJGIFManager. The full-screen gift player gives it a GIF's bytes and an end block.
//
// Start: the source opens on the background queue (gifData when set, else the file at
// gifPath); registration (the view joins the manager's list, takes the source and reads the
// frame count and frame 0's pixel size) comes back on the main loop. A start that opens a
// source makes the display link at once, in the caller's mode, so it may run before the
// source is there; ticks do nothing until then; registration makes sure the link runs, as
// another view's stop may have ended it meanwhile. A view that is already registered opens
// nothing: registration lasts for the view's life, so a stopped view does not play again. A
// start that opens nothing (no data and no path, or a view already registered) makes no link
// unless a registered view plays: the link never ticks for nothing. A source with no frame,
// or a frame whose properties cannot be read, counts as no source: nothing plays, the end
// block never runs, and the link stops unless another view plays.
//
// Tick (play), with n frames, k = index and t = timestamp (a 32-bit float, as the arithmetic
// below depends on its rounding): d = the delay of frame min(k + 1, n - 1); while t < d the
// tick adds the link's frame duration to t; otherwise k advances. When k reaches n the end
// block runs (each time it does) and k stays n with t kept, so the next tick wraps to frame
// (n + 1) mod n at once. Any other advance decodes frame k mod n from the source (one frame:
// the source keeps a running canvas), makes it the layer's contents, drops its own reference
// and sets t to 0. So the first advance draws frame 1, and frame k shows for the delay of
// frame min(k + 1, n - 1).
//
// Frames are decoded off the main loop (GifFrameDecoder): the frame the next advance draws is
// asked for as soon as the one before it is drawn (at registration, frame 1), decoded on the
// background queue and handed back through a one-slot relay, so an advance only puts a decoded
// image in the layer. A frame not decoded by its advance is late: it is drawn when it comes while
// it is still the current frame, and skipped when the view has moved on; requests and decoded
// frames never queue (one of each waits at most). The delays and frame 0's size are read once,
// at registration. One frame waits beside the one shown, whatever the file's length.
//
// Stop (stopGIF, and every removal from the superview): the source is released and, when no
// registered view still plays, the shared link stops. A stop also cancels a start whose source
// is still opening. Main thread only, except isPlayableGIFData.
class XJGIFImageView : public ui::ImageView {
    QV_VIEW_CLASS(XJGIFImageView, ui::ImageView)
public:
    using Block = std::function<void()>;
    // Opens a source from the bytes when given, else from the file path (both may be absent).
    // Runs on the background queue; it may keep the bytes it is handed.
    using SourceOpener = std::function<std::unique_ptr<image::GifImageSource>(std::optional<std::string> data,
                                                                              const std::optional<std::string>& path)>;

    // The delay used when a frame gives neither delay (1/24 s as a float).
    static constexpr float kFallbackDelay = 1.0f / 24.0f;

    static std::shared_ptr<XJGIFImageView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<XJGIFImageView>(frame);
    }
    explicit XJGIFImageView(const ui::Rect& frame = {});

    // Whether the bytes open as a GIF this view can play: a source with at least one frame
    // whose properties can be read. Synchronous; any thread.
    static bool isPlayableGIFData(const std::string& bytes);
    // The opener every view uses unless given another: giflib over the bytes or the file.
    static std::unique_ptr<image::GifImageSource> openGIFSource(std::optional<std::string> data,
                                                                const std::optional<std::string>& path);

    const std::optional<std::string>& gifData() const { return gifData_; }
    void setGifData(std::optional<std::string> data) { gifData_ = std::move(data); }
    const std::optional<std::string>& gifPath() const { return gifPath_; }
    void setGifPath(std::optional<std::string> path) { gifPath_ = std::move(path); }
    const Block& fullGifOverBlock() const { return fullGifOverBlock_; }
    void setFullGifOverBlock(Block block) { fullGifOverBlock_ = std::move(block); }
    // Tests and special sources: how a start opens its source.
    void setSourceOpener(SourceOpener opener) { opener_ = std::move(opener); }

    // Keeps the block as the end block and starts in the default mode, so playback waits
    // while the user drags a scroll view.
    void startGIFAndSuccess(Block block);
    void startGIFWithRunLoopMode(foundation::RunLoopMode mode);
    void stopGIF();
    bool isGIFPlaying() const { return decoder_ != nullptr; }

    // One tick of the animation (the manager's link calls it).
    void play();

    // The delay of frame i as a float in seconds: the unclamped delay when not 0, else the
    // delay when not 0, else 1/24 s; also 1/24 s without a source or for a frame whose
    // properties cannot be read.
    float frameDurationAtIndex(std::uint64_t i) const;
    // Pixel width and height of frame 0 of the open source; zero without one.
    ui::Size GIFDimensionalSize() const;
    // Frame 0's pixel size as read at registration; zero before.
    ui::Size gifPixelSize() const { return gifPixelSize_; }

    std::uint64_t index() const { return index_; }
    std::uint64_t frameCount() const { return frameCount_; }
    float timestamp() const { return timestamp_; }
    // The open source (null when not playing); tests read what it decoded.
    image::GifImageSource* gifSource() const { return decoder_ ? decoder_->source() : nullptr; }
    // What decodes its frames (null when not playing).
    const std::shared_ptr<GifFrameDecoder>& frameDecoder() const { return decoder_; }
    // Decoded frames that came after the view had moved past them, and were dropped.
    std::uint64_t lateFramesSkipped() const { return lateFramesSkipped_; }

    // View: the inherited removal, then stopGIF.
    void removeFromSuperview() override;
    void appendDebugProperties(ui::DebugProperties& out) const override;

protected:
    void teardown() override;

private:
    void registerSource(std::unique_ptr<image::GifImageSource> source, std::uint64_t generation,
                        foundation::RunLoopMode mode);
    // The frame an advance after frame k draws: k + 1, or after the last frame (n + 1) mod n.
    std::uint64_t frameDrawnAfter(std::uint64_t k) const;
    // Draws frame k when it is decoded, else waits for it; asks for the frame after it.
    void drawFrame(std::uint64_t k);
    // The decoder handed a frame over.
    void frameArrived();
    // `image` as the layer's contents; the frame it replaces goes back to the decoder, whose job
    // frees it (a full-screen frame's pixels are megabytes, not the main loop's to free).
    void showFrame(std::shared_ptr<const ui::Image> image);
    // A decoded frame not drawn after all, freed by the decoder's job too.
    void retireFrame(std::optional<GifFrameDecoder::Frame>& frame);
    void closeDecoder();

    std::uint64_t index_ = 0;
    std::uint64_t frameCount_ = 0;
    float timestamp_ = 0;
    std::shared_ptr<GifFrameDecoder> decoder_;
    // Read from the source at registration: every frame's delay and frame 0's pixel size.
    std::vector<float> delays_;
    ui::Size frameZeroSize_;
    // The frame the next advance draws, once decoded.
    std::optional<GifFrameDecoder::Frame> next_;
    // The current frame was not decoded by its advance: drawn when it comes.
    bool awaitingCurrent_ = false;
    std::uint64_t lateFramesSkipped_ = 0;
    std::optional<std::string> gifPath_;
    std::optional<std::string> gifData_;
    Block fullGifOverBlock_;
    ui::Size gifPixelSize_;
    SourceOpener opener_;
    // Counts stops: a source that finishes opening after a stop is dropped.
    std::uint64_t generation_ = 0;
};

}  // namespace widgets
