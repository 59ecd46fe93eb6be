// The IM client additions that ask the server for profiles: the recent conversations, the
// black list, and taking a user off it. The shared IM client is signed in to a fresh
// in-process service; the profile replies come from the loopback server, each held until the
// test lets it go, so they reach the client in the order a test chooses.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/WebClient.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "im/LocalImService.h"
#include "im/TextElem.h"
#include "shell/AppDelegate.h"
#include "shell/ImClientExtension.h"
#include "support/ScreenTest.h"

namespace {

using qvtest::FixtureServer;
using shell::ImClientExtension;

constexpr const char* kMe = "me";

// Holds every "/confined/getSimpleUserData" reply on the server's thread until the test
// releases its target, then answers as told for that target.
class ProfileGate {
public:
    enum class Kind { Profile, NoProfile, Broken, Expired };

    ~ProfileGate() { releaseAll(); }

    void install(FixtureServer& server, const std::string& path) {
        server.onRequest(path, [this](const FixtureServer::RecordedRequest& request) { return answer(request); });
    }
    void setKind(const std::string& target, Kind kind) {
        std::lock_guard<std::mutex> lock(mutex_);
        kinds_[target] = kind;
    }
    // Lets one held (or the next) request for `target` answer.
    void release(const std::string& target) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++released_[target];
        changed_.notify_all();
    }
    void releaseAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        all_ = true;
        changed_.notify_all();
    }

private:
    FixtureServer::Reply answer(const FixtureServer::RecordedRequest& request) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        const std::string target = body.is_object() ? body.value("targetId", "") : "";
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return all_ || released_[target] > 0; });
        if (released_[target] > 0) --released_[target];
        switch (kinds_[target]) {
            case Kind::NoProfile:
                return FixtureServer::Reply::json(R"({"success":false,"code":1006,"msg":"用户不存在"})");
            case Kind::Broken:
                return FixtureServer::Reply{.status = 500, .body = "broken", .contentType = "text/plain"};
            case Kind::Expired:
                return FixtureServer::Reply::json(R"({"msg":"ticket expired"})", 401);
            case Kind::Profile:
                break;
        }
        const nlohmann::json data = {{"userId", "id-" + target}, {"name", "name-" + target}, {"txIdentifier", target}};
        return FixtureServer::Reply::json(nlohmann::json{{"success", true}, {"code", 0}, {"msg", ""}, {"data", data}}.dump());
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, int> released_;
    std::map<std::string, Kind> kinds_;
    bool all_ = false;
};

class ImClientExtensionProfilesTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        signIn("1");
        im::ImClient::resetShared(nullptr, dataDir.path());
        bool loggedIn = false;
        client().login({1400000000, "36862", "1400000000", kMe, "sig"}, [&] { loggedIn = true; }, {});
        runUntilIdle();
        ASSERT_TRUE(loggedIn);
        gate.install(server, api("/confined/getSimpleUserData"));
        endsObserver_ = api::WebClient::sharedClient().observeRequestFinished(
            [this](const api::Task&, api::WebClient::RequestEnd) { ++ends; });
    }
    void TearDown() override {
        gate.releaseAll();
        endsObserver_.remove();
        im::ImClient::resetShared(nullptr, dataDir.path());
        ScreenTest::TearDown();
    }

    static im::ImClient& client() { return im::ImClient::shared(); }
    static im::ImTestControls controls() { return im::ImTestControls(client()); }

    // A message to me, stored and counted at once.
    static void incoming(const std::string& sender, im::ConversationType type = im::ConversationType::C2C,
                         const std::string& receiver = "") {
        controls().injectIncoming(sender, type, receiver, {im::TextElem::make("hi")});
    }
    // Private conversations with these peers, in this order, and a notice conversation and a
    // room group among them.
    void conversationsWith(const std::vector<std::string>& peers) {
        for (const auto& peer : peers) incoming(peer);
        incoming(shell::AppDelegate::kSystemSender);
        incoming("host", im::ConversationType::Group, "room-1");
        std::vector<std::pair<im::ConversationType, std::string>> order;
        for (const auto& peer : peers) {
            order.emplace_back(im::ConversationType::C2C, peer);
            if (order.size() == 1) order.emplace_back(im::ConversationType::C2C, shell::AppDelegate::kSystemSender);
        }
        order.emplace_back(im::ConversationType::Group, "room-1");
        controls().setConversationOrder(order);
        runUntilIdle();
    }
    void awaitEnds(int n) { ASSERT_TRUE(loop().runUntil([&] { return ends >= n; }, kWait)) << ends << " ends"; }

    // What one getRecentSession delivered.
    struct Recent {
        int deliveries = 0;
        std::vector<std::string> names;
        std::vector<std::string> peers;
    };
    static ImClientExtension::RecentSessionBlock into(Recent& recent) {
        return [&recent](std::vector<shell::UserBaseInfo> profiles, ImClientExtension::Conversations conversations) {
            ++recent.deliveries;
            recent.names.clear();
            recent.peers.clear();
            for (const auto& p : profiles) recent.names.push_back(p.name.value_or("?"));
            for (const auto& c : conversations) recent.peers.push_back(c->getReceiver());
        };
    }

    ProfileGate gate;
    int ends = 0;

