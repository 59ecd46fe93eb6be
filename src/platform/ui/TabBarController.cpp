/*
 * Keeps the child controllers and the selected index, and shows only the selected child's view,
 * beneath the tab bar. Appearance transitions are sent only while the container's view is in a
 * window. setViewControllers, setSelectedIndex and setTabBar each bring the bar's items and
 * selection back in line with tabs_ and selected_. Taps on the bar return through the handler set
 * by installTapHandler into userSelectedIndex. layoutContainer pins the bar to the bottom edge and
 * stretches the selected child's view over the container.
 */
#include "ui/TabBarController.h"

#include <algorithm>

#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

namespace ui {

TabBarController::TabBarController() : tabBar_(TabBar::make()) {}

void TabBarController::loadView() {
    auto root = View::make(Screen::main().bounds());
    setView(root);
    const Rect b = root->bounds();
    const double h = tabBar_->frame().height();
    // The bar keeps its own height and spans the full width at the bottom of a screen-sized root
    // view.
    tabBar_->setFrame({0, b.height() - h, b.width(), h});
    root->addSubview(tabBar_);
    installTapHandler();
}

void TabBarController::installTapHandler() {
    tabBar_->setTapHandler(weakly(&TabBarController::userSelectedIndex));
}

// The controller counts as on screen only when its view is loaded and in a window; this decides
// whether appearance calls are made.
bool TabBarController::isOnScreen() const {
    auto v = viewIfLoaded();
    return v && v->window();
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs) {
    auto keep = sharedSelf<ViewController>();
    auto oldSelected = selectedViewController();
    const bool onScreen = isOnScreen();
    // The outgoing selected child gets a begin and end disappearance pair only when on screen, and
    // its end call comes after its view is removed.
    if (oldSelected && onScreen) oldSelected->beginAppearanceTransition(false, false);
    auto old = std::move(tabs_);
    tabs_.clear();
    for (auto& vc : old) {
        vc->willMoveToParentViewController(nullptr);
        // Only views that sit in this container's view are removed.
        if (auto v = vc->viewIfLoaded(); v && viewIfLoaded() && v->superview() == viewIfLoaded()) {
            v->removeFromSuperview();
        }
        if (vc == oldSelected && onScreen) vc->endAppearanceTransition();
        vc->removeFromParentViewController();
    }
    for (auto& vc : vcs) {
        // Null entries, this controller itself and repeats are skipped, e.g. {a, nullptr, a, b}
        // keeps {a, b}.
        if (!vc || vc.get() == this || std::find(tabs_.begin(), tabs_.end(), vc) != tabs_.end()) continue;
        addChildViewController(vc);
        vc->didMoveToParentViewController(this);
        tabs_.push_back(vc);
    }
    selected_ = tabs_.empty() ? std::nullopt : std::optional<size_t>(0);
    rebuildItems();
    // Off screen no view is inserted; prepareChildrenForAppearance adds it before the container
    // appears.
    if (onScreen && !tabs_.empty()) showChild(tabs_[0]);
    updateTabBarVisibility();
}

void TabBarController::rebuildItems() {
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& vc : tabs_) items.push_back(vc->tabBarItem());
    tabBar_->setItems(std::move(items));
    tabBar_->setSelectedIndex(selected_);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    return selected_ && *selected_ < tabs_.size() ? tabs_[*selected_] : nullptr;
}

void TabBarController::showChild(const std::shared_ptr<ViewController>& vc) {
    vc->beginAppearanceTransition(true, false);
    auto v = vc->view();
    if (v->superview() != viewIfLoaded()) {
        v->setFrame(view()->bounds());
        view()->insertSubviewBelow(v, tabBar_.get());
    }
    vc->endAppearanceTransition();
}

