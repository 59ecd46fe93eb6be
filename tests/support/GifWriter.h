#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

// GIF files written with giflib's encoder, for tests and benchmarks of code that reads GIFs.
// Every file has one global palette: 0 red, 1 green, 2 blue, 3 white.
struct GifColor {
    uint8_t red = 0, green = 0, blue = 0;
};

// One frame of a fixture file. The constants are the file format's own values.
struct GifFixtureFrame {
    static constexpr int kDisposalUnspecified = 0;
    static constexpr int kDisposeDoNot = 1;
    static constexpr int kDisposeBackground = 2;
    static constexpr int kDisposePrevious = 3;
    static constexpr int kNoTransparentColor = -1;

    int left = 0, top = 0, width = 1, height = 1;
    std::vector<uint8_t> indexes;  // row-major, width * height
    int delay = 0;                 // centiseconds
    int disposal = kDisposalUnspecified;
    int transparent = kNoTransparentColor;
    bool interlace = false;
    bool control = true;               // write a graphic control block
    std::vector<GifColor> localPalette;  // empty: use the global one
};

// A w x h frame of one palette index at (0, 0), shown for `delay` centiseconds.
GifFixtureFrame solidGifFrame(int width, int height, uint8_t index, int delay = 10);

// The bytes of a GIF with a logical screen of width x height and these frames; 89a unless no
// frame has a control block (then 87a). An encoder failure fails the current test.
std::string writeGif(int width, int height, const std::vector<GifFixtureFrame>& frames);

}  // namespace qvtest
