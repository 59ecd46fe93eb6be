#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "image/Bitmap.h"

namespace livevideo {

// The publisher's camera on this platform: a moving test picture that stays quiet behind the
// screens drawn over it. A dark gradient and a small marker block coloured by the camera side
// (front blue, back orange, so a switch shows in any decoded frame), a dim ball and bar that
// move with time, and in the lower left corner, in small grey text, the wall-clock time to a
// tenth of a second, which camera it is, the beauty and whitening levels and an optional label
// (the stream name). Each instance draws into its own pixels; use one per thread.
class SyntheticPicture {
public:
    struct Scene {
        double seconds = 0;      // time since the source started: drives the motion
        double wallTime = 0;     // epoch seconds: the clock shown
        bool frontCamera = true;
        int beautyLevel = 0;
        int whiteningLevel = 0;
        std::string label;
    };
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };

    SyntheticPicture(int width, int height);
    ~SyntheticPicture();
    SyntheticPicture(const SyntheticPicture&) = delete;
    SyntheticPicture& operator=(const SyntheticPicture&) = delete;

    void render(const Scene& scene);

    int width() const { return width_; }
    int height() const { return height_; }
    // The last rendering as 32-bit pixels, blue-green-red-x in memory, rows `stride` bytes apart.
    const std::uint8_t* bgrx() const;
    int stride() const;
    // The last rendering as straight RGBA.
    image::Bitmap toBitmap() const;

    // Where the marker block is, and its colour for a camera side.
    static Box markerBox(int width, int height);
    static image::Bitmap::Pixel markerColour(bool frontCamera);

private:
    struct Surface;
    int width_;
    int height_;
    std::unique_ptr<Surface> surface_;
};

}  // namespace livevideo
