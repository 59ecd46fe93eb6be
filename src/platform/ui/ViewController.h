#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Responder.h"
#include "ui/View.h"
#include "ui/ViewDelegate.h"

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;

// A screen: owns a root view that it builds lazily, hears its lifecycle, and
// takes part in containment (navigation and tab containers, own children) and
// modal presentation.
//
// View: `view()` builds it on first use through the virtual loadView() and
// then runs viewDidLoad(); a screen whose view is never asked for (never
// shown) runs no viewDidLoad.
//
// Appearance: will/did appear and will/did disappear are driven by whoever
// shows the screen (window root, container, presentation) and forwarded by a
// container to the children it shows. Each pair runs once per change: a
// second "appear" while appearing or appeared is ignored.
//
// Ownership: a parent owns its children, a presenting screen owns the screen
// it presents; parent and presenting links are weak. A screen popped,
// dismissed or replaced as the window's root lives until the end of the
// run-loop turn (deferred release).
//
// Presentation: present() goes to the root of this screen's parent chain (the
// screen that hosts presentations). Presenting over a live presentation is
// refused with a debug line; a present requested while the host is
// dismissing waits for the dismissal to complete. presentWhenFree() waits
// instead of being refused: it is for what the app raises by itself (a timer,
// a notice), which must not be lost because the user has something else up.
// A screen on its way out (being dismissed, inside or presented by one that
// is) takes no touches. Full-screen presentations
// make the presenter disappear (and reappear on dismissal); other styles
// leave the presenter's appearance untouched. Transitions take 0.3 s on the
// run loop's clock when animated and the host is in a window; otherwise they
// complete on the next turn.
//
// Destruction: override teardown() (calling the base) for work that must run
// while the screen is still whole.
class ViewController : public Responder, public ViewDelegate {
public:
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
    enum class ModalPresentationStyle { FullScreen, OverFullScreen, OverCurrentContext, Custom };
    enum class StatusBarStyle { Default, LightContent };
    enum RectEdge : unsigned { EdgeNone = 0, EdgeTop = 1, EdgeLeft = 2, EdgeBottom = 4, EdgeRight = 8, EdgeAll = 15 };
    using Completion = std::function<void()>;

    // Duration of animated pushes, pops, presentations and dismissals.
    static constexpr double kTransitionDuration = 0.3;

    static std::shared_ptr<ViewController> make() { return foundation::Object::create<ViewController>(); }
    ViewController();
    ~ViewController() override;

