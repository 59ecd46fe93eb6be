#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/GlobalQueue.h"
#include "foundation/Operation.h"
#include "foundation/OperationQueue.h"
#include "foundation/RunLoop.h"
#include "support/MainLoopFixture.h"

using foundation::GlobalQueue;
using foundation::Operation;
using foundation::OperationQueue;
using foundation::RunLoop;
using ::testing::ElementsAre;

namespace {

class GlobalQueueTest : public MainLoopTest {
protected:
    void TearDown() override {
        GlobalQueue::setDeterministic(false);
        MainLoopTest::TearDown();
    }
};

TEST_F(GlobalQueueTest, DeterministicModeQueuesUntilDrainAndHopsBackToMain) {
    GlobalQueue::setDeterministic(true);
    std::vector<std::string> log;
    GlobalQueue::async([&] {
        log.push_back("bg1");
        GlobalQueue::async([&] { log.push_back("bg3"); });  // queued by a job: same drain
        RunLoop::main().post([&] { log.push_back("main1"); });
    });
    GlobalQueue::async([&] { log.push_back("bg2"); });
    EXPECT_EQ(GlobalQueue::pending(), 2u);
    runUntilIdle();
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(GlobalQueue::drain(), 3u);
    EXPECT_THAT(log, ElementsAre("bg1", "bg2", "bg3"));
    runUntilIdle();
    EXPECT_THAT(log, ElementsAre("bg1", "bg2", "bg3", "main1"));
    EXPECT_EQ(GlobalQueue::drain(), 0u);
}

TEST_F(GlobalQueueTest, PoolRunsJobsOffMainAndResultsComeBackOnMain) {
    constexpr int kJobs = 64;
    std::atomic<int> offMain{0};
    int results = 0;
    bool allOnMain = true;
    for (int i = 0; i < kJobs; ++i) {
        GlobalQueue::async([&] {
            if (!RunLoop::main().isMainThread()) ++offMain;
            RunLoop::main().post([&] {
                allOnMain = allOnMain && RunLoop::main().isMainThread();
                ++results;
            });
        });
    }
    EXPECT_TRUE(loop().runUntil([&] { return results == kJobs; }, 30.0));
    EXPECT_EQ(offMain.load(), kJobs);
    EXPECT_TRUE(allOnMain);
}

TEST_F(GlobalQueueTest, LeavingDeterministicModeHandsHeldJobsToThePool) {
    GlobalQueue::setDeterministic(true);
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) GlobalQueue::async([&] { ++ran; });
    GlobalQueue::setDeterministic(false);
    EXPECT_EQ(GlobalQueue::pending(), 0u);
    EXPECT_TRUE(loop().runUntil([&] { return ran.load() == 3; }, 30.0));
}

class OperationQueueTest : public MainLoopTest {
protected:
    std::vector<std::string> log;

    // An operation that logs its start and finishes only when told to.
    std::shared_ptr<Operation> manual(const std::string& name) {
        return Operation::make([this, name](Operation&) { log.push_back("start " + name); });
    }
    // An operation that finishes as soon as it starts.
    std::shared_ptr<Operation> quick(const std::string& name) {
        return Operation::make([this, name](Operation& op) {
            log.push_back("run " + name);
            op.finish();
        });
    }
};

TEST_F(OperationQueueTest, RunsOneAtATimeInOrderEachOnALaterTurn) {
    OperationQueue lane;
    auto a = manual("a");
    auto b = quick("b");
    auto c = quick("c");
    lane.add(a);
    lane.add(b);
    lane.add(c);
    EXPECT_EQ(lane.operationCount(), 3u);
    EXPECT_TRUE(log.empty());  // nothing starts inside add()

    runUntilIdle();
    EXPECT_THAT(log, ElementsAre("start a"));
    EXPECT_TRUE(a->isExecuting());
    EXPECT_EQ(lane.current(), a);
    advance(10);  // a holds the lane until it finishes
    EXPECT_THAT(log, ElementsAre("start a"));

    a->finish();
    EXPECT_FALSE(a->isExecuting());
    EXPECT_TRUE(a->isFinished());
    EXPECT_THAT(log, ElementsAre("start a"));  // b waits for a later turn
    loop().post([&] { log.push_back("post"); });

    runUntilIdle();
    // b starts on the turn after a's finish; c on the turn after b's finish,
    // so the post made in between runs before c.
    EXPECT_THAT(log, ElementsAre("start a", "run b", "post", "run c"));
    EXPECT_EQ(lane.operationCount(), 0u);
    EXPECT_TRUE(c->isFinished());
}

