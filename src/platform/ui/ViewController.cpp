/*
 * Implements the screen object: lazy view loading, appearance callbacks, containment and modal
 * presentation. Parents hold their children strongly in children_ and children hold a weak
 * parent_; a presenter holds presented_ strongly and the presented screen holds a weak
 * presenting_. Presentations are always made on presentationHost, the root of the parent chain.
 * Presents and dismissals link state and begin appearance at once, then finish in a step posted
 * through scheduleTransition, which a TransitionToken counts. A host that is dismissing, or busy
 * for presentWhenFree, queues requests in pendingPresents_, and startPending drains the queue
 * after each dismissal; screens let go are handed to deferRelease so they outlive the current
 * turn.
 */
#include "ui/ViewController.h"

#include <algorithm>
#include <atomic>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TypeName.h"

namespace ui {

namespace {
// Raised in the constructor and lowered in the destructor; liveCount reads it.
std::atomic<int> gLiveControllers{0};
// Changed only by TransitionToken, which scheduleTransition creates and its step destroys.
int gTransitionsInFlight = 0;

// Counts a transition from its scheduling until its step ran or was dropped
// with the run loop's pending work.
struct TransitionToken {
    // The token is held by the step lambda, so the count falls when the step resets it or when the
    // run loop destroys an unrun step.
    TransitionToken() { ++gTransitionsInFlight; }
    ~TransitionToken() { --gTransitionsInFlight; }
    TransitionToken(const TransitionToken&) = delete;
    TransitionToken& operator=(const TransitionToken&) = delete;
};
}  // namespace

// Held through shared_ptr so that startPending can put the same record back into the queue.
struct ViewController::PendingPresent {
    std::shared_ptr<ViewController> vc;
    bool animated = false;
    Completion completion;
    // Waits for the host to be free (presentWhenFree) rather than only for the dismissal that
    // was running when it was asked for.
    bool whenFree = false;
};

ViewController::ViewController() { ++gLiveControllers; }

ViewController::~ViewController() { --gLiveControllers; }

void ViewController::teardown() { Responder::teardown(); }

int ViewController::liveCount() { return gLiveControllers.load(); }

int ViewController::transitionsInFlight() { return gTransitionsInFlight; }

std::string ViewController::className() const { return TypeName::of(typeid(*this)); }

bool ViewController::isKindOfClassNamed(std::string_view name) const {
    // Matches the two base names and the dynamic class name; any other name is left to overrides.
    return name == "ViewController" || name == "Responder" || name == className();
}

// --- view -------------------------------------------------------------------

const std::shared_ptr<View>& ViewController::view() {
    // loadingView_ stops recursion: a view() call made during loadView returns the still-empty
    // view_. A loadView that installs nothing gets a screen-sized default, and viewDidLoad runs
    // once, after the flag is cleared.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) setView(View::make(Screen::main().bounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ == view) return;
    // The old view's owner is cleared before the swap, so a detached view no longer reports this
    // screen as its owner.
    if (view_) view_->setOwner({});
    view_ = std::move(view);
    if (view_) view_->setOwner(weakSelf<Responder>());
}

void ViewController::loadView() { setView(View::make(Screen::main().bounds())); }

void ViewController::viewWillLayoutSubviews(View&) {
    // Container layout runs before the subclass hook, so the hook sees bars and children already
    // placed.
    layoutContainer();
    viewWillLayoutSubviews();
}

void ViewController::viewDidLayoutSubviews(View&) { viewDidLayoutSubviews(); }

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // A view in a hierarchy hands events to its superview; otherwise they go to the parent screen,
    // or to null when there is none.
    if (view_) {
        if (auto s = view_->superview()) return s;
    }
    return parent_.lock();
}

// --- appearance -------------------------------------------------------------

bool ViewController::isBeingDismissed() const {
    if (beingDismissed_) return true;
    // A contained screen counts as dismissed when any ancestor in its parent chain is being
    // dismissed.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (p->beingDismissed_) return true;
    }
    return false;
}

