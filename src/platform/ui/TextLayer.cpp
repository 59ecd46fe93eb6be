/*
 * Each animatable property uses one key name in two places: its setter passes the change to
 * setAnimatable, and valueForKeyPath reads it back under that name. Any other key is passed to
 * Layer. The debug listing adds the quoted text and the size, the colour only when one is set, and
 * the alignment only when it is not "natural".
 */
#include "ui/TextLayer.h"

namespace ui {

void TextLayer::setString(std::string s) { setAnimatable(string_, s, "string"); }
void TextLayer::setFontSize(double s) { setAnimatable(fontSize_, s, "fontSize"); }
void TextLayer::setForegroundColor(std::optional<Color> c) {
    setAnimatable(foregroundColor_, c, "foregroundColor");
}

AnimationValue TextLayer::valueForKeyPath(const std::string& k) const {
    if (k == "string") return string_;
    if (k == "fontSize") return fontSize_;
    if (k == "foregroundColor") return foregroundColor_;
    return Layer::valueForKeyPath(k);
}

void TextLayer::appendDebugProperties(DebugProperties& out) const {
    Layer::appendDebugProperties(out);
    out.emplace_back("text", "\"" + string_ + "\"");
    out.emplace_back("fontSize", DebugFormat::number(fontSize_));
    if (foregroundColor_) out.emplace_back("color", foregroundColor_->describe());
    if (alignmentMode_ != "natural") out.emplace_back("align", alignmentMode_);
}

}  // namespace ui
