/*
 * Tests AppDelegate::pushLiveRoom and the screen lookup it depends on, with RoomEntrySeam hooks
 * standing in for the room module. SetUp replaces the entry hook with a lambda that records each
 * request in entries_. It also replaces the viewer probe with a lookup in viewerRooms_, so a
 * screen counts as a viewer only when pushViewer registered it. The window holds a tab bar whose
 * first tab is the nav_ stack rooted at home_. Tests push screens onto nav_, then check whether
 * the delegate pops the viewer, shows an alert, or asks for entry, finishing transitions before
 * each assertion.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegateFixture.h"
#include "im/TextElem.h"
#include "support/TransitionDriver.h"
#include "support/WidgetFinder.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

namespace {

using qvtest::TransitionDriver;
using qvtest::WidgetFinder;

// What the room entry module was asked to do.
struct Entry {
    // The room details handed to the entry hook, checked field by field against the notice.
    live::LiveInfo info;
    // Text passed to the hook alongside the room; one test pins its exact value.
    std::string waitingText;
    // True only when the hook's optional EnterChannelModel held a value; the notice path here
    // passes none.
    bool hadRequest = false;
};

class AppDelegateRoomEntryTest : public apptest::AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        // Installed after the base SetUp, so every pushLiveRoom call in a test lands in entries_;
        // the last test calls reset to remove it again.
        shell::RoomEntrySeam::setEnterChannel([this](const live::LiveInfo& info, const std::string& text,
                                                     const std::optional<live::EnterChannelModel>& request) {
            entries_.push_back({info, text, request.has_value()});
        });
        // The probe answers by the screen's address: a screen made by pushViewer maps to its
        // stored room id, which may itself be empty, and any other screen gives nullopt.
        shell::RoomEntrySeam::setViewerScreenProbe(
            [this](const std::shared_ptr<ui::ViewController>& screen)
                -> std::optional<shell::RoomEntrySeam::ViewerScreen> {
                auto it = viewerRooms_.find(screen.get());
                if (it == viewerRooms_.end()) return std::nullopt;
                return shell::RoomEntrySeam::ViewerScreen{it->second};
            });
        // A tab bar whose selected tab is a navigation stack: home, then a viewer screen.
        home_ = probe("home");
        nav_ = ui::NavigationController::make(home_);
        auto tabs = ui::TabBarController::make();
        // The first tab, nav_, is the one the delegate must descend into; the second tab only
        // makes the tab bar hold more than one stack.
        tabs->setViewControllers({nav_, probe("mine")});
        appWindow()->setRootViewController(tabs);
        // Lets the new root finish appearing before a test starts pushing onto nav_.
        runUntilIdle();
    }

    // Records the room id before the push, so the probe already knows the screen when the delegate
    // inspects it; an empty optional models a viewer showing no room.
    std::shared_ptr<ui::ViewController> pushViewer(std::optional<std::string> roomId) {
        auto viewer = probe("viewer");
        viewerRooms_[viewer.get()] = std::move(roomId);
        nav_->pushViewController(viewer, false);
        // Fails the calling test if a transition is left running, so the caller can rely on the
        // viewer being on top.
        EXPECT_TRUE(TransitionDriver::finishAll());
        return viewer;
    }

    // Only roomId and rewardSource vary; groupId follows the room, so "r1" gives "group-r1". sName
    // is set apart from rName so a test can tell which of the two names the entry reads.
    static shell::SystemNotiModel orderAccepted(std::optional<std::string> rewardSource,
                                                const std::string& roomId = "r1") {
        shell::SystemNotiModel m;
        m.mType = "7";
        m.content.roomId = roomId;
        m.content.rewardSource = std::move(rewardSource);
        m.content.rAvatar = "http://127.0.0.1/host.png";
        m.content.rName = "主播";
        m.content.rUserId = "host-1";
        m.content.taskId = "task-9";
        m.content.groupId = "group-" + roomId;
        m.content.sName = "not the host";
        return m;
    }

    std::vector<Entry> entries_;
    // Keys are raw addresses of screens made by pushViewer; nav_ keeps those screens alive, so a
    // key does not outlive its screen during a test.
    std::map<const ui::ViewController*, std::optional<std::string>> viewerRooms_;
    std::shared_ptr<ui::ViewController> home_;
    std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(AppDelegateRoomEntryTest, TheVisibleScreenIsFoundThroughTabsAndStacks) {
    auto viewer = pushViewer("r1");
    // The lookup goes from the window root through the selected tab to the top of its stack; a
    // fresh delegate with no window finds nothing.
    EXPECT_EQ(delegate_->currentViewController(), viewer);
    EXPECT_EQ(shell::AppDelegate::make()->currentViewController(), nullptr) << "no window";
}

TEST_F(AppDelegateRoomEntryTest, AViewerCoveredByAPresentedScreenIsNeitherVisibleNorPopped) {
    auto viewer = pushViewer("r2");
    // A screen presented from the viewer is hosted by the tab bar and covers the whole stack.
    auto modal = probe("signIn");
    viewer->presentViewController(modal, false);
    ASSERT_TRUE(TransitionDriver::finishAll());
    EXPECT_EQ(delegate_->currentViewController(), modal);

    // The notice is for r1 and the hidden viewer shows r2, but the visible screen is the modal,
    // which the probe does not know, so the delegate enters without popping.
    delegate_->pushLiveRoom(orderAccepted("1", "r1"));
    EXPECT_TRUE(TransitionDriver::finishAll());
    EXPECT_EQ(nav_->topViewController(), viewer) << "the hidden viewer stays";
    // The modal is still presented from the tab bar at the window root, so entering did not
    // dismiss it.
    EXPECT_EQ(modal->presentingViewController(), appWindow()->rootViewController());
    ASSERT_EQ(entries_.size(), 1u);
    EXPECT_EQ(entries_[0].info.roomId, "r1");
}

TEST_F(AppDelegateRoomEntryTest, SameRoomOnlyTellsTheViewer) {
    struct Case {
        std::optional<std::string> rewardSource;
        const char* message;
    };
    // Only rewardSource "1" selects the bounty text; "2", a missing source and "11" all get the
    // order text, so the choice is an exact match on "1" rather than a prefix.
    const std::vector<Case> cases = {
        {"1", shell::AppDelegate::kBountyTakenHereText},
        {"2", shell::AppDelegate::kOrderTakenHereText},
        {std::nullopt, shell::AppDelegate::kOrderTakenHereText},
        {"11", shell::AppDelegate::kOrderTakenHereText},
    };
    auto viewer = pushViewer("r1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewardSource.value_or("(none)"));
        // The notice is for the room the viewer already shows, so the delegate answers with a
        // one-button alert and never calls the entry hook.
        delegate_->pushLiveRoom(orderAccepted(c.rewardSource, "r1"));
        auto alert = WidgetFinder::currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), c.message);
        ASSERT_EQ(alert->numberOfButtons(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "好的");
        // Tapping the only button dismisses the alert, so each case finds only its own alert.
        ASSERT_TRUE(WidgetFinder::tapAlertButton(0));
        EXPECT_TRUE(TransitionDriver::finishAll());
        EXPECT_EQ(nav_->topViewController(), viewer);
    }
    // Across all four cases the entry hook was never reached.
    EXPECT_TRUE(entries_.empty());
}

TEST_F(AppDelegateRoomEntryTest, AnotherRoomLeavesTheViewerThenEnters) {
    // One pass uses a viewer on another room and one uses a viewer whose probe gives no room id;
    // both are handled as "another room".
    for (std::optional<std::string> shown : {std::optional<std::string>("r2"), std::optional<std::string>()}) {
        SCOPED_TRACE(shown.value_or("viewer without a room"));
        // The fixture persists across the loop, so entries from the previous pass are dropped
        // first.
        entries_.clear();
        // Pushes onto home_ alone, because the previous pass popped its viewer before entering.
        pushViewer(shown);
        delegate_->pushLiveRoom(orderAccepted("1", "r1"));
        EXPECT_TRUE(TransitionDriver::finishAll());
        // The viewer was popped back to home_ before the hook ran, and no alert was shown.
        EXPECT_EQ(nav_->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{home_}));
        EXPECT_FALSE(WidgetFinder::currentAlert());
        ASSERT_EQ(entries_.size(), 1u);
        const auto& e = entries_[0];
        EXPECT_EQ(e.info.roomId, "r1");
        // Avatar, name and user id come from the notice's r-prefixed fields, not from sName.
        EXPECT_EQ(e.info.avatar, "http://127.0.0.1/host.png");
        EXPECT_EQ(e.info.name, "主播");
        EXPECT_EQ(e.info.userId, "host-1");
        EXPECT_EQ(e.info.taskId, "task-9");
        EXPECT_EQ(e.info.groupId, "group-r1");
        // The waiting text is fixed and does not depend on rewardSource.
        EXPECT_EQ(e.waitingText, "提示：您的订单已有主播接单，请稍后，马上进入直播间");
        EXPECT_FALSE(e.hadRequest);
    }
}

TEST_F(AppDelegateRoomEntryTest, AnyOtherScreenEntersWithoutPopping) {
    auto other = probe("other");
    // A screen not registered through pushViewer, so the probe reports it as no viewer.
    nav_->pushViewController(other, false);
    ASSERT_TRUE(TransitionDriver::finishAll());

    delegate_->pushLiveRoom(orderAccepted(std::nullopt, "r5"));
    EXPECT_TRUE(TransitionDriver::finishAll());
    // A non-viewer screen stays on top and the delegate enters directly.
    EXPECT_EQ(nav_->topViewController(), other);
    ASSERT_EQ(entries_.size(), 1u);
    EXPECT_EQ(entries_[0].info.roomId, "r5");
}

TEST_F(AppDelegateRoomEntryTest, AnOrderAcceptedNoticeFromTheServerEntersTheRoom) {
    // The system notice arrives through the IM listener, which needs an IM login first.
    ASSERT_TRUE(loginToIm());
    auto m = im::Message::make();
    // A C2C text from kSystemSender whose JSON carries mType "7" is parsed into the same notice
    // pushLiveRoom takes. rewardSource is absent here, and the fields it holds still reach
    // LiveInfo.
    m->setSender(shell::AppDelegate::kSystemSender);
    m->setConversation(im::Conversation::make(im::ConversationType::C2C, "syslogic"));
    m->addElem(im::TextElem::make(
        R"({"mType":"7","content":{"roomId":"r8","rName":"阿明","rUserId":"h8","groupId":"g8","taskId":"t8"}})"));
    delegate_->onNewMessage({m});
    ASSERT_EQ(entries_.size(), 1u);
    EXPECT_EQ(entries_[0].info.roomId, "r8");
    EXPECT_EQ(entries_[0].info.groupId, "g8");
    EXPECT_EQ(entries_[0].info.userId, "h8");
}

TEST_F(AppDelegateRoomEntryTest, WithoutTheRoomModuleNothingHappensButALine) {
    // Removes both hooks, so pushLiveRoom finds no room module: it only logs a line, shows no
    // alert and enters nothing.
    shell::RoomEntrySeam::reset();
    delegate_->pushLiveRoom(orderAccepted("1", "r1"));
    EXPECT_TRUE(logged("no room entry module"));
    EXPECT_FALSE(WidgetFinder::currentAlert());
}

}  // namespace