bool ViewController::isOnItsWayOut() const {
    // Alternates between climbing to the root of the parent chain and jumping to that root's
    // presenter, stopping at a root with no presenter. Example: child C of container N, which P
    // presented, while P itself is being dismissed: the first pass checks C and N, and the second
    // pass finds P.
    for (const ViewController* c = this; c;) {
        if (c->isBeingDismissed()) return true;
        const ViewController* root = c;
        while (auto p = root->parent_.lock()) root = p.get();
        auto presenter = root->presenting_.lock();
        c = presenter.get();
    }
    return false;
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearanceForwarding() {
    std::vector<std::shared_ptr<ViewController>> out;
    for (auto& c : children_) {
        // Children whose views are not installed inside this view get no forwarded callbacks.
        if (view_ && c->view_ && c->view_->isDescendantOf(view_.get())) out.push_back(c);
    }
    return out;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Holds this screen alive while subclass hooks run, since a hook may drop the last outside
    // reference.
    auto keep = sharedSelf<ViewController>();
    if (appearing) {
        // A second appear while appearing or appeared is ignored, but a screen that is
        // disappearing may turn back to appearing.
        if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared) return;
        loadViewIfNeeded();
        appearance_ = AppearanceState::Appearing;
        appearanceAnimated_ = animated;
        // Containers install their child views before this, so childrenForAppearanceForwarding
        // below can find them inside this view.
        prepareChildrenForAppearance();
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared) return;
        appearance_ = AppearanceState::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Rebuilt on every begin, so the matching end reaches only the children that began with this
    // transition.
    forwardedChildren_.clear();
    for (auto& c : childrenForAppearanceForwarding()) {
        forwardedChildren_.push_back(c);
        c->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition() {
    auto keep = sharedSelf<ViewController>();
    // An end with no transition in progress, from Appeared or Disappeared, returns without
    // callbacks or forwarding.
    const AppearanceState from = appearance_;
    if (from == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (from == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    forwardAppearanceEnd(from);
}

void ViewController::forwardAppearanceEnd(AppearanceState from) {
    // Moving the list out before looping means a begin started from a child's callback fills a
    // fresh list instead of the one being iterated.
    auto children = std::move(forwardedChildren_);
    forwardedChildren_.clear();
    for (auto& w : children) {
        auto c = w.lock();
        // Children already released, or already moved to another state, are skipped.
        if (c && c->appearance_ == from) c->endAppearanceTransition();
    }
}

// --- title and items --------------------------------------------------------

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // Creates the navigation item if needed, so it always carries the title.
    navigationItem()->setTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = NavigationItem::make(title_);
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        // The tab item copies the title only when it is created here; later setTitle calls do not
        // update it.
        tabBarItem_ = TabBarItem::make();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

// --- containment ------------------------------------------------------------

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // Null, self and a child that is already here are ignored.
    if (!child || child.get() == this) return;
    if (child->parent_.lock().get() == this) return;
    // Refuses to add an ancestor, which would form a cycle. Example: A contains B; B adding A
    // walks up from B, meets A and logs.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (p == child) {
            QV_LOG("addChildViewController refused: the screen would contain itself");
            return;
        }
    }
    // Leaving the old parent runs its didMoveToParentViewController(null) before
    // willMoveToParentViewController(this).
    if (child->parent_.lock()) child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = weakSelf<ViewController>();
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // Erasing from the parent's list may drop the last strong reference; keep holds it until
    // deferRelease takes it for the rest of the turn.
    auto keep = sharedSelf<ViewController>();
    auto& list = parent->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    parent_.reset();
    // Code of the removed screen may still be running.
    foundation::RunLoop::main().deferRelease(keep);
    // Runs after unlinking, so the hook already sees no parent.
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent: a container never finds itself.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
    }
    return nullptr;
}

// --- transitions ------------------------------------------------------------

void ViewController::scheduleTransition(bool animated, std::function<void()> fn) {
    auto token = std::make_shared<TransitionToken>();
    // mutable so the lambda can reset its token; the reset comes after fn, so the transition still
    // counts while fn runs.
    auto step = [token, fn = std::move(fn)]() mutable {
        fn();
        token.reset();
    };
    if (animated) {
        // Animated steps wait kTransitionDuration (0.3 s); others run on the next turn.
        foundation::RunLoop::main().postAfter(kTransitionDuration, std::move(step));
    } else {
        foundation::RunLoop::main().post(std::move(step));
    }
}

// --- presentation -----------------------------------------------------------

ViewController* ViewController::presentationHost() {
    ViewController* host = this;
    while (auto p = host->parent_.lock()) host = p.get();
    return host;
}