    // --- runtime type (as for views; QV_VIEW_CLASS works for controllers too)
    virtual std::string className() const;
    // Subclasses declare their name with QV_VIEW_CLASS(Self, Base).
    virtual bool isKindOfClassNamed(std::string_view name) const;
    template <class T>
    bool isKindOf() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }

    // --- view
    // Loads the view on first use.
    const std::shared_ptr<View>& view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { (void)view(); }
    // Installs a view of one's own (usually from loadView).
    void setView(std::shared_ptr<View> view);

    // --- lifecycle hooks (all default to nothing)
    // Builds the view; the default makes a plain screen-sized view.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}
    // Containment hooks: `parent` is the new parent (null when leaving).
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }

    AppearanceState appearanceState() const { return appearance_; }
    // True from the start of a pop (or removal by a container) until the
    // screen's viewDidDisappear has returned.
    bool isMovingFromParentViewController() const { return movingFromParent_; }
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isBeingPresented() const { return beingPresented_; }
    // True while this screen, or a screen it is contained in, is being dismissed.
    bool isBeingDismissed() const;
    // True while this screen leaves with a dismissal: it is being dismissed, or
    // the screen it is contained in or presented by (at any depth) is. Such a
    // screen takes no touches (TouchDispatcher).
    bool isOnItsWayOut() const;

    // Drives appearance by hand (containers and presentations use it).
    // Loads the view when appearing.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // --- title and bar items
    const std::string& title() const { return title_; }
    // Also the navigation item's title.
    void setTitle(std::string title);
    const std::shared_ptr<NavigationItem>& navigationItem();
    const std::shared_ptr<TabBarItem>& tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    // --- layout options
    unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool on) { extendedLayoutIncludesOpaqueBars_ = on; }
    bool automaticallyAdjustsScrollViewInsets() const { return automaticallyAdjustsScrollViewInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { automaticallyAdjustsScrollViewInsets_ = on; }

    // --- status bar
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    void setNeedsStatusBarAppearanceUpdate() { ++statusBarUpdates_; }
    int statusBarAppearanceUpdateCount() const { return statusBarUpdates_; }

    // --- containment
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Adds a child (taken from its old parent); the caller places its view.
    // Calls child->willMoveToParentViewController(this).
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    // Calls didMoveToParentViewController(null); the caller removes the view.
    void removeFromParentViewController();
    // The nearest containing navigation / tab container, else null.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // --- modal presentation
    ModalPresentationStyle modalPresentationStyle() const { return modalStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalStyle_ = style; }
    void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated, Completion completion = {});
    // As presentViewController, but while the host presents another screen `vc`
    // waits, behind any screen already waiting, and is presented once that one
    // has been dismissed. Dismissing a waiting screen drops it unseen (its
    // completion runs on the next turn).
    void presentWhenFree(const std::shared_ptr<ViewController>& vc, bool animated, Completion completion = {});
    // True from presentWhenFree until the screen is presented or dropped.
    bool isWaitingToBePresented() const { return waitingHost_.lock() != nullptr; }
    // On a presenter: dismisses what it presents (and everything above). On a
    // presented screen or inside one: asks its presenter to dismiss it.
    void dismissViewController(bool animated, Completion completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    // The screen presentations from this one are made on: the root of the parent chain.
    ViewController* presentationHost();

    // --- responder chain: the view's superview, else the parent.
    std::shared_ptr<Responder> nextResponder() const override;

    // --- testing
    // Controllers alive now (leak loops).
    static int liveCount();
    // Pushes, pops, presentations and dismissals not yet completed.
    static int transitionsInFlight();

    // ViewDelegate (toolkit): forwards layout to the hooks above.
    void viewWillLayoutSubviews(View& view) override;
    void viewDidLayoutSubviews(View& view) override;

protected:
    // Toolkit: the children a container forwards appearance to (default: the
    // children whose views are inside this screen's view).
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding();
    // Toolkit: a container installs the child views it shows (called before
    // an appearance is forwarded).
    virtual void prepareChildrenForAppearance() {}
    // Toolkit: a container lays out its bars and children.
    virtual void layoutContainer() {}
    // Toolkit hooks for transitions.
    void setMovingFromParent(bool on) { movingFromParent_ = on; }
    void setMovingToParent(bool on) { movingToParent_ = on; }
    // Runs fn after a transition: 0.3 s later when animated, else next turn.
    static void scheduleTransition(bool animated, std::function<void()> fn);
    void teardown() override;

private:
    friend class NavigationController;

    struct PendingPresent;
    void startPresentation(const std::shared_ptr<ViewController>& vc, bool animated, Completion completion);
    bool refusesToPresent(const std::shared_ptr<ViewController>& vc);
    void startPending();
    bool dropWaiting(const ViewController* vc);
    void dismissPresented(bool animated, Completion completion);
    void finishDismissal(const std::shared_ptr<ViewController>& presented, bool animated, bool fullScreen,
                         Completion completion);
    void forwardAppearanceEnd(AppearanceState from);

    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    unsigned edgesForExtendedLayout_ = EdgeAll;
    bool extendedLayoutIncludesOpaqueBars_ = false;
    bool automaticallyAdjustsScrollViewInsets_ = true;
    int statusBarUpdates_ = 0;

    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    bool movingFromParent_ = false;
    bool movingToParent_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;

    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;

    ModalPresentationStyle modalStyle_ = ModalPresentationStyle::FullScreen;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool dismissing_ = false;
    std::vector<std::shared_ptr<PendingPresent>> pendingPresents_;
    // The host whose queue this screen waits in (presentWhenFree).
    std::weak_ptr<ViewController> waitingHost_;
    std::vector<std::weak_ptr<ViewController>> forwardedChildren_;
};

}  // namespace ui
