/*
 * Decodes GIF animations with giflib over bytes held in memory. createWithData and createWithFile
 * check the size limit, then scan() reads the file once, recording each frame's position, size,
 * disposal, transparency and delay while skipping its compressed pixels, and rejects a file with
 * no usable frame. Pixels are decoded lazily: a Decoder reads on from where it stopped,
 * compositing each frame onto canvas_, so showing frames in order decodes each once, while asking
 * for an earlier frame rewinds and replays from frame 0. imageAtIndex and copyImageAtIndex both go
 * through canvasAt(index) and copy the canvas out.
 */
#include "image/GiflibImageSource.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/FileUtil.h"

namespace image {

// One giflib reader over the source's bytes.
struct GiflibImageSource::Decoder {
    const std::string* bytes = nullptr;
    std::size_t pos = 0;
    GifFileType* gif = nullptr;

    // DGifOpen stores this as the file's UserData, which read() uses; gif stays null when the
    // header cannot be read.
    explicit Decoder(const std::string& data) : bytes(&data) {
        int error = 0;
        gif = DGifOpen(this, &Decoder::read, &error);
    }
    ~Decoder() {
        if (gif) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
    // Not copyable: gif refers back to this object and is closed once, by the destructor.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    static int read(GifFileType* gif, GifByteType* out, int wanted) {
        auto* self = static_cast<Decoder*>(gif->UserData);
        // Copies at most what is left: with 10 bytes left and 256 wanted, it gives 10; at the end,
        // 0.
        if (wanted <= 0 || self->pos >= self->bytes->size()) return 0;
        const std::size_t n = std::min(static_cast<std::size_t>(wanted), self->bytes->size() - self->pos);
        std::memcpy(out, self->bytes->data() + self->pos, n);
        self->pos += n;
        return static_cast<int>(n);
    }

    // Reads the remaining sub-blocks of an extension.
    bool skipExtension(GifByteType* block) {
        while (block) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
        }
        return true;
    }
};

GiflibImageSource::GiflibImageSource(std::string bytes) : bytes_(std::move(bytes)) {}

GiflibImageSource::~GiflibImageSource() = default;

std::unique_ptr<GiflibImageSource> GiflibImageSource::createWithData(std::string bytes,
                                                                     const DecodeLimits& limits,
                                                                     std::size_t maxFrames) {
    if (bytes.size() > limits.maxBytes) return nullptr;
    std::unique_ptr<GiflibImageSource> source(new GiflibImageSource(std::move(bytes)));
    if (!source->scan(limits, maxFrames)) return nullptr;
    return source;
}

std::unique_ptr<GiflibImageSource> GiflibImageSource::createWithFile(const std::string& path,
                                                                     const DecodeLimits& limits,
                                                                     std::size_t maxFrames) {
    std::string file = path;
    constexpr std::string_view kScheme = "file://";
    if (file.compare(0, kScheme.size(), kScheme) == 0) file.erase(0, kScheme.size());
    if (file.empty()) return nullptr;
    auto bytes = foundation::FileUtil::readFile(file);
    if (!bytes) return nullptr;
    return createWithData(std::move(*bytes), limits, maxFrames);
}