TEST_F(OperationQueueTest, CancelAllFinishesWaitingOnesAndFlagsTheCurrentOne) {
    OperationQueue lane;
    auto a = Operation::make([this](Operation& op) {
        log.push_back("start a");
        // Finishes when its (animation) time is up, noticing a cancel on the way.
        RunLoop::main().postAfter(1.0, [this, &op] {
            log.push_back(op.isCancelled() ? "a saw cancel" : "a done");
            op.finish();
        });
    });
    auto b = quick("b");
    auto c = quick("c");
    lane.add(a);
    lane.add(b);
    lane.add(c);
    runUntilIdle();

    lane.cancelAll();
    EXPECT_TRUE(a->isCancelled());
    EXPECT_TRUE(a->isExecuting());  // the current one decides when to finish
    EXPECT_TRUE(b->isCancelled() && b->isFinished() && !b->isExecuting());
    EXPECT_TRUE(c->isCancelled() && c->isFinished());
    EXPECT_EQ(lane.operationCount(), 1u);

    auto d = quick("d");
    lane.add(d);  // work added after the cancel still runs, after a
    advance(2);
    EXPECT_THAT(log, ElementsAre("start a", "a saw cancel", "run d"));
    EXPECT_EQ(lane.operationCount(), 0u);
}

TEST_F(OperationQueueTest, OperationCancelledOrFinishedWhileWaitingNeverExecutes) {
    OperationQueue lane;
    auto a = quick("a");
    auto b = quick("b");
    auto c = quick("c");
    auto d = quick("d");
    lane.add(a);
    lane.add(b);
    lane.add(d);
    lane.add(c);
    b->cancel();
    d->finish();  // ended by hand before its turn: skipped, and the lane goes on
    runUntilIdle();
    EXPECT_THAT(log, ElementsAre("run a", "run c"));
    EXPECT_TRUE(b->isFinished());
    EXPECT_FALSE(b->isExecuting());

    lane.add(a);  // finished operations are not taken again
    lane.add(nullptr);
    EXPECT_EQ(lane.operationCount(), 0u);
}

TEST_F(OperationQueueTest, CancellingOneWaitingOperationTakesItOutOfTheLaneAtOnce) {
    OperationQueue lane;
    auto a = manual("a");
    auto b = quick("b");
    auto c = quick("c");
    lane.add(a);
    lane.add(b);
    lane.add(c);
    runUntilIdle();
    lane.cancel(b);
    EXPECT_TRUE(b->isCancelled() && b->isFinished() && !b->isExecuting());
    EXPECT_EQ(lane.operationCount(), 2u) << "b no longer waits in the lane";
    lane.cancel(a);  // the current one is only flagged; it keeps the lane until it finishes
    EXPECT_TRUE(a->isCancelled() && a->isExecuting());
    lane.cancel(quick("elsewhere"));
    lane.cancel(nullptr);
    a->finish();
    runUntilIdle();
    EXPECT_THAT(log, ElementsAre("start a", "run c"));
    EXPECT_EQ(lane.operationCount(), 0u);
}

TEST_F(OperationQueueTest, DestroyedLaneDropsWaitingWorkAndLateFinishIsHarmless) {
    auto a = manual("a");
    auto b = quick("b");
    {
        OperationQueue lane;
        lane.add(a);
        lane.add(b);
        runUntilIdle();
    }
    a->finish();
    runUntilIdle();
    EXPECT_THAT(log, ElementsAre("start a"));
    EXPECT_TRUE(a->isFinished());
    EXPECT_FALSE(b->isFinished());
}

TEST_F(OperationQueueTest, TwoLanesRunSideBySide) {
    OperationQueue odd, even;
    odd.add(manual("odd1"));
    odd.add(manual("odd2"));
    even.add(manual("even1"));
    runUntilIdle();
    EXPECT_THAT(log, ElementsAre("start odd1", "start even1"));
}

}  // namespace
