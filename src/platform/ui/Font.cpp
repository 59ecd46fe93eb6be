/*
 * Makes Font values over the one shared typeface: the factories choose a name and a clamped
 * weight, and each metric or advance is the face's font-unit figure from FontFace::shared() times
 * the point size over units per em. Boldness comes only from the weight and widens each advance by
 * a fixed amount.
 */
#include "ui/Font.h"

#include <algorithm>

#include "ui/DebugFormat.h"
#include "ui/FontFace.h"

namespace ui {

namespace {
double clampWeight(double w) { return std::clamp(w, -1.0, 1.0); }
// A zero or negative size becomes 0, so every metric and advance of that font is 0.
double clampSize(double s) { return s > 0 ? s : 0; }
}  // namespace

Font::Font(std::string name, double size, double weight)
    : name_(std::move(name)), size_(clampSize(size)), weight_(clampWeight(weight)) {}

Font Font::systemFont(double size) { return Font("System", size, FontWeight::Regular); }

Font Font::systemFont(double size, double weight) {
    const double w = clampWeight(weight);
    // The weight is clamped before the test, so systemFont(15, 0.3) is "System-Bold 15", while
    // Medium (0.23) keeps the name "System".
    return Font(w >= FontWeight::Semibold ? "System-Bold" : "System", size, w);
}

Font Font::boldSystemFont(double size) { return Font("System-Bold", size, FontWeight::Bold); }

Font Font::named(std::string_view name, double size) {
    // The search is case-sensitive, so "helvetica-bold" gives the regular form.
    const bool bold = name.find("Bold") != std::string_view::npos || name.find("Heavy") != std::string_view::npos ||
                      name.find("Black") != std::string_view::npos ||
                      name.find("Semibold") != std::string_view::npos;
    return Font(std::string(name), size, bold ? FontWeight::Bold : FontWeight::Regular);
}

Font Font::withSize(double size) const { return Font(name_, size, weight_); }

double Font::ascender() const {
    const auto m = FontFace::shared().metrics();
    return size_ * m.ascender / m.unitsPerEm;
}

double Font::descender() const {
    const auto m = FontFace::shared().metrics();
    return size_ * m.descender / m.unitsPerEm;
}

double Font::lineHeight() const {
    const auto m = FontFace::shared().metrics();
    // Example: with the fallback metrics (800, -200, 1000 per em), a 17 pt font is 17 * 1000 /
    // 1000 = 17 points tall.
    return size_ * (m.ascender - m.descender) / m.unitsPerEm;
}

double Font::leading() const {
    const auto m = FontFace::shared().metrics();
    return size_ * m.lineGap / m.unitsPerEm;
}

double Font::advance(char32_t c) const {
    const auto [units, unitsPerEm] = FontFace::shared().scaledAdvance(c);
    return advanceOfFaceUnits(units, unitsPerEm);
}

double Font::advanceOfFaceUnits(int units, int unitsPerEm) const {
    // Example: 500 units of 1000 at 24 pt is 12 points, and bold adds 24 / 24 = 1, giving 13.
    const double plain = size_ * units / unitsPerEm;
    // Emboldening widens drawn glyphs only; zero-width marks stay zero.
    return isBold() && units != 0 ? plain + size_ / 24 : plain;
}

std::string Font::describe() const { return name_ + " " + DebugFormat::number(size_); }

}  // namespace ui
