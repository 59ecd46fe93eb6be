#include "support/ScreenTest.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "api/QVAPPSingleton.h"
#include "api/ServerAddress.h"
#include "api/WebClient.h"
#include "foundation/Json.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "live/FullScreenGifView.h"
#include "shell/AppImageLoader.h"
#include "shell/BaseViewController.h"
#include "shell/ChatScreenSeam.h"
#include "shell/GrabbedOrderLiveSeam.h"
#include "shell/OtherUserMainSeam.h"
#include "shell/TaskDetailSeam.h"
#include "shell/TaskHallSeam.h"
#include "support/Golden.h"
#include "support/LiveObjects.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TransitionDriver.h"
#include "support/ViewDump.h"
#include "support/WidgetFinder.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "wallet/MyBankCardSeam.h"
#include "wallet/QVQMoneySeam.h"
#include "wallet/SetDealPSWSeam.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/WebImageLoader.h"
#include "widgets/RLKCountdownLabel.h"

namespace qvtest {

namespace {

constexpr const char* kConstraintConflict = "Unable to satisfy constraint";
// The lists' refusal of an index path outside their rows (ui::TableView, ui::CollectionView).
constexpr const char* kStalePathRefusals[] = {", which the table does not have", ", which the collection does not have"};

// Parses a test's JSON text, failing the test (and giving null) when it is not JSON.
// "http://host:port/a/b?q" -> "/a/b": the path a recorded request shows.
std::string pathOfUrl(const std::string& url) {
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (slash == std::string::npos) return "/";
    return url.substr(slash, url.find('?', slash) - slash);
}

nlohmann::json parsed(const std::string& text) {
    foundation::Json value;
    if (!foundation::parseJson(text, value)) ADD_FAILURE() << "not JSON: " << text;
    return value;
}

FixtureServer::Reply envelope(bool success, long code, const std::string& msg, nlohmann::json data) {
    nlohmann::json body = {{"success", success}, {"code", code}, {"msg", msg}, {"data", std::move(data)}};
    return FixtureServer::Reply::json(body.dump());
}

// Points the standard user defaults at an empty store in a folder that lasts
// as long as the process (emptied on every call), so that nothing a screen
// test stored there (a session's user id and ticket) reaches whatever runs
// after it, and a later write has somewhere to go.
void parkStandardDefaults() {
    static const TempDir parked{"quenvox-parked-defaults"};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(parked.path(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
    foundation::UserDefaults::resetStandard(parked.path());
}

}  // namespace

void ScreenTest::SetUp() {
    ControllerTest::SetUp();
    auto& settings = foundation::Settings::shared();
    settings.reset();
    settings.set("data.dir", dataDir.path());
    settings.set("server.host", "127.0.0.1:" + std::to_string(server.port()));
    foundation::UserDefaults::resetStandard(dataDir.path());
    shell::QVAPPSingleton::resetForTesting();
    server.setDefaultReply({.status = 404, .body = "no reply scripted for this path", .contentType = "text/plain"});

    images_ = std::make_shared<webimage::FakeImageFetcher>();
    images_->setDefault({webimage::FakeImageFetcher::Behavior::Fail, "", 0});
    shell::AppImageLoader::setShared(
        std::make_shared<webimage::WebImageLoader>(images_, nullptr, webimage::WebImageLoader::Options{}));

    // Pictures come from the package's resources, as in the app: a name they lack fails the test
    // (TearDown), and pictures render with their pixels. Names logged as missing by an earlier
    // test are forgotten, so each test hears of its own.
    ui::Image::clearRegistry();
    shell::BaseNavigationViewController::applyBarButtonAppearance();
}

void ScreenTest::TearDown() {
    api::WebClient::sharedClient().removeAllOperation();
    server.releaseHeldReplies();
    // The app's single shared views, made on first use by whatever screen needs them, go with the
    // screens: else the countdown a room started, with its blocks, or the gift player would live
    // on into a later test and die in one of its turns.
    widgets::RLKCountdownLabel::resetShared();
    live::FullScreenGifView::resetShared();
    releaseScreens();
    // The server's connection threads end here, while the test's own members are alive: a hook
    // a test installed may reach them (a gate holding replies), and a request the client gave
    // up on is still answered on the server's side after the test moved on.
    server.stop();
    // After the release, so that a conflict logged while the screens went counts too.
    for (const auto& line : logLines()) {
        if (line.find(kConstraintConflict) != std::string::npos) ADD_FAILURE() << "the layout broke a constraint: " << line;
        // A screen that hands its list a row it does not have holds a stale path: the list
        // refuses it, but the screen meant another row.
        for (const char* stale : kStalePathRefusals) {
            if (line.find(stale) != std::string::npos) ADD_FAILURE() << "a screen asked its list for a row it does not have: " << line;
        }
    }
    failOnMissingPictures();
    shell::AppImageLoader::reset();
    // A test that filled a screen seam leaves it unfilled for the next.
    shell::OtherUserMainSeam::reset();
    shell::ChatScreenSeam::reset();
    shell::TaskHallSeam::reset();
    shell::TaskDetailSeam::reset();
    shell::GrabbedOrderLiveSeam::reset();
    wallet::QVQMoneySeam::reset();
    wallet::SetDealPSWSeam::reset();
    wallet::MyBankCardSeam::reset();
    images_.reset();
    ui::Image::clearRegistry();
    parkStandardDefaults();
    shell::QVAPPSingleton::resetForTesting();
    foundation::Settings::shared().reset();
    ControllerTest::TearDown();
}

void ScreenTest::failOnMissingPictures() {
    const auto lines = logLines();
    for (std::size_t i = logLinesSeenForPictures_; i < lines.size(); ++i) {
        if (lines[i].find(ui::Image::kMissingPictureLine) != std::string::npos) {
            ADD_FAILURE() << "a screen shows a picture the resources lack: " << lines[i];
        }
    }
    logLinesSeenForPictures_ = lines.size();
}

// --- screens ----------------------------------------------------------------

void ScreenTest::showRootScreen(const std::shared_ptr<ui::ViewController>& screen) {
    if (navigation_) track(navigation_);
    navigation_ = shell::BaseNavigationViewController::make(screen);
    track(navigation_);
    appWindow()->setRootViewController(navigation_);
    settle();
}

void ScreenTest::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    if (!navigation_) {
        ADD_FAILURE() << "push before show: there is no navigation container";
        return;
    }
    track(screen);
    navigation_->pushViewController(screen, true);
    settle();
}

void ScreenTest::track(const std::shared_ptr<ui::ViewController>& root) {
    // The controller, the screens it contains and those presented over it.
    std::function<void(const std::shared_ptr<ui::ViewController>&)> add = [&](const auto& controller) {
        if (!controller) return;
        for (const auto& known : tracked_) {
            if (known.controller.lock() == controller) return;
        }
        tracked_.push_back({controller, controller->className()});
        for (const auto& child : controller->childViewControllers()) add(child);
        add(controller->presentedViewController());
    };
    add(root);
}

void ScreenTest::allowLeakedScreens(const std::string& reason) {
    EXPECT_FALSE(reason.empty()) << "say why the screens may outlive the test";
    leaksAllowedBecause_ = reason;
    RecordProperty("screens_may_leak", reason);
}

void ScreenTest::releaseScreens() {
    if (navigation_) track(navigation_);
    if (auto root = appWindow()->rootViewController()) {
        track(root);
        appWindow()->setRootViewController(nullptr);
    }
    navigation_.reset();
    // Dismissals and transitions finish, and everything released at the end
    // of a turn (deferred releases) goes.
    TransitionDriver::finishAll();
    runUntilIdle();
    for (const auto& [weak, className] : std::exchange(tracked_, {})) {
        const auto alive = weak.lock();
        if (!alive || leaksAllowedBecause_) continue;
        ADD_FAILURE() << "a " << className << " outlived the release of the screens (" << alive.use_count() - 1
                      << " other owner(s) hold it)";
    }
}

void ScreenTest::settle() {
    EXPECT_TRUE(TransitionDriver::finishAll()) << "transitions still running";
    appWindow()->layoutIfNeeded();
    runUntilIdle();
}

void ScreenTest::settleEverything() {
    auto& client = api::WebClient::sharedClient();
    // Each round may start more (a reply's block a request, a release a deferred release).
    constexpr int kRounds = 64;
    for (int round = 0; round < kRounds; ++round) {
        const bool transitionsDone = TransitionDriver::finishAll();
        const bool repliesDone = loop().runUntil([&] { return client.taskCount() <= server.heldNotReleased(); }, kWait);
        runUntilIdle();
        if (transitionsDone && repliesDone && loop().deferredCount() == 0 && loop().postedCount() == 0) return;
    }
    ADD_FAILURE() << "still not settled after " << kRounds << " rounds: " << loop().deferredCount() << " deferred release(s), "
                  << loop().postedCount() << " post(s), " << client.taskCount() << " request(s) out";
}

void ScreenTest::expectVisitsLeaveNothingBehind(const std::function<void()>& visit, int times) {
    visit();
    settleEverything();
    const auto before = LiveObjects::now();
    for (int i = 0; i < times; ++i) visit();
    settleEverything();
    EXPECT_EQ(LiveObjects::now(), before);
}

ui::Rect ScreenTest::Drawn::onWindow() const { return view ? view->convertRect(view->bounds(), nullptr) : rect; }

void ScreenTest::expectSeen(const std::string& name, ViewRef<const ui::View> view, const Seen& seen) {
    settle();
    EXPECT_TRUE(Golden::matches(name, dump(view)));
    std::string picture = seen.picture;
    if (picture.empty()) {
        picture = name;
        std::replace(picture.begin(), picture.end(), '/', '-');
        std::replace(picture.begin(), picture.end(), '_', '-');
    }
    const auto size = ui::Screen::main().size();
    const auto png = RenderedPng::of(*appWindow());
    EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, size)) << name;
    for (const auto& region : seen.drawnIn) {
        EXPECT_TRUE(region.background ? RenderedPng::showsSomethingIn(png, size, region.onWindow(), *region.background)
                                      : RenderedPng::showsSomethingIn(png, size, region.onWindow()))
            << name;
    }
    saveScreenshot(appWindow(), picture);
}

