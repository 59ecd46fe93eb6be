#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/Object.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakList.h"
#include "support/MainLoopFixture.h"

using foundation::Object;
using foundation::RunLoop;
using foundation::WeakList;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> gEvents;

class BaseScreen : public Object {
public:
    ~BaseScreen() override { gEvents.push_back("~BaseScreen"); }

protected:
    void teardown() override {
        // Runs before any destructor: the derived part answers virtual calls.
        gEvents.push_back("teardown sees " + name() +
                          " expired=" + (weakSelf().expired() ? "yes" : "no"));
    }
    virtual std::string name() const { return "base"; }
};

class RoomScreen : public BaseScreen {
    friend class foundation::Object;  // private constructor: only create() makes one

public:
    ~RoomScreen() override { gEvents.push_back("~RoomScreen"); }
    std::weak_ptr<RoomScreen> selfSeenAtCreate;
    std::string title;

private:
    explicit RoomScreen(std::string t) : title(std::move(t)) {}
    void didCreate() override { selfSeenAtCreate = weakSelf<RoomScreen>(); }
    std::string name() const override { return "room " + title; }
};

class ObjectTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        gEvents.clear();
    }
};

TEST_F(ObjectTest, TeardownRunsWithTheWholeObjectAliveBeforeDestructors) {
    auto screen = Object::create<RoomScreen>("live");
    EXPECT_EQ(screen->title, "live");
    EXPECT_EQ(screen->selfSeenAtCreate.lock(), screen);
    EXPECT_EQ(screen->sharedSelf<RoomScreen>(), screen);
    screen.reset();
    EXPECT_THAT(gEvents,
                ElementsAre("teardown sees room live expired=yes", "~RoomScreen", "~BaseScreen"));
}

TEST_F(ObjectTest, DeferredReleaseKeepsAReplacedObjectUntilItsCallbackReturns) {
    // A root screen replaced from inside its own callback.
    std::shared_ptr<RoomScreen> root = Object::create<RoomScreen>("old");
    std::weak_ptr<RoomScreen> weakOld = root;
    bool titleReadableAfterReplace = false;
    loop().post([&] {
        RoomScreen* self = root.get();
        loop().deferRelease(std::move(root));
        root = Object::create<RoomScreen>("new");
        titleReadableAfterReplace = self->title == "old" && gEvents.empty();
    });
    runUntilIdle();
    EXPECT_TRUE(titleReadableAfterReplace);
    EXPECT_TRUE(weakOld.expired());
    EXPECT_THAT(gEvents,
                ElementsAre("teardown sees room old expired=yes", "~RoomScreen", "~BaseScreen"));
}

struct Listener {
    explicit Listener(int i) : id(i) {}
    int id;
};

TEST_F(ObjectTest, WeakListIteratesLiveEntriesOnASnapshot) {
    WeakList<Listener> list;
    auto a = std::make_shared<Listener>(1);
    auto b = std::make_shared<Listener>(2);
    auto c = std::make_shared<Listener>(3);
    EXPECT_TRUE(list.add(a));
    EXPECT_TRUE(list.add(b));
    EXPECT_TRUE(list.add(c));
    EXPECT_FALSE(list.add(a));  // no duplicates
    EXPECT_FALSE(list.add(nullptr));
    EXPECT_EQ(list.liveCount(), 3u);

    // Entries removed or freed during an iteration do not disturb it.
    std::vector<int> seen;
    list.forEach([&](Listener& l) {
        seen.push_back(l.id);
        if (l.id == 1) {
            list.remove(c.get());
            b.reset();
        }
    });
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));  // the snapshot still held them
    EXPECT_FALSE(list.contains(c.get()));
    EXPECT_EQ(list.liveCount(), 1u);  // b is gone

    auto d = std::make_shared<Listener>(4);
    list.add(d);  // compacts on insert
    std::vector<int> after;
    for (auto& l : list.snapshot()) after.push_back(l->id);
    EXPECT_THAT(after, ElementsAre(1, 4));
    EXPECT_FALSE(list.remove(c.get()));
    list.clear();
    EXPECT_TRUE(list.empty());
}

}  // namespace

