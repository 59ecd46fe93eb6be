#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class NavigationBar;
class PanGestureRecognizer;

// A stack of screens with a bar on top.
//
// Push, pop, pop to root, pop to a screen and setting the whole stack change
// `viewControllers` at once (a pushed screen is top and visible before its
// view loads). When the container is on screen the change runs as a
// transition: the screen going away and the one coming in get will/did
// disappear and appear, the one leaving the stack is "moving from parent"
// until its viewDidDisappear has returned, and didShowViewController comes
// when the transition completes (0.3 s later when animated, on the next turn
// otherwise). Off screen (no window) the change completes at once, loads no
// view and reports did-show immediately. A push or pop while a transition
// runs completes the running one first. Screens leaving the stack live until
// the end of the turn in which their transition completes.
//
// Pushing a screen that already is in a stack (this one or another) or that
// has another parent is refused and logged.
//
// The bar's back button pops (animated) through popViewController, so an
// override hears it.
//
// Swipe-back: interactivePopGestureRecognizer() is a pan from the left edge
// (20 points) of the container's view; its shouldBegin callback is the
// delegate's say (by default: more than one screen). Dragging past a third
// of the width pops, animated.
class NavigationController : public ViewController {
    QV_VIEW_CLASS(NavigationController, ViewController)

public:
    using ShowHandler = std::function<void(NavigationController&, ViewController&, bool animated)>;
    static constexpr double kEdgeWidth = 20;

    static std::shared_ptr<NavigationController> make(std::shared_ptr<ViewController> root = nullptr);
    NavigationController();

    // --- stack
    virtual void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
    // Null when only the root is left.
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Pops everything above `vc` (nothing when it is not in the stack).
    virtual std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* vc,
                                                                             bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    // Duplicates and screens held by another parent are left out (logged).
    virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const;
    // What this container presents, else the top screen.
    std::shared_ptr<ViewController> visibleViewController() const;
    bool isTransitioning() const { return running_ != nullptr; }

    // --- delegate (optional callbacks) and the overridable steps calling them
    void setWillShowHandler(ShowHandler fn) { willShow_ = std::move(fn); }
    void setDidShowHandler(ShowHandler fn) { didShow_ = std::move(fn); }
    virtual void willShowViewController(ViewController& vc, bool animated);
    virtual void didShowViewController(ViewController& vc, bool animated);

    // --- bar
    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // A dark bar asks for light status-bar text.
    StatusBarStyle preferredStatusBarStyle() const override;

    const std::shared_ptr<PanGestureRecognizer>& interactivePopGestureRecognizer() const { return popGesture_; }

    // Where a child's view goes: under the bar unless the screen extends its
    // top edge, above a visible tab bar unless it extends its bottom edge.
    Rect frameForChild(const ViewController& vc);

    void loadView() override;

protected:
    void didCreate() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() override;
    void prepareChildrenForAppearance() override;
    void layoutContainer() override;

private:
    struct Transition {
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
        std::vector<std::shared_ptr<ViewController>> removed;
        std::vector<std::shared_ptr<ViewController>> added;
        bool animated = false;
    };

    void changeStack(std::vector<std::shared_ptr<ViewController>> next, bool animated);
    void finishTransition(const std::shared_ptr<Transition>& t);
    void finishRunning();
    void updateBarItems();
    void handlePopGesture(PanGestureRecognizer& gesture);
    bool isOnScreen() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<PanGestureRecognizer> popGesture_;
    std::shared_ptr<Transition> running_;
    ShowHandler willShow_;
    ShowHandler didShow_;
};

}  // namespace ui
