#pragma once

// The fixture server's books as the app meets them: a FixtureService over the shipped fixtures
// on a loopback fixture server, spoken to over HTTP, its state in a folder of the test's own,
// and a restart over that folder.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fixtures/FixtureService.h"
#include "foundation/Json.h"
#include "net/HttpSessionClient.h"
#include "support/FixtureServer.h"
#include "support/FixtureSet.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"

namespace booktest {

// Real seconds; only guards against hangs on a loaded machine.
inline constexpr double kWait = 20.0;
inline const std::string kDemoPhone = "13800138000";
inline const std::string kNewcomerPhone = "13800138005";
inline const std::string kPassword = "demo1234";

class BookServiceTest : public MainLoopTest {
protected:
    // A signed-in account: its ticket goes with its confined calls.
    struct Account {
        std::string userId;
        std::string ticket;
    };

    void SetUp() override {
        MainLoopTest::SetUp();
        std::string error;
        auto loaded = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir(), &error);
        ASSERT_TRUE(loaded) << error;
        fixtures = std::make_shared<qvtest::FixtureSet>(std::move(*loaded));
        http = std::make_unique<net::HttpSessionClient>();
        start();
    }

    void TearDown() override {
        http.reset();
        service.reset();
        server.reset();
        MainLoopTest::TearDown();
    }

    // A new server and service over the same state folder, as after a restart of the process.
    void start() {
        service.reset();
        server.reset();
        server = std::make_unique<qvtest::FixtureServer>();
        fixtures::FixtureService::Options options;
        options.stateDir = state.path();
        service = std::make_unique<fixtures::FixtureService>(*server, *fixtures, options);
    }

    // The operation's reply envelope to `body`, sent with the account's session when given.
    foundation::Json call(const std::string& path, const foundation::Json& body,
                          const std::optional<Account>& account = std::nullopt) {
        net::HttpRequest request;
        request.method = "POST";
        request.url = server->baseUrl() + std::string(qvtest::kContextPath) + path;
        if (account) request.headers = net::HttpHeaders{{"userId", account->userId}, {"ticket", account->ticket}};
        request.body = foundation::toJsonText(body);
        std::optional<std::string> answer;
        http->start(std::move(request), [&answer](net::HttpTask&, const net::HttpResponse& response) {
            answer = response.body;
        });
        EXPECT_TRUE(loop().runUntil([&] { return answer.has_value(); }, kWait)) << path;
        foundation::Json reply;
        EXPECT_TRUE(foundation::parseJsonObject(answer.value_or(""), reply)) << path << ": " << answer.value_or("");
        return reply;
    }

    // The `data` of a successful reply.
    foundation::Json data(const std::string& path, const foundation::Json& body,
                          const std::optional<Account>& account = std::nullopt) {
        const foundation::Json reply = call(path, body, account);
        EXPECT_EQ(reply.value("success", false), true) << path << ": " << reply.dump();
        return foundation::jsonMember(reply, "data");
    }

    Account signIn(const std::string& phone) {
        const foundation::Json session = data("/open/phoneLogin", {{"phone", phone}, {"psw", kPassword}});
        return {session.value("userId", ""), session.value("ticket", "")};
    }

    qvtest::TempDir state{"quenvox-book-state"};
    std::shared_ptr<qvtest::FixtureSet> fixtures;
    std::unique_ptr<qvtest::FixtureServer> server;
    std::unique_ptr<fixtures::FixtureService> service;
    std::unique_ptr<net::HttpSessionClient> http;
};

}  // namespace booktest
