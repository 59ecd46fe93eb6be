#pragma once

#include <string>

#include "ui/AffineTransform.h"
#include "ui/Geometry.h"
#include "ui/Transform3D.h"

namespace ui {

// Short, stable texts of geometry values for view dumps, logs and test
// messages: at most three decimals, trailing zeros dropped, "-0" shown as "0".
class DebugFormat {
public:
    static std::string number(double v);
    static std::string point(Point p);                 // "(10 20)"
    static std::string size(Size s);                   // "(100 50)"
    static std::string rect(const Rect& r);            // "(10 20; 100 50)"
    static std::string insets(const EdgeInsets& e);    // "{t l b r}"
    static std::string affine(const AffineTransform& t);
    static std::string transform(const Transform3D& t);
};

}  // namespace ui

#include <utility>
#include <vector>

namespace ui {
// Ordered name/value pairs a view or layer reports about itself for dumps.
using DebugProperties = std::vector<std::pair<std::string, std::string>>;
}  // namespace ui
