#pragma once

// The fixture server as the fixture process mounts it (fixtures::FixtureService over the shipped
// fixtures, on a loopback qvtest::FixtureServer), in the test's process, with a state folder of
// its own, and the shipped accounts signed in over HTTP: for the tests of what the server keeps
// (its books).
//
//   class FollowsTest : public qvtest::ServedFixturesTest {};
//   TEST_F(FollowsTest, ...) {
//       call("/confined/editFollowingStatus", {{"targetId", "20001"}, {"action", 1}});
//       EXPECT_EQ(data("/confined/getUserData", {{"targetUserId", "20001"}})["isFollowed"], true);
//       data("/open/homeChannels", Json::object(), kNoSession);   // as before sign-in
//       restart();                   // the same state folder
//       startFresh();                // a new one: the shipped replies again
//   }
//
// The dates the server writes into its records (a purchase, a gift, a withdrawal) read the
// test's clock when it sets one (`setNow`), and are written in the zone of the shipped records (UTC+8)
// whatever the machine's zone is.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/FixtureService.h"
#include "foundation/Json.h"
#include "foundation/RealClock.h"
#include "foundation/TimeZone.h"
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
    static constexpr const char* kEndedSession = "10006";
    // The account of a call made without a session.
    static constexpr const char* kNoSession = "";

    void SetUp() override {
        MainLoopTest::SetUp();
        foundation::TimeZone::setDefault(foundation::TimeZone::fixed(8 * 60 * 60));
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
        foundation::TimeZone::setDefault(nullptr);
        MainLoopTest::TearDown();
    }

    // The server on the same state folder again, as after a restart of the fixture process. The
    // accounts keep their tickets, as the app keeps its session over it.
    void restart() {
        stop();
        start();
    }
    // The server on a new, empty state folder (scripts/run --fresh): every account signs in anew.
    void startFresh() {
        stop();
        state_ = std::make_unique<TempDir>("quenvox-served-fixtures");
        tickets_.clear();
        start();
    }

    // Signs a shipped account in with its phone and password (once; calls as `account` do it on
    // first use); its ticket.
    std::string signIn(const std::string& account) {
        if (auto it = tickets_.find(account); it != tickets_.end()) return it->second;
        static const std::map<std::string, std::string> phones = {
            {kDemo, "13800138000"}, {kNewcomer, "13800138005"}, {kEndedSession, "13800138006"}};
        const auto phone = phones.find(account);
        EXPECT_NE(phone, phones.end()) << "no shipped account " << account;
        if (phone == phones.end()) return {};
        const foundation::Json session =
            data("/open/phoneLogin", {{"phone", phone->second}, {"psw", "demo1234"}}, kNoSession);
        EXPECT_EQ(foundation::jsonText(session, "userId"), account) << session.dump();
        const auto ticket = foundation::jsonText(session, "ticket");
        EXPECT_TRUE(ticket && !ticket->empty()) << session.dump();
        return tickets_[account] = ticket.value_or("");
    }

    // The whole reply (envelope) of an operation called by `account` (signed in on first use;
    // kNoSession calls without a session).
    foundation::Json call(const std::string& path, const foundation::Json& body = foundation::Json::object(),
                          const std::string& account = kDemo) {
        net::HttpRequest request;
        request.method = "POST";
        request.url = server_->baseUrl() + std::string(kContextPath) + path;
        request.body = foundation::toJsonText(body);
        request.headers.add("Content-Type", "application/json");
        if (account != kNoSession) {
            request.headers.add("userId", account);
            request.headers.add("ticket", signIn(account));
        }
        return send(std::move(request));
    }
    // The `data` of that reply, which must be a successful one.
    foundation::Json data(const std::string& path, const foundation::Json& body = foundation::Json::object(),
                          const std::string& account = kDemo) {
        const foundation::Json reply = call(path, body, account);
        EXPECT_EQ(reply.value("success", false), true) << path << ": " << reply.dump();
        return foundation::jsonMember(reply, "data");
    }

    // The user ids of a list page's rows ("dataList"), in order; "?" for a row without one.
    static std::vector<std::string> idsOf(const foundation::Json& page) {
        std::vector<std::string> ids;
        for (const foundation::Json& row : foundation::jsonMember(page, "dataList")) ids.push_back(row.value("userId", "?"));
        return ids;
    }
    // A list of ids with `first` put before the rest, and one with `id` taken out.
    static std::vector<std::string> with(std::vector<std::string> ids, const std::string& first) {
        ids.insert(ids.begin(), first);
        return ids;
    }
    static std::vector<std::string> without(std::vector<std::string> ids, const std::string& id) {
        std::erase(ids, id);
        return ids;
    }

    // The service's clock, in seconds since the epoch, read whenever it dates a record (on the
    // server's threads): the machine's clock until a test sets it, before a restart or between
    // calls.
    void setNow(double seconds) { now_.store(seconds); }
    void advanceNow(double seconds) { now_.store(now_.load() + seconds); }

    // The state folder the server keeps its books in (what a test may read of their files).
    const std::string& stateDir() const { return state_->path(); }

    // The lines of the server's log so far that hold `text` (one per request, and what the server
    // says of its state files), oldest first, since the test began.
    std::vector<std::string> logLinesWith(std::string_view text) const {
        std::lock_guard<std::mutex> lock(log_->mutex);
        std::vector<std::string> found;
        for (const std::string& line : log_->lines) {
            if (line.find(text) != std::string::npos) found.push_back(line);
        }
        return found;
    }

private:
    void start() {
        server_ = std::make_unique<FixtureServer>();
        fixtures::FixtureService::Options options;
        options.stateDir = state_->path();
        // Written on the server's threads.
        options.log = [log = log_](const std::string& line) {
            std::lock_guard<std::mutex> lock(log->mutex);
            log->lines.push_back(line);
        };
        options.now = [this] {
            const double set = now_.load();
            return std::isnan(set) ? foundation::RealClock().wallNow() : set;
        };
        service_ = std::make_unique<fixtures::FixtureService>(*server_, fixtures_, options);
    }
    void stop() {
        service_.reset();
        server_.reset();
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

    struct Log {
        std::mutex mutex;
        std::vector<std::string> lines;
    };

    std::shared_ptr<Log> log_ = std::make_shared<Log>();
    std::atomic<double> now_{std::numeric_limits<double>::quiet_NaN()};
    FixtureSet fixtures_;
    std::unique_ptr<net::HttpSessionClient> http_;
    std::unique_ptr<TempDir> state_;
    std::unique_ptr<FixtureServer> server_;
    std::unique_ptr<fixtures::FixtureService> service_;
    std::map<std::string, std::string> tickets_;
};

}  // namespace qvtest
