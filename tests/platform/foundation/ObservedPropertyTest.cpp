/*
 * Tests ObservedProperty<double>. set stores a value and, only when the value differs by ==, calls
 * each observer with the old and new values in registration order. Each observer is tied to a
 * shared owner and ends when that owner dies or when removeObserver names it. Heard turns each
 * call into a line such as a:0->77.75, so the tests compare order and values as strings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ObservedProperty.h"

using foundation::ObservedProperty;

namespace {

// "tag:old->new" for each change an observer heard.
struct Heard {
    std::vector<std::string> lines;
    // The returned callback captures this, so the Heard object must outlive every property that
    // calls it.
    auto as(std::string tag) {
        return [this, tag](const double& old, const double& now) {
            lines.push_back(tag + ":" + fmt(old) + "->" + fmt(now));
        };
    }
    // Trims to_string's six decimals: 77.750000 becomes 77.75, and 0.000000 becomes 0. after
    // stripping zeros, then 0 once the trailing point goes.
    static std::string fmt(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace

TEST(ObservedPropertyTest, TellsObserversOfChangesOnlyInRegistrationOrder) {
    ObservedProperty<double> width(0);
    Heard heard;
    auto a = std::make_shared<int>(0);
    auto b = std::make_shared<int>(0);
    width.addObserver(a, heard.as("a"));
    width.addObserver(b, heard.as("b"));

    struct Step {
        double value;
        bool changes;
        std::vector<std::string> heard;
    };
    const std::vector<Step> steps = {
        {77.75, true, {"a:0->77.75", "b:0->77.75"}},
        {77.75, false, {}},  // the same value again: nobody hears
        {0, true, {"a:77.75->0", "b:77.75->0"}},
        {-0.0, false, {}},  // equal by ==
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.value);
        heard.lines.clear();
        EXPECT_EQ(width.set(step.value), step.changes);
        EXPECT_EQ(heard.lines, step.heard);
        EXPECT_EQ(width.get(), step.value);
    }
    EXPECT_EQ(width.observerCount(), 2u);
}

TEST(ObservedPropertyTest, AnObserverEndsWithItsOwnerOrWhenRemoved) {
    ObservedProperty<double> offset;
    Heard heard;
    auto kept = std::make_shared<int>(0);
    auto dying = std::make_shared<int>(0);
    auto removed = std::make_shared<int>(0);
    offset.addObserver(kept, heard.as("kept"));
    offset.addObserver(dying, heard.as("dying"));
    offset.addObserver(removed, heard.as("removed"));
    offset.addObserver(removed, heard.as("removed-2"));
    // The temporary owner dies at the end of this statement, so its entry is never counted.
    offset.addObserver(std::make_shared<int>(0), heard.as("never"));  // owner already gone
    offset.addObserver(kept, {});                                     // nothing to call
    // Four entries: kept, dying and the two under removed. The expired owner and the empty
    // callback are not counted.
    EXPECT_EQ(offset.observerCount(), 4u);

    dying.reset();
    std::weak_ptr<int> sameOwner = removed;  // any pointer sharing ownership names the owner
    // Removes both entries registered under removed.
    offset.removeObserver(sameOwner);
    offset.set(1);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"kept:0->1"});
    // dying's entry was dropped once its owner died, leaving only kept.
    EXPECT_EQ(offset.observerCount(), 1u);
}

TEST(ObservedPropertyTest, ChangesDuringANotificationFollowTheSnapshotRules) {
    struct Holder {
        ObservedProperty<double> value{0};
    };
    // Held through unique_ptr so an observer can destroy the property in the middle of a
    // notification.
    auto holder = std::make_unique<Holder>();
    Heard heard;
    auto first = std::make_shared<int>(0);
    auto killed = std::make_shared<int>(0);
    auto releasesItself = std::make_shared<int>(0);
    auto last = std::make_shared<int>(0);
    auto late = std::make_shared<int>(0);
    std::weak_ptr<int> weakSelfReleasing = releasesItself;
    bool aliveInOwnCallback = false;

    holder->value.addObserver(first, [&](const double& old, const double& now) {
        heard.as("first")(old, now);
        if (now == 1) {
            killed.reset();        // dies before its turn
            holder->value.set(2);  // told at once, to everyone
            holder->value.addObserver(late, heard.as("late"));  // not told of 0 -> 1
        }
    });
    holder->value.addObserver(killed, heard.as("killed"));
    holder->value.addObserver(releasesItself, [&](const double& old, const double& now) {
        releasesItself.reset();
        aliveInOwnCallback = !weakSelfReleasing.expired();
        heard.as("self")(old, now);
    });
    holder->value.addObserver(last, [&](const double& old, const double& now) {
        heard.as("last")(old, now);
        if (now == 3) holder.reset();  // the property itself goes
    });

    // set(1) tells first 0->1. first kills killed, then set(2) tells first, self and last 1->2 at
    // once, and only then adds late. The outer round then goes on: killed and self are dead and
    // late was added during the round, so only last hears 0->1.
    holder->value.set(1);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"first:0->1", "first:1->2", "self:1->2", "last:1->2",
                                                     "last:0->1"}));
    // The owner that released itself was kept alive until its callback returned.
    EXPECT_TRUE(aliveInOwnCallback);
    EXPECT_TRUE(weakSelfReleasing.expired());

    heard.lines.clear();
    // A second entry under first, placed after last and late.
    holder->value.addObserver(first, heard.as("after"));
    // Order is now first, last, late, after. last destroys holder on 3, yet late and after are
    // still told of the change.
    holder->value.set(3);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"first:2->3", "last:2->3", "late:2->3", "after:2->3"}));
}