bool ViewController::refusesToPresent(const std::shared_ptr<ViewController>& vc) {
    // Refuses self, a screen already presented, one contained in a parent, and one waiting in a
    // presentWhenFree queue.
    if (vc.get() == this || vc->presenting_.lock() || vc->parent_.lock() || vc->isWaitingToBePresented()) {
        QV_LOG("Application tried to present " + vc->className() +
               ", which is already presented, waiting to be or contained in another screen");
        return true;
    }
    return false;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           Completion completion) {
    if (!vc) return;
    ViewController* host = presentationHost();
    if (host->refusesToPresent(vc)) return;
    // Entries queued here are not whenFree; startPending retries them through
    // presentViewController, where they may still be refused.
    if (host->dismissing_) {
        // Runs when the dismissal in progress has completed.
        host->pendingPresents_.push_back(
            std::make_shared<PendingPresent>(PendingPresent{vc, animated, std::move(completion)}));
        return;
    }
    // A host presents one screen at a time; this request is logged and dropped, not queued.
    if (host->presented_) {
        QV_LOG("Attempt to present " + vc->className() + " on " + host->className() +
               " which is already presenting " + host->presented_->className());
        return;
    }
    host->startPresentation(vc, animated, std::move(completion));
}

void ViewController::presentWhenFree(const std::shared_ptr<ViewController>& vc, bool animated,
                                     Completion completion) {
    if (!vc) return;
    ViewController* host = presentationHost();
    if (host->refusesToPresent(vc)) return;
    // A non-empty queue also makes it wait, so a later presentWhenFree never overtakes an earlier
    // one.
    if (host->dismissing_ || host->presented_ || !host->pendingPresents_.empty()) {
        // Makes isWaitingToBePresented true and lets a dismiss of vc find this queue.
        vc->waitingHost_ = host->weakSelf<ViewController>();
        host->pendingPresents_.push_back(
            std::make_shared<PendingPresent>(PendingPresent{vc, animated, std::move(completion), true}));
        return;
    }
    host->startPresentation(vc, animated, std::move(completion));
}

void ViewController::startPending() {
    // Drains a moved-out copy; entries that cannot start are pushed onto the fresh list. Example:
    // after a dismissal with [A, B] both whenFree, A starts and sets presented_, so B goes back to
    // wait.
    auto pending = std::move(pendingPresents_);
    pendingPresents_.clear();
    for (auto& p : pending) {
        if (!p->whenFree) {
            // May present, queue again behind a dismissal, or be refused with a log.
            presentViewController(p->vc, p->animated, std::move(p->completion));
            continue;
        }
        if (presented_ || dismissing_) {
            // Still covered (an earlier one took the host): it waits for the next dismissal.
            pendingPresents_.push_back(p);
            continue;
        }
        p->vc->waitingHost_.reset();
        startPresentation(p->vc, p->animated, std::move(p->completion));
    }
}

bool ViewController::dropWaiting(const ViewController* vc) {
    const auto it = std::find_if(pendingPresents_.begin(), pendingPresents_.end(),
                                 [vc](const auto& p) { return p->vc.get() == vc; });
    if (it == pendingPresents_.end()) return false;
    // keep holds vc until deferRelease takes it; the queued present's completion is discarded with
    // the entry.
    auto keep = (*it)->vc;
    keep->waitingHost_.reset();
    pendingPresents_.erase(it);
    foundation::RunLoop::main().deferRelease(keep);
    return true;
}

void ViewController::startPresentation(const std::shared_ptr<ViewController>& vc, bool animated,
                                       Completion completion) {
    auto keep = sharedSelf<ViewController>();
    // The links are set before any appearance callback, so hooks already see the presenting
    // screen.
    presented_ = vc;
    vc->presenting_ = weakSelf<ViewController>();
    vc->beingPresented_ = true;
    // The window comes from the host's view; a host outside a window only links, and the step runs
    // on the next turn.
    auto window = view_ ? view_->window() : nullptr;
    const bool fullScreen = vc->modalStyle_ == ModalPresentationStyle::FullScreen;
    if (window) {
        vc->view()->setFrame(window->bounds());
        vc->beginAppearanceTransition(true, animated);
        if (fullScreen) beginAppearanceTransition(false, animated);
        window->addSubview(vc->view());
    }
    std::weak_ptr<ViewController> weakHost = weakSelf<ViewController>();
    std::weak_ptr<ViewController> weakVc = vc;
    const bool inWindow = window != nullptr;
    // Weak captures: if either screen is gone, or the host now presents something else, the step
    // does nothing and the completion is not run.
    scheduleTransition(animated && inWindow, [weakHost, weakVc, fullScreen, inWindow, completion] {
        auto host = weakHost.lock();
        auto presented = weakVc.lock();
        if (!host || !presented || host->presented_ != presented) return;
        presented->beingPresented_ = false;
        if (inWindow) {
            presented->endAppearanceTransition();
            if (fullScreen) {
                // The presenter is covered: its view leaves the window until
                // the dismissal brings it back.
                if (host->view_ && host->view_->window()) host->view_->removeFromSuperview();
                host->endAppearanceTransition();
            }
        }
        if (completion) completion();
    });
}

