/*
 * Base screen of the app: on load it paints the container's bar with navigationbar_Color, installs
 * a back item, then runs the subclass hooks initUIView and initViewModelBinding before subscribing
 * to the login and logout notifications. It keeps one loading overlay at a time in hudView_; the
 * show methods refuse to replace it, and viewWillDisappear hides it. Network work is tracked two
 * ways: tasks registered in requestArrary_ are cancelled in teardown, while registered view models
 * are told to cancel on goBack, goNextBack and a final disappearance. The toast helpers pick a
 * host view and skip absent text, and some also skip empty text.
 */
#include "shell/BaseViewController.h"

#include "api/BaseViewModel.h"
#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "shell/AppImageLoader.h"
#include "shell/SignInPrompt.h"
#include "shell/ViewFrameChange.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/AttributedString.h"
#include "ui/BarButtonItem.h"
#include "ui/BlockAlertView.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/LoadingHud.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/Window.h"
#include "webimage/WebImageLoader.h"

namespace shell {

// The red accent (234, 67, 53 out of 255), used as the default bar colour and for the overlay's
// text and indicator.
ui::Color BaseViewController::themeColor() { return ui::Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0); }

// The bar background is painted from navigationbar_Color only in viewDidLoad, so a subclass must
// change it before then for the bar to follow.
BaseViewController::BaseViewController() : navigationbar_Color(themeColor()) {}

BaseViewController::~BaseViewController() = default;

// --- navigation and appearance ----------------------------------------------

void BaseViewController::setBackButton(bool show) {
    if (!show) {
        navigationItem()->setLeftBarButtonItem(nullptr);
        return;
    }
    // A package without the arrow still gets a working (blank) back item.
    auto item = ui::BarButtonItem::withImage(ui::Image::namedIfExists(kBackImageName), ui::BarButtonItem::Style::Plain);
    // The navigation item belongs to this screen, so a strong capture in its action would keep the
    // screen alive; the action locks the weak pointer and does nothing once the screen is gone.
    std::weak_ptr<BaseViewController> weak = weakSelf<BaseViewController>();
    item->setAction([weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->goBack();
    });
    navigationItem()->setLeftBarButtonItem(std::move(item));
}

void BaseViewController::goBack() {
    // Holds the screen alive through the pop or dismissal, which may drop the last strong
    // reference while this method is still running.
    auto keep = sharedSelf<BaseViewController>();
    // Only view models are stopped here; tasks in requestArrary_ are left to teardown.
    for (const auto& vm : viewModelArray_) vm->cancelAllHTTPRequest();
    auto nav = navigationController();
    // A root screen, or one with no container, cannot pop, so it leaves by dismissal: the whole
    // container if there is one, else the screen itself.
    if (!nav || nav->viewControllers().size() < 2) {
        if (nav) {
            nav->dismissViewController(true);
        } else {
            dismissViewController(true);
        }
        return;
    }
    nav->popViewController(true);
}

