/*
 * Matches key paths after mapping "transform.rotation.z" to "transform.rotation", and puts the
 * quoted key path before the base description.
 */
#include "ui/PropertyAnimation.h"

namespace ui {

namespace {
std::string canonical(const std::string& k) {
    if (k == "transform.rotation.z") return "transform.rotation";
    return k;
}
}  // namespace

bool PropertyAnimation::animatesKeyPath(const std::string& keyPath) const {
    return canonical(keyPath) == canonical(keyPath_);
}

std::string PropertyAnimation::describe() const {
    return "\"" + keyPath_ + "\" " + Animation::describe();
}

}  // namespace ui
