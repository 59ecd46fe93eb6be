#pragma once

#include <memory>

namespace ui {
class Window;
}

namespace shell {

// The window a screen switches the app's root in: the key window, else the application
// delegate's window (before the delegate has made it key); null when there is neither.
class AppWindow {
public:
    AppWindow() = delete;

    static std::shared_ptr<ui::Window> current();
};

}  // namespace shell