void ScreenTest::expectSeen(const std::string& name, ViewRef<const ui::View> view) { expectSeen(name, view, Seen{}); }

std::string ScreenTest::waitingText(const std::shared_ptr<ui::ViewController>& screen) {
    auto hud = WidgetFinder::hud(screen->view());
    return hud ? hud->text() : "";
}

std::string ScreenTest::dump() const {
    if (!navigation_) return {};
    return dump(navigation_->view());
}

std::string ScreenTest::dump(ViewRef<const ui::View> view) {
    ViewDump::Options options;
    options.skipEmptyLabels = true;
    return ViewDump::dump(view, options);
}

// --- session ----------------------------------------------------------------

void ScreenTest::signIn(const std::string& userId, const std::string& ticket) {
    shell::QVAPPSingleton::instance().cacheUserIDAndTicket(userId, ticket.empty() ? "ticket-" + userId : ticket);
}

// --- server -----------------------------------------------------------------

std::string ScreenTest::api(const std::string& path) {
    // The address without scheme and host: the context path and `path`.
    const std::string url = api::serverUrl(path);
    const auto host = url.find("://");
    const auto slash = url.find('/', host == std::string::npos ? 0 : host + 3);
    return slash == std::string::npos ? path : url.substr(slash);
}

FixtureServer::Reply ScreenTest::ok(const std::string& dataJson) { return envelope(true, 0, "", parsed(dataJson)); }

