#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/ModelMapper.h"
#include "shell/BaseNavigationViewController.h"
#include "support/ControllerTest.h"
#include "support/FixtureServer.h"
#include "support/TempDir.h"
#include "support/ViewRef.h"
#include "support/WidgetFinder.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace webimage {
class FakeImageFetcher;
}

namespace qvtest {

// Fixture for tests of one screen of the app, as it runs: ControllerTest
// (key window, virtual clock, captured debug log) plus
// - fresh user defaults and session store in a temporary folder (also the
//   "data.dir" setting), every other setting at its default;
// - the loopback fixture server, with the "server.host" setting (so the
//   shared API client) pointed at it; unscripted paths answer 404;
// - the app's image loader over a fake fetcher (nothing reaches the
//   network; images fail unless scripted through images());
// - pictures from the package's resources, as in the app (a name they lack
//   fails the test, naming the picture), and the app's bar-button look;
// - show(screen): the screen as the root of a navigation container that is
//   the window's root, transitions finished and layout done.
// TearDown cancels the shared client's requests, releases held replies and
// the screens (failing the test for any screen that outlives that release),
// fails it if the log holds an "Unable to satisfy constraint" line (the
// release's own lines included) or a missing picture's line, and resets everything above: the standard
// user defaults end on an empty store of their own, so no session reaches
// code that runs after the test.
//
//   class LoginScreenTest : public qvtest::ScreenTest {};
//   TEST_F(LoginScreenTest, SignsIn) {
//       server.reply(api("/open/phoneLogin"), ok(R"({"userId":"7","ticket":"t"})"));
//       auto screen = show(LoginScreen::make());
//       TextInputDriver::type(screen->phoneField(), "13800000000");
//       TouchDriver::tap(screen->loginButton());
//       ASSERT_TRUE(awaitReplies(1));
//       EXPECT_TRUE(shell::QVAPPSingleton::instance().hasLogin());
//   }
class ScreenTest : public ControllerTest {
    // Drives a list screen on the fixture, as a test would.
    friend class PagedScreenContract;

protected:
    // Real seconds; only a guard against a hung network.
    static constexpr double kWait = 10.0;

    void SetUp() override;
    void TearDown() override;

    // --- screens
    // `screen` as the root of a new navigation container in the key window.
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> screen) {
        showRootScreen(screen);
        return screen;
    }
    // `screen` pushed (animated) on the shown container, the push finished.
    template <class T>
    std::shared_ptr<T> push(std::shared_ptr<T> screen) {
        pushScreen(screen);
        return screen;
    }
    const std::shared_ptr<shell::BaseNavigationViewController>& navigation() const { return navigation_; }
    // Takes the container out of the window and lets it go, with its
    // screens, then lets the loop settle (transitions finished, the end of
    // the turn's deferred releases run). Every container show() made, every
    // screen it showed, pushed, contained or presented must be gone by then:
    // the test fails naming the class of each one still alive.
    void releaseScreens();
    // A test whose screens are meant to outlive releaseScreens() says why;
    // the leak check then lets them be.
    void allowLeakedScreens(const std::string& reason);
    // Finishes pending transitions and lays the window out.
    void settle();
    // The container's view tree (empty labels left out), for goldens.
    std::string dump() const;
    // The same for any view's tree.
    static std::string dump(ViewRef<const ui::View> view);
    // --- as seen
    // Where a picture must show something: a rectangle of the window, or where a view stands
    // in it once the screen has settled; something differs from the picture's top-left pixel
    // there, or from `background` when given (a picture over a white field must not be white).
    struct Drawn {
        Drawn(ui::Rect rect, std::optional<ui::Color> background = std::nullopt) : rect(rect), background(background) {}
        template <class V>
            requires std::is_convertible_v<V*, const ui::View*>
        Drawn(const std::shared_ptr<V>& view, std::optional<ui::Color> background = std::nullopt)
            : view(view), background(background) {}
        ui::Rect onWindow() const;
        ui::Rect rect;
        std::shared_ptr<const ui::View> view;
        std::optional<ui::Color> background;
    };
    struct Seen {
        // The picture's name; empty: the golden's name with '/' and '_' as '-'
        // ("profile/my_fans" -> "profile-my-fans").
        std::string picture = {};
        // Regions where something must be drawn, besides the picture as a whole.
        std::vector<Drawn> drawnIn = {};
    };
    // The screen as seen, once settled (settle()): `view`'s tree (dump(view)) matches the golden
    // file `name`; the window rendered (RenderedPng) is as big as the screen, not blank and
    // shows something in each region of `seen.drawnIn`; and it is saved under the picture's
    // name (saveScreenshot, when QV_SCREENSHOT_DIR is set).
    //
    //   expectSeen("wallet/cash_account", appWindow(), {.picture = "wallet_cash_account",
    //                                                   .drawnIn = {cash->header()->moneyLabel()}});
    void expectSeen(const std::string& name, ViewRef<const ui::View> view, const Seen& seen);
    void expectSeen(const std::string& name, ViewRef<const ui::View> view);
    // The text of the waiting overlay `screen` shows; "" when none shows.
    static std::string waitingText(const std::shared_ptr<ui::ViewController>& screen);
    // Lets everything under way end, so that live objects can be counted: transitions finished,
    // the shared client's replies under way handed to their blocks (held ones aside; at most
    // kWait real seconds), idle work run, and every deferred release done, those a release
    // defers in turn included. (How many turns those take otherwise depends on what else
    // arrives meanwhile, such as an image lookup's answer from a background thread.)
    void settleEverything();
    // `visit` once to warm up, then `times` more: once everything has settled
    // (settleEverything), the live objects are what they were after the first.
    void expectVisitsLeaveNothingBehind(const std::function<void()>& visit, int times = 100);