namespace {

// A screen with reply handlers of several shapes.
class ReplyScreen : public Object {
public:
    std::vector<std::string> heard;
    void onLoaded(const std::string& name, int count) { heard.push_back(name + ":" + std::to_string(count)); }
    void onMoved(std::unique_ptr<int> value) { heard.push_back("moved " + std::to_string(*value)); }
    int onAsked() const {
        ++asked;
        return 7;
    }
    mutable int asked = 0;
};

// A screen that asks for a weak reference to itself in its constructor,
// before any owner exists, or (as it should) in didCreate.
class EagerScreen : public Object {
public:
    enum class Asks { WeakSelfInConstructor, WeaklyInConstructor, WeaklyInDidCreate };
    explicit EagerScreen(Asks asks) : asks_(asks) {
        if (asks == Asks::WeakSelfInConstructor) self = weakSelf<EagerScreen>();
        if (asks == Asks::WeaklyInConstructor) onReply = weakly(&EagerScreen::reply);
    }
    void reply() { ++replies; }
    std::weak_ptr<EagerScreen> self;
    std::function<void()> onReply;
    int replies = 0;

protected:
    void didCreate() override {
        if (asks_ == Asks::WeaklyInDidCreate) onReply = weakly(&EagerScreen::reply);
    }

private:
    Asks asks_;
};

}  // namespace

TEST_F(ObjectTest, WeaklyRunsTheMethodWhileTheObjectLivesAndNothingOnceItIsGone) {
    auto screen = Object::create<ReplyScreen>();
    std::function<void(const std::string&, int)> loaded = screen->weakly(&ReplyScreen::onLoaded);
    std::function<void(std::unique_ptr<int>)> moved;
    auto movedOnce = screen->weakly(&ReplyScreen::onMoved);
    auto asked = screen->weakly(&ReplyScreen::onAsked);

    loaded("rooms", 3);
    movedOnce(std::make_unique<int>(5));
    asked();
    EXPECT_THAT(screen->heard, ElementsAre("rooms:3", "moved 5"));
    EXPECT_EQ(screen->asked, 1);

    // The callables hold the screen weakly: it goes with its last owner, and
    // later calls (arguments and all) do nothing.
    std::weak_ptr<ReplyScreen> weak = screen;
    screen.reset();
    EXPECT_TRUE(weak.expired());
    loaded("late", 1);
    movedOnce(std::make_unique<int>(6));
    asked();
}

TEST_F(ObjectTest, WeaklyPassesBoundLeadingArgumentsBeforeTheCallersOnes) {
    auto screen = Object::create<ReplyScreen>();
    // One bound of two: the callable takes the rest, with the method's own parameter types.
    std::function<void(int)> page = screen->weakly(&ReplyScreen::onLoaded, std::string("page"));
    // All bound; a bound value is copied for each call, so the callable can run again.
    auto again = screen->weakly(&ReplyScreen::onLoaded, std::string("again"), 2);
    static_assert(std::is_invocable_v<decltype(again)>);
    static_assert(!std::is_invocable_v<decltype(again), int>);
    page(1);
    page(2);
    again();
    again();
    EXPECT_THAT(screen->heard, ElementsAre("page:1", "page:2", "again:2", "again:2"));

    // The bound values go with the callable; the screen is still held weakly.
    std::weak_ptr<ReplyScreen> weak = screen;
    screen.reset();
    EXPECT_TRUE(weak.expired());
    page(3);
    again();
}

TEST_F(ObjectTest, WeakSelfOfAClassTheObjectIsNotFailsInDebugBuilds) {
    auto screen = Object::create<ReplyScreen>();
    EXPECT_DEBUG_DEATH(screen->weakSelf<RoomScreen>(), "not a T");
    EXPECT_EQ(screen->weakSelf<Object>().lock(), screen);
}

TEST_F(ObjectTest, WeakReferencesAskedForBeforeTheObjectIsOwnedFailInDebugBuilds) {
    using Asks = EagerScreen::Asks;
    for (const Asks asks : {Asks::WeakSelfInConstructor, Asks::WeaklyInConstructor}) {
        SCOPED_TRACE(static_cast<int>(asks));
        EXPECT_DEBUG_DEATH(Object::create<EagerScreen>(asks), "not owned yet");
    }
    // Once owned (didCreate on), the callback reaches the object.
    auto screen = Object::create<EagerScreen>(Asks::WeaklyInDidCreate);
    screen->onReply();
    EXPECT_EQ(screen->replies, 1);
}
