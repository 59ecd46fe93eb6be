/*
 * Gives Layer animatable start and end points, answers them by key path and adds colours,
 * locations and direction to debug dumps.
 */
#include "ui/GradientLayer.h"

namespace ui {

// These key names must match the ones valueForKeyPath answers.
void GradientLayer::setStartPoint(Point p) { setAnimatable(start_, p, "startPoint"); }
void GradientLayer::setEndPoint(Point p) { setAnimatable(end_, p, "endPoint"); }

AnimationValue GradientLayer::valueForKeyPath(const std::string& k) const {
    if (k == "startPoint") return start_;
    if (k == "endPoint") return end_;
    return Layer::valueForKeyPath(k);
}

void GradientLayer::appendDebugProperties(DebugProperties& out) const {
    Layer::appendDebugProperties(out);
    std::string colors;
    for (const auto& c : colors_) colors += (colors.empty() ? "" : ",") + c.describe();
    out.emplace_back("colors", "[" + colors + "]");
    // Colours are always listed, even as "[]"; locations appear only when set.
    if (!locations_.empty()) {
        std::string locs;
        for (double l : locations_) locs += (locs.empty() ? "" : ",") + DebugFormat::number(l);
        out.emplace_back("locations", "[" + locs + "]");
    }
    out.emplace_back("direction", DebugFormat::point(start_) + "->" + DebugFormat::point(end_));
}

}  // namespace ui