    // --- session
    // A signed-in user: the session store holds the id and the ticket
    // ("ticket-<id>" unless given); nothing is posted.
    void signIn(const std::string& userId, const std::string& ticket = {});

    // --- server
    // "/open/x" -> the path the server sees, with the app's context path.
    static std::string api(const std::string& path);
    // Replies in the server's envelope; the JSON texts are checked.
    // {"success": true, "code": 0, "msg": "", "data": <dataJson>}
    static FixtureServer::Reply ok(const std::string& dataJson = "null");
    // ok({"dataList": [<items>], "hasNextPage": hasNext}), each item a JSON text.
    static FixtureServer::Reply page(const std::vector<std::string>& items, bool hasNext);
    // Each model as its JSON text, for page() and hand-built bodies.
    template <class Model>
    static std::vector<std::string> jsonTexts(const std::vector<Model>& models) {
        std::vector<std::string> texts;
        texts.reserve(models.size());
        for (const auto& model : models) texts.push_back(foundation::ModelMapper::toJsonText(model));
        return texts;
    }
    // {"success": false, "code": 1, "msg": <msg>, "data": null}
    static FixtureServer::Reply refused(const std::string& msg);
    // Waits (at most `realTimeout` real seconds) until the server has seen at
    // least n requests and the shared client has handed every reply to its
    // blocks (but those a gate still holds), then runs what they posted. The
    // result names the paths requested so far.
    ::testing::AssertionResult awaitReplies(std::size_t n, double realTimeout = kWait);
    // --- replies in a chosen order: a gate on the server (see FixtureServer::holdReplies).
    // Holds the replies to an API path from now on: every one, or only the `nth` request to it.
    void holdReplies(const std::string& path, std::optional<std::size_t> nth = std::nullopt);
    // The n-th request to an API path since its gate was set, for releaseInOrder.
    static FixtureServer::Held held(const std::string& path, std::size_t n = 1);
    // Runs the loop until the gate on an API path has held at least n requests.
    ::testing::AssertionResult awaitHeld(const std::string& path, std::size_t n, double realTimeout = kWait);
    // Lets held replies go one at a time, in this order: each is written, handed by the shared
    // client to its blocks, and what those posted has run, before the next is let go. (A reply
    // nobody waits for any more, its request cancelled, only has to be written.) Waiting for
    // the hand-over is exact while the other requests to the same path that are still out are
    // held too, as they are under a gate on every request.
    ::testing::AssertionResult releaseInOrder(const std::vector<FixtureServer::Held>& order, double realTimeout = kWait);
    // Requests the server saw for an API path (the context path added).
    std::vector<FixtureServer::RecordedRequest> requestsTo(const std::string& path) const;
    // Their bodies, in order.
    std::vector<std::string> bodies(const std::string& path) const;
    // The texts of the toasts on the key window, oldest first.
    static std::vector<std::string> windowToastTexts() { return WidgetFinder::windowToastTexts(); }
    // A member of a request's JSON body as text (numbers and flags as their
    // text: "2", "1"); nullopt when the body is no JSON object or lacks it.
    static std::optional<std::string> bodyField(const FixtureServer::RecordedRequest& request, const std::string& key);

    // --- images: the fake fetcher behind the app's image loader.
    webimage::FakeImageFetcher& images() { return *images_; }
    // Fails the test once for every picture the screens asked for by a name that neither a test
    // registered nor the resources hold (the running app logs it as an error), since the last
    // call; TearDown calls it too.
    void failOnMissingPictures();

    TempDir dataDir{"quenvox-screen-test"};
    FixtureServer server;

private:
    void showRootScreen(const std::shared_ptr<ui::ViewController>& screen);
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);
    std::string requestedPaths() const;
    void track(const std::shared_ptr<ui::ViewController>& root);

    struct Tracked {
        std::weak_ptr<ui::ViewController> controller;
        std::string className;
    };

    std::shared_ptr<shell::BaseNavigationViewController> navigation_;
    std::vector<Tracked> tracked_;
    std::optional<std::string> leaksAllowedBecause_;
    std::size_t logLinesSeenForPictures_ = 0;
    std::shared_ptr<webimage::FakeImageFetcher> images_;
};

}  // namespace qvtest

using qvtest::ScreenTest;
