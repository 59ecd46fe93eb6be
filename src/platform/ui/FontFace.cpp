/*
 * Opens the file named by the "font.path" setting through FreeType and answers metrics and
 * per-character advances in font units, with fixed fallback figures when the library or the file
 * fails. The path, metrics, advance map and FreeType handles are shared behind mutex_. Each thread
 * also keeps a ThreadCache copy that it reads without the lock. threadCache() refreshes that copy
 * whenever the settings generation moves, and loads_ tells the copy whether a reload happened
 * since it was filled, in which case the copy is cleared.
 */
#include "ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <array>
#include <climits>

#include "foundation/Log.h"
#include "foundation/Settings.h"

namespace ui {

struct FontFace::FreeTypeState {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // Nulling the handle lets a reload and then the destructor both call closeFace without freeing
    // the face twice.
    void closeFace() {
        if (face) FT_Done_Face(face);
        face = nullptr;
    }
    ~FreeTypeState() {
        closeFace();
        // The face is closed before the library that created it.
        if (library) FT_Done_FreeType(library);
    }
};

// One thread's copy of what it asked of the face. Advances of the basic plane sit in pages of
// 256 characters, made when the thread first meets one of theirs (Latin text touches one page,
// Chinese a few dozen); the rest in a map.
struct FontFace::ThreadCache {
    // This marks an empty slot, so an advance that equals INT_MIN would be looked up again each
    // time.
    static constexpr int kUnknown = INT_MIN;
    using Page = std::array<int, 256>;

    bool valid = false;
    std::uint64_t settingsGeneration = 0;
    std::uint64_t load = 0;
    Metrics metrics;
    std::array<std::unique_ptr<Page>, 256> pages;
    std::unordered_map<char32_t, int> beyond;

    // Where the advance of `c` is kept; null past the basic plane.
    int* slot(char32_t c) {
        // Example: U+4E2D goes to page 0x4E, slot 0x2D; U+1F600 is past 0xFFFF and goes to the
        // beyond map.
        if (c > 0xFFFF) return nullptr;
        auto& page = pages[c >> 8];
        if (!page) {
            page = std::make_unique<Page>();
            page->fill(kUnknown);
        }
        return &(*page)[c & 0xFF];
    }
    void clear() {
        for (auto& page : pages) page.reset();
        beyond.clear();
    }
};

FontFace& FontFace::shared() {
    static FontFace face;
    return face;
}

FontFace::FontFace() : ft_(std::make_unique<FreeTypeState>()) {}

FontFace::~FontFace() = default;

void FontFace::ensureLoadedLocked() {
    auto& settings = foundation::Settings::shared();
    const std::uint64_t generation = settings.generation();
    if (attempted_ && generation == settingsGeneration_) return;
    settingsGeneration_ = generation;
    const std::string wanted = settings.get("font.path");
    // A settings change that leaves "font.path" the same keeps the face, the advance map and the
    // load count.
    if (attempted_ && wanted == path_) return;
    attempted_ = true;
    path_ = wanted;
    // The count rises before the state is cleared, so each thread copy filled from an earlier load
    // clears itself on its next refresh.
    loads_.fetch_add(1, std::memory_order_release);
    advances_.clear();
    metrics_ = Metrics{};
    ft_->closeFace();
    // The library starts once and is kept across reloads; only the face is reopened.
    if (!ft_->library && FT_Init_FreeType(&ft_->library) != 0) {
        ft_->library = nullptr;
        QV_LOG("font: FreeType could not start; using fallback metrics");
        return;
    }
    if (FT_New_Face(ft_->library, path_.c_str(), 0, &ft_->face) != 0) {
        ft_->face = nullptr;
        QV_LOG("font: cannot open \"" + path_ + "\"; using fallback metrics");
        return;
    }
    const FT_Face f = ft_->face;
    // A face that reports no units per em gets 1000, so scaling never divides by zero.
    metrics_.unitsPerEm = f->units_per_EM > 0 ? f->units_per_EM : 1000;
    metrics_.ascender = f->ascender;
    metrics_.descender = f->descender;
    // The line gap is the face's line height minus the span from ascender to descender, floored at
    // 0.
    metrics_.lineGap = f->height - (f->ascender - f->descender);
    if (metrics_.lineGap < 0) metrics_.lineGap = 0;
}

FontFace::ThreadCache& FontFace::threadCache() {
    thread_local ThreadCache cache;
    const std::uint64_t generation = foundation::Settings::shared().generation();
    if (cache.valid && cache.settingsGeneration == generation) return cache;
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoadedLocked();
    const std::uint64_t load = loads_.load(std::memory_order_acquire);
    // When only the generation moved and no reload happened, the thread keeps the advances it has
    // already cached.
    if (!cache.valid || cache.load != load) cache.clear();
    cache.valid = true;
    cache.load = load;
    cache.settingsGeneration = generation;
    cache.metrics = metrics_;
    return cache;
}

FontFace::Metrics FontFace::metrics() { return threadCache().metrics; }

int FontFace::fallbackAdvance(char32_t c) const {
    // Example: with 1000 units per em, 'A' gets 500 and U+4E2D gets 1000.
    const bool wide = c >= 0x1100;
    return wide ? metrics_.unitsPerEm : metrics_.unitsPerEm / 2;
}

int FontFace::advanceLocked(char32_t c) {
    if (auto it = advances_.find(c); it != advances_.end()) return it->second;
    int units = fallbackAdvance(c);
    if (ft_->face) {
        FT_Fixed a = 0;
        const FT_UInt glyph = FT_Get_Char_Index(ft_->face, c);
        // FT_LOAD_NO_SCALE gives the advance in font units; if the call fails, the fallback stays.
        if (FT_Get_Advance(ft_->face, glyph, FT_LOAD_NO_SCALE, &a) == 0) units = static_cast<int>(a);
    }
    // The advance is kept under the lock until the next load clears the map.
    advances_.emplace(c, units);
    return units;
}

int FontFace::advance(char32_t c) {
    ThreadCache& cache = threadCache();
    int* slot = cache.slot(c);
    if (slot && *slot != ThreadCache::kUnknown) return *slot;
    if (!slot) {
        if (auto it = cache.beyond.find(c); it != cache.beyond.end()) return it->second;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoadedLocked();
    const int units = advanceLocked(c);
    // A face loaded since the copy was brought up to date answered: not kept in that copy.
    if (loads_.load(std::memory_order_acquire) != cache.load) return units;
    if (slot) {
        *slot = units;
    } else {
        cache.beyond.emplace(c, units);
    }
    return units;
}

bool FontFace::isLoaded() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoadedLocked();
    return ft_->face != nullptr;
}

std::string FontFace::path() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoadedLocked();
    return path_;
}

}  // namespace ui
