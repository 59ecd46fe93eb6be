/*
 * Tests UserInfoViewModel's tag loading against a local fixture server, whose port the server.host
 * setting is pointed at. SetUp also moves user defaults into a temp directory and resets the app
 * singleton, so each test starts from a fresh state. load issues getSettedTags with callbacks that
 * fill an Outcome. finish then runs the main loop until a callback arrives or kWait passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Settings.h"
#include "foundation/UserDefaults.h"
#include "models/shell/UserBase.h"
#include "support/FixtureServer.h"
#include "support/MainLoopFixture.h"
#include "support/TempDir.h"
#include "widgets/UserInfoViewModel.h"

namespace {

using qvtest::FixtureServer;

constexpr const char* kPath = "/quenvox-web/confined/getSettedTags";

class UserInfoViewModelTest : public MainLoopTest {
protected:
    // Real seconds; only a guard against a hung network.
    static constexpr double kWait = 10.0;

    void SetUp() override {
        MainLoopTest::SetUp();
        foundation::UserDefaults::resetStandard(defaultsDir.path());
        shell::QVAPPSingleton::resetForTesting();
        foundation::Settings::shared().set("server.host",
                                           "127.0.0.1:" + std::to_string(server.port()));
    }
    void TearDown() override {
        // Cancels in-flight operations and releases any held replies before draining the loop, so
        // no late callback runs after the settings and the singleton are reset.
        api::WebClient::sharedClient().removeAllOperation();
        server.releaseHeldReplies();
        runUntilIdle();
        foundation::Settings::shared().reset();
        shell::QVAPPSingleton::resetForTesting();
        MainLoopTest::TearDown();
    }

    struct Outcome {
        int successes = 0;
        int failures = 0;
        std::optional<std::string> failureText;
        // Any callback ends the wait. A success callback with false adds to neither count, so such
        // a load leaves done false and finish times out.
        bool done() const { return successes + failures > 0; }
    };
    // Loads the tags of `owner` into `outcome`.
    void load(profile::UserInfoViewModel& model, Outcome& outcome,
              const std::string& owner = "u1") {
        shell::UserBase request;
        request.ownerId = owner;
        model.getSettedTags(
            request, [&outcome](bool ok) { outcome.successes += ok ? 1 : 0; },
            [&outcome](const std::optional<std::string>& text) {
                ++outcome.failures;
                outcome.failureText = text;
            });
    }
    bool finish(const Outcome& outcome) {
        return loop().runUntil([&] { return outcome.done(); }, kWait);
    }

    qvtest::TempDir defaultsDir{"quenvox-userinfo-vm-test"};
    FixtureServer server;
};

TEST_F(UserInfoViewModelTest, ALoadKeepsEveryRecordOnceAsItsOwnTag) {
    // Four records: one with no index, one with an index sent as text, the same record twice, and
    // one with no id and a numeric index.
    server.reply(kPath, FixtureServer::Reply::json(R"({"success":true,"data":{"dataList":[
        {"tagId":"1","tagName":"唱歌"},
        {"tagId":"2","tagName":"跳舞","tagIndex":"7"},
        {"tagId":"2","tagName":"跳舞","tagIndex":"7"},
        {"tagName":"自定义","tagIndex":3}]}})"));
    auto model = foundation::Object::create<profile::UserInfoViewModel>();
    EXPECT_TRUE(model->tagsList().empty());
    Outcome outcome;
    load(*model, outcome, "u42");
    ASSERT_TRUE(finish(outcome));
    EXPECT_EQ(outcome.successes, 1);

    const auto requests = server.requestsFor(kPath);
    ASSERT_EQ(requests.size(), 1u);
    // The request body is exactly a JSON object holding the owner id.
    EXPECT_EQ(nlohmann::json::parse(requests[0].body), nlohmann::json({{"ownerId", "u42"}}));

    const auto& tags = model->tagsList();
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[0]->tagIndex, 0) << "a missing index";
    EXPECT_EQ(tags[1]->tagIndex, 7) << "a number sent as text";
    EXPECT_EQ(tags[3]->tagIndex, 3);
    EXPECT_EQ(tags[3]->tagId, std::nullopt);
    EXPECT_EQ(tags[3]->tagName, "自定义");
    EXPECT_NE(tags[1], tags[2]) << "equal fields are still two tags";
    EXPECT_EQ(model->tagsList()[1], tags[1]) << "read again, the same records";
}

TEST_F(UserInfoViewModelTest, AFailurePassesItsTextOnAndKeepsTheList) {
    // replyOnce replies are served in order: the first load succeeds with one tag, and the second
    // gets success false with a message.
    server.replyOnce(kPath, FixtureServer::Reply::json(
                                R"({"success":true,"data":{"dataList":[{"tagName":"唱歌"}]}})"));
    server.replyOnce(kPath, FixtureServer::Reply::json(R"({"success":false,"msg":"获取失败"})"));
    auto model = foundation::Object::create<profile::UserInfoViewModel>();
    Outcome first;
    load(*model, first);
    ASSERT_TRUE(finish(first));
    // A copy of the list of records, compared after the failed load to show that nothing was
    // replaced.
    const auto kept = model->tagsList();

    Outcome second;
    load(*model, second);
    ASSERT_TRUE(finish(second));
    EXPECT_EQ(second.failures, 1);
    EXPECT_EQ(second.failureText, "获取失败");
    EXPECT_EQ(model->tagsList(), kept);
}

TEST_F(UserInfoViewModelTest, DestroyingTheModelCancelsItsLoad) {
    // The reply is held for 30 s, well past kWait, so any outcome within the wait comes from the
    // cancellation and not from the server.
    server.reply(kPath, FixtureServer::Reply{.delaySeconds = 30});
    auto model = foundation::Object::create<profile::UserInfoViewModel>();
    Outcome outcome;
    load(*model, outcome);
    // Waits until the request has reached the server, so the load is in flight when the model is
    // destroyed.
    ASSERT_TRUE(server.waitForRequestsFor(kPath, 1, kWait));
    EXPECT_EQ(model->requestCount(), 1u);
    model.reset();
    ASSERT_TRUE(finish(outcome));
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.failureText, std::nullopt) << "a cancelled load shows nothing";
}

}  // namespace
