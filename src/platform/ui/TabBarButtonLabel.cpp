/*
 * Gives the tab title label its kind-of test by name and adds its text colour, when set, to the
 * debug properties.
 */
#include "ui/TabBarButtonLabel.h"

namespace ui {

bool TabBarButtonLabel::isKindOfClassNamed(std::string_view name) const {
    return name == "TabBarButtonLabel" || name == "UITabBarButtonLabel" || View::isKindOfClassNamed(name);
}

void TabBarButtonLabel::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    if (textColor_) out.emplace_back("textColor", textColor_->describe());
}

}  // namespace ui
