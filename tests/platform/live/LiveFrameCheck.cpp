/*
 * Pixel checks on decoded synthetic pictures. The camera side comes from red and blue sums inside
 * the marker box, and the colour count is taken over a sampled grid.
 */
#include "LiveFrameCheck.h"

#include <set>

#include "live/SyntheticPicture.h"

namespace livetest {

CameraSide cameraSide(const image::Bitmap& frame) {
    const auto box = livevideo::SyntheticPicture::markerBox(frame.width(), frame.height());
    // Staying a quarter of the box width away from every edge, top and bottom included, keeps
    // blurred borders out of the sums; a box 40 wide gives an inset of 10 and a 20-wide sampled
    // square.
    const int inset = box.width / 4;
    long red = 0, blue = 0, count = 0;
    for (int y = box.y + inset; y < box.y + box.height - inset; ++y) {
        for (int x = box.x + inset; x < box.x + box.width - inset; ++x) {
            const auto p = frame.pixel(x, y);
            red += p.r;
            blue += p.b;
            ++count;
        }
    }
    if (count == 0) return CameraSide::Unknown;
    // One sum must beat the other by more than 60 per sampled pixel on average, so a greyish block
    // stays Unknown.
    if (blue > red + 60 * count) return CameraSide::Front;
    if (red > blue + 60 * count) return CameraSide::Back;
    return CameraSide::Unknown;
}

int distinctColours(const image::Bitmap& frame) {
    std::set<unsigned> colours;
    for (int y = 0; y < frame.height(); y += 3) {
        for (int x = 0; x < frame.width(); x += 3) {
            const auto p = frame.pixel(x, y);
            colours.insert((unsigned(p.r) << 16) | (unsigned(p.g) << 8) | p.b);
            if (colours.size() >= 1000) return 1000;
        }
    }
    return static_cast<int>(colours.size());
}

}  // namespace livetest
