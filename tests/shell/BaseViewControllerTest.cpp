/*
 * Drives BaseViewController through TestScreen, a subclass that writes each hook it runs into a
 * shared Log as "<name>.<event>". Each test can then compare the exact order of hooks, request
 * cancellations and view-model cancellations against an expected list. The fixture shows screens
 * inside a BaseNavigationViewController and completes transitions with
 * TransitionDriver::finishAll. It also makes the server hold "/confined/held" replies for 30
 * seconds, so registered requests stay in flight until something cancels them. The tests cover
 * view loading, the back button, teardown order on pop and on destruction, the waiting overlay,
 * toast hosts and rules, navigation helpers, login/logout observers, list refresh controls, memory
 * warnings and bar title attributes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/BaseViewModel.h"
#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/GlobalQueue.h"
#include "foundation/NotificationCenter.h"
#include "shell/AppImageLoader.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/BaseViewController.h"
#include "support/ScreenTest.h"
#include "support/TransitionDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/LoadingHud.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ToastView.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace {

using shell::BaseNavigationViewController;
using shell::BaseViewController;
using qvtest::TransitionDriver;
using Log = std::vector<std::string>;

// A screen that writes its hooks into a shared log as "<name>.<event>" and remembers what the
// view-loaded step had prepared when the first hook ran.
class TestScreen : public BaseViewController {
    QV_VIEW_CLASS(TestScreen, BaseViewController)
public:
    // Filled in by initUIView, the first hook, so each field records what BaseViewController had
    // already set up before any subclass code ran; the first test asserts every field.
    struct LoadedState {
        bool barImageIsThemeColour = false;
        bool shadowImageIsClear = false;
        bool hasBackItem = false;
        int statusBarUpdates = 0;
        bool whiteBackground = false;
        unsigned edges = 0;
        bool backBarItemCleared = false;
        bool toastQueueStillOn = false;
        bool observingLogin = false;
    };

    // The name prefixes every log entry, and the Log is shared through shared_ptr so several
    // screens, view models and the fixture all append to one ordered list.
    TestScreen(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    static std::shared_ptr<TestScreen> make(std::string name, std::shared_ptr<Log> log) {
        return foundation::Object::create<TestScreen>(std::move(name), std::move(log));
    }

    // The bar checks run only when the screen already sits in a navigation controller. They
    // compare the bar's background image against one filled with this screen's
    // navigationbar_Color, and its shadow image against one filled with clear.
    void initUIView() override {
        note("initUIView");
        if (auto nav = navigationController()) {
            const auto& bar = nav->navigationBar();
            loaded.barImageIsThemeColour =
                ui::Image::sameContent(bar->backgroundImage().get(), ui::Image::filled(navigationbar_Color).get());
            loaded.shadowImageIsClear =
                ui::Image::sameContent(bar->shadowImage().get(), ui::Image::filled(ui::Color::clear()).get());
        }
        loaded.hasBackItem = navigationItem()->leftBarButtonItem() != nullptr;
        loaded.statusBarUpdates = statusBarAppearanceUpdateCount();
        loaded.whiteBackground = view()->backgroundColor() == std::optional<ui::Color>(ui::Color::white());
        loaded.edges = edgesForExtendedLayout();
        loaded.backBarItemCleared = navigationItem()->backBarButtonItem() == nullptr;
        loaded.toastQueueStillOn = ui::ToastView::isQueueEnabled();
        // Observers come after the hooks: a login posted from here reaches no block.
        userLoginBlock = [this] { loaded.observingLogin = true; };
        foundation::NotificationCenter::defaultCenter().post(shell::kUserLoginNotificationName);
        userLoginBlock = nullptr;
    }
    void initViewModelBinding() override { note("initViewModelBinding"); }
    void cleanSelf() override { note("cleanSelf"); }
    // Appends " cancelled" or " running" for each watched task, in vector order; with two
    // cancelled tasks the line is "a.deallocHTTPRequest cancelled cancelled", showing task state
    // at the moment the base class calls this hook.
    void deallocHTTPRequest() override {
        std::string line = "deallocHTTPRequest";
        for (const auto& task : watched) line += task->wasCancelled() ? " cancelled" : " running";
        note(line);
    }
    // Logs before forwarding, so the entry precedes anything the base class's disappearance
    // handling causes to be logged, and the base behaviour still runs.
    void viewWillDisappear(bool animated) override {
        note("willDisappear");
        BaseViewController::viewWillDisappear(animated);
    }
    void viewDidDisappear(bool animated) override {
        note("didDisappear");
        BaseViewController::viewDidDisappear(animated);
    }

    // Plain member functions handed to addPullRefresh and addUpload as targets, so the log shows
    // which control fired.
    void refresh() { note("refresh"); }
    void loadMore() { note("loadMore"); }

    LoadedState loaded;
    // Tasks whose state deallocHTTPRequest reports.
    std::vector<api::Task> watched;

protected:
    // Logs "cancel <identifier>" and then forwards, so the log records the order in which the base
    // class cancels registered tasks while the cancellation itself still happens.
    void cancelRequest(const api::Task& task) override {
        note("cancel " + std::to_string(task->identifier()));
        BaseViewController::cancelRequest(task);
    }

private:
    void note(const std::string& event) { log_->push_back(name_ + "." + event); }
    std::string name_;
    std::shared_ptr<Log> log_;
};

// A second subclass: the dealloc line names the class actually made.
class OtherScreen : public BaseViewController {};

// A view model that reports the cancellation of its live requests.
class NotingViewModel : public api::BaseViewModel {
public:
    explicit NotingViewModel(std::shared_ptr<Log> log) : log_(std::move(log)) {}

protected:
    // Logs a bare "vm.cancel" per cancelled task, so tests can place view-model cancellations
    // between the screen's own hooks without knowing task identifiers.
    void cancelRequest(const api::Task& task) override {
        log_->push_back("vm.cancel");
        api::BaseViewModel::cancelRequest(task);
    }

private:
    std::shared_ptr<Log> log_;
};

class BaseViewControllerTest : public ScreenTest {
protected:
    // The delayed reply is registered before the client exists, so every heldRequest stays pending
    // and only ends when it is cancelled.
    void SetUp() override {
        ScreenTest::SetUp();
        server.reply(api("/confined/held"), qvtest::FixtureServer::Reply{.delaySeconds = 30});
        client = std::make_unique<api::WebClient>();
    }
    // The client is released before the base fixture tears down its environment.
    void TearDown() override {
        client.reset();
        ScreenTest::TearDown();
    }

    // Every screen made here writes to the fixture's log.
    std::shared_ptr<TestScreen> screen(const std::string& name) { return TestScreen::make(name, log); }

    // `root` in a new container that is the window's root, shown; the log cleared.
    std::shared_ptr<BaseNavigationViewController> showInContainer(const std::shared_ptr<ui::ViewController>& root) {
        // The first test passes nullptr here to get an empty container and pushes its screen
        // itself; clearing the log drops the hooks the root ran while being shown.
        show(root);
        log->clear();
        return navigation();
    }

    // A request kept in flight by the server; `cancelledWithoutText` becomes true when its
    // failure block runs with no text.
    struct Held {
        api::Task task;
        std::shared_ptr<int> failures = std::make_shared<int>(0);
        std::shared_ptr<bool> cancelledWithoutText = std::make_shared<bool>(false);
    };
    // The counters live in shared_ptrs captured by the failure block, so the returned Held copy
    // and the callback see the same values even if one outlives the other; the success block does
    // nothing.
    Held heldRequest() {
        Held held;
        auto failures = held.failures;
        auto silent = held.cancelledWithoutText;
        held.task = client->requestBody(
            "/confined/held", nullptr, [](const api::Task&, const api::ResponseContainerModel&) {},
            [failures, silent](const api::Task&, const std::optional<std::string>& text) {
                ++*failures;
                *silent = !text.has_value();
            });
        return held;
    }

    // Looks only at direct subviews, so it counts overlays added straight onto the given screen
    // view or container view.
    static std::vector<std::shared_ptr<ui::LoadingHud>> hudsIn(const ui::View& view) {
        std::vector<std::shared_ptr<ui::LoadingHud>> huds;
        for (const auto& sub : view.subviews()) {
            if (auto hud = std::dynamic_pointer_cast<ui::LoadingHud>(sub)) huds.push_back(hud);
        }
        return huds;
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::unique_ptr<api::WebClient> client;
};

}  // namespace

TEST_F(BaseViewControllerTest, ViewLoadedPreparesBarBackButtonAndViewBeforeTheHooksThenObservesAndStopsQueuing) {
    // Turned on first so initUIView can see it still on, and the end of the test can see the
    // view-loaded step switched it off.
    ui::ToastView::setQueueEnabled(true);
    auto a = screen("a");
    a->navigationbar_Color = ui::Color::rgb(0.1, 0.2, 0.3);
    // A back bar item set in advance lets the test confirm the view-loaded step clears it before
    // the hooks run.
    a->navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle("back"));
    auto nav = showInContainer(nullptr);
    nav->pushViewController(a, false);
    TransitionDriver::finishAll();

    // Only these two hooks: nothing was covered, so no disappearance is logged.
    EXPECT_EQ(*log, (Log{"a.initUIView", "a.initViewModelBinding"}));
    const auto& s = a->loaded;
    EXPECT_TRUE(s.barImageIsThemeColour);
    EXPECT_TRUE(s.shadowImageIsClear);
    EXPECT_TRUE(s.hasBackItem);
    // Exactly one status-bar appearance update has happened by the time the first hook runs.
    EXPECT_EQ(s.statusBarUpdates, 1);
    EXPECT_TRUE(s.whiteBackground);
    EXPECT_EQ(s.edges, unsigned{ui::ViewController::EdgeNone});
    EXPECT_TRUE(s.backBarItemCleared);
    EXPECT_TRUE(s.toastQueueStillOn);
    EXPECT_FALSE(s.observingLogin);
    // After the step: the queue is off for the whole application, and the appeared screen
    // darkened the bar for light status-bar text.
    EXPECT_FALSE(ui::ToastView::isQueueEnabled());
    EXPECT_EQ(nav->navigationBar()->barStyle(), ui::NavigationBar::BarStyle::Black);
    EXPECT_EQ(a->preferredStatusBarStyle(), ui::ViewController::StatusBarStyle::LightContent);
    EXPECT_TRUE(a->navigationControllerShouldReceiveGestural);
    // A fresh base controller's default bar colour is 234, 67, 53 on a 0-255 scale.
    EXPECT_EQ(BaseViewController::make()->navigationbar_Color, ui::Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
}

TEST_F(BaseViewControllerTest, BackButtonCarriesTheArrowAndGoesBackAndCanBeRemoved) {
    auto nav = showInContainer(screen("a"));
    auto b = screen("b");
    nav->pushViewController(b, false);
    TransitionDriver::finishAll();

    auto item = b->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->image(), nullptr);
    EXPECT_EQ(item->image()->name(), "arrow");
    EXPECT_EQ(item->style(), ui::BarButtonItem::Style::Plain);
    // Firing the back item and finishing the transition leaves only the root, so its action pops
    // the screen.
    EXPECT_TRUE(item->sendAction());
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    b->setBackButton(false);
    EXPECT_EQ(b->navigationItem()->leftBarButtonItem(), nullptr);

    // A package without the arrow image still gets a working back item.
    ui::Image::clearRegistry();
    auto c = screen("c");
    c->setBackButton(true);
    ASSERT_NE(c->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_TRUE(c->navigationItem()->leftBarButtonItem()->hasAction());
}

TEST_F(BaseViewControllerTest, PushedCoveredPoppedAndDestroyedScreenRunsEachStepOnce) {
    auto nav = showInContainer(screen("a"));
    std::weak_ptr<TestScreen> weakB;
    Held held = heldRequest();
    // Kept alive here, so the view model still finds it when it is destroyed with the screen.
    Held viewModels = heldRequest();
    {
        auto b = screen("b");
        weakB = b;
        b->registerVM(foundation::Object::create<NotingViewModel>(log));
        b->viewModelArray().front()->registerRequest(viewModels.task);
        nav->pushViewController(b, true);
        // Registered after the push started, which still ties the request to b's teardown.
        b->registerRequest(held.task);
    }
    TransitionDriver::finishAll();
    // The pushed screen's hooks are logged before the covered screen's disappearance callbacks.
    EXPECT_EQ(*log, (Log{"b.initUIView", "b.initViewModelBinding", "a.willDisappear", "a.didDisappear"}));

    // Covered: disappears, but neither cleans up nor cancels anything.
    log->clear();
    nav->pushViewController(screen("c"), true);
    TransitionDriver::finishAll();
    EXPECT_EQ(*log, (Log{"c.initUIView", "c.initViewModelBinding", "b.willDisappear", "b.didDisappear"}));
    EXPECT_FALSE(held.task->wasCancelled());

    // Uncovered and popped: the view models' requests go, then cleanSelf; destroyed at the end
    // of the turn: the screen's own requests are cancelled before deallocHTTPRequest.
    nav->popViewController(false);
    TransitionDriver::finishAll();
    log->clear();
    // Set now, just before the pop, so deallocHTTPRequest reports held's state during destruction.
    weakB.lock()->watched = {held.task};
    nav->popViewController(true);
    TransitionDriver::finishAll();
    const std::string cancel = "b.cancel " + std::to_string(held.task->identifier());
    // The view model, released with the screen, walks its own registry last.
    EXPECT_EQ(*log, (Log{"b.willDisappear", "b.didDisappear", "vm.cancel", "b.cleanSelf", cancel,
                         "b.deallocHTTPRequest cancelled", "vm.cancel"}));
    EXPECT_TRUE(weakB.expired());
    // The base class logs the runtime class name followed by " dealloc".
    EXPECT_TRUE(logged("TestScreen dealloc"));
    // The failure block runs asynchronously after cancellation, so the loop is run until it fires;
    // a cancellation delivers no text.
    ASSERT_TRUE(loop().runUntil([&] { return *held.failures > 0; }, kWait));
    EXPECT_TRUE(*held.cancelledWithoutText);
}

TEST_F(BaseViewControllerTest, DestructionCancelsLiveRequestsLastRegisteredFirstAndKeepsTheRegistry) {
    auto a = screen("a");
    Held first = heldRequest();
    Held second = heldRequest();
    Held third = heldRequest();
    a->registerRequest(first.task);
    // The null entry is ignored: three non-null registrations give a count of three.
    a->registerRequest(nullptr);
    a->registerRequest(second.task);
    a->registerRequest(third.task);
    EXPECT_EQ(a->registeredRequestCount(), 3u);

    // The first one is finished and freed by everyone: it drops out of the cancelling.
    first.task->cancel();
    ASSERT_TRUE(loop().runUntil([&] { return *first.failures > 0; }, kWait));
    const auto firstId = first.task->identifier();
    first.task.reset();
    runUntilIdle();

    const std::string c2 = "a.cancel " + std::to_string(second.task->identifier());
    const std::string c3 = "a.cancel " + std::to_string(third.task->identifier());
    a->cancelAllHTTPRequest();
    // Cancelled in reverse registration order, third before second, and the freed first task is
    // skipped.
    EXPECT_EQ(*log, (Log{c3, c2}));
    // Cancelling leaves the registry's size unchanged, including the entry for the freed task.
    EXPECT_EQ(a->registeredRequestCount(), 3u);
    EXPECT_TRUE(second.task->wasCancelled());
    EXPECT_TRUE(third.task->wasCancelled());

    // Destroyed: the live entries are walked again, then the hook runs.
    log->clear();
    a->watched = {second.task, third.task};
    // Destruction walks the remaining live entries again, calling cancelRequest on already
    // cancelled tasks, before the hook reports both as cancelled.
    a.reset();
    EXPECT_EQ(*log, (Log{c3, c2, "a.deallocHTTPRequest cancelled cancelled"}));
    EXPECT_EQ(std::count(log->begin(), log->end(), "a.cancel " + std::to_string(firstId)), 0);
}

TEST_F(BaseViewControllerTest, DeallocLineNamesTheClassThatWasMade) {
    // Created and released at once; the dealloc line must name the subclass, not the base class.
    foundation::Object::create<OtherScreen>().reset();
    EXPECT_TRUE(logged("OtherScreen dealloc"));
    EXPECT_FALSE(logged("BaseViewController dealloc"));
}

TEST_F(BaseViewControllerTest, OneWaitingOverlayWithItsLookAndItsFirstText) {
    auto nav = showInContainer(screen("a"));
    auto a = std::static_pointer_cast<TestScreen>(nav->topViewController());
    a->showWaiting();
    a->showWaiting();
    // Repeated calls reuse the single overlay and keep its first text: the first showWaiting set
    // the default text, so this call's string is not applied.
    a->showWaitingWithString("正在提交");
    auto huds = hudsIn(*a->view());
    ASSERT_EQ(huds.size(), 1u);
    auto hud = huds[0];
    EXPECT_EQ(a->hudView(), hud);
    EXPECT_EQ(hud->text(), "加载中");
    EXPECT_EQ(hud->tag(), 99901010);
    // The overlay fills the screen's view: 375 wide and 667 - 64 = 603 high.
    EXPECT_EQ(hud->frame(), (ui::Rect{0, 0, 375, 667 - 64}));
    EXPECT_EQ(hud->backgroundColor(), std::optional<ui::Color>(ui::Color::clear()));
    EXPECT_EQ(hud->textColor(), BaseViewController::themeColor());
    EXPECT_EQ(hud->indicatorColor(), BaseViewController::themeColor());
    EXPECT_EQ(hud->animationType(), 0);

    // Any hide removes it, whatever view it names; a second hide is harmless.
    a->hideWaitingOnView(nullptr);
    EXPECT_TRUE(hudsIn(*a->view()).empty());
    EXPECT_EQ(a->hudView(), nullptr);
    a->hideWaiting();

    // After a hide, a new overlay takes the text it is given.
    a->showWaitingWithString("正在提交");
    ASSERT_NE(a->hudView(), nullptr);
    EXPECT_EQ(a->hudView()->text(), "正在提交");
    a->hideWaiting();

    // The full-view overlay covers the container, bar included.
    a->showWaitingOnFullView();
    EXPECT_EQ(hudsIn(*nav->view()).size(), 1u);
    EXPECT_TRUE(hudsIn(*a->view()).empty());
    // While the full-view overlay exists, showWaiting adds nothing to the screen's own view, and
    // hideWaiting removes the container's overlay.
    a->showWaiting();
    EXPECT_TRUE(hudsIn(*a->view()).empty());
    a->hideWaiting();
    EXPECT_TRUE(hudsIn(*nav->view()).empty());
}

TEST_F(BaseViewControllerTest, CoveredScreenHidesItsOverlayEndsEditingAndLetsItsToastRunOut) {
    auto nav = showInContainer(screen("a"));
    auto a = std::static_pointer_cast<TestScreen>(nav->topViewController());
    Held held = heldRequest();
    a->registerRequest(held.task);
    auto field = ui::TextField::make({10, 10, 100, 30});
    a->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    a->showWaiting();
    auto toast = a->showSuccess("已保存");
    ASSERT_NE(toast, nullptr);

    // Checked before finishing the transition: starting to be covered already removes the overlay
    // and ends editing.
    nav->pushViewController(screen("b"), true);
    EXPECT_EQ(a->hudView(), nullptr);
    EXPECT_TRUE(hudsIn(*a->view()).empty());
    EXPECT_FALSE(field->isFirstResponder());
    TransitionDriver::finishAll();
    // Covering cancels no request, unlike leaving for good.
    EXPECT_FALSE(held.task->wasCancelled());
    ASSERT_TRUE(toast->isShowing());
    const double left = toast->remainingTime();
    EXPECT_GT(left, 1.0);
    // The toast keeps its remaining time while its screen is covered: still showing 0.01 before it
    // runs out, gone 0.01 after.
    advance(left - 0.01);
    EXPECT_TRUE(toast->isShowing());
    advance(0.02);
    EXPECT_FALSE(toast->isShowing());
}

TEST_F(BaseViewControllerTest, ToastsFollowTheirEmptyTextRulesPositionsAndHosts) {
    auto nav = showInContainer(screen("a"));
    auto a = std::static_pointer_cast<TestScreen>(nav->topViewController());
    auto other = ui::View::make({0, 100, 200, 200});
    a->view()->addSubview(other);
    using Position = ui::ToastView::Position;
    enum class Op { Success, Failure, OnView, OnWindow };
    struct Case {
        Op op;
        std::optional<std::string> text;
        bool shows;
    };
    // Text rules: no text never shows; empty text shows for success and on-view toasts but not for
    // failure or window toasts; any non-empty text shows.
    const Case cases[] = {
        {Op::Success, std::nullopt, false}, {Op::Success, "", true},  {Op::Success, "成功", true},
        {Op::Failure, std::nullopt, false}, {Op::Failure, "", false}, {Op::Failure, "失败", true},
        {Op::OnView, std::nullopt, false},  {Op::OnView, "", true},   {Op::OnView, "提示", true},
        {Op::OnWindow, std::nullopt, false}, {Op::OnWindow, "", false}, {Op::OnWindow, "网络错误", true},
    };
    for (const auto& c : cases) {
        std::shared_ptr<ui::ToastView> toast;
        std::shared_ptr<ui::View> host;
        Position position{};
        switch (c.op) {
        case Op::Success:
            toast = a->showSuccess(c.text), host = a->view(), position = Position::Center;
            break;
        case Op::Failure:
            toast = a->showFailure(c.text), host = a->view(), position = Position::Center;
            break;
        case Op::OnView:
            toast = a->showToastOnView(other, c.text), host = other, position = Position::Top;
            break;
        case Op::OnWindow:
            toast = a->showToastOnWindow(c.text), host = appWindow(), position = Position::Bottom;
            break;
        }
        SCOPED_TRACE(static_cast<int>(c.op));
        SCOPED_TRACE(c.text.value_or("<none>"));
        // Counts toasts on the expected host before checking the returned pointer, so a toast on
        // the wrong host also fails here.
        EXPECT_EQ(ui::ToastView::shownToasts(*host).size(), c.shows ? 1u : 0u);
        ASSERT_EQ(toast != nullptr, c.shows);
        if (!toast) continue;
        EXPECT_EQ(toast->text(), *c.text);
        EXPECT_EQ(toast->position(), position);
        EXPECT_EQ(toast->duration(), 2.0);
        // Each showing toast runs its full two seconds, so none is left showing when the next case
        // starts.
        advance(2.0);
        EXPECT_FALSE(toast->isShowing());
    }
}

TEST_F(BaseViewControllerTest, ANewToastReplacesTheShownOneAtOnceAndAWindowToastOutlivesItsScreen) {
    auto nav = showInContainer(screen("a"));
    auto b = screen("b");
    nav->pushViewController(b, false);
    TransitionDriver::finishAll();
    auto first = b->showFailure("一");
    auto second = b->showFailure("二");
    // A second toast on the same screen hides the first immediately rather than queuing behind it.
    EXPECT_FALSE(first->isShowing());
    EXPECT_TRUE(second->isShowing());

    auto onWindow = b->showToastOnWindow("已发送");
    // A window toast also replaces the screen's toast, even though the hosts differ.
    EXPECT_FALSE(second->isShowing());
    std::weak_ptr<TestScreen> weakB = b;
    // Dropping the test's reference and popping destroys b, while the window toast stays on the
    // window until its two seconds pass.
    b.reset();
    nav->popViewController(true);
    TransitionDriver::finishAll();
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(onWindow->isShowing());
    EXPECT_EQ(onWindow->hostView(), appWindow());
    advance(2.0);
    EXPECT_FALSE(onWindow->isShowing());
}

TEST_F(BaseViewControllerTest, AViewsToastGoesOnItsScreenAndWithoutOneWhereTheCallerSays) {
    auto nav = showInContainer(screen("a"));
    auto a = std::static_pointer_cast<TestScreen>(nav->topViewController());
    auto panel = ui::View::make({0, 100, 200, 200});
    auto row = ui::View::make({0, 0, 200, 44});
    panel->addSubview(row);
    a->view()->addSubview(panel);
    auto loose = ui::View::make({0, 0, 100, 100});
    using Without = BaseViewController::WithoutScreen;
    enum class Host { None, Screen, Window, View };
    struct Case {
        const char* name;
        std::shared_ptr<ui::View> from;  // null: the screen's own showToast
        Without without;
        double duration;
        Host host;
    };
    // A view inside a screen, even two levels deep, resolves to that screen's view with the
    // caller's duration, whatever WithoutScreen says; a loose view gets nothing, the window, or
    // itself as the fallback chooses.
    const Case cases[] = {
        {"screen", nullptr, Without::Nothing, 3.0, Host::Screen},
        {"held deep", row, Without::Nothing, 3.0, Host::Screen},
        {"held, own time", row, Without::OnWindow, 1.5, Host::Screen},
        {"held, any fallback", panel, Without::OnView, 3.0, Host::Screen},
        {"loose, nothing", loose, Without::Nothing, 3.0, Host::None},
        {"loose, window", loose, Without::OnWindow, 3.0, Host::Window},
        {"loose, itself", loose, Without::OnView, 3.0, Host::View},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null `from` selects the screen's own showToast, which uses the same text and bottom
        // position.
        const auto toast = c.from
                               ? BaseViewController::toastFrom(*c.from, "提示", c.without, c.duration)
                               : a->showToast("提示", c.duration);
        std::shared_ptr<ui::View> host;
        switch (c.host) {
        case Host::None:
            break;
        case Host::Screen:
            host = a->view();
            break;
        case Host::Window:
            host = appWindow();
            break;
        case Host::View:
            host = loose;
            break;
        }
        ASSERT_EQ(toast != nullptr, host != nullptr);
        if (!toast) continue;
        EXPECT_EQ(toast->hostView(), host);
        EXPECT_EQ(toast->text(), "提示");
        EXPECT_EQ(toast->position(), ui::ToastView::Position::Bottom);
        EXPECT_EQ(toast->duration(), c.duration);
        advance(c.duration);
        EXPECT_FALSE(toast->isShowing());
    }
}

TEST_F(BaseViewControllerTest, GoBackPopsAPushedScreenAndDismissesTheRootOfAPresentedContainer) {
    struct Case {
        const char* name;
        bool presentedContainer;  // else: pushed on a shown container
    };
    // Each case shows a fresh home container as the window root and gives the target a view model
    // with a pending request.
    for (const Case c : {Case{"pushed", false}, Case{"presented root", true}}) {
        SCOPED_TRACE(c.name);
        log->clear();
        auto home = showInContainer(screen("home"));
        auto target = screen("t");
        target->registerVM(foundation::Object::create<NotingViewModel>(log));
        target->viewModelArray().front()->registerRequest(heldRequest().task);
        std::shared_ptr<BaseNavigationViewController> presented;
        if (c.presentedContainer) {
            presented = BaseNavigationViewController::make(target);
            home->presentViewController(presented, false);
        } else {
            home->pushViewController(target, false);
        }
        TransitionDriver::finishAll();
        log->clear();

        target->goBack();
        TransitionDriver::finishAll();
        // goBack cancels the view model's requests before anything else is logged, ahead of the
        // target's disappearance callbacks.
        EXPECT_EQ(log->front(), "vm.cancel");
        EXPECT_EQ(home->viewControllers().size(), 1u);
        EXPECT_EQ(home->presentedViewController(), nullptr);
        // Leaving for good either way: the screen cleaned up after itself.
        EXPECT_NE(std::find(log->begin(), log->end(), "t.cleanSelf"), log->end());
        if (presented) {
            // The presented container still holds its single root: it was dismissed as a whole,
            // not popped.
            EXPECT_EQ(presented->viewControllers().size(), 1u);
        }
    }
}

TEST_F(BaseViewControllerTest, GoNextBackReturnsToTheRoot) {
    auto nav = showInContainer(screen("a"));
    nav->pushViewController(screen("b"), false);
    TransitionDriver::finishAll();
    auto c = screen("c");
    nav->pushViewController(c, false);
    TransitionDriver::finishAll();
    // From the third screen, goNextBack pops straight to the root rather than one level.
    c->goNextBack();
    TransitionDriver::finishAll();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BaseViewControllerTest, LoginAndLogoutRunTheirBlocksWhileTheScreenLives) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Counted before any screen exists, so the final check proves the screen removed every
    // observer it added.
    const auto before = center.observerCount();
    auto nav = showInContainer(screen("a"));
    auto a = std::static_pointer_cast<TestScreen>(nav->topViewController());
    // No block set: nothing happens.
    center.post(shell::kUserLoginNotificationName);
    center.post(shell::kUserLogOutNotificationName);

    Log runs;
    a->userLoginBlock = [&] { runs.push_back("login"); };
    a->userLogoutBlock = [&] { runs.push_back("logout"); };
    int sender = 0;
    // A sender object does not prevent the login block from running.
    center.post(shell::kUserLoginNotificationName, nullptr, &sender);
    center.post(shell::kUserLogOutNotificationName);
    // The re-login notification runs neither block.
    center.post(shell::kUserShouldReLoginNotificationIdentifier);
    EXPECT_EQ(runs, (Log{"login", "logout"}));

    // Gone: it observes nothing any more.
    a.reset();
    nav.reset();
    // Once every screen is released, the center's observer count is back to its starting value and
    // a later logout reaches no block.
    releaseScreens();
    EXPECT_EQ(center.observerCount(), before);
    center.post(shell::kUserLogOutNotificationName);
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(BaseViewControllerTest, ListHelpersInstallHeaderAndFooterCallingTheScreenWeakly) {
    auto a = screen("a");
    auto table = ui::TableView::make({0, 0, 375, 600});
    auto header = a->addPullRefresh(table, &TestScreen::refresh);
    auto footer = a->addUpload(table, &TestScreen::loadMore);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(header->kind(), ui::RefreshControl::Kind::Header);
    // The last-updated key is the screen's class name, and both header labels use a 12-point
    // system font.
    EXPECT_EQ(header->lastUpdatedKey(), "TestScreen");
    EXPECT_EQ(header->stateLabel()->font(), ui::Font::systemFont(12));
    EXPECT_EQ(header->lastUpdatedTimeLabel()->font(), ui::Font::systemFont(12));
    EXPECT_EQ(header->superview(), table);
    EXPECT_EQ(footer->kind(), ui::RefreshControl::Kind::AutoFooter);
    // The footer starts hidden; on a table it also comes with a zero-sized tableFooterView.
    EXPECT_TRUE(footer->isHidden());
    EXPECT_EQ(footer->superview(), table);
    ASSERT_NE(table->tableFooterView(), nullptr);
    EXPECT_EQ(table->tableFooterView()->frame().size, (ui::Size{0, 0}));

    header->beginRefreshing();
    footer->beginRefreshing();
    // The controls call their targets only once pending work runs.
    runUntilIdle();
    EXPECT_EQ(*log, (Log{"a.refresh", "a.loadMore"}));

    // The controls do not keep the screen alive, and outlive it harmlessly.
    header->endRefreshing();
    footer->endRefreshing();
    std::weak_ptr<TestScreen> weakA = a;
    a.reset();
    EXPECT_TRUE(weakA.expired());
    log->clear();
    // With the screen destroyed, starting a refresh again logs nothing, so the controls held the
    // screen only weakly.
    header->beginRefreshing();
    runUntilIdle();
    EXPECT_TRUE(log->empty());

    // A collection takes both too; only a table gets the empty footer view.
    auto b = screen("b");
    auto grid = ui::CollectionView::make({0, 0, 375, 600}, ui::CollectionViewFlowLayout::make());
    auto gridHeader = b->addPullRefresh(grid, &TestScreen::refresh);
    auto gridFooter = b->addUpload(grid, &TestScreen::loadMore);
    ASSERT_NE(gridHeader, nullptr);
    ASSERT_NE(gridFooter, nullptr);
    EXPECT_EQ(gridHeader->superview(), grid);
    EXPECT_TRUE(gridFooter->isHidden());
    gridFooter->beginRefreshing();
    runUntilIdle();
    EXPECT_EQ(*log, (Log{"b.loadMore"}));
}

TEST_F(BaseViewControllerTest, MemoryWarningEmptiesTheImageMemoryCache) {
    // Without a loader there is nothing to empty, and none is made for it.
    shell::AppImageLoader::reset();
    screen("a")->didReceiveMemoryWarning();
    EXPECT_EQ(shell::AppImageLoader::existing(), nullptr);

    auto fetcher = std::make_shared<webimage::FakeImageFetcher>();
    fetcher->setDefault({webimage::FakeImageFetcher::Behavior::Succeed, "img", 0});
    auto loader = std::make_shared<webimage::WebImageLoader>(
        fetcher, [](const std::string&) { return ui::Image::make("photo", {10, 10}); },
        webimage::WebImageLoader::Options{});
    const std::string url = "https://img.example/a.png";
    // The loader looks at its disk cache through the global queue: run that work here.
    foundation::GlobalQueue::setDeterministic(true);
    auto imageView = ui::ImageView::make();
    std::string err = "none";
    // The error is captured only to explain a failed assertion below.
    loader->setImage(imageView, url, nullptr, [&](const webimage::WebImageLoader::Result& r) { err = r.error; });
    do {
        runUntilIdle();
    } while (foundation::GlobalQueue::drain() > 0);
    foundation::GlobalQueue::setDeterministic(false);
    ASSERT_NE(loader->cachedImage(url), nullptr) << err;

    shell::AppImageLoader::setShared(loader);
    // With a shared loader set, a memory warning empties its memory cache, so the image loaded
    // above is gone.
    screen("a")->didReceiveMemoryWarning();
    EXPECT_EQ(loader->cachedImage(url), nullptr);
    // Cleared again so later tests start without a shared loader.
    shell::AppImageLoader::reset();
}

TEST_F(BaseViewControllerTest, TitleColourReplacesTheBarsTitleAttributes) {
    auto nav = showInContainer(screen("a"));
    ui::TextAttributes withFont;
    withFont.font = ui::Font::systemFont(20);
    withFont.color = ui::Color::black();
    nav->navigationBar()->setTitleTextAttributes(withFont);
    // The new colour replaces the whole attribute set: the font set above is dropped and only the
    // colour remains.
    std::static_pointer_cast<TestScreen>(nav->topViewController())->setNavigationControllerTitleColor(ui::Color::white());
    ui::TextAttributes expected;
    expected.color = ui::Color::white();
    EXPECT_EQ(nav->navigationBar()->titleTextAttributes(), expected);
}
