#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ui {

// The one typeface every text is measured with (and that the renderer will
// draw with): the file named by the setting "font.path", face 0, read through
// FreeType. Metrics are in font units; Font scales them to points.
//
// The file is opened on first use and again whenever the setting names
// another file. When it cannot be read, a logged fallback with fixed metrics
// (half an em for narrow characters, a full em for wide ones) keeps
// measuring deterministic instead of failing.
//
// Thread-safe. Measuring asks for an advance per glyph and the metrics per
// line, so each thread keeps its own copy of what it has asked (the metrics
// and the advances it met), read without a lock; the face's mutex is taken
// only for a glyph the thread has not met, and after a settings change (a
// generation that moved), when the thread checks whether the face was
// reloaded meanwhile and drops its copy if so.
class FontFace {
public:
    static FontFace& shared();

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    struct Metrics {
        int unitsPerEm = 1000;
        int ascender = 800;    // above the baseline, positive
        int descender = -200;  // below the baseline, negative
        int lineGap = 0;       // the face's recommended extra space between lines
    };
    Metrics metrics();
    // Horizontal advance of the character's glyph, unhinted, in font units. A
    // character the face lacks gets the advance of its "missing" glyph.
    int advance(char32_t c);
    // False when the fallback metrics are in use.
    bool isLoaded();
    // The file currently in use.
    std::string path();

private:
    struct ThreadCache;

    FontFace();
    void ensureLoadedLocked();
    int fallbackAdvance(char32_t c) const;
    // The calling thread's copy, brought up to date with the face.
    ThreadCache& threadCache();
    int advanceLocked(char32_t c);

    struct FreeTypeState;
    std::unique_ptr<FreeTypeState> ft_;
    std::mutex mutex_;
    std::string path_;
    bool attempted_ = false;
    // The settings generation "font.path" was last read at: measuring reads it once per change,
    // not once per glyph.
    std::uint64_t settingsGeneration_ = 0;
    Metrics metrics_;
    std::unordered_map<char32_t, int> advances_;
    // Counts the loads of a file (or of the fallback): a thread's copy of another load is dropped.
    std::atomic<std::uint64_t> loads_{0};
};

}  // namespace ui
