// The follow screen: which list loads when, the cross-fade, which list a row tap reads, the
// pages of each list, and unfollowing by a swipe, also when a refresh overtakes the unfollow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SocialFixture.h"
#include "profile/LivingFocusCell.h"
#include "profile/MyFocusCell.h"
#include "support/RefreshDriver.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraint.h"
#include "ui/RefreshControl.h"

namespace {

using profile::MyFocusController;
using qvtest::FixtureServer;
using qvtest::ListDriver;
using socialtest::kFollowPath;
using socialtest::kListPath;

// Fixture for the follow screen, built on socialtest::SocialTest. It adds helpers to switch
// between the two lists and to unfollow through a row's swipe action.
class MyFocusTest : public socialtest::SocialTest {
protected:
    // Taps a title button and lets the cross-fade end.
    void switchTo(const std::shared_ptr<MyFocusController>& screen, bool living) {
        // Taps the title button for the chosen list.
        auto title = screen->titleView();
        ASSERT_TRUE(tap(living ? title->livingBtn() : title->allAttentionBtn()));
        // Advances 0.05 s past kFadeDuration, so callers see the cross-fade finished with final
        // alphas.
        advance(MyFocusController::kFadeDuration + 0.05);
        runUntilIdle();
    }
    // Swipes row `row` of the all list and taps its "取消关注".
    void swipeToUnfollow(const std::shared_ptr<MyFocusController>& screen, long row) {
        // swipeRow fails on a table without swipe actions. The live-now table shows this later.
        ASSERT_TRUE(ListDriver::swipeRow(screen->tableView(), ui::IndexPath::forRow(row, 0)));
        // Exactly one swipe action, titled "取消关注".
        ASSERT_EQ(screen->tableView()->swipeActionButtons().size(), 1u);
        EXPECT_EQ(screen->tableView()->swipeActionButtons()[0]->currentTitle(), "取消关注");
        ASSERT_TRUE(ListDriver::tapSwipeAction(screen->tableView(), 0));
        // Only settles after the tap. Callers await the unfollow reply themselves.
        settle();
    }
    // Lists the user ids, with "?" for an entry without one, so that a missing id shows up in
    // comparisons.
    static std::vector<std::string> names(const std::vector<profile::FocusUser>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.userId.value_or("?"));
        return out;
    }
};

// Opening loads only the live-now list. The all list loads the first time it is shown, because it
// is empty, and later switches load nothing.
TEST_F(MyFocusTest, TheFirstAppearanceLoadsOnlyTheLiveNowListAndSwitchingLoadsOnlyAnEmptyList) {
    auto screen = openFollows();
    ASSERT_TRUE(screen);
    const auto asked = requestsTo(kListPath);
    ASSERT_EQ(asked.size(), 1u);
    // The first request asks for page 1 of 20 entries with live set to "true".
    EXPECT_EQ(asked[0].body, R"({"type":"0","live":"true","personId":"10001","p":1,"size":20})");
    EXPECT_EQ(screen->currentIndex(), MyFocusController::kLivingIndex);
    EXPECT_EQ(rows(screen->livingTableView()),
              (std::vector<std::string>{"深夜电台 77人在看 上海 直播", "户外探险阿杰 486人在看 四川 成都 直播",
                                        "唱歌的猫 268人在看 上海 直播"}));
    // Live-now rows are 225 pt tall, and rows of the all list are 65 pt.
    EXPECT_EQ(screen->livingTableView()->rectForRow(ui::IndexPath::forRow(0, 0)).height(), 225);
    // The all list stays empty until it is first shown.
    EXPECT_TRUE(screen->datas().empty());
    // "直播中" starts marked.
    EXPECT_EQ(screen->titleView()->livingBtn()->layer()->borderColor(), ui::Color::white());
    EXPECT_EQ(screen->titleView()->allAttentionBtn()->layer()->borderColor(), ui::Color::clear());

    switchTo(screen, false);
    EXPECT_EQ(screen->currentIndex(), MyFocusController::kAllIndex);
    // After the fade, the hidden list sits at alpha 0 and the shown list at alpha 1.
    EXPECT_EQ(screen->livingTableView()->alpha(), 0);
    EXPECT_EQ(screen->tableView()->alpha(), 1);
    // Waits for replies to every request sent so far.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // pagesAsked lists each request as "live:page". The second request is page 1 of the all list.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"true:1", "false:1"}));
    EXPECT_EQ(screen->datas().size(), 9u);
    EXPECT_EQ(screen->tableView()->rectForRow(ui::IndexPath::forRow(0, 0)).height(), 65);

    // Both lists hold rows now: switching loads nothing.
    switchTo(screen, true);
    switchTo(screen, false);
    // Still only two list requests after switching both ways.
    EXPECT_EQ(requestsTo(kListPath).size(), 2u);

    // Coming back refreshes the list shown.
    const auto before = server.requestCount();
    // Covering and uncovering the screen refreshes only the list now shown, which is the all list,
    // from page 1.
    mineNavigation()->pushViewController(shell::MissingScreen::make("Cover"), false);
    settle();
    mineNavigation()->popViewController(false);
    settle();
    ASSERT_TRUE(awaitReplies(before + 1));
    EXPECT_EQ(pagesAsked().back(), "false:1");
}

