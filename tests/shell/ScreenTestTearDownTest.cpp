// The screen test fixture's tear-down ends its server's connections while the test's own members
// are still alive. A request the client gave up on is still answered on the server's side; a hook
// the test installed for it used to run on after the test's members were destroyed, writing into
// freed memory (seen as a heap corruption abort in a later test of the same process).
//
// Nor does a test leave the app's shared views to the next: the room's countdown and the
// full-screen gift player, made on first use, used to live on until a room fixture of some later
// test reset them, and die in one of its turns.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "api/WebClient.h"
#include "live/FullScreenGifView.h"
#include "support/RawConnection.h"
#include "support/ScreenTest.h"
#include "widgets/RLKCountdownLabel.h"

namespace {

using qvtest::FixtureServer;

class ScreenTestTearDownTest : public qvtest::ScreenTest {
protected:
    void TearDown() override {
        // The hook is still answering when the tear-down starts: only the server's stop ends it.
        EXPECT_FALSE(hookDone_->load()) << "the hook ended before the tear-down";
        const int port = server.port();
        ScreenTest::TearDown();
        EXPECT_TRUE(hookDone_->load()) << "the hook still ran after the fixture's tear-down";
        EXPECT_FALSE(qvtest::RawConnection(port).connected()) << "the server still takes connections";
    }

    // What the hook marks lives as long as the hook's own copy of it, so that without the
    // tear-down's stop the test fails on its checks instead of writing into freed memory.
    std::shared_ptr<std::promise<void>> hookStarted_ = std::make_shared<std::promise<void>>();
    std::shared_ptr<std::atomic<bool>> hookDone_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(ScreenTestTearDownTest, AHookAnsweringARequestTheClientGaveUpOnIsDoneBeforeTheTestsMembersGo) {
    server.onRequest(api("/confined/getSimpleUserData"),
                     [this, started = hookStarted_, done = hookDone_](const FixtureServer::RecordedRequest&) {
                         started->set_value();
                         // Held until the server stops, as a gate holding a reply is.
                         server.waitForStop(kWait);
                         done->store(true);
                         return FixtureServer::Reply::json(R"({"success":true,"code":0,"msg":""})");
                     });
    api::WebClient::sharedClient().getOtherUserBaseInfo("p1", {}, {});
    ASSERT_EQ(hookStarted_->get_future().wait_for(std::chrono::duration<double>(kWait)), std::future_status::ready)
        << "the hook never ran";
    // The client gives up on it; the server's thread still holds it in the hook.
    api::WebClient::sharedClient().removeAllOperation();
}

class ScreenTestSharedViewsTest : public qvtest::ScreenTest {};

TEST_F(ScreenTestSharedViewsTest, TheAppsSharedViewsAreGoneWhenTheNextTestStarts) {
    bool finished = false;
    std::weak_ptr<widgets::RLKCountdownLabel> countdown =
        widgets::RLKCountdownLabel::playWithNumber(3, std::string("开始"), {}, [&finished](auto&) { finished = true; });
    std::weak_ptr<live::FullScreenGifView> player = live::FullScreenGifView::shareInstance();
    ASSERT_TRUE(widgets::RLKCountdownLabel::isRunning());

    // What the fixture does between this test and the next.
    ScreenTest::TearDown();
    ScreenTest::SetUp();
    EXPECT_TRUE(countdown.expired());
    EXPECT_TRUE(player.expired());
    EXPECT_FALSE(widgets::RLKCountdownLabel::isRunning());
    advance(10);
    EXPECT_FALSE(finished) << "the earlier test's countdown ran on";
}

}  // namespace