void TabBarController::setSelectedIndex(size_t index) {
    // An out-of-range index or the current tab does nothing.
    if (index >= tabs_.size() || (selected_ && *selected_ == index)) return;
    auto keep = sharedSelf<ViewController>();
    auto from = selectedViewController();
    auto to = tabs_[index];
    selected_ = index;
    tabBar_->setSelectedIndex(selected_);
    if (isOnScreen()) {
        // On screen the order is: both begin calls, insert the new view, remove the old view, the
        // old child's end call, then the new child's end call.
        if (from) from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
        auto v = to->view();
        v->setFrame(view()->bounds());
        view()->insertSubviewBelow(v, tabBar_.get());
        if (from) {
            if (auto fv = from->viewIfLoaded(); fv && fv->superview() == viewIfLoaded()) fv->removeFromSuperview();
            from->endAppearanceTransition();
        }
        to->endAppearanceTransition();
    } else if (from) {
        if (auto fv = from->viewIfLoaded(); fv && viewIfLoaded() && fv->superview() == viewIfLoaded()) {
            fv->removeFromSuperview();
        }
    }
    updateTabBarVisibility();
}

void TabBarController::setSelectedViewController(const ViewController* vc) {
    auto it = std::find_if(tabs_.begin(), tabs_.end(), [vc](const auto& t) { return t.get() == vc; });
    if (it != tabs_.end()) setSelectedIndex(static_cast<size_t>(it - tabs_.begin()));
}

bool TabBarController::shouldSelectViewController(ViewController& vc) {
    return shouldSelect_ ? shouldSelect_(*this, vc) : true;
}

void TabBarController::didSelectViewController(ViewController& vc) {
    if (didSelect_) didSelect_(*this, vc);
}

void TabBarController::userSelectedIndex(size_t index) {
    if (index >= tabs_.size()) return;
    auto keep = sharedSelf<ViewController>();
    auto vc = tabs_[index];
    if (!shouldSelectViewController(*vc)) return;
    // setSelectedIndex returns early for the current tab, yet didSelect below is still called.
    setSelectedIndex(index);
    didSelectViewController(*vc);
}

void TabBarController::setTabBar(std::shared_ptr<TabBar> bar) {
    if (!bar || bar == tabBar_) return;
    auto old = tabBar_;
    bar->setFrame(old->frame());
    bar->setHidden(old->isHidden());
    tabBar_ = bar;
    rebuildItems();
    if (auto v = viewIfLoaded()) {
        if (old->superview() == v) {
            // Inserting the new bar above the old one before removing it keeps the bar's place
            // above the child views.
            v->insertSubviewAbove(bar, old.get());
            old->removeFromSuperview();
        } else {
            v->addSubview(bar);
        }
        installTapHandler();
    }
}

void TabBarController::updateTabBarVisibility() {
    bool hide = false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
        const auto& stack = nav->viewControllers();
        // Any controller in the stack that hides the bottom bar hides it, not only the top one.
        hide = std::any_of(stack.begin(), stack.end(), [](const auto& vc) { return vc->hidesBottomBarWhenPushed(); });
    }
    if (tabBar_->isHidden() == hide) return;
    tabBar_->setHidden(hide);
    if (auto sel = selectedViewController()) {
        if (auto v = sel->viewIfLoaded()) v->setNeedsLayout();
    }
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearanceForwarding() {
    auto sel = selectedViewController();
    auto sv = sel ? sel->viewIfLoaded() : nullptr;
    // Appearance calls are forwarded only to the selected child, and only when its view is already
    // in this container.
    if (sv && viewIfLoaded() && sv->superview() == viewIfLoaded()) return {sel};
    return {};
}

void TabBarController::prepareChildrenForAppearance() {
    auto sel = selectedViewController();
    if (!sel) return;
    auto v = sel->view();
    if (v->superview() != viewIfLoaded()) {
        v->setFrame(view()->bounds());
        view()->insertSubviewBelow(v, tabBar_.get());
    }
}

void TabBarController::layoutContainer() {
    auto v = viewIfLoaded();
    if (!v) return;
    const Rect b = v->bounds();
    const double h = tabBar_->frame().height();
    tabBar_->setFrame({0, b.height() - h, b.width(), h});
    if (auto sel = selectedViewController()) {
        if (auto sv = sel->viewIfLoaded(); sv && sv->superview() == v) sv->setFrame(b);
    }
}

}  // namespace ui
