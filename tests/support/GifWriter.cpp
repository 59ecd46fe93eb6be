/*
 * Encodes test GIFs into a string in memory. writeGif opens a giflib encoder whose output callback
 * appends to that string, writes the logical screen with the fixed four-colour global palette,
 * then writes each frame in turn: an optional graphic control extension, an image descriptor
 * carrying the frame's own palette if it has one, then its pixel rows. solidGifFrame builds a
 * frame filled with a single palette index.
 */
#include "support/GifWriter.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace qvtest {

namespace {

const std::vector<GifColor> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// This is giflib's output callback. UserData is the string writeGif passed to EGifOpen, and
// returning n reports every byte as written.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int n) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), n);
    return n;
}

ColorMapObject* makeMap(const std::vector<GifColor>& colors) {
    std::vector<GifColorType> entries;
    entries.reserve(colors.size());
    for (const auto& c : colors) entries.push_back({c.red, c.green, c.blue});
    return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
}

}  // namespace

GifFixtureFrame solidGifFrame(int width, int height, uint8_t index, int delay) {
    GifFixtureFrame f;
    f.width = width;
    f.height = height;
    f.indexes.assign(static_cast<size_t>(width) * static_cast<size_t>(height), index);
    f.delay = delay;
    return f;
}

std::string writeGif(int width, int height, const std::vector<GifFixtureFrame>& frames) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    EXPECT_NE(gif, nullptr);
    // If the encoder cannot be opened, the test fails and an empty string is returned.
    if (!gif) return out;
    // Graphic control extensions need version 89a, so a single frame with control selects it; with
    // none the file stays 87a.
    bool any89 = false;
    for (const auto& f : frames) any89 = any89 || f.control;
    EGifSetGifVersion(gif, any89);
    ColorMapObject* global = makeMap(kPalette);
    EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, global), GIF_OK);
    for (const auto& f : frames) {
        if (f.control) {
            GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
            GifByteType ext[4];
            const size_t len = EGifGCBToExtension(&gcb, ext);
            EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext), GIF_OK);
        }
        ColorMapObject* local = f.localPalette.empty() ? nullptr : makeMap(f.localPalette);
        EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local), GIF_OK);
        GifFreeMapObject(local);
        std::vector<int> rows;
        if (f.interlace) {
            // Interlaced rows are written in the format's pass order, and the encoder takes lines
            // in the order given. For height 5 that order is 0, 4, 2, 1, 3.
            for (int pass = 0; pass < 4; ++pass) {
                const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
                for (int r = start[pass]; r < f.height; r += step[pass]) rows.push_back(r);
            }
        } else {
            for (int r = 0; r < f.height; ++r) rows.push_back(r);
        }
        for (int r : rows) {
            std::vector<GifByteType> line(f.indexes.begin() + r * f.width, f.indexes.begin() + (r + 1) * f.width);
            EXPECT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
        }
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(global);
    return out;
}

}  // namespace qvtest
