#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {

class ViewController;

// The root of a view hierarchy on screen. Hidden until makeKeyAndVisible().
//
// Root screen: its view fills the window at subview index 0 (overlays added
// to the window stay above it). While the window is visible a new root
// appears (will/did appear) and the old one, with every screen it presents,
// disappears and leaves the window; the old hierarchy is released at the end
// of the run-loop turn (deferred), so the code that replaced it may finish.
class Window : public View {
    QV_VIEW_CLASS(Window, View)

public:
    static std::shared_ptr<Window> make();
    static std::shared_ptr<Window> make(const Rect& frame);
    explicit Window(const Rect& frame);

    bool isWindowRoot() const override { return true; }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<ViewController> vc);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }
    // The key window (null when none is alive).
    static std::shared_ptr<Window> keyWindow();

    double windowLevel() const { return windowLevel_; }
    void setWindowLevel(double level) { windowLevel_ = level; }

    // The screen the user sees: from the root, at every step the screen
    // presented there if any (a presentation made inside a container is
    // hosted by the outermost one), else a navigation container's top screen
    // or a tab container's selected screen, until none is left.
    std::shared_ptr<ViewController> visibleViewController() const;
    static std::shared_ptr<ViewController> visibleViewControllerFrom(std::shared_ptr<ViewController> vc);

protected:
    void teardown() override;

private:
    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
    double windowLevel_ = 0;
};

}  // namespace ui
