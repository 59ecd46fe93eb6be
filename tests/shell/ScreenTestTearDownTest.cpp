// The screen test fixture's tear-down ends its server's connections while the test's own members
// are still alive. A request the client gave up on is still answered on the server's side; a hook
// the test installed for it used to run on after the test's members were destroyed, writing into
// freed memory (seen as a heap corruption abort in a later test of the same process).

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "api/WebClient.h"
#include "support/RawConnection.h"
#include "support/ScreenTest.h"

namespace {

using qvtest::FixtureServer;

class ScreenTestTearDownTest : public qvtest::ScreenTest {
protected:
    void TearDown() override {
        // The hook is let go as the test ends, as a test's gate is in its tear-down.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        const int port = server.port();
        ScreenTest::TearDown();
        EXPECT_TRUE(hookDone_.load()) << "the hook still ran after the fixture's tear-down";
        EXPECT_FALSE(qvtest::RawConnection(port).connected()) << "the server still takes connections";
    }

    // Holds its request until the tear-down lets it go, then marks itself done: a member the
    // test's destruction frees.
    FixtureServer::Reply heldAnswer() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return released_; });
        hookDone_ = true;
        return FixtureServer::Reply::json(R"({"success":true,"code":0,"msg":""})");
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::atomic<bool> hookDone_{false};
};

TEST_F(ScreenTestTearDownTest, AHookAnsweringARequestTheClientGaveUpOnIsDoneBeforeTheTestsMembersGo) {
    server.onRequest(api("/confined/getSimpleUserData"),
                     [this](const FixtureServer::RecordedRequest&) { return heldAnswer(); });
    api::WebClient::sharedClient().getOtherUserBaseInfo("p1", {}, {});
    ASSERT_TRUE(server.waitForRequestsFor(api("/confined/getSimpleUserData"), 1, kWait));
    // The client gives up on it; the server's thread still holds it in the hook.
    api::WebClient::sharedClient().removeAllOperation();
}

}  // namespace
