/*
 * Keeps a stack of child view controllers under a navigation bar and turns every stack change
 * (push, pop, pop-to, replace) into one Transition record. changeStack works out which screens are
 * added and removed, adopts or detaches them, swaps the stack and the bar items, and then does one
 * of two things. If the container is off screen or the top is unchanged, it finishes at once;
 * otherwise it inserts the new top's view and schedules finishTransition. running_ holds the
 * single transition in flight, and any new change first completes it through finishRunning. A
 * left-edge pan that ends past a third of the width pops the top screen.
 */
#include "ui/NavigationController.h"

#include <algorithm>

#include "foundation/Log.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/Touch.h"
#include "ui/ViewAnimation.h"

namespace ui {

namespace {
// Compares by identity of the controller pointed to, so two shared_ptrs to the same screen count
// as one.
bool contains(const std::vector<std::shared_ptr<ViewController>>& list, const ViewController* vc) {
    return std::any_of(list.begin(), list.end(), [vc](const auto& v) { return v.get() == vc; });
}
}  // namespace

// The root goes through setViewControllers unanimated, so it gets the same filtering and child
// adoption as any later stack; a null root leaves the stack empty.
std::shared_ptr<NavigationController> NavigationController::make(std::shared_ptr<ViewController> root) {
    auto nav = foundation::Object::create<NavigationController>();
    if (root) nav->setViewControllers({std::move(root)}, false);
    return nav;
}

NavigationController::NavigationController() : bar_(NavigationBar::make()) {}

void NavigationController::didCreate() {
    ViewController::didCreate();
    popGesture_ = PanGestureRecognizer::make();
    popGesture_->setName("interactivePop");
    // The callbacks capture a weak pointer, so the recognizer owned by this controller does not
    // keep its owner alive.
    std::weak_ptr<NavigationController> weak = weakSelf<NavigationController>();
    popGesture_->addTarget([weak](GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handlePopGesture(static_cast<PanGestureRecognizer&>(g));
    });
    // Only touches that land within kEdgeWidth (20) points of the left edge of the gesture's view
    // reach the recognizer; a touch at x 25 is ignored.
    popGesture_->setShouldReceiveTouch([](GestureRecognizer& g, const Touch& touch) {
        auto v = g.view();
        return v && touch.locationInView(v.get()).x <= kEdgeWidth;
    });
    popGesture_->setShouldBegin([weak](GestureRecognizer&) {
        auto self = weak.lock();
        return self && self->stack_.size() > 1;
    });
    bar_->setBackAction(weakly(&NavigationController::popViewController, true));
}

void NavigationController::loadView() {
    auto root = View::make(Screen::main().bounds());
    setView(root);
    // The bar sits below the status bar at full width, and FlexibleWidth keeps it so when the root
    // resizes. It starts hidden if setNavigationBarHidden ran before the view loaded.
    bar_->setFrame({0, NavigationBar::kStatusBarHeight, root->bounds().width(), bar_->height()});
    bar_->setAutoresizingMask(View::FlexibleWidth);
    bar_->setHidden(barHidden_);
    root->addSubview(bar_);
    root->addGestureRecognizer(popGesture_);
}

// --- stack ------------------------------------------------------------------

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
    if (!vc) return;
    // Refuses screens already in this stack, screens with any parent (this controller included),
    // presented screens and navigation controllers, so no screen ends up in two containers.
    if (contains(stack_, vc.get()) || vc->parentViewController() || vc->presentingViewController() ||
        vc->isKindOf<NavigationController>()) {
        QV_LOG("push refused: " + vc->className() +
               " is already in a navigation stack, has a parent or is a navigation container");
        return;
    }
    // The change is built on a copy so that changeStack can compare the old stack_ with the new
    // one before replacing it.
    auto next = stack_;
    next.push_back(vc);
    changeStack(std::move(next), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // With one screen or none, nothing pops; the root always stays.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    auto next = stack_;
    next.pop_back();
    changeStack(std::move(next), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.size() < 2) return {};
    return popToViewController(stack_.front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* vc,
                                                                                      bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [vc](const auto& v) { return v.get() == vc; });
    // If vc is missing or already on top, this returns empty and starts no transition.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // Returned bottom to top: for stack A,B,C,D and vc B, this returns C,D and leaves A,B.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    changeStack(std::vector<std::shared_ptr<ViewController>>(stack_.begin(), it + 1), animated);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated) {
    std::vector<std::shared_ptr<ViewController>> next;
    for (auto& vc : vcs) {
        // Nulls and repeats are dropped, and the first occurrence wins: A,B,A gives A,B.
        if (!vc || contains(next, vc.get())) continue;
        auto parent = vc->parentViewController();
        // Unlike push, a screen already parented by this controller is accepted, so passing the
        // current screens back keeps them.
        if ((parent && parent.get() != this) || vc->presentingViewController() || vc.get() == this) {
            QV_LOG("setViewControllers: left out " + vc->className() + ", which belongs to another screen");
            continue;
        }
        next.push_back(vc);
    }
    changeStack(std::move(next), animated);
}

bool NavigationController::isOnScreen() const {
    auto v = viewIfLoaded();
    return v && v->window();
}

void NavigationController::changeStack(std::vector<std::shared_ptr<ViewController>> next, bool animated) {
    // A strong self-reference keeps this controller alive through callbacks that might drop its
    // last outside owner.
    auto keep = sharedSelf<ViewController>();
    // The transition in flight is settled against the current stack_ before the new diff is taken.
    finishRunning();
    auto t = std::make_shared<Transition>();
    t->from = topViewController();
    t->animated = animated;
    // The diff is by identity: removed screens are in the old stack only, added screens in the new
    // one only. A screen kept but moved to another position is neither.
    for (auto& v : stack_) {
        if (!contains(next, v.get())) t->removed.push_back(v);
    }
    for (auto& v : next) {
        if (!contains(stack_, v.get())) t->added.push_back(v);
    }
    // A pop means the new top was already in the stack (A,B,C to A,B gives B). A push or a
    // replacement with a new top is not a pop.
    const bool isPop = !next.empty() && contains(stack_, next.back().get());
    // Added screens are adopted before the swap. Removed screens get willMove(nullptr) now but
    // stay children until finishTransition.
    for (auto& a : t->added) {
        addChildViewController(a);
        a->setMovingToParent(true);
    }
    for (auto& r : t->removed) {
        r->setMovingFromParent(true);
        r->willMoveToParentViewController(nullptr);
    }
    stack_ = std::move(next);
    t->to = topViewController();
    updateBarItems();
    if (auto tab = tabBarController()) tab->updateTabBarVisibility();
    // running_ is set before either branch, so the identity check in finishTransition matches this
    // t.
    running_ = t;

    const bool topChanges = t->to != t->from;
    // Off screen, or when only screens below the top change, everything completes now without
    // loading views.
    if (!isOnScreen() || !topChanges) {
        if (topChanges && t->to) willShowViewController(*t->to, animated);
        // Off screen: only the view of a screen that left goes; the new top
        // loads its view when the container appears.
        if (topChanges && t->from) {
            auto fv = t->from->viewIfLoaded();
            if (fv && viewIfLoaded() && fv->superview() == viewIfLoaded()) fv->removeFromSuperview();
        }
        finishTransition(t);
        return;
    }
    willShowViewController(*t->to, animated);
    // The new top is already top and visible when its view loads.
    auto toView = t->to->view();
    toView->setFrame(frameForChild(*t->to));
    if (t->from) t->from->beginAppearanceTransition(false, animated);
    t->to->beginAppearanceTransition(true, animated);
    auto fromView = t->from ? t->from->viewIfLoaded() : nullptr;
    // On a pop, the revealed screen goes below the leaving one so that the leaving one stays in
    // front while it animates. Otherwise the new view goes below the bar, above the old top.
    if (isPop && fromView && fromView->superview() == viewIfLoaded()) {
        viewIfLoaded()->insertSubviewBelow(toView, fromView.get());
    } else {
        viewIfLoaded()->insertSubviewBelow(toView, bar_.get());
    }
    // Bound to this t: if a later change has already finished it, the scheduled call finds
    // running_ different and does nothing.
    scheduleTransition(animated, weakly(&NavigationController::finishTransition, t));
}

void NavigationController::finishRunning() {
    // A copy: finishing clears running_.
    if (auto t = running_) finishTransition(t);
}

void NavigationController::finishTransition(const std::shared_ptr<Transition>& t) {
    // A completion for a transition that is no longer running is ignored.
    if (running_ != t) return;
    // running_ is cleared before any callback, so a push or pop from an appearance callback starts
    // a fresh change instead of re-finishing this one.
    running_.reset();
    auto keep = sharedSelf<ViewController>();
    const bool topChanged = t->from != t->to;
    if (t->from && topChanged) {
        auto fv = t->from->viewIfLoaded();
        if (fv && viewIfLoaded() && fv->superview() == viewIfLoaded()) fv->removeFromSuperview();
        t->from->endAppearanceTransition();
    }
    if (t->to) t->to->endAppearanceTransition();
    // Removed screens lose their view and their parent only now, after their disappearance has
    // ended.
    for (auto& r : t->removed) {
        auto rv = r->viewIfLoaded();
        if (rv && viewIfLoaded() && rv->superview() == viewIfLoaded()) rv->removeFromSuperview();
        r->removeFromParentViewController();  // released at the end of the turn
        r->setMovingFromParent(false);
    }
    for (auto& a : t->added) {
        // Skips added screens that were taken out of this container before this transition
        // completed.
        if (a->parentViewController().get() != this) continue;
        a->didMoveToParentViewController(this);
        a->setMovingToParent(false);
    }
    // did-show fires only when the top changed, pairing with willShowViewController in
    // changeStack.
    if (t->to && topChanged) didShowViewController(*t->to, t->animated);
}

void NavigationController::willShowViewController(ViewController& vc, bool animated) {
    if (willShow_) willShow_(*this, vc, animated);
}

void NavigationController::didShowViewController(ViewController& vc, bool animated) {
    if (didShow_) didShow_(*this, vc, animated);
}

void NavigationController::updateBarItems() {
    std::shared_ptr<NavigationItem> top, back;
    if (!stack_.empty()) top = stack_.back()->navigationItem();
    // The back item comes from the screen below the top: stack A,B,C gives C's item with B's as
    // back; a single screen has no back item.
    if (stack_.size() > 1) back = stack_[stack_.size() - 2]->navigationItem();
    bar_->setItems(top, back);
}

// --- appearance and layout --------------------------------------------------

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearanceForwarding() {
    auto top = topViewController();
    auto tv = top ? top->viewIfLoaded() : nullptr;
    // Appearance is forwarded to the top screen only, and only once its view is inside the
    // container.
    if (tv && viewIfLoaded() && tv->superview() == viewIfLoaded()) return {top};
    return {};
}

void NavigationController::prepareChildrenForAppearance() {
    auto top = topViewController();
    if (!top) return;
    // Loads the top's view and places it under the bar before the container appears, unless it is
    // already inside.
    auto tv = top->view();
    if (tv->superview() != viewIfLoaded()) {
        tv->setFrame(frameForChild(*top));
        viewIfLoaded()->insertSubviewBelow(tv, bar_.get());
    }
}

Rect NavigationController::frameForChild(const ViewController& vc) {
    const Rect b = view()->bounds();
    double top = 0, bottom = 0;
    // If the bar's maxY were 64 and a 49-point tab bar showed on a 568-point view, a screen
    // extending neither edge would get a height of 568 - 64 - 49 = 455.
    if (!barHidden_ && !(vc.edgesForExtendedLayout() & EdgeTop)) top = bar_->frame().maxY();
    if (auto tab = tabBarController()) {
        const auto& tabBar = tab->tabBar();
        if (tabBar && !tabBar->isHidden() && !(vc.edgesForExtendedLayout() & EdgeBottom)) {
            bottom = tabBar->frame().height();
        }
    }
    // The height is clamped at 0 when the bars are taller than the view.
    return {0, top, b.width(), std::max(0.0, b.height() - top - bottom)};
}

void NavigationController::layoutContainer() {
    auto v = viewIfLoaded();
    if (!v) return;
    bar_->setFrame({0, NavigationBar::kStatusBarHeight, v->bounds().width(), bar_->height()});
    for (auto& c : stack_) {
        auto cv = c->viewIfLoaded();
        // Only children whose view sits in the container are resized; views of other screens in
        // the stack are not touched.
        if (cv && cv->superview() == v) cv->setFrame(frameForChild(*c));
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (barHidden_ == hidden) return;
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    // Before the view loads, only the flag and the bar change; loadView and frameForChild read
    // barHidden_ later.
    if (!isViewLoaded()) return;
    auto relayout = weakly(&NavigationController::layoutContainer);
    // Animated relayout only happens on screen; otherwise the frames jump.
    if (animated && isOnScreen()) {
        ViewAnimation::animate(kTransitionDuration, relayout);
    } else {
        relayout();
    }
}

ViewController::StatusBarStyle NavigationController::preferredStatusBarStyle() const {
    return bar_->barStyle() == NavigationBar::BarStyle::Black ? StatusBarStyle::LightContent
                                                             : StatusBarStyle::Default;
}

void NavigationController::handlePopGesture(PanGestureRecognizer& gesture) {
    // Acts only on Ended, so cancelled drags never pop; the stack is checked again because it may
    // have shrunk during the drag.
    if (gesture.state() != GestureRecognizer::State::Ended || stack_.size() < 2) return;
    auto v = viewIfLoaded();
    if (!v) return;
    // On a 320-point-wide view, a drag of more than about 106.7 points pops.
    if (gesture.translationInView(v.get()).x > v->bounds().width() / 3) popViewController(true);
}

}  // namespace ui
