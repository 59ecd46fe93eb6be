#pragma once

#include <memory>
#include <string>

namespace shell {
class AppDelegate;
}  // namespace shell
namespace ui {
class Window;
}  // namespace ui

// The application around its delegate, for the IM dispatch and push targets: the fuzz loop,
// defaults and the session store in a temporary folder, a signed-in user logged in to IM, and
// a key window.
namespace fuzzapp {

struct App {
    std::shared_ptr<shell::AppDelegate> delegate;
    std::shared_ptr<ui::Window> window;
    std::string dataDir;
};

// Made on first use and kept for the process.
App& app();
// After each input: runs what it started, then takes away the alerts it raised, so inputs stay
// independent of each other.
void clearScreens();

}  // namespace fuzzapp
