#pragma once

// BaseViewController: the base of every screen of the application. It gives each screen the
// same navigation-bar look and back button, the construction hooks, one waiting overlay, the
// toasts (also for the views it holds), a registry of running requests cancelled when the screen is
// destroyed, the pull-to-refresh header and load-more footer helpers for lists, and login / logout
// blocks run on the session notifications.
//
// Callbacks that must not keep the screen alive (server replies, timers) use the object
// base's weakly(): `op(request, weakly(&MyScreen::onLoaded), weakly(&MyScreen::onFailed))`.
//
// Make screens with foundation::Object::create<MyScreen>() (or a make() of the subclass): the
// destruction steps (cancel the registered requests, deallocHTTPRequest, stop observing, the
// "dealloc" debug line) run from teardown(), while the whole screen is still alive, so a
// subclass's deallocHTTPRequest override does run.
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "api/RequestRegistry.h"
#include "ui/Color.h"
#include "ui/RefreshControl.h"
#include "ui/ToastView.h"
#include "ui/ViewController.h"

namespace api {
class BaseViewModel;
}

namespace ui {
class LoadingHud;
class ScrollView;
class View;
}  // namespace ui

namespace shell {

class BaseViewController : public ui::ViewController {
    QV_VIEW_CLASS(BaseViewController, ui::ViewController)

public:
    using Block = std::function<void()>;

    // Waiting overlay constants.
    static constexpr long kHudTag = 99901010;
    static constexpr const char* kHudDefaultText = "加载中";
    // Height taken off the screen for the overlay (status bar and navigation bar).
    static constexpr double kHudBarsHeight = 64;
    static constexpr int kHudAnimationType = 0;
    // The screen's success, failure and window toasts show this long.
    static constexpr double kToastDuration = 2.0;
    // The back button's image.
    static constexpr const char* kBackImageName = "arrow";

    // RGB(234, 67, 53), the application's theme colour.
    static ui::Color themeColor();

    static std::shared_ptr<BaseViewController> make() {
        return foundation::Object::create<BaseViewController>();
    }
    BaseViewController();
    ~BaseViewController() override;

    // --- fields
    const std::vector<std::shared_ptr<api::BaseViewModel>>& viewModelArray() const { return viewModelArray_; }
    // The overlay while it is shown, else null.
    const std::shared_ptr<ui::LoadingHud>& hudView() const { return hudView_; }
    // Whether the navigation container may start a swipe-back while this screen is on top.
    bool navigationControllerShouldReceiveGestural = true;
    // Colour of the navigation bar's background image, set when the view loads.
    ui::Color navigationbar_Color;
    // Run on "kUserLoginNotificationName" / "kUserLogOutNotificationName" when set.
    Block userLoginBlock;
    Block userLogoutBlock;
    // Registry entries, freed requests included (entries are never removed).
    std::size_t registeredRequestCount() const { return requestArrary_.size(); }

    // --- hooks for subclasses (empty here)
    // Build the screen's views (from viewDidLoad).
    virtual void initUIView() {}
    // Connect view models and data (from viewDidLoad, after initUIView).
    virtual void initViewModelBinding() {}
    // The screen has been removed from its parent (popped or dismissed).
    virtual void cleanSelf() {}
    // The screen is being destroyed; its registered requests were cancelled just before.
    virtual void deallocHTTPRequest() {}

    // --- navigation and appearance
    // true: a plain left bar item with the image "arrow" calling goBack; false: no left item.
    void setBackButton(bool show);
    // Cancels the view models' requests, then dismisses (container root, or no container) or
    // pops (pushed screen).
    virtual void goBack();
    // Cancels the view models' requests, then pops to the root of the navigation container
    // (animated); nothing more without a container.
    virtual void goNextBack();
    // The bar's title attributes become {foreground colour: color} (any font setting is dropped).
    void setNavigationControllerTitleColor(const ui::Color& color);
    StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
    static bool requiresConstraintBasedLayout() { return true; }

    // --- waiting overlay (one per screen)
    void showWaiting();
    // On the navigation container's view (covers the bar too); the screen's view without one.
    void showWaitingOnFullView();
    // Nothing when an overlay is already shown (not even its text changes).
    void showWaitingOnView(const std::shared_ptr<ui::View>& view);
    void showWaitingWithString(const std::string& text);
    void hideWaiting();
    // `view` is not used: the screen's one overlay is hidden wherever it is.
    void hideWaitingOnView(const std::shared_ptr<ui::View>& view);

