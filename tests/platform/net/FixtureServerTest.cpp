#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/HttpResponse.h"
#include "net/HttpSessionClient.h"
#include "net/HttpTask.h"
#include "support/FixtureServer.h"
#include "support/MainLoopFixture.h"

namespace {

using net::HttpResponse;
using net::HttpTask;
using qvtest::FixtureServer;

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
    bool heldDone = false;
    HttpResponse held;
    client->post(server.url("/held"), {}, "{}", [&](HttpTask&, const HttpResponse& response) {
        held = response;
        heldDone = true;
    });
    ASSERT_TRUE(server.waitForRequestsFor("/held", 1, kServerWait));

    server.stop();  // must not wait for the delay or a keep-alive time-out
    ASSERT_TRUE(loop().runUntil([&] { return heldDone; }, kServerWait));
    EXPECT_TRUE(held.error.isError());
    EXPECT_EQ(held.statusCode, 0);

    const auto after = post("/ok");
    EXPECT_TRUE(after.error.isError());
    EXPECT_EQ(after.statusCode, 0);
}

TEST_F(FixtureServerTest, ReleaseEndsHeldRepliesEarly) {
    server.reply("/held", {.body = R"({"late":true})", .delaySeconds = 600});
    bool done = false;
    HttpResponse result;
    client->post(server.url("/held"), {}, "{}", [&](HttpTask&, const HttpResponse& response) {
        result = response;
        done = true;
    });
    ASSERT_TRUE(server.waitForRequestsFor("/held", 1, kServerWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(loop().runUntil([&] { return done; }, kServerWait));
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(result.body, R"({"late":true})");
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

}  // namespace
