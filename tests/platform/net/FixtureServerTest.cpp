#include <gtest/gtest.h>

#include <memory>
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

constexpr double kWait = 10.0;

// The loopback server other subsystems' tests rely on: scripting order and
// shutdown behaviour.
class FixtureServerTest : public MainLoopTest {
protected:
    FixtureServer server;
    std::unique_ptr<net::HttpSessionClient> client = std::make_unique<net::HttpSessionClient>();

    HttpResponse post(const std::string& path, const std::string& body = "{}") {
        bool done = false;
        HttpResponse result;
        client->post(server.url(path), {}, body, [&](HttpTask&, const HttpResponse& response) {
            result = response;
            done = true;
        });
        EXPECT_TRUE(loop().runUntil([&] { return done; }, kWait));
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
    ASSERT_TRUE(server.waitForRequestsFor("/held", 1, kWait));

    server.stop();  // must not wait for the delay or a keep-alive time-out
    ASSERT_TRUE(loop().runUntil([&] { return heldDone; }, kWait));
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
    ASSERT_TRUE(server.waitForRequestsFor("/held", 1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(loop().runUntil([&] { return done; }, kWait));
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(result.body, R"({"late":true})");
}

}  // namespace
