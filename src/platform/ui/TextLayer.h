/*
 * Declares a layer holding one string with its font name, size, colour, alignment, wrapping and
 * truncation settings. String, size and colour go through animatable setters; the other settings
 * are stored as given, with no check against the listed modes.
 */
#pragma once

#include <memory>
#include <string>

#include "ui/Layer.h"

namespace ui {

// A layer showing one text in one font size and colour.
class TextLayer : public Layer {
public:
    // Created through foundation::Object::create and handed out as a shared pointer.
    static std::shared_ptr<TextLayer> make() { return foundation::Object::create<TextLayer>(); }

    const std::string& string() const { return string_; }
    void setString(std::string s);
    const std::string& fontName() const { return fontName_; }
    // Plain assignment: the font name, unlike the size, is not passed to setAnimatable, and
    // valueForKeyPath does not answer for it.
    void setFontName(std::string f) { fontName_ = std::move(f); }
    double fontSize() const { return fontSize_; }
    void setFontSize(double s);
    std::optional<Color> foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(std::optional<Color> c);
    // "natural", "left", "right", "center", "justified".
    const std::string& alignmentMode() const { return alignmentMode_; }
    void setAlignmentMode(std::string a) { alignmentMode_ = std::move(a); }
    bool isWrapped() const { return wrapped_; }
    void setWrapped(bool w) { wrapped_ = w; }
    // "none", "start", "middle", "end".
    const std::string& truncationMode() const { return truncationMode_; }
    void setTruncationMode(std::string t) { truncationMode_ = std::move(t); }

    AnimationValue valueForKeyPath(const std::string& keyPath) const override;
    std::string className() const override { return "TextLayer"; }
    void appendDebugProperties(DebugProperties& out) const override;

private:
    std::string string_;
    std::string fontName_ = "Helvetica";
    double fontSize_ = 36;
    // The text shows white unless a caller sets a colour; an empty optional leaves the colour out
    // of the debug listing.
    std::optional<Color> foregroundColor_ = Color::white();
    std::string alignmentMode_ = "natural";
    bool wrapped_ = false;
    std::string truncationMode_ = "none";
};

}  // namespace ui
