#include "ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "foundation/Log.h"
#include "foundation/Settings.h"

namespace ui {

struct FontFace::FreeTypeState {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    void closeFace() {
        if (face) FT_Done_Face(face);
        face = nullptr;
    }
    ~FreeTypeState() {
        closeFace();
        if (library) FT_Done_FreeType(library);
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
    if (attempted_ && wanted == path_) return;
    attempted_ = true;
    path_ = wanted;
    advances_.clear();
    metrics_ = Metrics{};
    ft_->closeFace();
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
    metrics_.unitsPerEm = f->units_per_EM > 0 ? f->units_per_EM : 1000;
    metrics_.ascender = f->ascender;
    metrics_.descender = f->descender;
    metrics_.lineGap = f->height - (f->ascender - f->descender);
    if (metrics_.lineGap < 0) metrics_.lineGap = 0;
}

FontFace::Metrics FontFace::metrics() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoadedLocked();
    return metrics_;
}

int FontFace::fallbackAdvance(char32_t c) const {
    const bool wide = c >= 0x1100;
    return wide ? metrics_.unitsPerEm : metrics_.unitsPerEm / 2;
}

int FontFace::advance(char32_t c) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoadedLocked();
    if (auto it = advances_.find(c); it != advances_.end()) return it->second;
    int units = fallbackAdvance(c);
    if (ft_->face) {
        FT_Fixed a = 0;
        const FT_UInt glyph = FT_Get_Char_Index(ft_->face, c);
        if (FT_Get_Advance(ft_->face, glyph, FT_LOAD_NO_SCALE, &a) == 0) units = static_cast<int>(a);
    }
    advances_.emplace(c, units);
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
