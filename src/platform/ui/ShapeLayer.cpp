/*
 * Sends each animatable shape property through setAnimatable under its key name, and
 * valueForKeyPath maps the same names back to the current values. Unknown keys fall back to Layer.
 * Line cap, join and dash pattern are plain fields outside this path.
 */
#include "ui/ShapeLayer.h"

namespace ui {

void ShapeLayer::setPath(std::optional<Path> p) { setAnimatable(path_, p, "path"); }
void ShapeLayer::setFillColor(std::optional<Color> c) { setAnimatable(fillColor_, c, "fillColor"); }
void ShapeLayer::setStrokeColor(std::optional<Color> c) { setAnimatable(strokeColor_, c, "strokeColor"); }
void ShapeLayer::setLineWidth(double w) { setAnimatable(lineWidth_, w, "lineWidth"); }
void ShapeLayer::setStrokeStart(double s) { setAnimatable(strokeStart_, s, "strokeStart"); }
void ShapeLayer::setStrokeEnd(double e) { setAnimatable(strokeEnd_, e, "strokeEnd"); }

AnimationValue ShapeLayer::valueForKeyPath(const std::string& k) const {
    // These key strings must match the names the setters above pass to setAnimatable.
    if (k == "path") return path_;
    if (k == "fillColor") return fillColor_;
    if (k == "strokeColor") return strokeColor_;
    if (k == "lineWidth") return lineWidth_;
    if (k == "strokeStart") return strokeStart_;
    if (k == "strokeEnd") return strokeEnd_;
    return Layer::valueForKeyPath(k);
}

void ShapeLayer::appendDebugProperties(DebugProperties& out) const {
    Layer::appendDebugProperties(out);
    out.emplace_back("path", path_ ? path_->describe() : std::string("nil"));
    out.emplace_back("fill", fillColor_ ? fillColor_->describe() : std::string("none"));
    // A stroke entry appears only when a stroke colour is set, with the line width beside it.
    if (strokeColor_) {
        out.emplace_back("stroke", strokeColor_->describe() + " " + DebugFormat::number(lineWidth_));
    }
    // The range is listed only when it differs from the full 0 to 1 default.
    if (strokeStart_ != 0 || strokeEnd_ != 1) {
        out.emplace_back("strokeRange", DebugFormat::number(strokeStart_) + "-" + DebugFormat::number(strokeEnd_));
    }
}

}  // namespace ui