bool GiflibImageSource::scan(const DecodeLimits& limits, std::size_t maxFrames) {
    Decoder reader(bytes_);
    GifFileType* gif = reader.gif;
    if (!gif) return false;
    width_ = gif->SWidth;
    height_ = gif->SHeight;
    if (!limits.allows(width_, height_)) return false;

    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    bool haveControl = false;
    std::uint64_t animationPixels = 0;
    // Stops at maxFrames; an error or unknown record ends the scan but keeps the frames found so
    // far.
    while (frames_.size() < maxFrames) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) break;
            // block[0] is the sub-block's length; a graphic control block carries 4 bytes of data.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                DGifExtensionToGCB(block[0], block + 1, &control);
                haveControl = true;
            }
            if (!reader.skipExtension(block)) break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) break;
        if (DGifGetImageDesc(gif) == GIF_ERROR) break;
        Frame frame;
        frame.left = gif->Image.Left;
        frame.top = gif->Image.Top;
        frame.width = gif->Image.Width;
        frame.height = gif->Image.Height;
        // Each frame's size is checked, but its position is not: clip() trims it to the screen
        // when drawn.
        if (!limits.allows(frame.width, frame.height)) break;
        // Every pixel of a frame is decompressed, on the canvas or not.
        animationPixels +=
            static_cast<std::uint64_t>(frame.width) * static_cast<std::uint64_t>(frame.height);
        // Example: with the default 128 Mi limit, 9 frames of 4096 x 4096 (16 Mi each) reach 144
        // Mi, so the ninth is dropped.
        if (animationPixels > limits.maxAnimationPixels) break;
        if (!gif->Image.ColorMap && !gif->SColorMap) break;
        // Skip the compressed pixels: they are decoded when the frame is shown.
        int codeSize = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) break;
        bool complete = true;
        while (block) {
            if (DGifGetCodeNext(gif, &block) == GIF_ERROR) {
                complete = false;
                break;
            }
        }
        if (!complete) break;
        if (haveControl) {
            frame.disposal = control.DisposalMode;
            frame.transparentIndex = control.TransparentColor;
            frame.delayCentiseconds = control.DelayTime;
        }
        frames_.push_back(frame);
        // A control block applies only to the next image, so it is reset after each.
        control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        haveControl = false;
    }
    // False when no frame was found, which makes both create functions return null.
    return !frames_.empty();
}

std::optional<GifFrameProperties> GiflibImageSource::propertiesAtIndex(std::size_t index) const {
    if (index >= frames_.size()) return std::nullopt;
    GifFrameProperties p;
    // Every frame reports the logical screen's size, the size of the composited image.
    p.pixelWidth = width_;
    p.pixelHeight = height_;
    // Example: a written delay of 5 centiseconds gives 0.05 s unclamped; 1 gives 0.01, clamped to
    // 0.1.
    p.unclampedDelayTime = frames_[index].delayCentiseconds / 100.0;
    p.delayTime = GifFrameProperties::clampDelay(p.unclampedDelayTime);
    return p;
}

void GiflibImageSource::rewind() {
    // A new reader starts at byte 0, and the canvas starts transparent black, as before frame 0.
    decoder_ = std::make_unique<Decoder>(bytes_);
    canvas_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    saved_.clear();
    nextIndex_ = 0;
    broken_ = !decoder_->gif;
}

GiflibImageSource::Clip GiflibImageSource::clip(const Frame& f) const {
    // Frame positions and sizes are 16-bit, so the sums cannot overflow an int.
    Clip c{std::max(f.left, 0), std::max(f.top, 0), std::min(f.left + f.width, width_),
           std::min(f.top + f.height, height_)};
    if (c.empty()) return {};
    return c;
}

std::uint8_t* GiflibImageSource::canvasAt(int x, int y) {
    return canvas_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(x)) *
                                4;
}