private:
    foundation::ObservationToken endsObserver_;
};

using Kind = ProfileGate::Kind;
using Names = std::vector<std::string>;

// Whatever order the replies come in, and whichever fail, the answer comes once, after the last
// request has ended, in the client's order, each profile beside its own conversation.
TEST_F(ImClientExtensionProfilesTest, RecentSessionAnswersOnceInTheClientsOrderAfterTheLastEnd) {
    struct Case {
        const char* name;
        std::map<std::string, Kind> kinds;
        Names releaseOrder;
        Names names;
    };
    const std::vector<Case> cases = {
        {"replies third, first, second", {}, {"p3", "p1", "p2"}, {"name-p1", "name-p2", "name-p3"}},
        {"the first fails", {{"p1", Kind::Broken}}, {"p1", "p2", "p3"}, {"name-p2", "name-p3"}},
        {"a reply without a profile", {{"p2", Kind::NoProfile}}, {"p3", "p2", "p1"}, {"name-p1", "name-p3"}},
        {"every request fails", {{"p1", Kind::Broken}, {"p2", Kind::Broken}, {"p3", Kind::Broken}},
         {"p2", "p3", "p1"}, {}},
    };
    conversationsWith({"p1", "p2", "p3"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* peer : {"p1", "p2", "p3"}) gate.setKind(peer, c.kinds.contains(peer) ? c.kinds.at(peer) : Kind::Profile);
        ends = 0;
        Recent recent;
        ImClientExtension::getRecentSession(client(), into(recent));
        ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getSimpleUserData"), 3, kWait));
        for (std::size_t i = 0; i < c.releaseOrder.size(); ++i) {
            EXPECT_EQ(recent.deliveries, 0) << "answered before " << c.releaseOrder[i] << " ended";
            gate.release(c.releaseOrder[i]);
            awaitEnds(static_cast<int>(i) + 1);
        }
        runUntilIdle();
        EXPECT_EQ(recent.deliveries, 1);
        EXPECT_EQ(recent.names, c.names);
        Names expectedPeers;
        for (const auto& name : c.names) expectedPeers.push_back(name.substr(5));
        EXPECT_EQ(recent.peers, expectedPeers);
        server.clearRequests();
    }
}

// A 401 runs neither block of its request and cancels the others: the batch still answers
// once, with what arrived before.
TEST_F(ImClientExtensionProfilesTest, RecentSessionEndedByA401AnswersOnceWithWhatHadArrived) {
    conversationsWith({"p1", "p2", "p3"});
    gate.setKind("p2", Kind::Expired);
    Recent recent;
    ImClientExtension::getRecentSession(client(), into(recent));
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getSimpleUserData"), 3, kWait));
    gate.release("p1");
    awaitEnds(1);
    EXPECT_EQ(recent.deliveries, 0);
    gate.release("p2");
    awaitEnds(3);  // the 401 and the cancelled third
    runUntilIdle();
    EXPECT_EQ(recent.deliveries, 1);
    EXPECT_EQ(recent.names, (Names{"name-p1"}));
    EXPECT_EQ(recent.peers, (Names{"p1"}));
    gate.release("p3");
    advance(1);
    EXPECT_EQ(recent.deliveries, 1);
}

