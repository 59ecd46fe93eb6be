#pragma once

#include <memory>
#include <string>

#include "ui/Animation.h"

namespace ui {

// A whole-layer transition ("fade", "push", "moveIn", "reveal") with an
// optional direction ("fromLeft", "fromRight", "fromTop", "fromBottom").
// It drives no key path: the layer simply shows its new state at the end.
class TransitionAnimation : public Animation {
public:
    static std::shared_ptr<TransitionAnimation> make(std::string type = "fade") {
        auto t = std::shared_ptr<TransitionAnimation>(new TransitionAnimation());
        t->type_ = std::move(type);
        return t;
    }

    std::shared_ptr<Animation> clone() const override {
        return std::shared_ptr<TransitionAnimation>(new TransitionAnimation(*this));
    }
    std::string kind() const override { return "transition"; }

    const std::string& type() const { return type_; }
    void setType(std::string t) { type_ = std::move(t); }
    const std::string& subtype() const { return subtype_; }
    void setSubtype(std::string s) { subtype_ = std::move(s); }

    bool animatesKeyPath(const std::string&) const override { return false; }
    std::optional<AnimationValue> valueAt(const std::string&, double, const AnimationValue&) const override {
        return std::nullopt;
    }
    std::string describe() const override {
        return Animation::describe() + " type=" + type_ + (subtype_.empty() ? "" : " subtype=" + subtype_);
    }

private:
    TransitionAnimation() = default;
    TransitionAnimation(const TransitionAnimation&) = default;

    std::string type_;
    std::string subtype_;
};

}  // namespace ui
