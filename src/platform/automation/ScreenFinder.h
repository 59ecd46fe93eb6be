#pragma once

#include <memory>

#include "ui/ViewController.h"
#include "ui/Window.h"

namespace automation {

// Finds screens in a window's controller hierarchy.
class ScreenFinder {
public:
    // The screen presented last: the end of the chain of presentations that
    // starts at the window's root (null when nothing is presented).
    static std::shared_ptr<ui::ViewController> presented(const ui::Window& window);
    template <class T>
    static std::shared_ptr<T> presentedAs(const ui::Window& window) {
        return std::dynamic_pointer_cast<T>(presented(window));
    }
    // The window's visible screen (Window::visibleViewController).
    static std::shared_ptr<ui::ViewController> visible(const ui::Window& window) {
        return window.visibleViewController();
    }
};

}  // namespace automation
