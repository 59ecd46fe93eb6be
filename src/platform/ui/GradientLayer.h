#pragma once

#include <memory>
#include <vector>

#include "ui/Layer.h"

namespace ui {

// A linear gradient from startPoint to endPoint (unit coordinates of the
// bounds). Colours and locations are stored as given; a count mismatch is
// kept, not corrected.
class GradientLayer : public Layer {
public:
    static std::shared_ptr<GradientLayer> make() { return foundation::Object::create<GradientLayer>(); }

    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c) { colors_ = std::move(c); }
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> l) { locations_ = std::move(l); }
    Point startPoint() const { return start_; }
    void setStartPoint(Point p);
    Point endPoint() const { return end_; }
    void setEndPoint(Point p);

    AnimationValue valueForKeyPath(const std::string& keyPath) const override;
    std::string className() const override { return "GradientLayer"; }
    void appendDebugProperties(DebugProperties& out) const override;

private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point start_{0.5, 0};
    Point end_{0.5, 1};
};

}  // namespace ui
