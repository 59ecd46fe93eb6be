#include "shell/BaseNavigationViewController.h"

#include <mutex>

#include "foundation/Log.h"
#include "shell/BaseViewController.h"
#include "ui/Appearance.h"
#include "ui/Font.h"
#include "ui/GestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"

namespace shell {

namespace {
// Control state "normal" in the appearance registry.
constexpr unsigned kNormalState = 0;
}  // namespace

std::shared_ptr<BaseNavigationViewController> BaseNavigationViewController::make(
    std::shared_ptr<ui::ViewController> root) {
    auto nav = foundation::Object::create<BaseNavigationViewController>();
    if (root) nav->setViewControllers({std::move(root)}, false);
    return nav;
}

BaseNavigationViewController::BaseNavigationViewController() { initialize(); }

void BaseNavigationViewController::initialize() {
    static std::once_flag once;
    std::call_once(once, applyBarButtonAppearance);
}

void BaseNavigationViewController::applyBarButtonAppearance() {
    ui::TextAttributes attributes;
    attributes.color = ui::Color::white();
    attributes.font = ui::Font::systemFont(kBarButtonTitleFontSize);
    ui::Appearance::barButtonItem().titleTextAttributes[kNormalState] = attributes;
}

void BaseNavigationViewController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    std::weak_ptr<BaseNavigationViewController> weak = weakSelf<BaseNavigationViewController>();
    interactivePopGestureRecognizer()->setShouldBegin([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        return self && self->gestureRecognizerShouldBegin(recognizer);
    });
}

bool BaseNavigationViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer&) {
    if (viewControllers().size() < 2) return false;
    auto top = topViewController();
    if (auto screen = std::dynamic_pointer_cast<BaseViewController>(top)) {
        return screen->navigationControllerShouldReceiveGestural;
    }
    return true;
}

bool BaseNavigationViewController::isInWindow() const {
    auto v = viewIfLoaded();
    return v && v->window();
}

void BaseNavigationViewController::pushViewController(const std::shared_ptr<ui::ViewController>& vc,
                                                      bool animated) {
    if (!vc) return;
    if (!viewControllers().empty()) vc->setHidesBottomBarWhenPushed(true);
    const bool accepted = !shouldIgnorePushingViewControllers_;
    // Closed before the toolkit's push: off screen it reports did-show from inside the call.
    shouldIgnorePushingViewControllers_ = true;
    if (accepted) {
        ui::NavigationController::pushViewController(vc, animated);
        // Decided after the call: finishing a running pop inside it reports did-show, which
        // reopened the guard before this push had even started. On screen the push is still
        // being shown when the call returns, animated or not (did-show comes 0.3 s later, or on
        // the next turn), and that did-show opens the guard. Off screen did-show has already
        // come, and a refused push started nothing: no did-show is left to open it.
        const bool pushed = topViewController() == vc;
        shouldIgnorePushingViewControllers_ = pushed && isInWindow() && isTransitioning();
    } else {
        QV_LOG("push ignored while another screen is being shown: " + vc->className());
        // A closed guard with no transition left to report did-show would drop every later push.
        if (!isTransitioning()) shouldIgnorePushingViewControllers_ = false;
    }
}

void BaseNavigationViewController::didShowViewController(ui::ViewController& vc, bool animated) {
    shouldIgnorePushingViewControllers_ = false;
    ui::NavigationController::didShowViewController(vc, animated);
}

}  // namespace shell