// Holds the live-now request while the all list is asked for and answered. Each request carries
// its own live value, and each reply lands in its own list.
TEST_F(MyFocusTest, EachListAsksWithItsOwnLiveValueWhateverRunsMeanwhile) {
    // The live-now page is held by the gate while the all list is asked for and answered.
    server.replyOnce(api(kListPath), page(users(1, 2), false));
    holdReplies(kListPath, 1);
    openMine();
    ASSERT_TRUE(tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), "followButton")));
    // The live-now request is confirmed as held before the switch.
    ASSERT_TRUE(awaitHeld(kListPath, 1));
    auto screen = std::dynamic_pointer_cast<MyFocusController>(mineTop());
    ASSERT_TRUE(screen);
    // The second reply (u10 to u12) answers the all-list request.
    server.replyOnce(api(kListPath), page(users(10, 3), false));
    switchTo(screen, false);
    ASSERT_TRUE(server.waitForRequestsFor(api(kListPath), 2, kWait));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    // The live-now reply is released only after the all-list reply has been applied.
    ASSERT_TRUE(releaseInOrder({held(kListPath, 1)}));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // The late reply changes neither the order of asking nor the live value of either request.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"true:1", "false:1"}));
    EXPECT_EQ(names(screen->livingDatas()), (std::vector<std::string>{"u1", "u2"}));
    EXPECT_EQ(names(screen->datas()), (std::vector<std::string>{"u10", "u11", "u12"}));
}

// A row tap must read the entry from the list on screen. The two lists hold different users at the
// rows tapped.
TEST_F(MyFocusTest, ARowTapOpensThePageOfTheEntryOfTheVisibleList) {
    auto screen = openFollows();
    struct Case {
        bool living;
        long row;
        std::string userId;
    };
    // Row 1 of the live-now list is 20002, and row 3 of the all list is 20022.
    for (const Case& c : {Case{true, 1, "20002"}, Case{false, 3, "20022"}}) {
        SCOPED_TRACE(c.userId);
        switchTo(screen, c.living);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        auto table = c.living ? screen->livingTableView() : screen->tableView();
        const auto before = server.requestCount();
        ASSERT_TRUE(tap(table->cellForRowAtIndexPath(ui::IndexPath::forRow(c.row, 0))));
        // One request follows the tap before the user's page is checked.
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
        auto page = std::dynamic_pointer_cast<profile::OtherUserMainController>(mineTop());
        ASSERT_TRUE(page) << mineTop()->className();
        EXPECT_EQ(page->userId(), c.userId);
        // Popping back refreshes the shown list, and the next lines wait for that refresh.
        mineNavigation()->popViewController(false);
        settle();
        ASSERT_TRUE(awaitReplies(server.requestCount()));  // the appearance's refresh
        settle();
    }
}

// The live-now table offers no swipe action. In the all list a successful unfollow removes the
// row, and a refusal keeps it.
TEST_F(MyFocusTest, OnlyTheAllListUnfollowsByASwipe) {
    auto screen = openFollows();
    EXPECT_FALSE(ListDriver::swipeRow(screen->livingTableView(), ui::IndexPath::forRow(0, 0)));
    switchTo(screen, false);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    auto before = server.requestCount();
    swipeToUnfollow(screen, 1);
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    // action 0 unfollows, and targetId is the user of row 1.
    EXPECT_EQ(requestsTo(kFollowPath).back().body, R"({"targetId":"20002","action":0})");
    // Nine entries become eight, and the next user moves up into row 1.
    EXPECT_EQ(screen->datas().size(), 8u);
    EXPECT_EQ(rows(screen->tableView()).at(1), "唱歌的猫 Lv.5 唱歌给你听");
    // The unfollowed user stays in the live-now list until that list is refreshed.
    EXPECT_EQ(screen->livingDatas().size(), 3u) << "the live-now list keeps the user until its refresh";
    // Refused: the row stays.
    server.replyOnce(api(kFollowPath), fixtureReply(kFollowPath, "refused"));
    before = server.requestCount();
    swipeToUnfollow(screen, 0);
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    EXPECT_EQ(toasts(screen), std::vector<std::string>{"关注失败"});
    EXPECT_EQ(screen->datas().size(), 8u);
    // After the refused swipe, nothing is logged as "Invalid update".
    EXPECT_FALSE(logged("Invalid update"));
}