void BaseViewController::goNextBack() {
    // Unlike goBack, this never dismisses: without a container it does nothing.
    for (const auto& vm : viewModelArray_) vm->cancelAllHTTPRequest();
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

void BaseViewController::setNavigationControllerTitleColor(const ui::Color& color) {
    auto nav = navigationController();
    // The bar is shared by the whole container, so every screen in it shows this title colour
    // until another sets one.
    if (!nav) return;
    ui::TextAttributes attributes;
    attributes.color = color;
    nav->navigationBar()->setTitleTextAttributes(attributes);
}

// --- waiting overlay --------------------------------------------------------

void BaseViewController::showWaiting() { showWaitingOnView(view()); }

void BaseViewController::showWaitingOnFullView() {
    auto nav = navigationController();
    // Hosting on the container's view lets the overlay also cover the navigation bar; without a
    // container it falls back to the screen's view.
    showWaitingOnView(nav ? nav->view() : view());
}

void BaseViewController::showWaitingOnView(const std::shared_ptr<ui::View>& view) {
    // At most one overlay per screen: a second call while one is shown, or a null host, does
    // nothing.
    if (hudView_ || !view) return;
    const ui::Size screen = ui::Screen::main().size();
    // The overlay spans the screen width and the screen height less kHudBarsHeight, whatever the
    // host's own size.
    auto hud = ui::LoadingHud::make(ui::Rect{0, 0, screen.width, screen.height - kHudBarsHeight}, kHudDefaultText);
    hud->setBackgroundColor(ui::Color::clear());
    hud->setTag(kHudTag);
    hud->setTextColor(themeColor());
    hud->setIndicatorColor(themeColor());
    hud->setAnimationType(kHudAnimationType);
    hud->showOnView(view);
    hudView_ = std::move(hud);
}

void BaseViewController::showWaitingWithString(const std::string& text) {
    // Checked here too so that an overlay already shown keeps its text.
    if (hudView_) return;
    showWaitingOnView(view());
    // Set only when showWaitingOnView actually made an overlay.
    if (hudView_) hudView_->setText(text);
}

// viewIfLoaded means hiding never forces the view to load.
void BaseViewController::hideWaiting() { hideWaitingOnView(viewIfLoaded()); }

// The view argument is ignored: the overlay is reached through hudView_, wherever it was shown.
void BaseViewController::hideWaitingOnView(const std::shared_ptr<ui::View>&) {
    if (!hudView_) return;
    // hudView_ is empty before hide() runs, so the next show call can start a new overlay at once.
    auto hud = std::move(hudView_);
    hudView_.reset();
    hud->hide();
}

// --- toasts -----------------------------------------------------------------

std::shared_ptr<ui::ToastView> BaseViewController::showSuccess(const std::optional<std::string>& text) {
    // An empty string is still shown here, unlike in showFailure, which skips it.
    if (!text) return nullptr;
    return ui::ToastView::makeToast(view(), *text, kToastDuration, ui::ToastView::Position::Center);
}

std::shared_ptr<ui::ToastView> BaseViewController::showFailure(const std::optional<std::string>& text) {
    if (!text || text->empty()) return nullptr;
    return ui::ToastView::makeToast(view(), *text, kToastDuration, ui::ToastView::Position::Center);
}

std::shared_ptr<ui::ToastView> BaseViewController::showToastOnView(const std::shared_ptr<ui::View>& view,
                                                                   const std::optional<std::string>& text) {
    // Placed at the top of the given view; empty text is not skipped here.
    if (!text) return nullptr;
    return ui::ToastView::makeToast(view, *text, kToastDuration, ui::ToastView::Position::Top);
}

std::shared_ptr<ui::ToastView> BaseViewController::showToastOnWindow(const std::optional<std::string>& text) {
    return toastOnWindow(text);
}

std::shared_ptr<ui::ToastView> BaseViewController::toastOnWindow(const std::optional<std::string>& text) {
    if (!text || text->empty()) return nullptr;
    // The application delegate's window; without a delegate keeping one, the key window.
    std::shared_ptr<ui::Window> window;
    if (const auto& delegate = ui::Application::shared().delegate()) window = delegate->window();
    if (window) return ui::ToastView::makeToast(window, *text, kToastDuration, ui::ToastView::Position::Bottom);
    // With no delegate window, the toolkit's window toast chooses the window itself.
    return ui::ToastView::makeWindowToast(*text, kToastDuration, ui::ToastView::Position::Bottom);
}

std::shared_ptr<ui::ToastView> BaseViewController::showToast(const std::string& text,
                                                             double duration) {
    // No position is passed, so the toolkit's default placement applies.
    return ui::ToastView::makeToast(view(), text, duration);
}

std::shared_ptr<ui::ToastView> BaseViewController::toastFrom(ui::View& view,
                                                             const std::string& text,
                                                             WithoutScreen without,
                                                             double duration) {
    // A view inside a screen toasts on that screen's view whatever `without` says; `without`
    // matters only when no owning screen with a view is found.
    if (auto screen = ViewFrameChange::belongViewController(view); screen && screen->view())
        return ui::ToastView::makeToast(screen->view(), text, duration);
    switch (without) {
        case WithoutScreen::OnWindow:
            return ui::ToastView::makeWindowToast(text, duration);
        case WithoutScreen::OnView:
            return ui::ToastView::makeToast(view.sharedSelf<ui::View>(), text, duration);
        case WithoutScreen::Nothing:
            break;
    }
    // With Nothing chosen and no owning screen, the caller gets null and no toast appears.
    return nullptr;
}

// --- requests and view models -----------------------------------------------

void BaseViewController::registerRequest(const api::Task& task) { requestArrary_.add(task); }

void BaseViewController::cancelAllHTTPRequest() {
    // Removes each task that liveLastFirst yields from the shared web client's operations, in that
    // order.
    for (const auto& task : requestArrary_.liveLastFirst()) cancelRequest(task);
}

void BaseViewController::cancelRequest(const api::Task& task) { api::WebClient::sharedClient().removeOperation(task); }

void BaseViewController::registerVM(const std::shared_ptr<api::BaseViewModel>& viewModel) {
    // Null view models are dropped; one registered twice is kept twice and told to cancel twice.
    if (viewModel) viewModelArray_.push_back(viewModel);
}

// --- lists ------------------------------------------------------------------

std::shared_ptr<ui::RefreshControl> BaseViewController::addPullRefreshAction(const std::shared_ptr<ui::ScrollView>& list,
                                                                             Block action) {
    if (!list) return nullptr;
    // Installed under this screen's class name; its state and last-updated labels are then set to
    // a 12 pt system font.
    auto header = ui::RefreshControl::installHeader(list, className(), std::move(action));
    header->stateLabel()->setFont(ui::Font::systemFont(12));
    header->lastUpdatedTimeLabel()->setFont(ui::Font::systemFont(12));
    return header;
}

std::shared_ptr<ui::RefreshControl> BaseViewController::addUploadAction(const std::shared_ptr<ui::ScrollView>& list,
                                                                        Block action) {
    if (!list) return nullptr;
    auto footer = ui::RefreshControl::installAutoFooter(list, std::move(action));
    // Starts hidden, so it shows nothing until a caller unhides it.
    footer->setHidden(true);
    // No stray separators below the last row.
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(list)) table->setTableFooterView(ui::View::make(ui::Rect{}));
    return footer;
}

