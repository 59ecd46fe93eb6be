#pragma once

#include <memory>
#include <vector>

#include "ui/Animation.h"

namespace ui {

// Runs several animations as one: their begin times are relative to the
// group's start and the group's duration cuts them off. Only the group's
// didStop is called.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> make() {
        return std::shared_ptr<AnimationGroup>(new AnimationGroup());
    }

    std::shared_ptr<Animation> clone() const override;
    std::string kind() const override { return "group"; }

    const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
    void setAnimations(std::vector<std::shared_ptr<Animation>> a) { animations_ = std::move(a); }

    bool animatesKeyPath(const std::string& keyPath) const override;
    std::optional<AnimationValue> valueAt(const std::string& keyPath, double localTime,
                                          const AnimationValue& model) const override;
    std::string describe() const override;

private:
    AnimationGroup() = default;
    AnimationGroup(const AnimationGroup&) = default;

    std::vector<std::shared_ptr<Animation>> animations_;
};

}  // namespace ui
