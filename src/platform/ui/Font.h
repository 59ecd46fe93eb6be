#pragma once

#include <string>
#include <string_view>

namespace ui {

// Standard weights on the platform's scale, -1 (thinnest) ... 1 (heaviest).
struct FontWeight {
    static constexpr double UltraLight = -0.8;
    static constexpr double Thin = -0.6;
    static constexpr double Light = -0.4;
    static constexpr double Regular = 0;
    static constexpr double Medium = 0.23;
    static constexpr double Semibold = 0.3;
    static constexpr double Bold = 0.4;
    static constexpr double Heavy = 0.56;
    static constexpr double Black = 0.62;
};

// A font value: the one installed typeface (see FontFace) at a point size,
// plain or bold. Compared by value.
//
// Weights are clamped to -1 ... 1 (a weight of 5.0 is the heaviest). From
// semibold up the font is bold; the typeface has no bold cut, so bold is the
// regular outlines emboldened: every glyph advance grows by 1/24 em, the
// strength the renderer emboldens outlines with. Named fonts map onto the
// same typeface: a name containing "Bold", "Heavy", "Black" or "Semibold"
// ("Helvetica-Bold") gives the bold form, any other name the regular one; the
// name is kept for dumps.
class Font {
public:
    static constexpr double kDefaultSize = 17;

    // The system font at 17 pt.
    Font() = default;
    static Font systemFont(double size);
    static Font systemFont(double size, double weight);
    static Font boldSystemFont(double size);
    static Font named(std::string_view name, double size);

    const std::string& name() const { return name_; }
    double pointSize() const { return size_; }
    double weight() const { return weight_; }
    bool isBold() const { return weight_ >= FontWeight::Semibold; }
    Font withSize(double size) const;

    // Metrics in points, unrounded. ascender > 0, descender < 0;
    // lineHeight = ascender - descender; leading is the face's extra line gap.
    double ascender() const;
    double descender() const;
    double lineHeight() const;
    double leading() const;
    // Advance of one character in points (bold included).
    double advance(char32_t c) const;
    // The same from the face's advance of the character in font units (FontFace::scaledAdvance),
    // so text looked up once can be measured in several sizes and weights.
    double advanceOfFaceUnits(int units, int unitsPerEm) const;

    // "System 15", "System-Bold 15", "Helvetica-Bold 30".
    std::string describe() const;

    bool operator==(const Font&) const = default;

private:
    Font(std::string name, double size, double weight);

    std::string name_ = "System";
    double size_ = kDefaultSize;
    double weight_ = FontWeight::Regular;
};

}  // namespace ui
