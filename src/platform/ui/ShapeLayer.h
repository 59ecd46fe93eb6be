#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Layer.h"

namespace ui {

// A layer that fills and strokes a path. No fill colour means no fill; the
// default fill is black and the default stroke none, as on the platform.
class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> make() { return foundation::Object::create<ShapeLayer>(); }

    const std::optional<Path>& path() const { return path_; }
    void setPath(std::optional<Path> p);
    std::optional<Color> fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> c);
    std::optional<Color> strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> c);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w);
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double s);
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double e);
    // "butt", "round", "square" / "miter", "round", "bevel".
    const std::string& lineCap() const { return lineCap_; }
    void setLineCap(std::string c) { lineCap_ = std::move(c); }
    const std::string& lineJoin() const { return lineJoin_; }
    void setLineJoin(std::string j) { lineJoin_ = std::move(j); }
    const std::vector<double>& lineDashPattern() const { return dash_; }
    void setLineDashPattern(std::vector<double> d) { dash_ = std::move(d); }

    AnimationValue valueForKeyPath(const std::string& keyPath) const override;
    std::string className() const override { return "ShapeLayer"; }
    void appendDebugProperties(DebugProperties& out) const override;

private:
    std::optional<Path> path_;
    std::optional<Color> fillColor_ = Color::black();
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
    std::string lineCap_ = "butt";
    std::string lineJoin_ = "miter";
    std::vector<double> dash_;
};

}  // namespace ui