FixtureServer::Reply ScreenTest::page(const std::vector<std::string>& items, bool hasNext) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& item : items) list.push_back(parsed(item));
    return envelope(true, 0, "", {{"dataList", std::move(list)}, {"hasNextPage", hasNext}});
}

FixtureServer::Reply ScreenTest::refused(const std::string& msg) { return envelope(false, 1, msg, nullptr); }

std::string ScreenTest::requestedPaths() const {
    const auto requests = server.requests();
    if (requests.empty()) return "none";
    std::string out;
    for (const auto& r : requests) out += (out.empty() ? "" : ", ") + r.path;
    return out;
}

::testing::AssertionResult ScreenTest::awaitReplies(std::size_t n, double realTimeout) {
    auto& client = api::WebClient::sharedClient();
    const bool done = loop().runUntil(
        [&] { return server.requestCount() >= n && client.taskCount() <= server.heldNotReleased(); }, realTimeout);
    runUntilIdle();
    const std::size_t seen = server.requestCount();
    if (done) return ::testing::AssertionSuccess() << seen << " replies; requested: " << requestedPaths();
    auto failure = ::testing::AssertionFailure();
    if (seen < n) {
        failure << "awaited " << n << " replies, but the server saw only " << seen << " request(s)";
    } else {
        failure << "the server saw " << seen << " request(s), but " << client.taskCount()
                << " reply(ies) never reached the client's blocks";
    }
    return failure << "; requested so far: " << requestedPaths();
}