// --- login / logout ---------------------------------------------------------

void BaseViewController::showLoginViewController(const Block& action) {
    // When signed in, the action runs at once and no prompt appears.
    if (QVAPPSingleton::instance().hasLogin()) {
        if (action) action();
        return;
    }
    // When not signed in, the action is not run, neither now nor after signing in; the alert only
    // opens phone sign-in when the sign-in button's index is tapped.
    std::weak_ptr<BaseViewController> weak = weakSelf<BaseViewController>();
    auto alert = ui::BlockAlertView::make(SignInPrompt::kGateTitle, std::nullopt, SignInPrompt::kCancelTitle,
                                          {SignInPrompt::kSignInTitle}, [weak](long index) {
                                              if (index != SignInPrompt::kSignInIndex) return;
                                              if (auto self = weak.lock()) SignInPrompt::presentPhoneLogin(*self);
                                          });
    alert->show();
}

void BaseViewController::onUserLogin() {
    // Reached through the login notification observer added in viewDidLoad.
    if (userLoginBlock) userLoginBlock();
}

void BaseViewController::onUserLogout() {
    if (userLogoutBlock) userLogoutBlock();
}

// --- lifecycle --------------------------------------------------------------

void BaseViewController::viewDidLoad() {
    // The bar belongs to the container, so this colour also repaints the bar behind the screens
    // already in it; the clear shadow image removes the line under the bar.
    if (auto nav = navigationController()) {
        const auto& bar = nav->navigationBar();
        bar->setBackgroundImage(ui::Image::filled(navigationbar_Color), ui::NavigationBar::BarMetrics::Default);
        bar->setShadowImage(ui::Image::filled(ui::Color::clear()));
    }
    // Installed on root screens too, where goBack dismisses instead of popping.
    setBackButton(true);
    setNeedsStatusBarAppearanceUpdate();
    view()->setBackgroundColor(ui::Color::white());
    setEdgesForExtendedLayout(EdgeNone);
    navigationItem()->setBackBarButtonItem(nullptr);

    // The subclass hooks run after the base styling, so they can replace the back item and
    // background set above.
    initUIView();
    initViewModelBinding();

    auto& center = foundation::NotificationCenter::defaultCenter();
    std::weak_ptr<BaseViewController> weak = weakSelf<BaseViewController>();
    // Observers are keyed on the weak pointer so teardown can remove them; each callback re-locks
    // it because the screen may already be gone.
    center.addObserver(weak, kUserLoginNotificationName, [weak](const foundation::Notification&) {
        if (auto self = weak.lock()) self->onUserLogin();
    });
    center.addObserver(weak, kUserLogOutNotificationName, [weak](const foundation::Notification&) {
        if (auto self = weak.lock()) self->onUserLogout();
    });

    ui::ViewController::viewDidLoad();
    // Toasts show at once and always run their whole time, also beside one already shown.
    ui::ToastView::setQueueEnabled(false);
}

void BaseViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Reapplied on every appearance because the bar style is shared by all screens in the
    // container.
    if (auto nav = navigationController()) nav->navigationBar()->setBarStyle(ui::NavigationBar::BarStyle::Black);
}

void BaseViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Any departure, even just being covered, removes the overlay, ends editing and cancels this
    // view's toasts.
    hideWaiting();
    if (auto v = viewIfLoaded()) {
        v->endEditing(true);
        ui::ToastView::cancelAllToast(*v);
    }
}

void BaseViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Only a screen leaving for good (popped or dismissed), not one merely covered.
    if (!isMovingFromParentViewController() && !isBeingDismissed()) return;
    // A screen that is only covered keeps its requests running and may still get their results
    // while hidden.
    for (const auto& vm : viewModelArray_) vm->cancelAllHTTPRequest();
    cleanSelf();
}

void BaseViewController::didReceiveMemoryWarning() {
    ui::ViewController::didReceiveMemoryWarning();
    // No loader made yet means no memory cache to empty.
    if (auto loader = AppImageLoader::existing()) loader->clearMemory();
}

void BaseViewController::teardown() {
    // Registered tasks are cancelled before deallocHTTPRequest runs.
    cancelAllHTTPRequest();
    deallocHTTPRequest();
    // Removing by weak_from_this matches the weak key the observers were added with in
    // viewDidLoad.
    foundation::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
    QV_LOGF("%@ dealloc", className());
    ui::ViewController::teardown();
}

}  // namespace shell
