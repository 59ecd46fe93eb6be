/*
 * Tests the shared payment queue against the store's test controls. It covers how observers hear
 * transaction changes, how unfinished transactions survive a restart, and how the queue file and
 * receipt behave when they cannot be written or are corrupt. StoreTestControls decides each
 * payment (confirm, cancel, fail, ask-to-buy, approve, decline), restarts the store from its files
 * and counts finishes. Changes reach observers only when the run loop turns, so most steps are
 * followed by runUntilIdle or advance. describeUnfinished renders the queue's transactions as
 * product:state pairs joined by "|", the form the expected strings use.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "foundation/FileUtil.h"
#include "store/AppReceipt.h"
#include "store/TransactionJournal.h"

using store::PaymentOutcome;
using store::PaymentTransaction;
using store::StoreError;
using store::StoreErrorCode;
using store::StoreTestControls;
using store::TransactionState;

namespace {

// Renders the queue's current transactions. For example, a purchased QVP_61 and a failed QVP_600
// give "QVP_61:purchased|QVP_600:failed", and an empty queue gives "".
std::string describeUnfinished() {
    return describeUpdate(store::PaymentQueue::defaultQueue().transactions());
}

// Returns permission bits only, for example 0600. A path that stat cannot reach gives 0, which
// fails any expected mode.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class PaymentQueueTest : public StoreTest {
protected:
    // These observers serve tests that use queue() directly; the table test builds its own in
    // Scene instead.
    std::shared_ptr<RecordingObserver> a = std::make_shared<RecordingObserver>();
    std::shared_ptr<RecordingObserver> b = std::make_shared<RecordingObserver>();

    // The queue file lives under store/ in the test directory. Tests replace it with a directory
    // or with garbage to force write and read failures.
    std::string journalPath() const { return dir.file("store/transactions.json"); }
};

using Updates = std::vector<std::string>;

// What a table script works with: two observers, the queue and the loop.
struct Scene {
    // Each case gets fresh observers, so no case sees another's updates. queue is the shared
    // default queue, kept apart between cases only by StoreTestControls::reset.
    std::shared_ptr<RecordingObserver> a = std::make_shared<RecordingObserver>();
    std::shared_ptr<RecordingObserver> b = std::make_shared<RecordingObserver>();
    store::PaymentQueue& queue = store::PaymentQueue::defaultQueue();

    // run delivers everything pending; advance also moves the clock, for cases that wait.
    void run() { foundation::RunLoop::main().runUntilIdle(); }
    void advance(double dt) { foundation::RunLoop::main().advance(dt); }
};

}  // namespace

TEST_F(PaymentQueueTest, EachObserverHearsEveryChangeOnceLiveOrAsACatchUp) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> script;
        Updates a;
        Updates b;
        std::size_t finishes;
        std::string unfinished;
    };
    // Each case gives the updates a and b should hear, how many finishes the store saw, and which
    // unfinished transactions are left.
    const std::vector<Case> cases = {
        {"observer added before the payment hears each change",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             const auto id = addPayment("QVP_61");
             t.run();
             StoreTestControls::confirm(id);
             t.run();
         },
         {"QVP_61:purchasing", "QVP_61:purchased"}, {}, 0, "QVP_61:purchased"},
        {"observer added after the changes is caught up with the state now",
         [](Scene& t) {
             StoreTestControls::confirm(addPayment("QVP_61"));
             t.run();
             // Only the current state reaches a late observer, not the purchasing step it missed.
             t.queue.addTransactionObserver(t.a);
             t.run();
         },
         {"QVP_61:purchased"}, {}, 0, "QVP_61:purchased"},
        {"several observers each hear every change",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             t.queue.addTransactionObserver(t.b);
             // Adding the same observer twice still delivers each change to it once.
             t.queue.addTransactionObserver(t.a);  // twice is once
             StoreTestControls::confirm(addPayment("QVP_61"));
             t.run();
         },
         {"QVP_61:purchasing", "QVP_61:purchased"}, {"QVP_61:purchasing", "QVP_61:purchased"}, 0,
         "QVP_61:purchased"},
        {"observer added between two changes",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             const auto id = addPayment("QVP_61");
             t.run();
             // b joins after purchasing was delivered. It first catches up with purchasing, then
             // hears purchased live.
             t.queue.addTransactionObserver(t.b);
             StoreTestControls::confirm(id);
             t.run();
         },
         {"QVP_61:purchasing", "QVP_61:purchased"}, {"QVP_61:purchasing", "QVP_61:purchased"}, 0,
         "QVP_61:purchased"},
        {"changes of one turn arrive in order",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             const auto first = addPayment("QVP_61");
             const auto second = addPayment("QVP_600");
             // Updates follow the order of the calls, not of the payments: the second payment's
             // cancel is heard before the first's confirm. The unfinished list still keeps the
             // order the payments were added.
             StoreTestControls::cancel(second);
             StoreTestControls::confirm(first);
             t.run();
         },
         {"QVP_61:purchasing", "QVP_600:purchasing", "QVP_600:failed", "QVP_61:purchased"}, {}, 0,
         "QVP_61:purchased|QVP_600:failed"},
        {"a finished transaction reaches no later observer",
         [](Scene& t) {
             // An observer that finishes removes the transaction from the queue. So b, added
             // later, hears nothing and nothing is left unfinished.
             t.a->finishes = true;
             t.queue.addTransactionObserver(t.a);
             StoreTestControls::confirm(addPayment("QVP_61"));
             t.run();
             t.queue.addTransactionObserver(t.b);
             t.run();
         },
         {"QVP_61:purchasing", "QVP_61:purchased"}, {}, 1, ""},
        {"both observers finish the same transaction: finished once",
         [](Scene& t) {
             t.a->finishes = t.b->finishes = true;
             t.queue.addTransactionObserver(t.a);
             t.queue.addTransactionObserver(t.b);
             StoreTestControls::fail(addPayment("QVP_61"), StoreError::make(StoreErrorCode::Unknown));
             t.run();
             // Finishing the same transaction again, or one the queue never held, changes nothing,
             // and the finish count stays 1.
             t.queue.finishTransaction(t.a->seen.back());           // again
             PaymentTransaction unknown;
             unknown.transactionIdentifier = "NO-SUCH-TRANSACTION";
             unknown.state = TransactionState::Failed;
             t.queue.finishTransaction(unknown);
         },
         {"QVP_61:purchasing", "QVP_61:failed"}, {"QVP_61:purchasing", "QVP_61:failed"}, 1, ""},
        {"waiting transactions cannot be finished",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             const auto id = addPayment("QVP_61");
             t.run();
             // A purchasing or deferred transaction still awaits a decision. Finishing it is
             // ignored, and it stays in the queue.
             t.queue.finishTransaction(t.a->seen.back());  // purchasing
             StoreTestControls::askToBuy(id);
             t.run();
             t.queue.finishTransaction(t.a->seen.back());  // deferred
         },
         {"QVP_61:purchasing", "QVP_61:deferred"}, {}, 0, "QVP_61:deferred"},
        {"ask-to-buy approved later",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             const auto id = addPayment("QVP_980");
             StoreTestControls::askToBuy(id);
             t.run();
             // An hour passing does not end the deferral. Once deferred, only approve or decline
             // decide it, so confirm now returns false.
             t.advance(3600);
             EXPECT_FALSE(StoreTestControls::confirm(id));  // no longer the person's to answer
             EXPECT_TRUE(StoreTestControls::approve(id));
             t.run();
         },
         {"QVP_980:purchasing", "QVP_980:deferred", "QVP_980:purchased"}, {}, 0, "QVP_980:purchased"},
        {"ask-to-buy declined later",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             const auto id = addPayment("QVP_980");
             StoreTestControls::askToBuy(id);
             t.run();
             EXPECT_TRUE(StoreTestControls::decline(id));
             // A declined request is already decided, so a later approve returns false and the
             // transaction fails.
             EXPECT_FALSE(StoreTestControls::approve(id));
             t.run();
         },
         {"QVP_980:purchasing", "QVP_980:deferred", "QVP_980:failed"}, {}, 0, "QVP_980:failed"},
        {"restored transaction",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             // A restore produces a single restored update, with no purchasing step.
             StoreTestControls::restore("QVP_600");
             t.run();
         },
         {"QVP_600:restored"}, {}, 0, "QVP_600:restored"},
        {"payments the store cannot take fail at once",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             // A product the store does not sell, or a quantity of 0, fails at once without a
             // purchasing step.
             addPayment("NOT_SOLD");
             addPayment("QVP_61", 0);
             t.run();
         },
         {"NOT_SOLD:failed", "QVP_61:failed"}, {}, 0, "NOT_SOLD:failed|QVP_61:failed"},
        {"observer removed or freed before a delivery hears nothing",
         [](Scene& t) {
             t.queue.addTransactionObserver(t.a);
             t.queue.addTransactionObserver(t.b);
             addPayment("QVP_61");
             // a is removed before the first delivery, so it hears nothing, not even of a payment
             // made while it was registered. freed is released before any delivery.
             t.queue.removeTransactionObserver(t.a.get());
             auto freed = std::make_shared<RecordingObserver>();
             t.queue.addTransactionObserver(freed);
             freed.reset();
             t.run();
         },
         {}, {"QVP_61:purchasing"}, 0, "QVP_61:purchasing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, named after it, so files from one case cannot reach
        // the next.
        StoreTestControls::reset(dir.file(c.name));
        Scene scene;
        c.script(scene);
        EXPECT_EQ(scene.a->updates, c.a);
        EXPECT_EQ(scene.b->updates, c.b);
        EXPECT_EQ(StoreTestControls::finishCount(), c.finishes);
        EXPECT_EQ(describeUnfinished(), c.unfinished);
    }
}

TEST_F(PaymentQueueTest, FailedTransactionsCarryTheirErrorAndPurchasesTheirDate) {
    queue().addTransactionObserver(a);
    clock().setWallNow(1767225600.5);  // 2026-01-01 00:00:00.5 UTC
    StoreTestControls::cancel(buy("QVP_61"));
    StoreTestControls::fail(buy("QVP_61"), {StoreErrorCode::Unknown, "网络开小差了"});
    const auto declined = buy("QVP_61");
    StoreTestControls::askToBuy(declined);
    StoreTestControls::decline(declined);
    buy("NOT_SOLD");
    buy("QVP_61", 0);
    StoreTestControls::confirm(buy("QVP_600"));
    runUntilIdle();

    std::vector<std::string> errors;
    // Only failed transactions carry an error. Purchasing, deferred and purchased ones must have
    // none.
    for (const auto& tx : a->seen) {
        if (tx.state == TransactionState::Failed) {
            ASSERT_TRUE(tx.error);
            errors.push_back(std::to_string(static_cast<int>(tx.error->code)) + " " + tx.error->text);
        } else {
            EXPECT_FALSE(tx.error);
        }
    }
    // Codes and texts follow the call order: the cancel, the explicit failure (which keeps its own
    // text), the declined request, the unsold product and the zero quantity.
    EXPECT_EQ(errors, (std::vector<std::string>{"2 购买已取消", "0 网络开小差了", "5 购买请求未获批准",
                                                "4 此商品暂不可用", "3 购买请求无效"}));
    const PaymentTransaction& purchased = a->seen.back();
    EXPECT_EQ(purchased.state, TransactionState::Purchased);
    // The purchase date is the wall clock at confirmation, fraction included.
    EXPECT_DOUBLE_EQ(purchased.transactionDate, 1767225600.5);
}

TEST_F(PaymentQueueTest, AnUnfinishedPurchaseComesBackAfterARestartOnceToTheFirstObserver) {
    queue().addTransactionObserver(a);  // hears it but does not finish: the app ended first
    const auto id = buy("QVP_1680");
    StoreTestControls::confirm(id);
    runUntilIdle();
    ASSERT_EQ(a->updates, (Updates{"QVP_1680:purchasing", "QVP_1680:purchased"}));

    // After the restart the purchase is still unfinished in the queue, but a, registered in the
    // old run, hears nothing more.
    StoreTestControls::restart();
    EXPECT_EQ(describeUnfinished(), "QVP_1680:purchased");
    runUntilIdle();
    EXPECT_EQ(a->updates.size(), 2u);  // the old run's observer is gone with it

    auto first = std::make_shared<RecordingObserver>();
    first->finishes = true;
    queue().addTransactionObserver(first);
    // A new observer is caught up on a later turn, not inside addTransactionObserver.
    EXPECT_TRUE(first->updates.empty());
    runUntilIdle();
    advance(60);
    EXPECT_EQ(first->updates, Updates{"QVP_1680:purchased"});
    EXPECT_EQ(first->seen.at(0).transactionIdentifier, id);
    // first has already finished the purchase, so b, added afterwards, gets no catch-up.
    queue().addTransactionObserver(b);
    runUntilIdle();
    EXPECT_TRUE(b->updates.empty());

    StoreTestControls::restart();  // finished stays finished
    auto later = std::make_shared<RecordingObserver>();
    queue().addTransactionObserver(later);
    runUntilIdle();
    EXPECT_TRUE(later->updates.empty());
    EXPECT_EQ(describeUnfinished(), "");

    // Identifiers are not restarted with the app.
    std::set<std::string> ids{id};
    // Each run's new purchase gets an identifier not used before, including the one from the first
    // run.
    for (int run = 0; run < 3; ++run) {
        StoreTestControls::restart();
        EXPECT_TRUE(ids.insert(buy("QVP_61")).second);
    }
}

TEST_F(PaymentQueueTest, ARestartDecidesWhatWasStillWaiting) {
    // Three payments are left at different points: one still awaiting a decision, one that the
    // receipt shows as bought, and one deferred.
    const auto waiting = buy("QVP_61");
    const auto inReceipt = buy("QVP_600");
    const auto deferred = buy("QVP_980");
    StoreTestControls::askToBuy(deferred);
    // The app ended after the store recorded the second purchase but before the queue did.
    store::AppReceipt receipt{"net.quenvox.live", {{inReceipt, "QVP_600", 1, 1767225600000}}};
    ASSERT_TRUE(StoreTestControls::writeReceipt(receipt));

    StoreTestControls::restart();
    queue().addTransactionObserver(a);
    runUntilIdle();
    // The catch-up after the restart arrives as a single update holding all three. The undecided
    // payment failed as interrupted, the one in the receipt is purchased, and the deferred one is
    // unchanged.
    EXPECT_EQ(a->updates, Updates{"QVP_61:failed|QVP_600:purchased|QVP_980:deferred"});
    EXPECT_EQ(a->seen.at(0).error, StoreError::make(StoreErrorCode::PaymentInterrupted));
    EXPECT_DOUBLE_EQ(a->seen.at(1).transactionDate, 1767225600.0);
    // The restart leaves nothing awaiting confirmation, so confirming the interrupted payment
    // returns false. The deferred one can still be approved.
    EXPECT_TRUE(StoreTestControls::awaitingConfirmation().empty());
    EXPECT_FALSE(StoreTestControls::confirm(waiting));
    EXPECT_TRUE(StoreTestControls::approve(deferred));  // still the parent's to answer

    StoreTestControls::restart();  // what the first restart decided was written down
    // The second restart shows that what the first restart decided, and the later approval that
    // made QVP_980 purchased, were both written to the queue file.
    EXPECT_EQ(describeUnfinished(), "QVP_61:failed|QVP_600:purchased|QVP_980:purchased");
}

TEST_F(PaymentQueueTest, APurchaseWhoseReceiptCannotBeWrittenFailsInsteadOfBeingReported) {
    struct Case {
        const char* name;
        std::function<void(const std::string& id)> decide;
        Updates updates;
    };
    const std::vector<Case> cases = {
        {"confirmed", [](const std::string& id) { EXPECT_TRUE(StoreTestControls::confirm(id)); },
         {"QVP_61:purchasing", "QVP_61:failed"}},
        {"ask-to-buy approved",
         [](const std::string& id) {
             EXPECT_TRUE(StoreTestControls::askToBuy(id));
             EXPECT_TRUE(StoreTestControls::approve(id));
         },
         {"QVP_61:purchasing", "QVP_61:deferred", "QVP_61:failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTestControls::reset(dir.file(c.name));
        // Something that is not a receipt file stands where the receipt goes.
        ASSERT_TRUE(foundation::FileUtil::createDirectories(store::AppReceipt::path(), 0700));
        auto observer = std::make_shared<RecordingObserver>();
        queue().addTransactionObserver(observer);
        c.decide(buy("QVP_61"));
        runUntilIdle();

        // The purchase is reported as failed with StorageFailed in place of purchased, whether it
        // was confirmed directly or approved after ask-to-buy.
        EXPECT_EQ(observer->updates, c.updates);
        ASSERT_FALSE(observer->seen.empty());
        EXPECT_EQ(observer->seen.back().error, StoreError::make(StoreErrorCode::StorageFailed));
        EXPECT_FALSE(StoreTestControls::readReceipt());
        EXPECT_TRUE(foundation::FileUtil::isDirectory(store::AppReceipt::path()));  // left alone
        StoreTestControls::restart();  // and it stays failed
        EXPECT_EQ(describeUnfinished(), "QVP_61:failed");
    }
}

TEST_F(PaymentQueueTest, APaymentThatCannotBeWrittenToTheQueueFileFailsAtOnce) {
    queue().addTransactionObserver(a);
    // A directory where the queue file goes makes the write fail.
    ASSERT_TRUE(foundation::FileUtil::createDirectories(journalPath(), 0700));
    buy("QVP_61");
    // The payment fails before it is ever offered for a decision, and nothing reaches the receipt.
    EXPECT_TRUE(StoreTestControls::awaitingConfirmation().empty());
    runUntilIdle();
    EXPECT_EQ(a->updates, Updates{"QVP_61:failed"});
    EXPECT_EQ(a->seen.at(0).error, StoreError::make(StoreErrorCode::StorageFailed));
    EXPECT_FALSE(StoreTestControls::readReceipt());
    EXPECT_TRUE(logged("could not write the transaction file"));
}

TEST_F(PaymentQueueTest, TheQueueFileIsOwnerOnlyAndACorruptOneIsMovedAside) {
    buy("QVP_61");
    // The queue file is created readable and writable by its owner alone, and the store directory
    // with mode 0700.
    EXPECT_EQ(modeOf(journalPath()), 0600u);
    EXPECT_EQ(modeOf(dir.file("store")), 0700u);

    // This is a truncated JSON document that cannot be decoded.
    const std::string garbage = "{\"version\":1,\"transactions\":[{\"id\":";
    dir.write("store/transactions.json", garbage);
    StoreTestControls::restart();
    EXPECT_EQ(describeUnfinished(), "");
    EXPECT_TRUE(logged("moved aside"));
    // The unreadable file is renamed with a .corrupt suffix and its bytes unchanged, and the queue
    // starts empty.
    EXPECT_EQ(foundation::FileUtil::readFile(journalPath() + ".corrupt"), garbage);
    EXPECT_FALSE(foundation::FileUtil::exists(journalPath()));

    // The next purchase is kept as usual.
    StoreTestControls::confirm(buy("QVP_600"));
    StoreTestControls::restart();
    EXPECT_EQ(describeUnfinished(), "QVP_600:purchased");
    // The queue file written after the move again gets mode 0600.
    EXPECT_EQ(modeOf(journalPath()), 0600u);

    // A second corrupt file is kept beside the first rather than over it.
    dir.write("store/transactions.json", "second");
    StoreTestControls::restart();
    EXPECT_EQ(describeUnfinished(), "");
    // The first .corrupt file keeps its content, and the second corrupt file gets the name
    // .corrupt-2.
    EXPECT_EQ(foundation::FileUtil::readFile(journalPath() + ".corrupt"), garbage);
    EXPECT_EQ(foundation::FileUtil::readFile(journalPath() + ".corrupt-2"), "second");
}

TEST_F(PaymentQueueTest, TheJournalReadsBackWhatItWroteAndRefusesAnythingElse) {
    // The three transactions are a failure with an error, a restore with its last field set, and a
    // purchase with a user name, so each optional value appears set in at least one.
    PaymentTransaction failed{"A", {"QVP_61", 1, std::nullopt}, TransactionState::Failed, 1.5,
                              StoreError::make(StoreErrorCode::PaymentCancelled), std::nullopt};
    PaymentTransaction restored{"B", {"QVP_600", 2, std::nullopt}, TransactionState::Restored, 2.0, std::nullopt, "O"};
    PaymentTransaction paid{"C", {"QVP_980", 1, "10001"}, TransactionState::Purchased, 3.0, std::nullopt, std::nullopt};
    const std::vector<PaymentTransaction> all{failed, restored, paid};
    EXPECT_EQ(store::TransactionJournal::decode(store::TransactionJournal::encode(all)), all);
    // Each input must be refused whole. The inputs are empty text, a non-object, an unknown
    // version, a state outside the known ones, an empty id, an error that is not an object,
    // numbers too large for their fields, and a user name given as a number.
    for (const char* bad : {
             "", "[]", R"({"version":2,"transactions":[]})",
             R"({"version":1,"transactions":[{"id":"A","product":"p","quantity":1,"state":9,"date":0}]})",
             R"({"version":1,"transactions":[{"id":"","product":"p","quantity":1,"state":1,"date":0}]})",
             R"({"version":1,"transactions":[{"id":"A","product":"p","quantity":1,"state":2,"date":0,"error":"x"}]})",
             // Numbers too large for their fields are not cut down to fit (4294967297 would read as 1).
             R"({"version":1,"transactions":[{"id":"A","product":"p","quantity":4294967297,"state":1,"date":0}]})",
             R"({"version":1,"transactions":[{"id":"A","product":"p","quantity":1,"state":4294967297,"date":0}]})",
             R"({"version":1,"transactions":[{"id":"A","product":"p","quantity":18446744073709551615,"state":1,"date":0}]})",
             R"({"version":1,"transactions":[{"id":"A","product":"p","quantity":1,"state":2,"date":0,)"
             R"("error":{"code":4294967298,"text":"x"}}]})",
             R"({"version":1,"transactions":[{"id":"A","product":"p","quantity":1,"state":1,"date":0,"user":10001}]})",
         }) {
        EXPECT_FALSE(store::TransactionJournal::decode(bad)) << bad;
    }
}

// The app's name for the payer stays with the transaction through a restart; a file written
// before names were kept still reads, its payments naming nobody.
TEST_F(PaymentQueueTest, APaymentsUserNameStaysWithItsTransactionAndOldFilesStillRead) {
    queue().addPayment({"QVP_61", 1, "10001"});
    queue().addPayment({"QVP_600", 1, std::nullopt});
    // This confirms every payment awaiting a decision, here the two just added.
    for (const auto& id : StoreTestControls::awaitingConfirmation()) ASSERT_TRUE(StoreTestControls::confirm(id));
    StoreTestControls::restart();
    auto kept = queue().transactions();
    ASSERT_EQ(kept.size(), 2u);
    // Transactions come back in the order they were added, each with its own user name or none.
    EXPECT_EQ(kept[0].payment.applicationUsername, "10001");
    EXPECT_EQ(kept[1].payment.applicationUsername, std::nullopt);

    // A file whose entries have no "user" key still decodes, and the name reads as nullopt.
    dir.write("store/transactions.json",
              R"({"version":1,"transactions":[{"id":"old","product":"QVP_61","quantity":1,"state":1,"date":0}]})");
    StoreTestControls::restart();
    kept = queue().transactions();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].transactionIdentifier, "old");
    EXPECT_EQ(kept[0].payment.applicationUsername, std::nullopt);
}

TEST_F(PaymentQueueTest, AnAutomaticOutcomeDecidesEveryNewPaymentOnTheNextTurn) {
    queue().addTransactionObserver(a);
    StoreTestControls::setAutomaticOutcome(PaymentOutcome::confirm());
    buy("QVP_61");
    // The automatic outcome is applied on the next turn, not inside the payment, so right after
    // buy the payment still awaits a decision.
    EXPECT_EQ(StoreTestControls::awaitingConfirmation().size(), 1u);
    runUntilIdle();
    StoreTestControls::setAutomaticOutcome(PaymentOutcome::askToBuy());
    buy("QVP_600");
    runUntilIdle();
    // With the outcome cleared, the next payment stays purchasing and awaits a decision.
    StoreTestControls::setAutomaticOutcome(std::nullopt);
    buy("QVP_980");
    runUntilIdle();
    EXPECT_EQ(a->updates, (Updates{"QVP_61:purchasing", "QVP_61:purchased", "QVP_600:purchasing",
                                   "QVP_600:deferred", "QVP_980:purchasing"}));
    EXPECT_EQ(StoreTestControls::awaitingConfirmation().size(), 1u);
}

TEST_F(PaymentQueueTest, OpeningRemovesWhatInterruptedWritesLeftAndKeepsEveryFinishedFile) {
    // One purchase kept in the receipt and finished; one still unfinished in the queue file.
    auto finisher = std::make_shared<RecordingObserver>();
    // finisher finishes QVP_61 and is then removed. QVP_600 is then confirmed with no observer to
    // finish it, so it stays unfinished.
    finisher->finishes = true;
    queue().addTransactionObserver(finisher);
    StoreTestControls::confirm(buy("QVP_61"));
    runUntilIdle();
    queue().removeTransactionObserver(finisher.get());
    StoreTestControls::confirm(buy("QVP_600"));
    runUntilIdle();
    // These are the bytes of both files before the restart, kept to show that opening rewrites
    // neither.
    const auto receiptBefore = foundation::FileUtil::readFile(store::AppReceipt::path());
    const auto journalBefore = foundation::FileUtil::readFile(journalPath());
    ASSERT_TRUE(receiptBefore && journalBefore);

    // What the app left when it ended inside a write, and names that only look alike.
    const std::string receiptName = store::AppReceipt::path().substr(dir.file("store/").size());
    // The names to be removed have the form "." plus the queue or receipt file name plus ".tmp-"
    // and six letters or digits. The kept names have a longer or empty suffix, another file's
    // name, or a .corrupt suffix.
    const std::vector<std::string> leftovers = {".transactions.json.tmp-a1B2c3", ".transactions.json.tmp-ZZZZZZ",
                                                "." + receiptName + ".tmp-x9y8z7"};
    const std::vector<std::string> kept = {"transactions.json.corrupt", ".transactions.json.tmp-toolong1",
                                           ".transactions.json.tmp-", ".other.json.tmp-a1B2c3"};
    for (const auto& name : leftovers) dir.write("store/" + name, "half a write");
    for (const auto& name : kept) dir.write("store/" + name, "not ours to remove");

    StoreTestControls::restart();
    EXPECT_EQ(describeUnfinished(), "QVP_600:purchased");
    for (const auto& name : leftovers) EXPECT_FALSE(foundation::FileUtil::exists(dir.file("store/" + name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(foundation::FileUtil::exists(dir.file("store/" + name))) << name;
    EXPECT_EQ(foundation::FileUtil::readFile(store::AppReceipt::path()), receiptBefore);
    EXPECT_EQ(foundation::FileUtil::readFile(journalPath()), journalBefore);
    const auto receipt = StoreTestControls::readReceipt();
    ASSERT_TRUE(receipt);
    // Both purchases are in the receipt, the unfinished one included.
    EXPECT_EQ(receipt->entries.size(), 2u);
}