void ViewController::dismissViewController(bool animated, Completion completion) {
    // A screen that presents dismisses what it presents; otherwise the root's presenter is asked;
    // otherwise a screen waiting in a queue is dropped.
    if (presented_) {
        dismissPresented(animated, std::move(completion));
        return;
    }
    ViewController* host = presentationHost();
    auto presenter = host->presenting_.lock();
    if (!presenter) {
        // A screen still queued through presentWhenFree is removed unseen, and the dismiss
        // completion is posted for the next turn.
        if (auto waitingAt = host->waitingHost_.lock(); waitingAt && waitingAt->dropWaiting(host)) {
            QV_LOG("dismissed before it was presented: " + host->className() + " dropped unseen");
            if (completion) scheduleTransition(false, std::move(completion));
            return;
        }
        QV_LOG("dismiss ignored: " + className() + " neither presents nor is presented");
        return;
    }
    presenter->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, Completion completion) {
    // A second dismissal while one is running is ignored; its completion never runs.
    if (dismissing_) {
        QV_LOG("dismiss ignored: a dismissal of " + presented_->className() + " is already running");
        return;
    }
    auto keep = sharedSelf<ViewController>();
    auto vc = presented_;
    dismissing_ = true;
    vc->beingDismissed_ = true;
    auto window = vc->view_ ? vc->view_->window() : nullptr;
    const bool fullScreen = vc->modalStyle_ == ModalPresentationStyle::FullScreen;
    if (window) {
        // Disappearance begins for vc and for every screen it presents, up the whole chain.
        for (auto c = vc; c; c = c->presented_) c->beginAppearanceTransition(false, animated);
        if (fullScreen && view_) {
            // Finishing a full-screen presentation removed the presenter's view; it goes back in
            // beneath the presented view, sized to the window, before it starts to appear.
            if (!view_->window()) {
                window->insertSubviewBelow(view_, vc->view_.get());
                view_->setFrame(window->bounds());
            }
            beginAppearanceTransition(true, animated);
        }
    }
    std::weak_ptr<ViewController> weakSelfPtr = weakSelf<ViewController>();
    // vc is captured strongly so it stays alive until finishDismissal; the presenter is captured
    // weakly.
    scheduleTransition(animated && window, [weakSelfPtr, vc, animated, fullScreen, completion]() mutable {
        if (auto self = weakSelfPtr.lock()) self->finishDismissal(vc, animated, fullScreen, std::move(completion));
    });
}

void ViewController::finishDismissal(const std::shared_ptr<ViewController>& vc, bool, bool fullScreen,
                                     Completion completion) {
    auto keep = sharedSelf<ViewController>();
    // Everything the dismissed screen presents goes with it, top first.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Walks from vc upward through presented_ links; the reverse loop then removes views and ends
    // appearance from the top screen down.
    for (auto c = vc; c; c = c->presented_) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto& c = *it;
        if (c->view_ && c->view_->window()) c->view_->removeFromSuperview();
        c->endAppearanceTransition();
    }
    if (fullScreen) endAppearanceTransition();
    // Unlink the screens above the dismissed one; all go at the end of the turn.
    for (size_t i = 1; i < chain.size(); ++i) {
        foundation::RunLoop::main().deferRelease(chain[i]);
        chain[i - 1]->presented_.reset();
        chain[i]->presenting_.reset();
    }
    if (presented_ == vc) presented_.reset();
    vc->presenting_.reset();
    vc->beingDismissed_ = false;
    vc->beingPresented_ = false;
    // Cleared before the completion and startPending run, so both can present again; the
    // completion runs before queued presents start.
    dismissing_ = false;
    foundation::RunLoop::main().deferRelease(vc);
    if (completion) completion();
    startPending();
}

}  // namespace ui
