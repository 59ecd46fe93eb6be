#pragma once

// The fixture server as the fixture process mounts it (fixtures::FixtureService over the shipped
// fixtures, on a loopback qvtest::FixtureServer), in the test's process, with a state folder of
// its own, and accounts signed in over HTTP: for the tests of what the server keeps (its books).
//
//   class FollowsTest : public qvtest::ServedFixturesTest {};
//   TEST_F(FollowsTest, ...) {
//       call("/confined/editFollowingStatus", {{"targetId", "20001"}, {"action", 1}});
//       EXPECT_EQ(data("/confined/getUserData", {{"targetUserId", "20001"}})["isFollowed"], true);
//       restart();                   // the same state folder
//       startFresh();                // a new one: the shipped replies again
//   }

#include <gtest/gtest.h>

#include <map>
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

namespace qvtest {

class ServedFixturesTest : public MainLoopTest {
protected:
    // The accounts of the shipped fixtures (docs/fixtures.md).
    static constexpr const char* kDemo = "10001";
    static constexpr const char* kNewcomer = "10005";

    void SetUp() override {
        MainLoopTest::SetUp();
        std::string error;
        auto loaded = FixtureSet::load(FixtureSet::shippedDir(), &error);
        ASSERT_TRUE(loaded) << error;
        fixtures_ = std::move(*loaded);
        http_ = std::make_unique<net::HttpSessionClient>();
        state_ = std::make_unique<TempDir>("quenvox-served-fixtures");
        start();
    }

    void TearDown() override {
        stop();
        http_.reset();
        MainLoopTest::TearDown();
    }

    // The server on the same state folder again, as after a restart of the fixture process.
    void restart() {
        stop();
        start();
    }
    // The server on a new, empty state folder (scripts/run --fresh).
    void startFresh() {
        stop();
        state_ = std::make_unique<TempDir>("quenvox-served-fixtures");
        start();
    }

    // The whole reply (envelope) of an operation called by `account` (signed in on first use;
    // "" calls without a session).
    foundation::Json call(const std::string& path, const foundation::Json& body = foundation::Json::object(),
                          const std::string& account = kDemo) {
        net::HttpRequest request;
        request.method = "POST";
        request.url = server_->baseUrl() + std::string(kContextPath) + path;
        request.body = foundation::toJsonText(body);
        request.headers.add("Content-Type", "application/json");
        if (!account.empty()) {
            request.headers.add("userId", account);
            request.headers.add("ticket", ticketOf(account));
        }
        return send(std::move(request));
    }
    // The `data` of that reply.
    foundation::Json data(const std::string& path, const foundation::Json& body = foundation::Json::object(),
                          const std::string& account = kDemo) {
        return foundation::jsonMember(call(path, body, account), "data");
    }

private:
    void start() {
        server_ = std::make_unique<FixtureServer>();
        fixtures::FixtureService::Options options;
        options.stateDir = state_->path();
        service_ = std::make_unique<fixtures::FixtureService>(*server_, fixtures_, options);
        tickets_.clear();
    }
    void stop() {
        service_.reset();
        server_.reset();
    }

    std::string ticketOf(const std::string& account) {
        if (auto it = tickets_.find(account); it != tickets_.end()) return it->second;
        static const std::map<std::string, std::string> phones = {{kDemo, "13800138000"}, {kNewcomer, "13800138005"}};
        const auto phone = phones.find(account);
        EXPECT_NE(phone, phones.end()) << "no shipped account " << account;
        if (phone == phones.end()) return {};
        const foundation::Json signedIn = call("/open/phoneLogin", {{"phone", phone->second}, {"psw", "demo1234"}}, "");
        const auto ticket = foundation::jsonText(foundation::jsonMember(signedIn, "data"), "ticket");
        EXPECT_TRUE(ticket) << signedIn.dump();
        return tickets_[account] = ticket.value_or("");
    }

    foundation::Json send(net::HttpRequest request) {
        const std::string url = request.url;
        std::optional<std::string> body;
        http_->start(std::move(request), [&body](net::HttpTask&, const net::HttpResponse& response) {
            body = response.body;
        });
        // Real seconds; only guards against hangs on a loaded machine.
        EXPECT_TRUE(loop().runUntil([&] { return body.has_value(); }, 20.0)) << url;
        foundation::Json reply;
        EXPECT_TRUE(body && foundation::parseJsonObject(*body, reply)) << url << ": " << body.value_or("");
        return reply;
    }

    FixtureSet fixtures_;
    std::unique_ptr<net::HttpSessionClient> http_;
    std::unique_ptr<TempDir> state_;
    std::unique_ptr<FixtureServer> server_;
    std::unique_ptr<fixtures::FixtureService> service_;
    std::map<std::string, std::string> tickets_;
};

}  // namespace qvtest
