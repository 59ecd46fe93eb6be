/*
 * Checks how a BaseViewModel cancels the requests registered with it, both when it is destroyed
 * and when told to cancel all, against replies the fixture server holds back. A recording subclass
 * notes each task identifier the base asks it to cancel and then passes the task on, so a test
 * sees both the order and a real cancellation. The dealloc line in the debug log is expected to
 * carry the number of registry entries, counted whether or not their tasks are still alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/ApiServerTest.h"
#include "api/BaseViewModel.h"
#include "foundation/Object.h"

namespace {

using api::WebClient;
using qvtest::FixtureServer;
using Reply = FixtureServer::Reply;

// Records the order in which the base cancels, then cancels for real.
class RecordingViewModel : public api::BaseViewModel {
public:
    // The vector belongs to the test and must outlive the model, because cancelRequest writes into
    // it up to the model's destruction.
    explicit RecordingViewModel(std::vector<std::uint64_t>* cancelled) : cancelled_(cancelled) {}

protected:
    // Called by the base once for each task it cancels; the identifier is recorded first, then the
    // base's own cancel still runs, so the request really fails.
    void cancelRequest(const WebClient::Task& task) override {
        cancelled_->push_back(task->identifier());
        api::BaseViewModel::cancelRequest(task);
    }

private:
    std::vector<std::uint64_t>* cancelled_;
};

class PlainViewModel : public api::BaseViewModel {};

class BaseViewModelTest : public ApiServerTest {
protected:
    void SetUp() override {
        ApiServerTest::SetUp();
        // A thirty-second delay is beyond kWait, so a held request can only end within a test
        // through cancellation.
        server.reply(serverPath("/confined/held"), Reply{.delaySeconds = 30});
        server.reply(serverPath("/confined/quick"), Reply::json(R"({"success":true})"));
    }
};

TEST_F(BaseViewModelTest, DestructionCancelsLiveRequestsLastRegisteredFirst) {
    std::vector<std::uint64_t> cancelled;
    auto model = foundation::Object::create<RecordingViewModel>(&cancelled);
    Outcome outcomes[3];
    std::vector<std::uint64_t> registered;
    for (auto& outcome : outcomes) {
        auto task = send("/confined/held", outcome);
        registered.push_back(task->identifier());
        model->registerRequest(task);
    }
    // A null task adds no entry: the count below stays 3.
    model->registerRequest(nullptr);
    EXPECT_EQ(model->requestCount(), 3u);
    // Waiting until the server has seen all three requests keeps the cancellation from racing
    // their sending.
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/confined/held"), 3, kWait));

    model.reset();
    // The reverse of registration: third, second, first.
    EXPECT_EQ(cancelled, (std::vector<std::uint64_t>{registered[2], registered[1], registered[0]}));
    EXPECT_TRUE(logContains("dealloc RecordingViewModel 3"));
    ASSERT_TRUE(loop().runUntil(
        [&] { return outcomes[0].done() && outcomes[1].done() && outcomes[2].done(); }, kWait));
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.failures, 1);
        // A cancelled request reaches the error block once and without a text, unlike a failure
        // reported by the transport.
        EXPECT_EQ(outcome.errorText, std::nullopt);
    }
}

TEST_F(BaseViewModelTest, OnlyTasksStillAliveAreCancelledButEveryEntryIsCounted) {
    std::vector<std::uint64_t> cancelled;
    auto model = foundation::Object::create<RecordingViewModel>(&cancelled);
    Outcome quick1;
    Outcome quick2;
    Outcome held;
    model->registerRequest(send("/confined/quick", quick1));
    model->registerRequest(send("/confined/quick", quick2));
    const auto heldId = send("/confined/held", held);
    // Registered after the two quick requests, so their entries sit ahead of it in the registry.
    model->registerRequest(heldId);
    // Finished and released by everyone: the registry holds two expired entries.
    ASSERT_TRUE(loop().runUntil([&] { return quick1.done() && quick2.done(); }, kWait));
    // Dropping the test's own handles leaves nothing holding the finished tasks; runUntilIdle lets
    // the client release its references too.
    quick1.task.reset();
    quick2.task.reset();
    runUntilIdle();

    model.reset();
    EXPECT_EQ(cancelled, std::vector<std::uint64_t>{heldId->identifier()});
    // The logged count is 3, expired entries included, although only the held task was cancelled.
    EXPECT_TRUE(logContains("dealloc RecordingViewModel 3"));
    ASSERT_TRUE(runUntilDone(held));
    EXPECT_EQ(held.errorText, std::nullopt);
}

TEST_F(BaseViewModelTest, CancelAllKeepsTheRegistryAndTheRealCancellerReachesTheTasks) {
    auto model = foundation::Object::create<PlainViewModel>();
    Outcome held;
    model->registerRequest(send("/confined/held", held));
    ASSERT_TRUE(server.waitForRequestsFor(serverPath("/confined/held"), 1, kWait));

    // Cancelling all is expected to leave the registry as it is: the count stays 1 afterwards and
    // the dealloc line still says 1.
    model->cancelAllHTTPRequest();  // a back action
    ASSERT_TRUE(runUntilDone(held));
    EXPECT_EQ(held.failures, 1);
    EXPECT_EQ(held.errorText, std::nullopt);
    EXPECT_EQ(model->requestCount(), 1u);
    model.reset();
    EXPECT_TRUE(logContains("dealloc PlainViewModel 1"));
}

TEST_F(BaseViewModelTest, ModelWithoutRequestsLogsZero) {
    auto model = foundation::Object::create<PlainViewModel>();
    model->registerRequest(nullptr);
    EXPECT_EQ(model->className(), "PlainViewModel");
    model.reset();
    // The trailing newline makes "0" the whole count rather than the start of a longer number.
    EXPECT_TRUE(logContains("dealloc PlainViewModel 0\n"));
}

}  // namespace