    // --- toasts (2.0 s each; the returned toast is null when nothing was shown)
    // Centre of the screen's view; nothing only for a missing text (an empty one shows).
    std::shared_ptr<ui::ToastView> showSuccess(const std::optional<std::string>& text);
    // Centre of the screen's view; nothing for a missing or empty text.
    std::shared_ptr<ui::ToastView> showFailure(const std::optional<std::string>& text);
    // Top of `view`; nothing for a missing text.
    std::shared_ptr<ui::ToastView> showToastOnView(const std::shared_ptr<ui::View>& view,
                                                   const std::optional<std::string>& text);
    // Bottom of the application's window, outliving the screen; nothing for a missing or
    // empty text.
    std::shared_ptr<ui::ToastView> showToastOnWindow(const std::optional<std::string>& text);
    // The same without a screen, for an answer that comes after its screen has gone.
    static std::shared_ptr<ui::ToastView> toastOnWindow(const std::optional<std::string>& text);
    // A toast at the bottom of the screen's view, shown `duration` seconds.
    std::shared_ptr<ui::ToastView> showToast(const std::string& text,
                                             double duration = ui::ToastView::kDefaultDuration);
    // Where toastFrom puts its toast when no screen holds the view.
    enum class WithoutScreen { Nothing, OnWindow, OnView };
    // For a view that is no screen: a toast at the bottom of the view of the screen that holds
    // `view` (the nearest one up its superviews), shown `duration` seconds; without such a
    // screen, as `without` says: none, on the key window or on `view` itself, at the bottom
    // for as long.
    static std::shared_ptr<ui::ToastView> toastFrom(
        ui::View& view, const std::string& text, WithoutScreen without = WithoutScreen::Nothing,
        double duration = ui::ToastView::kDefaultDuration);

    // --- requests and view models
    // Keeps a weak reference to a running request (null ignored).
    void registerRequest(const api::Task& task);
    // Cancels the registered requests still alive, last registered first, through the shared
    // client's removeOperation. The registry is not emptied.
    void cancelAllHTTPRequest();
    void registerVM(const std::shared_ptr<api::BaseViewModel>& viewModel);

    // --- lists (a table or a collection: any scroll view)
    // Installs a pull-to-refresh header on `list` calling `action` on this screen (held
    // weakly); 12-pt labels, the screen's class name as the last-update key.
    template <class T>
    std::shared_ptr<ui::RefreshControl> addPullRefresh(const std::shared_ptr<ui::ScrollView>& list,
                                                       void (T::*action)()) {
        return addPullRefreshAction(list, weakly(action));
    }
    // Installs a load-more footer on `list` calling `action` on this screen (held weakly):
    // hidden at first and never hidden or shown by itself (the screen shows it once it knows
    // there is a next page). A table also gets an empty zero-size footer view.
    template <class T>
    std::shared_ptr<ui::RefreshControl> addUpload(const std::shared_ptr<ui::ScrollView>& list,
                                                  void (T::*action)()) {
        return addUploadAction(list, weakly(action));
    }
    std::shared_ptr<ui::RefreshControl> addPullRefreshAction(const std::shared_ptr<ui::ScrollView>& list,
                                                             Block action);
    std::shared_ptr<ui::RefreshControl> addUploadAction(const std::shared_ptr<ui::ScrollView>& list,
                                                        Block action);

    // --- login / logout
    // The login gate around an action that needs an account: with a session the action runs at
    // once; otherwise an alert asks (SignInPrompt's texts) and "登录" presents the phone sign-in
    // from this screen. The action is dropped then: it never runs after a later sign-in.
    void showLoginViewController(const Block& action);
    void onUserLogin();
    void onUserLogout();

    // --- lifecycle
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

protected:
    // Cancels one registered request; through the shared client's removeOperation.
    virtual void cancelRequest(const api::Task& task);
    // Destruction: cancelAllHTTPRequest, deallocHTTPRequest, stop observing, "<class> dealloc".
    void teardown() override;

private:
    std::vector<std::shared_ptr<api::BaseViewModel>> viewModelArray_;
    std::shared_ptr<ui::LoadingHud> hudView_;
    api::RequestRegistry requestArrary_;
};

}  // namespace shell
