#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "support/FixtureServer.h"
#include "support/MainLoopFixture.h"
#include "support/RawConnection.h"

namespace {

using net::HttpResponse;
using net::HttpTask;
using qvtest::FixtureServer;
using qvtest::RawConnection;

constexpr double kServerWait = 10.0;

// The loopback server other subsystems' tests rely on: scripting order and
// shutdown behaviour.
class FixtureServerTest : public MainLoopTest {
protected:
    FixtureServer server;
    std::unique_ptr<net::HttpSessionClient> client = std::make_unique<net::HttpSessionClient>();

    HttpResponse post(const std::string& path, const std::string& body = "{}") {
        return postTo(server, path, body);
    }

    // A post whose reply the test awaits later.
    struct Pending {
        bool done = false;
        HttpResponse response;
    };
    std::shared_ptr<Pending> postLater(const std::string& path) {
        auto pending = std::make_shared<Pending>();
        client->post(server.url(path), {}, "{}", [pending](HttpTask&, const HttpResponse& response) {
            pending->response = response;
            pending->done = true;
        });
        return pending;
    }
    bool answered(const Pending& pending) {
        return loop().runUntil([&] { return pending.done; }, kServerWait);
    }

    HttpResponse postTo(const FixtureServer& to, const std::string& path, const std::string& body = "{}") {
        bool done = false;
        HttpResponse result;
        client->post(to.url(path), {}, body, [&](HttpTask&, const HttpResponse& response) {
            result = response;
            done = true;
        });
        EXPECT_TRUE(loop().runUntil([&] { return done; }, kServerWait));
        return result;
    }
};

TEST_F(FixtureServerTest, OneShotRepliesComeFirstThenTheHookThenTheStandingReply) {
    server.reply("/p", FixtureServer::Reply::json(R"({"n":"standing"})"));
    server.replyOnce("/p", FixtureServer::Reply::json(R"({"n":"first"})"));
    server.replyOnce("/p", FixtureServer::Reply::json(R"({"n":"second"})", 201));
    EXPECT_EQ(post("/p").body, R"({"n":"first"})");
    const auto second = post("/p");
    EXPECT_EQ(second.body, R"({"n":"second"})");
    EXPECT_EQ(second.statusCode, 201);
    EXPECT_EQ(post("/p").body, R"({"n":"standing"})");

    server.onRequest("/p", [](const FixtureServer::RecordedRequest& request) {
        return FixtureServer::Reply::json(R"({"echo":)" + request.body + "}");
    });
    EXPECT_EQ(post("/p", "[1]").body, R"({"echo":[1]})");
    server.replyOnce("/p", {.status = 202});
    EXPECT_EQ(post("/p").statusCode, 202);

    server.clearReplies();
    EXPECT_EQ(post("/p").statusCode, 404);
    server.setDefaultReply({.status = 418, .body = "teapot", .contentType = "text/plain"});
    const auto teapot = post("/other");
    EXPECT_EQ(teapot.statusCode, 418);
    EXPECT_EQ(teapot.contentType(), "text/plain");

    EXPECT_EQ(server.requestCount(), 7u);
    EXPECT_EQ(server.requestsFor("/p").size(), 6u);
    server.clearRequests();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(FixtureServerTest, ReplyHeadersAndAThrowingHookAreReported) {
    server.reply("/h", {.headers = {{"X-Trace", "abc"}}});
    EXPECT_EQ(post("/h").headers.value("x-trace"), "abc");

    server.onRequest("/boom", [](const FixtureServer::RecordedRequest&) -> FixtureServer::Reply {
        throw std::runtime_error("bad script");
    });
    const auto boom = post("/boom");
    EXPECT_EQ(boom.statusCode, 500);
    EXPECT_NE(boom.body.find("bad script"), std::string::npos);
}

TEST_F(FixtureServerTest, QueryStringsAreRecordedApartFromThePath) {
    server.reply("/q", {});
    post("/q?a=1&b=%20");
    const auto seen = server.requestsFor("/q");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/q?a=1&b=%20");
}

TEST_F(FixtureServerTest, StopEndsHeldRepliesAndIdleConnectionsAtOnce) {
    server.reply("/ok", {});
    ASSERT_EQ(post("/ok").statusCode, 200);  // leaves an idle keep-alive connection
    server.reply("/held", {.delaySeconds = 600});
    const auto held = postLater("/held");
    ASSERT_TRUE(server.waitForRequestsFor("/held", 1, kServerWait));

    server.stop();  // must not wait for the delay or a keep-alive time-out
    ASSERT_TRUE(answered(*held));
    EXPECT_TRUE(held->response.error.isError());
    EXPECT_EQ(held->response.statusCode, 0);

    const auto after = post("/ok");
    EXPECT_TRUE(after.error.isError());
    EXPECT_EQ(after.statusCode, 0);
}

TEST_F(FixtureServerTest, ReleaseEndsHeldRepliesEarly) {
    server.reply("/held", {.body = R"({"late":true})", .delaySeconds = 600});
    const auto held = postLater("/held");
    ASSERT_TRUE(server.waitForRequestsFor("/held", 1, kServerWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(answered(*held));
    EXPECT_EQ(held->response.statusCode, 200);
    EXPECT_EQ(held->response.body, R"({"late":true})");
}

TEST_F(FixtureServerTest, AGateLetsHeldRepliesGoOneAtATimeInTheOrderNamed) {
    // Every request to /w is held; the replies are chosen on arrival (one-shot replies in order).
    server.replyOnce("/w", FixtureServer::Reply::json(R"({"n":1})"));
    server.replyOnce("/w", FixtureServer::Reply::json(R"({"n":2})"));
    server.replyOnce("/w", FixtureServer::Reply::json(R"({"n":3})"));
    server.holdReplies("/w");
    std::vector<std::string> arrived;
    const auto send = [&](std::size_t n) {
        client->post(server.url("/w"), {}, "{}",
                     [&](HttpTask&, const HttpResponse& response) { arrived.push_back(response.body); });
        // One at a time, so the server numbers them in the order sent.
        ASSERT_TRUE(server.waitForHeld("/w", n, kServerWait));
    };
    for (std::size_t n = 1; n <= 3; ++n) send(n);
    EXPECT_EQ(server.heldCount("/w"), 3u);
    EXPECT_EQ(server.heldNotReleased(), 3u);
    EXPECT_TRUE(server.requestsFor("/w").size() == 3u) << "held requests are recorded at once";

    // Released 3, 1, 2: each one reaches the client before the next goes.
    for (const std::size_t n : {3u, 1u, 2u}) {
        const std::size_t before = arrived.size();
        ASSERT_TRUE(server.release({"/w", n}, kServerWait)) << n;
        ASSERT_TRUE(loop().runUntil([&] { return arrived.size() > before; }, kServerWait)) << n;
        EXPECT_EQ(arrived.size(), before + 1) << "only the released reply arrives";
        EXPECT_EQ(arrived.back(), R"({"n":)" + std::to_string(n) + "}");
    }
    EXPECT_EQ(server.heldNotReleased(), 0u);
    // A request is let go once; a gate holds nothing it never saw; other paths pass freely.
    EXPECT_FALSE(server.release({"/w", 1}, kServerWait));
    EXPECT_FALSE(server.release({"/w", 4}, 0.1));
    EXPECT_FALSE(server.release({"/other", 1}, 0.1));
    server.reply("/other", {});
    EXPECT_EQ(post("/other").statusCode, 200);
}

TEST_F(FixtureServerTest, AGateOnTheNthRequestHoldsThatOneOnly) {
    server.reply("/w", FixtureServer::Reply::json(R"({"ok":true})"));
    server.holdReplies("/w", 2);
    EXPECT_EQ(post("/w").statusCode, 200);  // the first passes
    const auto second = postLater("/w");
    ASSERT_TRUE(server.waitForHeld("/w", 1, kServerWait));
    EXPECT_EQ(post("/w").statusCode, 200);  // the third passes while the second is held
    EXPECT_FALSE(second->done);
    EXPECT_EQ(server.heldCount("/w"), 1u);
    ASSERT_TRUE(server.release({"/w", 2}, kServerWait));
    ASSERT_TRUE(answered(*second));

    // Setting the gate again counts afresh; releasing everything lifts the gates.
    server.holdReplies("/w");
    const auto late = postLater("/w");
    ASSERT_TRUE(server.waitForHeld("/w", 1, kServerWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(answered(*late));
    EXPECT_EQ(post("/w").statusCode, 200);
    EXPECT_EQ(server.heldCount("/w"), 0u);
}

TEST_F(FixtureServerTest, StoppingEndsGatedRepliesWithoutAnswer) {
    server.holdReplies("/w");
    const auto held = postLater("/w");
    ASSERT_TRUE(server.waitForHeld("/w", 1, kServerWait));
    server.stop();
    ASSERT_TRUE(answered(*held));
    EXPECT_TRUE(held->response.error.isError());
}

TEST_F(FixtureServerTest, TheFallbackHandlerAnswersEveryUnscriptedPathFromItsRequest) {
    using Request = FixtureServer::RecordedRequest;
    server.reply("/scripted", FixtureServer::Reply::json(R"({"n":"scripted"})"));
    server.onRequest("/hooked", [](const Request&) { return FixtureServer::Reply::json(R"({"n":"hooked"})"); });
    server.onUnscripted([](const Request& request) {
        return FixtureServer::Reply::json(R"({"unscripted":")" + request.path + R"(","body":)" + request.body + "}",
                                          404);
    });
    server.replyOnce("/later", FixtureServer::Reply::json(R"({"n":"once"})"));

    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    const std::vector<Case> cases = {
        {"/scripted", 200, R"({"n":"scripted"})"},
        {"/hooked", 200, R"({"n":"hooked"})"},
        {"/later", 200, R"({"n":"once"})"},
        {"/later", 404, R"({"unscripted":"/later","body":[1]})"},  // the one-shot reply is used up
        {"/any/other?q=1", 404, R"({"unscripted":"/any/other","body":[1]})"},
    };
    for (const auto& c : cases) {
        const auto answer = post(c.path, "[1]");
        EXPECT_EQ(answer.statusCode, c.status) << c.path;
        EXPECT_EQ(answer.body, c.body) << c.path;
    }

    // Forgetting the scripts leaves the fallback in place.
    server.clearReplies();
    EXPECT_EQ(post("/scripted", "2").body, R"({"unscripted":"/scripted","body":2})");

    server.onUnscripted([](const Request&) -> FixtureServer::Reply { throw std::runtime_error("bad fallback"); });
    const auto boom = post("/x");
    EXPECT_EQ(boom.statusCode, 500);
    EXPECT_NE(boom.body.find("bad fallback"), std::string::npos);

    // A default reply replaces the handler.
    server.setDefaultReply({.status = 410, .body = "gone", .contentType = "text/plain"});
    EXPECT_EQ(post("/x").statusCode, 410);
}

TEST_F(FixtureServerTest, ListensOnAGivenPortAndReportsOneItCannotTake) {
    const int taken = server.port();
    std::string error;
    EXPECT_EQ(FixtureServer::create({.port = taken}, error), nullptr);
    EXPECT_NE(error.find("127.0.0.1:" + std::to_string(taken)), std::string::npos) << error;
    EXPECT_THROW(FixtureServer({.port = taken}), std::runtime_error);
    for (const int unusable : {-1, 65536}) {
        error.clear();
        EXPECT_EQ(FixtureServer::create({.port = unusable}, error), nullptr) << unusable;
        EXPECT_FALSE(error.empty()) << unusable;
    }

    // Once free, the port is taken again and served on; and again by the next server while the
    // connections the previous one closed on stopping still linger on it (a restart).
    server.stop();
    for (const char* run : {"first", "restarted"}) {
        auto given = FixtureServer::create({.port = taken}, error);
        ASSERT_NE(given, nullptr) << run << ": " << error;
        EXPECT_EQ(given->port(), taken);
        EXPECT_EQ(given->baseUrl(), "http://127.0.0.1:" + std::to_string(taken));
        given->reply("/p", FixtureServer::Reply::json(R"({"on":"given port"})"));
        EXPECT_EQ(postTo(*given, "/p").body, R"({"on":"given port"})") << run;
    }
}

TEST_F(FixtureServerTest, TheRecordKeepsAtMostItsLimitOfTheNewestRequests) {
    struct Case {
        std::optional<std::size_t> limit;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {"/1", "/2", "/3"}},
        {2, {"/2", "/3"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        const std::string name = c.limit ? std::to_string(*c.limit) : "no limit";
        FixtureServer limited({.recordLimit = c.limit});
        // Hooks get every request whether it is kept or not.
        limited.onUnscripted([](const FixtureServer::RecordedRequest& request) {
            return FixtureServer::Reply::json(R"({"seen":")" + request.path + R"("})");
        });
        for (const char* path : {"/1", "/2", "/3"}) {
            EXPECT_EQ(postTo(limited, path).body, std::string(R"({"seen":")") + path + R"("})") << name;
        }
        std::vector<std::string> kept;
        for (const auto& request : limited.requests()) kept.push_back(request.path);
        EXPECT_EQ(kept, c.kept) << name;
        EXPECT_EQ(limited.requestCount(), c.kept.size()) << name;
        EXPECT_EQ(limited.requestsFor("/1").size(), c.limit ? 0u : 1u) << name;
    }
}

// --- robustness: what a test's or a demo's server meets from peers that misbehave ------------

TEST_F(FixtureServerTest, ARequestLineWithAControlByteIsRefusedAndGoesNoFurther) {
    // The service behind the server logs each request's method and path as they came: a bare
    // line break in the request line would write a forged line of its own.
    std::atomic<int> handled{0};
    server.onUnscripted([&](const FixtureServer::RecordedRequest&) {
        ++handled;
        return FixtureServer::Reply::json("{}");
    });
    const std::vector<std::string> lines = {
        "GET /a\nquenvox-fixtures: POST /confined/forged 200 HTTP/1.1",
        "GET /a\rforged HTTP/1.1",
        "GET /a%20b\x01 HTTP/1.1",
        "GE\tT /a HTTP/1.1",
        std::string("GET /a\0b HTTP/1.1", 17),
        "GET /a\x7f HTTP/1.1",
        "\x1b[2JGET /a HTTP/1.1",
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(::testing::PrintToString(line));
        RawConnection raw(server.port());
        ASSERT_TRUE(raw.connected());
        ASSERT_TRUE(raw.send(line + "\r\nHost: x\r\n\r\n"));
        const auto answer = raw.readUntilClosed(kServerWait);
        ASSERT_TRUE(answer) << "the connection is closed after the refusal";
        EXPECT_EQ(answer->rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << *answer;
    }
    EXPECT_EQ(handled.load(), 0) << "no handler saw a refused request";
    EXPECT_TRUE(server.requests().empty()) << "nothing recorded";
    EXPECT_EQ(post("/a").statusCode, 200) << "and the server goes on";
    EXPECT_EQ(handled.load(), 1);
}

TEST_F(FixtureServerTest, HalfOpenConnectionsAreClosedInTimeAndCannotCrowdOutOthers) {
    FixtureServer small({.maxConnections = 4, .idleTimeoutSeconds = 0.2});
    small.reply("/ok", FixtureServer::Reply::json(R"({"ok":true})"));
    // Peers that stop halfway: nothing at all, half a request line, headers without their end,
    // half a body.
    const std::vector<std::string> halves = {"", "POST /ok HT", "POST /ok HTTP/1.1\r\nHost: x\r\n",
                                             "POST /ok HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc"};
    std::vector<std::unique_ptr<RawConnection>> stalled;
    for (int i = 0; i < 40; ++i) {
        stalled.push_back(std::make_unique<RawConnection>(small.port()));
        ASSERT_TRUE(stalled.back()->connected()) << i;
        ASSERT_TRUE(stalled.back()->send(halves[static_cast<std::size_t>(i) % halves.size()])) << i;
    }
    // Others are served all the while.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(postTo(small, "/ok").body, R"({"ok":true})") << i;
    // Every stalled connection is closed by the server, unanswered.
    for (std::size_t i = 0; i < stalled.size(); ++i) {
        const auto answer = stalled[i]->readUntilClosed(kServerWait);
        ASSERT_TRUE(answer) << "connection " << i << " is still open";
        EXPECT_EQ(*answer, "") << i;
    }
    EXPECT_EQ(small.requestCount(), 3u);
}

TEST_F(FixtureServerTest, AConnectionNoThreadCanServeIsClosedAndTheServerGoesOn) {
    std::atomic<bool> threadsFail{true};
    FixtureServer limited({.startThread = [&](std::function<void()> serve) {
        if (threadsFail) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(serve));
    }});
    limited.reply("/ok", FixtureServer::Reply::json(R"({"ok":true})"));
    for (int i = 0; i < 3; ++i) {
        RawConnection raw(limited.port());
        ASSERT_TRUE(raw.connected());
        raw.send("POST /ok HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
        const auto answer = raw.readUntilClosed(kServerWait);
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(*answer, "") << "closed unserved";
    }
    threadsFail = false;
    EXPECT_EQ(postTo(limited, "/ok").body, R"({"ok":true})");
    EXPECT_EQ(limited.requestCount(), 1u);
}

// Connection threads whose own end (their thread-local clean-up, where OpenSSL frees its
// per-thread state) is held until someone waits for the thread, or until the test says stop()
// has returned. What a thread saw when its end went on tells whether it outlived stop().
struct HeldEnds {
    std::mutex mutex;
    std::condition_variable changed;
    int holding = 0;        // threads whose serving is over, their end held
    int joinsAsked = 0;     // threads someone waits for
    int ended = 0;
    bool stopReturned = false;
    bool endedAfterStop = false;

    // A thread-local object of the connection thread: destroyed as the thread ends.
    struct End {
        std::shared_ptr<HeldEnds> ends;
        ~End() {
            if (!ends) return;
            std::unique_lock<std::mutex> lock(ends->mutex);
            const int mine = ++ends->holding;
            ends->changed.notify_all();
            ends->changed.wait(lock, [&] { return ends->joinsAsked >= mine || ends->stopReturned; });
            ends->endedAfterStop = ends->endedAfterStop || ends->stopReturned;
            ++ends->ended;
            ends->changed.notify_all();
        }
    };

    bool waitFor(const std::function<bool()>& reached) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(kServerWait), reached);
    }

    FixtureServer::Options options(const std::shared_ptr<HeldEnds>& self) {
        return {.startThread =
                    [self](std::function<void()> serve) {
                        return std::thread([self, serve = std::move(serve)] {
                            thread_local End end;
                            end.ends = self;
                            serve();
                        });
                    },
                .joinThread =
                    [self](std::thread& thread) {
                        {
                            std::lock_guard<std::mutex> lock(self->mutex);
                            ++self->joinsAsked;
                        }
                        self->changed.notify_all();
                        thread.join();
                    }};
    }
};

void servedOnce(const FixtureServer& server) {
    RawConnection raw(server.port());
    ASSERT_TRUE(raw.send("POST /ok HTTP/1.1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n"));
    const auto answer = raw.readUntilClosed(kServerWait);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << *answer;
}

TEST_F(FixtureServerTest, EveryConnectionThreadIsJoinedTheLastOnesBeforeStopReturns) {
    auto ends = std::make_shared<HeldEnds>();
    auto joined = std::make_unique<FixtureServer>(ends->options(ends));
    joined->reply("/ok", {});

    // A thread whose connection is over is joined when the next connection comes, so a server
    // that runs for days keeps no ended threads.
    servedOnce(*joined);
    ASSERT_TRUE(ends->waitFor([&] { return ends->holding == 1; }))
        << "the first thread never ended its serving";
    servedOnce(*joined);
    EXPECT_TRUE(ends->waitFor([&] { return ends->ended == 1; }))
        << "the next connection did not join the first thread";
    ASSERT_TRUE(ends->waitFor([&] { return ends->holding == 2; }));

    // The second one is still ending when stop() comes: stop() waits for it, since the process
    // may exit as soon as stop() returns.
    joined->stop();
    {
        std::lock_guard<std::mutex> lock(ends->mutex);
        ends->stopReturned = true;
        EXPECT_EQ(ends->ended, 2) << "stop() returned while a connection thread was still ending";
        EXPECT_FALSE(ends->endedAfterStop);
    }
    ends->changed.notify_all();
    joined.reset();
    EXPECT_TRUE(ends->waitFor([&] { return ends->ended == 2; }));
}

TEST_F(FixtureServerTest, AStoppedServersPortIsTakenAgainAtOnceWhileItsConnectionsLinger) {
    // A peer that keeps its connection open after its reply leaves the server's side of it
    // lingering once the server has gone (as a killed process's do), on a port first picked
    // by the kernel and on one given.
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "a given port" : "a port the kernel picked");
        int port = 0;
        if (given) {
            FixtureServer picked;
            port = picked.port();
        }
        auto first = std::make_unique<FixtureServer>(FixtureServer::Options{.port = port});
        port = first->port();
        first->reply("/p", FixtureServer::Reply::json(R"({"run":1})"));
        RawConnection kept(port);
        ASSERT_TRUE(kept.send("GET /p HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_TRUE(kept.readUntil(R"({"run":1})", kServerWait));
        first.reset();

        std::string error;
        auto again = FixtureServer::create({.port = port}, error);
        ASSERT_NE(again, nullptr) << error;
        EXPECT_EQ(again->port(), port);
        again->reply("/p", FixtureServer::Reply::json(R"({"run":2})"));
        EXPECT_EQ(postTo(*again, "/p").body, R"({"run":2})");
    }
}

}  // namespace
