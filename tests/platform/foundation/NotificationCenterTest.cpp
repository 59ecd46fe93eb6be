/*
 * Exercises NotificationCenter through its public calls. Observers register by name, where an
 * empty name matches every name, and may also be bound to a sender or to a shared owner. A post
 * delivers a Notification to the matching observers in registration order. Each test checks one
 * rule of delivery or lifetime: what a notification carries; observers added, removed or losing
 * their owner in the middle of a post; nested posts; and how ObservationToken ends a registration.
 * Name-only registrations last while their token is held. Owner-bound ones last while their owner
 * lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::ObservationToken;

namespace {

// A typed object to post and read back through objectAs<Payload>.
struct Payload {
    int value = 0;
};
// An unrelated type, used to check that objectAs of the wrong type yields nullptr.
struct Other {};

// An observer object whose destruction is recorded outside it, so a test can tell whether it
// was called after it died.
struct Owner {
    explicit Owner(bool* destroyedFlag) : destroyed(destroyedFlag) {}
    ~Owner() { *destroyed = true; }
    // Points at a flag in the test's frame, so the flag outlives the Owner it reports on.
    bool* destroyed;
    // Bumped through a raw pointer by callbacks, so a call after destruction would write to freed
    // memory.
    int calls = 0;
};

}  // namespace

TEST(NotificationCenterTest, DeliversToMatchingObserversInRegistrationOrder) {
    NotificationCenter center;
    int s1 = 0;
    int s2 = 0;
    std::vector<std::string> log;
    // Builds a callback that logs tag:name, so the log shows which observers ran and in what
    // order.
    auto record = [&log](std::string tag) {
        return [&log, tag](const Notification& n) { log.push_back(tag + ":" + n.name()); };
    };
    auto a = center.addObserver("n", record("A"));
    // Bound to &s1: only a post with exactly that sender reaches B.
    auto b = center.addObserver("n", &s1, record("B"));
    auto c = center.addObserver("", record("C"));  // every name
    auto d = center.addObserver("other", record("D"));
    // E comes after the unrelated C and D, so its place at the end of each expected list shows
    // that delivery follows registration order and does not group by name.
    auto e = center.addObserver("n", record("E"));

    struct Case {
        std::string name;
        const void* sender;
        std::vector<std::string> expected;
    };
    // For n with &s1, A, B, C and E run. With nullptr or &s2, B is skipped. A post of other
    // reaches only C and D.
    const std::vector<Case> cases = {
        {"n", &s1, {"A:n", "B:n", "C:n", "E:n"}},
        {"n", nullptr, {"A:n", "C:n", "E:n"}},  // a sender-bound observer needs that sender
        {"n", &s2, {"A:n", "C:n", "E:n"}},
        {"other", &s2, {"C:other", "D:other"}},
        {"unknown", nullptr, {"C:unknown"}},
    };
    for (const auto& tc : cases) {
        log.clear();
        center.post(tc.name, nullptr, tc.sender);
        EXPECT_EQ(log, tc.expected) << tc.name;
    }
    // Posting removes nothing: all five registrations survive the five posts.
    EXPECT_EQ(center.observerCount(), 5u);
}

TEST(NotificationCenterTest, CarriesTypedObjectSenderAndUserInfo) {
    NotificationCenter center;
    std::optional<Notification> seen;
    // Copies the Notification out, so its fields are checked after post has returned.
    auto token = center.addObserver("n", [&](const Notification& n) { seen = n; });

    auto payload = std::make_shared<Payload>();
    payload->value = 7;
    // Posts a shared Payload as the object, with no sender and a JSON object as userInfo.
    center.post("n", payload, nullptr, nlohmann::json{{"key", "v"}, {"count", 2}});
    ASSERT_TRUE(seen);
    ASSERT_NE(seen->objectAs<Payload>(), nullptr);
    EXPECT_EQ(seen->objectAs<Payload>()->value, 7);
    EXPECT_EQ(seen->objectAs<Other>(), nullptr);  // wrong type: nullptr, not a bad cast
    // An object posted with its own type does not read as void; only one posted as
    // shared_ptr<void> does, as the last case shows.
    EXPECT_EQ(seen->objectAs<void>(), nullptr);
    EXPECT_EQ(seen->sender(), payload.get());  // the object is the sender when none is given
    EXPECT_EQ(seen->userInfo()["key"], "v");
    EXPECT_EQ(seen->userInfo()["count"], 2);

    int sender = 0;
    seen.reset();
    // With no object and no userInfo, object is null and userInfo is an empty JSON object rather
    // than JSON null.
    center.post("n", nullptr, &sender);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->object(), nullptr);
    EXPECT_EQ(seen->objectAs<Payload>(), nullptr);
    EXPECT_EQ(seen->sender(), &sender);
    EXPECT_TRUE(seen->userInfo().is_object());
    EXPECT_TRUE(seen->userInfo().empty());

    // An explicit sender wins over the object's address; an untyped object reads as void only.
    seen.reset();
    // Converting to shared_ptr<void> drops the static type, so objectAs<Payload> can no longer
    // match it.
    std::shared_ptr<void> untyped = std::make_shared<Payload>();
    center.post("n", untyped, &sender);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->sender(), &sender);
    EXPECT_EQ(seen->objectAs<Payload>(), nullptr);
    EXPECT_EQ(seen->objectAs<void>(), untyped);
}

TEST(NotificationCenterTest, ObserverRemovedDuringPostIsSkippedIfNotYetCalled) {
    NotificationCenter center;
    std::vector<std::string> log;
    // Declared before the lambdas that capture them by reference, so the self callback can reach
    // tokens assigned later.
    ObservationToken self;
    ObservationToken later;
    ObservationToken earlier =
        center.addObserver("n", [&](const Notification&) { log.push_back("earlier"); });
    self = center.addObserver("n", [&](const Notification&) {
        log.push_back("self");
        self.remove();     // removes itself while running
        later.remove();    // and an observer that has not been reached yet
        earlier.remove();  // and one already called
    });
    later = center.addObserver("n", [&](const Notification&) { log.push_back("later"); });
    auto last = center.addObserver("n", [&](const Notification&) { log.push_back("last"); });

    // earlier has already run when self removes it, later is removed before its turn and is
    // skipped, and last still runs.
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"earlier", "self", "last"}));
    log.clear();
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"last"}));
    // Only last remains; the other three were removed during the first post.
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenterTest, OwnerFreedDuringPostIsNeverCalled) {
    NotificationCenter center;
    bool destroyed = false;
    bool calledAfterDestruction = false;
    auto owner = std::make_shared<Owner>(&destroyed);
    Owner* raw = owner.get();

    // Registered first, so within the same post it frees the owner before the owner-bound
    // observer's turn.
    auto killer = center.addObserver("n", [&](const Notification&) { owner.reset(); });
    // The returned token is discarded; the registration lasts as long as owner. The centre must
    // not keep owner alive, or owner.reset() would not destroy it.
    center.addObserver(owner, "n", [&, raw](const Notification&) {
        calledAfterDestruction = destroyed;
        ++raw->calls;  // would touch freed memory if the centre called a dead owner
    });
    EXPECT_EQ(center.observerCount(), 2u);

    center.post("n");
    EXPECT_TRUE(destroyed);
    // Stays false only if the owner is checked just before each call, not once when the post
    // starts.
    EXPECT_FALSE(calledAfterDestruction);
    EXPECT_EQ(center.observerCount(), 1u);  // the dead owner's entry is dropped
}

TEST(NotificationCenterTest, OwnerReleasingItselfStaysAliveUntilItsCallbackReturns) {
    NotificationCenter center;
    bool destroyed = false;
    // Starts true so the check fails if the callback never runs.
    bool destroyedInsideCallback = true;
    auto owner = std::make_shared<Owner>(&destroyed);
    Owner* raw = owner.get();
    // The centre must keep owner alive while its own callback runs; raw->calls would touch freed
    // memory otherwise.
    center.addObserver(owner, "n", [&, raw](const Notification&) {
        owner.reset();  // drops the last outside reference from inside its own callback
        destroyedInsideCallback = destroyed;
        ++raw->calls;
    });
    center.post("n");
    EXPECT_FALSE(destroyedInsideCallback);
    EXPECT_TRUE(destroyed);
    // Once the callback returned, the owner was destroyed and its registration went with it.
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenterTest, ObserverAddedDuringPostWaitsForTheNextPost) {
    NotificationCenter center;
    std::vector<std::string> log;
    std::vector<ObservationToken> added;
    // Each run of adder registers a new observer, and the tokens are kept in added so those
    // registrations stay alive.
    auto adder = center.addObserver("n", [&](const Notification&) {
        log.push_back("adder");
        added.push_back(
            center.addObserver("n", [&](const Notification&) { log.push_back("added"); }));
    });
    // The observer added during this post is not called by it.
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
    log.clear();
    // Removing adder keeps the second post from adding another, so exactly one added runs.
    adder.remove();
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

TEST(NotificationCenterTest, NestedPostIsDeliveredInsideTheOuterOne) {
    NotificationCenter center;
    std::vector<std::string> log;
    auto a = center.addObserver("outer", [&](const Notification&) {
        log.push_back("outer-1");
        // Delivered synchronously: inner finishes before the outer post reaches outer-2.
        center.post("inner");
    });
    auto b = center.addObserver("inner", [&](const Notification&) { log.push_back("inner"); });
    auto c = center.addObserver("outer", [&](const Notification&) { log.push_back("outer-2"); });
    center.post("outer");
    EXPECT_EQ(log, (std::vector<std::string>{"outer-1", "inner", "outer-2"}));
}

TEST(NotificationCenterTest, TokenRemovesOnDestructionMoveAndAssignment) {
    NotificationCenter center;
    int calls = 0;
    auto count = [&](const Notification&) { ++calls; };
    {
        auto token = center.addObserver("n", count);
        EXPECT_TRUE(token.isActive());
        center.post("n");
    }
    center.post("n");  // the token is gone
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0u);

    auto first = center.addObserver("n", count);
    // Moving transfers the registration; the moved-from token no longer holds it.
    ObservationToken moved = std::move(first);
    EXPECT_FALSE(first.isActive());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_TRUE(moved.isActive());
    calls = 0;
    center.post("n");
    EXPECT_EQ(calls, 1);

    moved = center.addObserver("n", count);  // assigning over a token ends its registration
    // The earlier registration ended on assignment, leaving only the new one.
    EXPECT_EQ(center.observerCount(), 1u);
    moved.remove();
    moved.remove();  // idempotent
    EXPECT_FALSE(moved.isActive());
    EXPECT_EQ(center.observerCount(), 0u);

    auto viaCenter = center.addObserver("n", count);
    // Removing through the centre also deactivates the token passed to it.
    center.removeObserver(viaCenter);
    EXPECT_FALSE(viaCenter.isActive());
}

TEST(NotificationCenterTest, TokenOutlivingItsCentreIsHarmless) {
    ObservationToken token;
    {
        NotificationCenter center;
        // The token outlives the centre that issued it.
        token = center.addObserver("n", [](const Notification&) {});
        EXPECT_TRUE(token.isActive());
    }
    // The token turns inactive when its centre is destroyed, and the remove that follows does
    // nothing.
    EXPECT_FALSE(token.isActive());
    token.remove();
}

TEST(NotificationCenterTest, RemovesReleaseCapturedState) {
    NotificationCenter center;
    auto captured = std::make_shared<int>(0);
    auto token = center.addObserver("n", [captured](const Notification&) {});
    // Two references: the test's own and the copy inside the registered lambda.
    EXPECT_EQ(captured.use_count(), 2);
    token.remove();
    // remove destroys the callback at once, not at some later post.
    EXPECT_EQ(captured.use_count(), 1);

    // A callback that removes itself is released once it has returned.
    ObservationToken self;
    // This lambda also holds captured; after it removes itself it is released once it returns,
    // bringing the count back to 1.
    self = center.addObserver("n", [captured, &self](const Notification&) { self.remove(); });
    center.post("n");
    EXPECT_EQ(captured.use_count(), 1);
}

TEST(NotificationCenterTest, RemovesOwnerBoundObserversByOwnerNameAndSender) {
    NotificationCenter center;
    int s1 = 0;
    int s2 = 0;
    auto owner = std::make_shared<int>(0);
    auto otherOwner = std::make_shared<int>(0);
    std::vector<std::string> log;
    auto record = [&log](std::string tag) {
        return [&log, tag](const Notification&) { log.push_back(tag); };
    };
    center.addObserver(owner, "a", &s1, record("a/s1"));
    center.addObserver(owner, "a", &s2, record("a/s2"));
    center.addObserver(owner, "b", record("b"));
    center.addObserver(otherOwner, "a", record("other"));

    auto postAll = [&] {
        log.clear();
        center.post("a", nullptr, &s1);
        center.post("a", nullptr, &s2);
        center.post("b");
        return log;
    };
    // Posts go a with &s1, a with &s2, then b. other has no sender binding, so it hears both a
    // posts.
    EXPECT_EQ(postAll(), (std::vector<std::string>{"a/s1", "other", "a/s2", "other", "b"}));

    // Removes only the entry that matches owner, name a and sender &s1.
    center.removeObserver(owner, "a", &s1);
    EXPECT_EQ(postAll(), (std::vector<std::string>{"other", "a/s2", "other", "b"}));

    std::weak_ptr<int> weakOwner = owner;  // any pointer sharing ownership identifies the owner
    // With no sender given, every a entry of owner goes.
    center.removeObserver(weakOwner, "a");
    EXPECT_EQ(postAll(), (std::vector<std::string>{"other", "other", "b"}));

    // Naming only the owner removes all of its remaining registrations and leaves otherOwner's.
    center.removeObserver(owner);
    EXPECT_EQ(postAll(), (std::vector<std::string>{"other", "other"}));
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenterTest, DefaultCenterIsOneInstance) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    // defaultCenter returns one process-wide instance, so a name unique to this test keeps other
    // observers out.
    auto token = NotificationCenter::defaultCenter().addObserver(
        "NotificationCenterTest.default", [&](const Notification&) { ++calls; });
    NotificationCenter::defaultCenter().post("NotificationCenterTest.default");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, ObserversOfOwnersThatDiedUnheardAreReleasedAsTheCentreGrows) {
    NotificationCenter center;
    auto captured = std::make_shared<int>(0);
    {
        auto owner = std::make_shared<int>(0);
        // The callback holds captured, and the owner dies at the end of the block with no post of
        // never.posted ever made.
        center.addObserver(owner, "never.posted", [captured](const Notification&) {});
    }
    // observerCount already leaves out the dead owner's entry, even while its callback is still
    // held.
    EXPECT_EQ(center.observerCount(), 0u);
    // No post of its name ever comes; registrations elsewhere still reclaim its callback.
    std::vector<ObservationToken> others;
    // Stops as soon as the callback is released, after at most 200 registrations. The test relies
    // on the centre purging dead entries at some point while it grows, not on an exact count.
    for (int i = 0; i < 200 && captured.use_count() > 1; ++i) {
        others.push_back(center.addObserver("other." + std::to_string(i), [](const Notification&) {}));
    }
    EXPECT_EQ(captured.use_count(), 1);
    // After the purge, only the live registrations made here are counted.
    EXPECT_EQ(center.observerCount(), others.size());
}
