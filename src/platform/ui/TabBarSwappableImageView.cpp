#include "ui/TabBarSwappableImageView.h"

namespace ui {

bool TabBarSwappableImageView::isKindOfClassNamed(std::string_view name) const {
    return name == "TabBarSwappableImageView" || name == "UITabBarSwappableImageView" ||
           View::isKindOfClassNamed(name);
}

}  // namespace ui
