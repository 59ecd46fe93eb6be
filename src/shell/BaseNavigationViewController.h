#pragma once

// BaseNavigationViewController: the application's navigation container. Every tab of the main
// tab bar and every screen presented with a bar lives in one. On top of the toolkit container
// it sets the bar-button title look once per process, hides the tab bar for every pushed
// screen, drops a push that arrives while a pushed screen is still being shown (a double tap),
// and lets the top screen decide whether the swipe-back may start.
//
// The push guard closes on every push and opens when the container has finished showing a
// screen. On screen that is the toolkit's did-show, 0.3 s later for an animated push and on the
// next run-loop turn for a non-animated one, so two pushes in one turn show one screen either
// way. So that a missing did-show can never lock the container for good, the guard opens at
// once after a push that completes inside the call (container not in a window) or that the
// toolkit refused.
//
// Main thread only.

#include <memory>

#include "ui/NavigationController.h"

namespace ui {
class GestureRecognizer;
}

namespace shell {

class BaseNavigationViewController : public ui::NavigationController {
    QV_VIEW_CLASS(BaseNavigationViewController, ui::NavigationController)

public:
    // Bar-button titles: white, system font of this size.
    static constexpr double kBarButtonTitleFontSize = 17;

    static std::shared_ptr<BaseNavigationViewController> make(std::shared_ptr<ui::ViewController> root = nullptr);
    BaseNavigationViewController();

    // The class set-up, run once per process by the first container made.
    static void initialize();
    // The set-up's work: every bar button item's normal-state title becomes white, 17 pt.
    static void applyBarButtonAppearance();

    bool shouldIgnorePushingViewControllers() const { return shouldIgnorePushingViewControllers_; }

    // Non-root screens hide the tab bar; a push while the guard is closed is dropped.
    void pushViewController(const std::shared_ptr<ui::ViewController>& vc, bool animated) override;
    // Opens the guard, then reports to the did-show handler.
    void didShowViewController(ui::ViewController& vc, bool animated) override;
    // Becomes the judge of its swipe-back recogniser.
    void viewDidLoad() override;

    // Swipe-back: never with fewer than two screens; otherwise the top screen's
    // navigationControllerShouldReceiveGestural. A top screen that is not a base screen may
    // always swipe back, as on a plain container.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer);

private:
    bool isInWindow() const;

    bool shouldIgnorePushingViewControllers_ = false;
};

}  // namespace shell
