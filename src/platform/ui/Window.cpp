/*
 * Keeps a window's root view controller and the process-wide key window. The key window is held as
 * a static weak pointer, so it never keeps a window alive and reads as null once that window is
 * gone. Root swaps and makeKeyAndVisible send appearance calls only while visible_ is set, and the
 * visible-screen lookup walks presentations and containers down from the root.
 */
#include "ui/Window.h"

#include "foundation/RunLoop.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

namespace ui {

namespace {
std::weak_ptr<Window>& keyWindowRef() {
    static std::weak_ptr<Window> key;
    return key;
}
}  // namespace

// Without a frame, the window takes the main screen's bounds.
std::shared_ptr<Window> Window::make() { return make(Screen::main().bounds()); }

std::shared_ptr<Window> Window::make(const Rect& frame) { return foundation::Object::create<Window>(frame); }

Window::Window(const Rect& frame) : View(frame) { setHidden(true); }

void Window::teardown() {
    if (root_) {
        // The root's view is detached only while it still sits directly in this window, and it is
        // never loaded just to be removed.
        if (auto v = root_->viewIfLoaded(); v && v->superview().get() == this) v->removeFromSuperview();
        root_.reset();
    }
    View::teardown();
}

void Window::setRootViewController(std::shared_ptr<ViewController> vc) {
    if (vc == root_) return;
    // Keeps this window alive until the swap returns, whatever the appearance calls do meanwhile.
    auto keep = sharedSelf<Window>();
    if (auto old = root_) {
        // The old root and everything it presents leave, top first.
        std::vector<std::shared_ptr<ViewController>> chain;
        // Collects the root first and then each controller it presents in turn; walking the list
        // in reverse removes the topmost one first.
        for (auto c = old; c; c = c->presentedViewController()) chain.push_back(c);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& c = *it;
            if (visible_) c->beginAppearanceTransition(false, false);
            if (auto v = c->viewIfLoaded(); v && v->window().get() == this) v->removeFromSuperview();
            c->endAppearanceTransition();
        }
        root_.reset();
        foundation::RunLoop::main().deferRelease(old);
    }
    root_ = std::move(vc);
    if (!root_) return;
    if (visible_) root_->beginAppearanceTransition(true, false);
    auto v = root_->view();
    v->setFrame(bounds());
    insertSubview(v, 0);
    if (visible_) root_->endAppearanceTransition();
}

void Window::makeKeyWindow() { keyWindowRef() = weakSelf<Window>(); }

void Window::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
    // A second call only re-keys and unhides the window; the appearance calls go out once.
    if (visible_) return;
    visible_ = true;
    if (root_) {
        // The local copy keeps the root alive even if its appearance calls replace it.
        auto keep = root_;
        keep->beginAppearanceTransition(true, false);
        keep->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const { return keyWindowRef().lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return keyWindowRef().lock(); }

std::shared_ptr<ViewController> Window::visibleViewController() const { return visibleViewControllerFrom(root_); }

std::shared_ptr<ViewController> Window::visibleViewControllerFrom(std::shared_ptr<ViewController> vc) {
    // Bounded: a malformed graph must not loop forever.
    for (int guard = 0; vc && guard < 1000; ++guard) {
        // A presentation covers everything below it, and one made from inside a container is
        // hosted by the outermost container (the tabs), so it is looked for first at every step.
        std::shared_ptr<ViewController> next = vc->presentedViewController();
        if (!next) {
            if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
                next = nav->topViewController();
            } else if (auto tab = std::dynamic_pointer_cast<TabBarController>(vc)) {
                next = tab->selectedViewController();
            }
        }
        // A controller that reports itself as its own next stop ends the walk instead of spinning.
        if (!next || next == vc) return vc;
        vc = next;
    }
    // Reached only after 1000 steps; it returns wherever the walk stopped.
    return vc;
}

}  // namespace ui