void ScreenTest::holdReplies(const std::string& path, std::optional<std::size_t> nth) {
    server.holdReplies(api(path), nth);
}

FixtureServer::Held ScreenTest::held(const std::string& path, std::size_t n) { return {api(path), n}; }

::testing::AssertionResult ScreenTest::awaitHeld(const std::string& path, std::size_t n, double realTimeout) {
    const std::string served = api(path);
    const bool done = loop().runUntil([&] { return server.heldCount(served) >= n; }, realTimeout);
    runUntilIdle();
    if (done) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "awaited " << n << " held request(s) to " << path << ", but the gate holds "
                                         << server.heldCount(served) << "; requested so far: " << requestedPaths();
}

::testing::AssertionResult ScreenTest::releaseInOrder(const std::vector<FixtureServer::Held>& order,
                                                      double realTimeout) {
    auto& client = api::WebClient::sharedClient();
    // The client's requests to a path that still wait for their reply.
    const auto waitingFor = [&client](const std::string& path) {
        std::set<std::uint64_t> ids;
        for (const auto& task : client.tasks()) {
            if (task->state() == net::HttpTask::State::Running && pathOfUrl(task->url()) == path) ids.insert(task->identifier());
        }
        return ids;
    };
    for (const auto& which : order) {
        const std::string name = which.path + " #" + std::to_string(which.n);
        const auto before = waitingFor(which.path);
        if (!server.release(which, realTimeout)) {
            return ::testing::AssertionFailure() << "could not release " << name << ": the gate on the path holds "
                                                 << server.heldCount(which.path) << " request(s)"
                                                 << " (a request is released once); requested so far: " << requestedPaths();
        }
        // One of the requests that waited has had its reply: the one just let go, the others being held.
        const bool delivered = before.empty() || loop().runUntil(
                                                     [&] {
                                                         const auto now = waitingFor(which.path);
                                                         for (auto id : before) {
                                                             if (!now.count(id)) return true;
                                                         }
                                                         return false;
                                                     },
                                                     realTimeout);
        runUntilIdle();
        if (!delivered) return ::testing::AssertionFailure() << "the reply of " << name << " never reached the client's blocks";
    }
    return ::testing::AssertionSuccess();
}

std::vector<FixtureServer::RecordedRequest> ScreenTest::requestsTo(const std::string& path) const {
    return server.requestsFor(api(path));
}

std::vector<std::string> ScreenTest::bodies(const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& request : requestsTo(path)) out.push_back(request.body);
    return out;
}

std::optional<std::string> ScreenTest::bodyField(const FixtureServer::RecordedRequest& request,
                                                 const std::string& key) {
    foundation::Json body;
    if (!foundation::parseJsonObject(request.body, body)) return std::nullopt;
    return foundation::jsonText(body, key);
}

}  // namespace qvtest
