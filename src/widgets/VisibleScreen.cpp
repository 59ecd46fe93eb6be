/*
 * Finds the view of the screen shown in the key window, and answers null when either step finds
 * nothing.
 */
#include "widgets/VisibleScreen.h"

#include "ui/ViewController.h"
#include "ui/Window.h"

namespace widgets {

std::shared_ptr<ui::View> VisibleScreen::view() {
    auto window = ui::Window::keyWindow();
    if (!window) return nullptr;
    auto screen = window->visibleViewController();
    if (!screen) return nullptr;
    return screen->view();
}

}  // namespace widgets
