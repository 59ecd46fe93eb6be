/*
 * Checks how ImClient ends one login before another takes over: a logout the service refuses,
 * whether sent explicitly or implied by signing in as someone else, a logout sent while a login
 * reply is still held back, and two logins pending at once. Each test drives a client over a
 * HoldingTransport, runs the event loop with runUntilIdle, then checks the callbacks, the
 * signed-in user, the store path and what reached the listeners. SessionOutcome records how one
 * call's callbacks ran, and StatusEvents records connection and user-status events by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HoldingTransport.h"
#include "ImFixture.h"
#include "im/ConnectionListener.h"
#include "im/UserStatusListener.h"

using im::ConversationType;
using im::ImError;

namespace {

// How one asynchronous call ended.
struct SessionOutcome {
    int calls = 0;  // how many times a callback ran
    int code = 0;   // 0 = success

    // Both callbacks capture this, so the SessionOutcome must stay alive until the loop has run
    // them. calls counts either callback, and code stays 0 unless the failure callback ran, so
    // calls 1 with code 0 means exactly one success.
    im::SuccessBlock ok() {
        return [this] { ++calls; };
    }
    im::FailBlock fail() {
        return [this](int failCode, const std::string&) {
            ++calls;
            code = failCode;
        };
    }
};

// One object serves as both the connection listener and the user-status listener, so a single list
// shows every such event in the order it came.
class StatusEvents : public im::ConnectionListener, public im::UserStatusListener {
public:
    void onConnSucc() override { events.push_back("connected"); }
    void onDisconnect(int, const std::string&) override { events.push_back("disconnected"); }
    void onForceOffline() override { events.push_back("force offline"); }
    void onUserSigExpired() override { events.push_back("signature expired"); }
    std::vector<std::string> events;
};

class ImSessionTest : public ImFixture {
protected:
    // The signature is derived from the user, e.g. "sig-bob" for bob; the other fields are the
    // same for every user.
    im::LoginParam param(const std::string& user) {
        return {1400000000, "36862", "1400000000", user, "sig-" + user};
    }
};

TEST_F(ImSessionTest, WhatTheServiceStillSendsToAnEndedLoginNeverReachesTheNextUser) {
    struct Case {
        const char* name;
        bool explicitLogout;  // false: the client goes straight to the next user
    };
    const Case cases[] = {
        {"logout refused by the service", true},
        {"switching user, the implied logout refused", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh service for each case, so a session left open for alice by the previous case
        // cannot carry over.
        service = std::make_shared<im::LocalImService>();
        auto transport = std::make_shared<HoldingTransport>(service);
        qvtest::TempDir device{"quenvox-im-device"};
        im::ImClient client(transport, device.path());
        auto listener = std::make_shared<RecordingListener>();
        auto status = std::make_shared<StatusEvents>();
        client.setMessageListener(listener);
        client.setConnectionListener(status);
        client.setUserStatusListener(status);

        signIn(client, "alice");
        // The next logout request fails with 500, so the service keeps alice's session. In the
        // second case that request is the one the client sends itself when signing in as bob.
        service->failNext("logout", 500, "service down");
        if (c.explicitLogout) {
            SessionOutcome logout;
            client.logout(logout.ok(), logout.fail());
            runUntilIdle();
            EXPECT_EQ(logout.code, 500);
        }
        signIn(client, "bob");
        ASSERT_TRUE(service->isLoggedIn("alice")) << "the service still pushes to alice's login";
        status->events.clear();

        // Traffic for both sessions. Alice's message, her expired signature and her forced offline
        // must all be dropped, while bob's message arrives as usual.
        service->injectIncoming("alice", "carl", ConversationType::C2C, "", text("for alice"));
        service->injectIncoming("bob", "dan", ConversationType::C2C, "", text("for bob"));
        service->expireSignature("alice");
        service->forceOffline("alice");
        runUntilIdle();

        EXPECT_EQ(textsOf(listener->all()), (std::vector<std::string>{"for bob"}));
        EXPECT_EQ(order(client), (std::vector<std::string>{"1:dan"}));
        EXPECT_EQ(client.getLoginUser(), "bob") << "alice's session ending does not sign bob out";
        EXPECT_TRUE(status->events.empty());
        EXPECT_TRUE(service->isLoggedIn("bob"));
    }
}

TEST_F(ImSessionTest, ALogoutWhileTheLoginIsOnItsWayWins) {
    auto transport = std::make_shared<HoldingTransport>(service);
    // Login replies are held until completeLogins, so the login stays pending with no user set.
    transport->holdLogins = true;
    im::ImClient client(transport, dir.path());
    auto listener = std::make_shared<RecordingListener>();
    client.setMessageListener(listener);

    SessionOutcome login;
    client.login(param("alice"), login.ok(), login.fail());
    runUntilIdle();
    ASSERT_EQ(transport->heldLogins(), 1u);
    EXPECT_EQ(client.getLoginUser(), "");

    SessionOutcome logout;
    client.logout(logout.ok(), logout.fail());
    runUntilIdle();
    EXPECT_EQ(logout.calls, 1);
    EXPECT_EQ(logout.code, 0) << "the pending login was called off";

    // The held reply is released after the logout. The login reports kCancelled, and the session
    // the service did open is ended.
    transport->completeLogins();
    runUntilIdle();
    EXPECT_EQ(login.calls, 1);
    EXPECT_EQ(login.code, ImError::kCancelled);
    EXPECT_EQ(client.getLoginUser(), "");
    EXPECT_EQ(client.currentStorePath(), "");
    EXPECT_FALSE(service->isLoggedIn("alice")) << "the session the service opened was ended";

    service->injectIncoming("alice", "carl", ConversationType::C2C, "", text("late"));
    runUntilIdle();
    EXPECT_TRUE(listener->batches.empty());
    EXPECT_EQ(client.getConversationCount(), 0);
}

TEST_F(ImSessionTest, OnlyTheLastOfTwoPendingLoginsSignsIn) {
    auto transport = std::make_shared<HoldingTransport>(service);
    transport->holdLogins = true;
    im::ImClient client(transport, dir.path());
    auto listener = std::make_shared<RecordingListener>();
    client.setMessageListener(listener);

    SessionOutcome first;
    SessionOutcome second;
    client.login(param("alice"), first.ok(), first.fail());
    // Both logins are sent before the loop runs, so their replies are held and released together.
    client.login(param("bob"), second.ok(), second.fail());
    transport->completeLogins();
    runUntilIdle();

    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.code, ImError::kCancelled);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(client.getLoginUser(), "bob");
    EXPECT_EQ(client.currentStorePath(), im::ImClient::storePath(dir.path(), "bob"));
    EXPECT_FALSE(service->isLoggedIn("alice"));

    service->injectIncoming("alice", "carl", ConversationType::C2C, "", text("for alice"));
    service->injectIncoming("bob", "dan", ConversationType::C2C, "", text("for bob"));
    runUntilIdle();
    EXPECT_EQ(textsOf(listener->all()), (std::vector<std::string>{"for bob"}));
}

}  // namespace