// The unfollow's reply comes after a refresh replaced the list: the user's row is found where it
// is now, or is not there any more.
TEST_F(MyFocusTest, AnUnfollowReplyAfterARefreshRemovesTheRightRowOrNone) {
    // Each case gives the all list as a refresh returns it, and the ids expected once the held
    // unfollow of u2 is answered.
    struct Case {
        const char* name;
        std::vector<std::string> refreshed;  // the all list after the refresh
        std::vector<std::string> after;      // its ids once the unfollow is answered
    };
    // In "moved down" the refresh places u2 at row 2, and it must be removed there. In "gone
    // meanwhile" u2 is already absent, so nothing is removed.
    const std::vector<Case> cases = {
        {"moved down", {users(3, 1)[0], users(1, 1)[0], users(2, 1)[0]}, {"u3", "u1"}},
        {"gone meanwhile", {users(3, 1)[0], users(1, 1)[0]}, {"u3", "u1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The live-now list gets u1 to u3 first.
        server.replyOnce(api(kListPath), page(users(1, 3), false));
        openMine();
        ASSERT_TRUE(tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), "followButton")));
        auto screen = std::dynamic_pointer_cast<MyFocusController>(mineTop());
        ASSERT_TRUE(screen);
        ASSERT_TRUE(server.waitForRequestsFor(api(kListPath), 1, kWait));
        // The live-now list is the one just asked for; the all list gets the three users too.
        server.replyOnce(api(kListPath), page(users(1, 3), false));
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        switchTo(screen, false);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        ASSERT_EQ(names(screen->datas()), (std::vector<std::string>{"u1", "u2", "u3"}));

        // The unfollow's success reply is held for 30 s, so the refresh can land before it.
        FixtureServer::Reply held = ok(R"({"status":0})");
        held.delaySeconds = 30;
        server.replyOnce(api(kFollowPath), held);
        // Row 1 is u2 in the u1, u2, u3 list.
        swipeToUnfollow(screen, 1);  // u2
        ASSERT_TRUE(server.waitForRequestsFor(api(kFollowPath), 1, kWait));
        server.replyOnce(api(kListPath), page(c.refreshed, false));
        const auto before = server.requestCount();
        // A pull to refresh on the all table while the unfollow is still pending.
        ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
        ASSERT_TRUE(server.waitForRequests(before + 1, kWait));
        // Waits until paging stops refreshing, then confirms that the new list is in place, with
        // u3 first.
        ASSERT_TRUE(loop().runUntil([&] { return !screen->paging().isRefreshing(); }, kWait));
        ASSERT_EQ(screen->datas().front().userId, "u3") << "the refresh has landed";
        // Now the unfollow reply arrives.
        server.releaseHeldReplies();
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        settle();
        // u2 is removed by identity, not by its old row 1. In "moved down" the list is u3, u1, u2,
        // where row 1 holds u1, so removing by row would give u3, u2.
        EXPECT_EQ(names(screen->datas()), c.after);
        EXPECT_EQ(rows(screen->tableView()).size(), c.after.size());
        EXPECT_FALSE(logged("Invalid update"));
        // Returns to Mine and clears the requests, so each case counts from zero.
        backToMine();
        server.clearRequests();
    }
}

// Checks what the cells of both lists show.
TEST_F(MyFocusTest, TheRowsShowTheirUsers) {
    const std::string longName = "一个名字非常非常非常非常长的主播";
    // Live-now entry u1 has a long name, a location and no viewer count. Entry u2 has the count
    // "12".
    server.replyOnce(
        api(kListPath),
        page({R"({"userId":"u1","name":")" + longName + R"(","location":"杭州","coverUrl":"http://127.0.0.1/c.png"})",
              R"({"userId":"u2","name":"小","viewerCount":"12","gender":1})"},
             false));
    auto screen = openFollows();
    auto cells = ListDriver::visibleCellsAs<profile::LivingFocusCell>(screen->livingTableView());
    ASSERT_EQ(cells.size(), 2u);
    // A missing viewerCount shows "0人在看".
    EXPECT_EQ(cells[0]->outlet<ui::Label>("viewerCountLabel")->text(), "0人在看") << "no count";
    EXPECT_EQ(cells[1]->outlet<ui::Label>("viewerCountLabel")->text(), "12人在看");
    // A long name's width constraint is cut at 120 in live-now cells, and at 100 in the all list.
    EXPECT_EQ(cells[0]->outlet<ui::LayoutConstraint>("nameLabelWidth")->constant(), 120) << "cut at 120";
    EXPECT_EQ(cells[0]->outlet<ui::Label>("locationLabel")->text(), "杭州");

    // The all-list reply is queued before the switch asks for it.
    server.replyOnce(api(kListPath),
                     page({R"({"userId":"u1","name":")" + longName + R"(","gender":0,"level":7,"signLine":"嗨"})"}, false));
    switchTo(screen, false);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    auto rowsShown = ListDriver::visibleCellsAs<profile::MyFocusCell>(screen->tableView());
    ASSERT_EQ(rowsShown.size(), 1u);
    EXPECT_EQ(rowsShown[0]->outlet<ui::LayoutConstraint>("nameLabelWidth")->constant(), 100) << "cut at 100";
    EXPECT_EQ(rowsShown[0]->outlet<ui::Label>("levelLabel")->text(), "Lv.7");
    EXPECT_EQ(rowsShown[0]->outlet<ui::Label>("signLabel")->text(), "嗨");
    // Gender 0 shows the "woman-red" image in the all list.
    EXPECT_EQ(rowsShown[0]->outlet<ui::ImageView>("genderImageView")->image()->name(), "woman-red");
}

}  // namespace
