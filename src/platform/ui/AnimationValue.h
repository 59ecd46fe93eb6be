#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/Path.h"
#include "ui/Transform3D.h"

namespace ui {

// The value of an animatable layer property: empty (nil), a number, a point,
// size, rect, colour, 3D transform, path, an opaque object (layer contents
// such as an image) or a text. Compared by value (objects by identity).
class AnimationValue {
public:
    using Object = std::shared_ptr<const void>;
    using Storage = std::variant<std::monostate, double, Point, Size, Rect, Color, Transform3D, Path,
                                 Object, std::string>;

    AnimationValue() = default;
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    AnimationValue(N n) : v_(static_cast<double>(n)) {}
    AnimationValue(Point p) : v_(p) {}
    AnimationValue(Size s) : v_(s) {}
    AnimationValue(Rect r) : v_(r) {}
    AnimationValue(Color c) : v_(c) {}
    AnimationValue(std::optional<Color> c) {
        if (c) v_ = *c;
    }
    AnimationValue(Transform3D t) : v_(t) {}
    AnimationValue(AffineTransform t) : v_(Transform3D::makeAffine(t)) {}
    AnimationValue(Path p) : v_(std::move(p)) {}
    AnimationValue(std::optional<Path> p) {
        if (p) v_ = std::move(*p);
    }
    AnimationValue(Object o) : v_(std::move(o)) {}
    AnimationValue(std::string s) : v_(std::move(s)) {}
    AnimationValue(const char* s) : v_(std::string(s)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    template <class T>
    bool holds() const {
        return std::holds_alternative<T>(v_);
    }
    // The value as T, or `fallback` when it holds something else.
    template <class T>
    T as(T fallback = T{}) const {
        if (const T* p = std::get_if<T>(&v_)) return *p;
        return fallback;
    }
    std::optional<Color> asColor() const {
        if (const Color* c = std::get_if<Color>(&v_)) return *c;
        return std::nullopt;
    }
    const Storage& storage() const { return v_; }

    bool operator==(const AnimationValue& o) const { return v_ == o.v_; }

    // Linear blend at fraction t (not clamped, so springs may overshoot).
    // Numbers, points, sizes, rects, colours and transforms blend component by
    // component, paths of the same shape point by point; anything else (and
    // values of different kinds) switches from a to b when t reaches 1.
    static AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t);
    // a + b for additive "by" animations (numbers, points, sizes, rects,
    // transforms concatenated); b alone otherwise.
    static AnimationValue add(const AnimationValue& a, const AnimationValue& b);

    std::string describe() const;

private:
    Storage v_;
};

}  // namespace ui
