/*
 * Reads the shared application afresh on every call and caches nothing, so the result follows
 * whichever window is key right then.
 */
#include "shell/AppWindow.h"

#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Window.h"

namespace shell {

std::shared_ptr<ui::Window> AppWindow::current() {
    if (auto window = ui::Application::shared().keyWindow()) return window;
    if (const auto& delegate = ui::Application::shared().delegate()) return delegate->window();
    return nullptr;
}

}  // namespace shell