bool GiflibImageSource::decodeNext() {
    GifFileType* gif = decoder_->gif;
    if (!gif) return false;

    // Dispose of the previous frame before drawing this one.
    if (nextIndex_ > 0) {
        const Frame& previous = frames_[nextIndex_ - 1];
        const Clip r = clip(previous);
        // Background disposal clears the area to transparent black, not to a background colour.
        if (previous.disposal == DISPOSE_BACKGROUND && !r.empty()) {
            for (int y = r.y0; y < r.y1; ++y) std::fill_n(canvasAt(r.x0, y), r.rowBytes(), 0);
            pixelWork_ += r.area();
        } else if (previous.disposal == DISPOSE_PREVIOUS && !r.empty() &&
                   saved_.size() == r.area() * 4) {
            const std::uint8_t* from = saved_.data();
            for (int y = r.y0; y < r.y1; ++y, from += r.rowBytes()) {
                std::copy_n(from, r.rowBytes(), canvasAt(r.x0, y));
            }
            pixelWork_ += r.area();
        }
    }
    const Frame& frame = frames_[nextIndex_];
    saved_.clear();
    if (frame.disposal == DISPOSE_PREVIOUS) {
        // Only what the frame covers needs to come back.
        const Clip r = clip(frame);
        saved_.resize(r.area() * 4);
        std::uint8_t* to = saved_.data();
        for (int y = r.y0; y < r.y1; ++y, to += r.rowBytes())
            std::copy_n(canvasAt(r.x0, y), r.rowBytes(), to);
        pixelWork_ += r.area();
    }

    // Move the reader to this frame's pixels.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
            if (!decoder_->skipExtension(block)) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return false;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
        break;
    }
    const ColorMapObject* palette = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (!palette) return false;

    const Clip r = clip(frame);
    std::vector<GifByteType> line(static_cast<std::size_t>(frame.width));
    const auto drawRow = [&](int row) {
        const int y = frame.top + row;
        // Rows off the screen are still read, keeping the reader in step, but not drawn.
        if (y < r.y0 || y >= r.y1) return;
        for (int x = r.x0; x < r.x1; ++x) {
            const int index = line[static_cast<std::size_t>(x - frame.left)];
            // Transparent pixels leave what earlier frames put on the canvas.
            if (index == frame.transparentIndex) continue;
            if (index >= palette->ColorCount) continue;  // out of the palette: leave as is
            const GifColorType& c = palette->Colors[index];
            auto* px = canvasAt(x, y);
            px[0] = c.Red;
            px[1] = c.Green;
            px[2] = c.Blue;
            px[3] = 255;
        }
    };
    if (gif->Image.Interlace) {
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        // GIF interlace order: for a 5-row frame the rows come as 0, 4, 2, 1, 3.
        for (int pass = 0; pass < 4; ++pass) {
            for (int row = kStart[pass]; row < frame.height; row += kStep[pass]) {
                if (DGifGetLine(gif, line.data(), frame.width) == GIF_ERROR) return false;
                drawRow(row);
            }
        }
    } else {
        for (int row = 0; row < frame.height; ++row) {
            if (DGifGetLine(gif, line.data(), frame.width) == GIF_ERROR) return false;
            drawRow(row);
        }
    }
    pixelWork_ +=
        static_cast<std::uint64_t>(frame.width) * static_cast<std::uint64_t>(frame.height);
    ++nextIndex_;
    ++framesDecoded_;
    return true;
}

bool GiflibImageSource::canvasAt(std::size_t index) {
    if (index >= frames_.size()) return false;
    // The canvas already shows index when it was the last frame decoded.
    const bool current = decoder_ && !broken_ && index + 1 == nextIndex_;
    if (!current) {
        // Going back needs a replay from frame 0; going forward decodes only the frames in
        // between. Example: after frame 5, asking for 7 decodes 6 and 7, asking for 3 decodes 0 to
        // 3.
        if (!decoder_ || broken_ || index < nextIndex_) rewind();
        while (!broken_ && nextIndex_ <= index) {
            if (!decodeNext()) broken_ = true;
        }
        // A broken decode stays broken until the next call, which rewinds and tries again.
        if (broken_) return false;
    }
    // Counts the canvas-sized copy the caller is about to make, whether or not frames were
    // decoded.
    pixelWork_ += static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
    return true;
}

std::shared_ptr<const Bitmap> GiflibImageSource::imageAtIndex(std::size_t index) {
    if (!canvasAt(index)) return nullptr;
    // A copy of the canvas, so later decoding does not change images already handed out.
    return std::make_shared<Bitmap>(width_, height_, canvas_);
}

bool GiflibImageSource::copyImageAtIndex(std::size_t index, Bitmap& into) {
    if (!canvasAt(index)) return false;
    // The canvas copied into the storage `into` already has: no allocation once it is large enough.
    std::vector<uint8_t> pixels = std::move(into.rgba());
    // assign reuses the capacity of pixels when it already holds width * height * 4 bytes.
    pixels.assign(canvas_.begin(), canvas_.end());
    into = Bitmap(width_, height_, std::move(pixels));
    return true;
}

}  // namespace image
