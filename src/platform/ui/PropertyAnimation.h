#pragma once

#include <string>

#include "ui/Animation.h"

namespace ui {

// An animation of one key path of a layer ("position", "opacity",
// "transform.rotation", ...).
class PropertyAnimation : public Animation {
public:
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string k) { keyPath_ = std::move(k); }
    bool isAdditive() const { return additive_; }
    void setAdditive(bool on) { additive_ = on; }

    // "transform.rotation" and "transform.rotation.z" name the same value.
    bool animatesKeyPath(const std::string& keyPath) const override;
    std::string describe() const override;

protected:
    explicit PropertyAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    PropertyAnimation(const PropertyAnimation&) = default;

private:
    std::string keyPath_;
    bool additive_ = false;
};

}  // namespace ui
