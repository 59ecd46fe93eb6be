/*
 * Drives the process-wide application object. run stores the arguments, launches, runs the main
 * loop and then shuts down in a fixed order. The lifecycle calls move between the active, inactive
 * and background states and notify the delegate only on a real change. URL and notification
 * deliveries are checked before they go to the delegate. Memory warnings reach the delegate first
 * and then the key window's screens.
 */
#include "ui/Application.h"

#include "foundation/RunLoop.h"
#include "foundation/Url.h"
#include "ui/ApplicationDelegate.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {
// A URL the system could hand on: it parses and names a scheme.
std::optional<foundation::Url> usableUrl(const std::string& text) {
    auto url = foundation::Url::parse(text);
    if (!url || url->scheme().empty()) return std::nullopt;
    return url;
}

// Walks depth first, visiting children and then the presented screen, and stops below depth 256.
// The children list is copied first, so changes a controller makes to its children while handling
// the warning do not affect this loop.
void warnControllers(const std::shared_ptr<ViewController>& vc, int depth) {
    if (!vc || depth > 256) return;
    vc->didReceiveMemoryWarning();
    for (auto& c : std::vector<std::shared_ptr<ViewController>>(vc->childViewControllers())) warnControllers(c, depth + 1);
    warnControllers(vc->presentedViewController(), depth + 1);
}
}  // namespace

Application& Application::shared() {
    static Application app;
    return app;
}

int Application::run(int argc, char** argv, const DelegateFactory& delegateFactory, const LaunchOptions& options) {
    auto& app = shared();
    app.arguments_.assign(argv, argv + argc);
    app.launch(delegateFactory ? delegateFactory() : nullptr, options);
    foundation::RunLoop::main().run();
    app.terminate();
    // The screens close while the services they call as they go (IM, players, the server
    // client) still exist: once main returns, static objects end in an order nobody chose.
    if (auto window = Window::keyWindow()) window->setRootViewController(nullptr);
    // Lets work queued by the screens' teardown run while the delegate still exists. The second
    // pass does the same for work queued while the delegate is released.
    foundation::RunLoop::main().runUntilIdle();
    app.delegate_.reset();
    foundation::RunLoop::main().runUntilIdle();
    return 0;
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options) {
    delegate_ = std::move(delegate);
    state_ = State::Inactive;
    bool ok = true;
    // With no delegate the launch counts as successful. becomeActive runs whatever
    // did-finish-launching answered.
    if (delegate_) ok = delegate_->didFinishLaunching(*this, options);
    becomeActive();
    return ok;
}

std::shared_ptr<Window> Application::keyWindow() const { return Window::keyWindow(); }

void Application::resignActive() {
    if (state_ != State::Active) return;
    state_ = State::Inactive;
    if (delegate_) delegate_->willResignActive(*this);
}

// From Active this sends will-resign-active and then did-enter-background. From Inactive it sends
// only the latter. A repeat call while in the background does nothing.
void Application::enterBackground() {
    if (state_ == State::Background) return;
    resignActive();
    state_ = State::Background;
    if (delegate_) delegate_->didEnterBackground(*this);
}

void Application::enterForeground() {
    // Will-enter-foreground is sent only when coming back from the background. becomeActive then
    // sends did-become-active unless the app is already active.
    if (state_ == State::Background) {
        state_ = State::Inactive;
        if (delegate_) delegate_->willEnterForeground(*this);
    }
    becomeActive();
}

void Application::becomeActive() {
    if (state_ == State::Active) return;
    state_ = State::Active;
    if (delegate_) delegate_->didBecomeActive(*this);
}

void Application::terminate() {
    if (delegate_) delegate_->willTerminate(*this);
}

void Application::receiveMemoryWarning() {
    if (delegate_) delegate_->didReceiveMemoryWarning(*this);
    if (auto w = Window::keyWindow()) warnControllers(w->rootViewController(), 0);
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication,
                                 const foundation::JsonValue& annotation) {
    auto parsed = usableUrl(url);
    // Text that does not parse, or that has no scheme, returns false before the delegate sees it.
    if (!parsed || !delegate_) return false;
    return delegate_->openURL(*this, *parsed, sourceApplication, annotation);
}

bool Application::deliverHandleOpenURL(const std::string& url) {
    auto parsed = usableUrl(url);
    if (!parsed || !delegate_) return false;
    return delegate_->handleOpenURL(*this, *parsed);
}

bool Application::openURL(const std::string& url) {
    if (!usableUrl(url)) return false;
    openedURLs_.push_back(url);
    return true;
}

// Marks the app as registered even when there is no delegate to tell.
void Application::deliverDeviceToken(const std::vector<uint8_t>& token) {
    registered_ = true;
    if (delegate_) delegate_->didRegisterForRemoteNotifications(*this, token);
}

void Application::deliverRegistrationError(const std::string& error) {
    if (delegate_) delegate_->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::deliverRemoteNotification(const foundation::JsonValue& payload) {
    if (delegate_) delegate_->didReceiveRemoteNotification(*this, payload);
}

void Application::reset() {
    delegate_.reset();
    arguments_.clear();
    state_ = State::Inactive;
    openedURLs_.clear();
    badge_ = 0;
    idleTimerDisabled_ = false;
    settings_.reset();
    registrationRequests_ = 0;
    registered_ = false;
}

}  // namespace ui
