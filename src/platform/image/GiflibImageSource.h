#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/DecodeLimits.h"
#include "image/GifImageSource.h"

namespace image {

// GIF source over giflib (87a and 89a; global and local palettes, interlaced
// frames, transparency, disposal methods 0-3).
//
// Opening reads the whole file once without decompressing any pixels, to
// learn the frames and their properties. Frames are then decoded on demand
// onto one running canvas: asking for frame k after frame k-1 decodes frame
// k alone, asking for the frame just returned decodes nothing, and only
// going back (or skipping forward) replays from the start. The source keeps
// one canvas (plus, for disposal 3, a copy of the pixels under the frame's
// rectangle), never a cache of frames.
//
// Compositing: the canvas starts fully transparent; a frame's transparent
// index leaves the pixel below; disposal 0 and 1 keep the frame, 2 clears
// its rectangle to transparent, 3 restores what was under it, each before
// the next frame is drawn. Every rectangle is clipped to the logical screen:
// a frame with no part on it draws and clears nothing.
//
// Work is bounded: frames are kept only while their pixels together stay
// within limits.maxAnimationPixels, so decoding any one frame (replay
// included) touches at most about that many pixels plus one canvas.
//
// Undecodable input gives no source (null): not a GIF, a logical screen of
// zero size or over the caps, more bytes than limits.maxBytes, or no complete frame. A file that
// breaks off after some complete frames keeps those frames. Frames past maxFrames, or past the
// animation's pixel budget, are ignored.
class GiflibImageSource : public GifImageSource {
public:
    static constexpr std::size_t kDefaultMaxFrames = 2000;

    // `limits` caps the input size and the logical screen (and each frame's
    // rectangle); frames past `maxFrames` are ignored.
    static std::unique_ptr<GiflibImageSource> createWithData(std::string bytes, const DecodeLimits& limits = {},
                                                             std::size_t maxFrames = kDefaultMaxFrames);
    // A file path, or a "file://" URL of one.
    static std::unique_ptr<GiflibImageSource> createWithFile(const std::string& path,
                                                             const DecodeLimits& limits = {},
                                                             std::size_t maxFrames = kDefaultMaxFrames);

    ~GiflibImageSource() override;
    GiflibImageSource(const GiflibImageSource&) = delete;
    GiflibImageSource& operator=(const GiflibImageSource&) = delete;

    std::size_t frameCount() const override { return frames_.size(); }
    std::optional<GifFrameProperties> propertiesAtIndex(std::size_t index) const override;
    std::shared_ptr<const Bitmap> imageAtIndex(std::size_t index) override;
    bool copyImageAtIndex(std::size_t index, Bitmap& into) override;

    // Frames decoded since opening (replays count again); for tests.
    std::size_t framesDecoded() const { return framesDecoded_; }
    // Pixels decoded, cleared, saved, restored or copied out since opening; for tests.
    std::uint64_t pixelWork() const { return pixelWork_; }

private:
    // The canvas brought to frame `index`; false past the last frame or when it cannot be decoded.
    bool canvasAt(std::size_t index);

    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        int disposal = 0;
        int transparentIndex = -1;
        int delayCentiseconds = 0;
    };
    struct Decoder;
    // A frame's rectangle clipped to the canvas; empty when no part of it is on the canvas.
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        std::size_t rowBytes() const { return static_cast<std::size_t>(x1 - x0) * 4; }
        std::uint64_t area() const {
            return empty()
                       ? 0
                       : static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
        }
    };

    explicit GiflibImageSource(std::string bytes);
    bool scan(const DecodeLimits& limits, std::size_t maxFrames);
    void rewind();
    bool decodeNext();
    Clip clip(const Frame& frame) const;
    std::uint8_t* canvasAt(int x, int y);

    std::string bytes_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Frame> frames_;

    std::unique_ptr<Decoder> decoder_;
    std::vector<std::uint8_t> canvas_;
    std::vector<std::uint8_t> saved_;  // canvas under a disposal-3 frame's clipped rectangle
    std::size_t nextIndex_ = 0;        // frame decodeNext() draws
    bool broken_ = false;              // the running decoder failed
    std::size_t framesDecoded_ = 0;
    std::uint64_t pixelWork_ = 0;
};

}  // namespace image
