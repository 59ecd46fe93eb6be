#pragma once

#include <memory>

namespace ui {
class View;
}

namespace widgets {

// Where the shared widgets that place themselves (the countdowns) go: the view
// of the screen the user sees now, found from the key window's root through
// navigation, tab and presentation containers.
class VisibleScreen {
public:
    VisibleScreen() = delete;

    // Null when there is no key window or it shows no screen.
    static std::shared_ptr<ui::View> view();
};

}  // namespace widgets