// With no private conversation the answer is two empty lists before the call returns, and the
// server is asked nothing.
TEST_F(ImClientExtensionProfilesTest, WithoutPrivateConversationsRecentSessionAnswersAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"no conversation", [] {}},
        {"server notices only", [] { incoming(shell::AppDelegate::kSystemSender); }},
        {"room groups only", [] { incoming("host", im::ConversationType::Group, "room-9"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Recent recent;
        recent.names = {"stale"};
        ImClientExtension::getRecentSession(client(), into(recent));
        EXPECT_EQ(recent.deliveries, 1);
        EXPECT_TRUE(recent.names.empty());
        EXPECT_TRUE(recent.peers.empty());
    }
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
}

// Two calls are two batches: each answers once, when its own requests have ended.
TEST_F(ImClientExtensionProfilesTest, OverlappingRecentSessionsAnswerEachForItsOwnRequests) {
    conversationsWith({"p1", "p2"});
    Recent first;
    ImClientExtension::getRecentSession(client(), into(first));
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getSimpleUserData"), 2, kWait));
    incoming("p3");  // at the front of the list
    runUntilIdle();
    Recent second;
    ImClientExtension::getRecentSession(client(), into(second));
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getSimpleUserData"), 5, kWait));

    for (const char* peer : {"p1", "p2", "p1", "p2"}) gate.release(peer);
    awaitEnds(4);
    runUntilIdle();
    EXPECT_EQ(first.deliveries, 1);
    EXPECT_EQ(first.peers, (Names{"p1", "p2"}));
    EXPECT_EQ(second.deliveries, 0) << "the second batch still waits for p3";

    gate.release("p3");
    awaitEnds(5);
    runUntilIdle();
    EXPECT_EQ(second.deliveries, 1);
    EXPECT_EQ(second.peers, (Names{"p3", "p1", "p2"}));
    EXPECT_EQ(first.deliveries, 1);
}

// The black list as profiles, in the list's order; an empty list asks the server nothing; the
// IM client's failure is handed on as it came.
TEST_F(ImClientExtensionProfilesTest, BlackListKeepsItsOrderDropsMissingProfilesAndPassesFailuresOn) {
    struct Outcome {
        int answers = 0;
        Names names;
        std::optional<std::pair<int, std::string>> failure;
    };
    auto ask = [&](Outcome& outcome) {
        ImClientExtension::getBlackList(
            client(),
            [&outcome](std::vector<shell::UserBaseInfo> profiles) {
                ++outcome.answers;
                for (const auto& p : profiles) outcome.names.push_back(p.name.value_or("?"));
            },
            [&outcome](int code, const std::string& msg) { outcome.failure = std::make_pair(code, msg); });
    };

    Outcome empty;
    ask(empty);
    runUntilIdle();
    EXPECT_EQ(empty.answers, 1);
    EXPECT_TRUE(empty.names.empty());
    EXPECT_EQ(server.requestCount(), 0u);

    controls().failNext("getBlackList", 6011, "black list unavailable");
    Outcome refused;
    ask(refused);
    runUntilIdle();
    EXPECT_EQ(refused.answers, 0);
    EXPECT_EQ(refused.failure, std::make_optional(std::make_pair(6011, std::string("black list unavailable"))));

    bool added = false;
    client().addBlackList({"b3", "b1", "b2"}, [&] { added = true; }, {});
    runUntilIdle();
    ASSERT_TRUE(added);
    gate.setKind("b1", Kind::NoProfile);
    Outcome listed;
    ask(listed);
    runUntilIdle();
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getSimpleUserData"), 3, kWait));
    for (const char* peer : {"b2", "b1", "b3"}) gate.release(peer);
    awaitEnds(3);
    runUntilIdle();
    EXPECT_EQ(listed.answers, 1);
    EXPECT_EQ(listed.names, (Names{"name-b3", "name-b2"}));
}

// Taking a user off the black list reports the IM client's answer, a failure with its code
// and text unchanged.
TEST_F(ImClientExtensionProfilesTest, DelBlackUserPassesTheClientsAnswerOn) {
    client().addBlackList({"b1", "b2"}, {}, {});
    runUntilIdle();
    int successes = 0;
    std::optional<std::pair<int, std::string>> failure;
    auto remove = [&](const std::string& who) {
        ImClientExtension::delBlackUser(
            client(), who, [&] { ++successes; },
            [&](int code, const std::string& msg) { failure = std::make_pair(code, msg); });
        runUntilIdle();
    };

    remove("b1");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(controls().blackList(), (Names{"b2"}));

    controls().failNext("deleteBlackList", 6012, "try again");
    remove("b2");
    EXPECT_EQ(failure, std::make_optional(std::make_pair(6012, std::string("try again"))));
    EXPECT_EQ(controls().blackList(), (Names{"b2"}));

    remove("nobody");
    EXPECT_EQ(failure->first, im::ImError::kNotFound);
    EXPECT_EQ(successes, 1);
}

}  // namespace
