// The fans screen: what it asks and when, following back (oneself refused, the button spent for
// good, also when the reply finds the row showing someone else), and a row's page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SocialFixture.h"
#include "profile/FansCell.h"
#include "support/RefreshDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"

namespace {

using profile::FansCell;
using profile::FansViewController;
using qvtest::FixtureServer;
using qvtest::ListDriver;
using socialtest::kFollowPath;
using socialtest::kListPath;

// Screen-level steps for the fans list; server, navigation, list paths and fixture users come from
// the social fixture.
class FansTest : public socialtest::SocialTest {
protected:
    // The dynamic cast yields null when the row has no cell or its cell is not a fans cell.
    static std::shared_ptr<FansCell> cellAt(const std::shared_ptr<FansViewController>& screen, long row) {
        return std::dynamic_pointer_cast<FansCell>(screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // Folds a row's button into one comparable string: its title, with " (disabled)" when it can
    // no longer be tapped, or "no row" when the cell is missing.
    static std::string button(const std::shared_ptr<FansViewController>& screen, long row) {
        auto cell = cellAt(screen, row);
        if (!cell) return "no row";
        auto b = cell->attentionButton();
        return b->currentTitle().value_or("") + (b->isEnabled() ? "" : " (disabled)");
    }
};

TEST_F(FansTest, TheListAsksForTheSignedInUsersFansAtBuildAndAtEveryAppearance) {
    auto screen = openFans();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigationItem()->title(), "粉丝");
    const std::string body = R"({"type":"1","live":"false","personId":"10001","p":1,"size":20})";
    // The same body is sent twice on opening, once when the screen is built and once when it
    // appears, always for the signed-in user's first page of 20.
    EXPECT_EQ(bodies(kListPath), (std::vector<std::string>{body, body}));
    EXPECT_EQ(rows(screen->tableView()), (std::vector<std::string>{"户外探险阿杰 带你去看山看海 已关注",
                                                                    "夜跑少年 今天也跑完了十公里 已关注",
                                                                    "小鹿乱撞 来听歌的 关注"}));
    EXPECT_EQ(button(screen, 0), "已关注 (disabled)");
    EXPECT_EQ(button(screen, 2), "关注");
    EXPECT_TRUE(cellAt(screen, 1)->outlet<ui::Label>("levelLabel")->isHidden());
    // Rows offer no swipe action.
    EXPECT_FALSE(ListDriver::swipeRow(screen->tableView(), ui::IndexPath::forRow(1, 0)));

    const auto before = server.requestCount();
    mineNavigation()->pushViewController(shell::MissingScreen::make("Cover"), false);
    settle();
    mineNavigation()->popViewController(false);
    settle();
    // Coming back from a covering screen asks for the list exactly once more, with the same body.
    ASSERT_TRUE(awaitReplies(before + 1));
    EXPECT_EQ(bodies(kListPath).back(), body);
}

TEST_F(FansTest, FollowingBack) {
    struct Case {
        const char* name;
        std::vector<std::string> fans;
        // Runs after the screen opens and before the tap, so it can queue a reply meant for the
        // follow request itself.
        std::function<void()> script;
        std::string sent;  // "" when nothing is sent
        std::vector<std::string> toasts;
        std::string buttonAfter;
    };
    const std::vector<Case> cases = {
        {"followed", users(1, 2), {}, R"({"targetId":"u1","action":1})", {}, "已关注 (disabled)"},
        {"refused", users(1, 2),
         [this] { server.replyOnce(api(kFollowPath), fixtureReply(kFollowPath, "refused")); },
         R"({"targetId":"u1","action":1})", {"关注失败"}, "关注"},
        {"oneself", {R"({"userId":"10001","name":"体验用户"})"}, {}, "", {"自己不能关注自己"}, "关注"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two list replies, because the screen asks for the list once at build and once on
        // appearing.
        server.replyOnce(api(kListPath), page(c.fans, false));
        server.replyOnce(api(kListPath), page(c.fans, false));
        auto screen = openFans();
        if (c.script) c.script();
        const auto before = server.requestCount();
        ASSERT_TRUE(tap(cellAt(screen, 0)->attentionButton()));
        // Oneself is refused before any request, so there is no reply to wait for.
        if (!c.sent.empty()) {
            ASSERT_TRUE(awaitReplies(before + 1));
        }
        settle();
        EXPECT_EQ(bodies(kFollowPath), c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent});
        EXPECT_EQ(toasts(screen), c.toasts);
        EXPECT_EQ(button(screen, 0), c.buttonAfter);
        // A row filled again shows what the entry says now.
        screen->tableView()->reloadData();
        settle();
        EXPECT_EQ(button(screen, 0), c.buttonAfter);
        backToMine();
        // Cleared so the next case's bodies start empty.
        server.clearRequests();
        advance(3);
    }
}

// The follow's reply comes after a refresh gave the row to someone else: the button of whoever
// shows the followed user is spent, the other user's stays.
TEST_F(FansTest, AFollowBackAnsweredAfterTheRowsMovedSpendsTheFollowedUsersButton) {
    server.replyOnce(api(kListPath), page(users(1, 3), false));
    server.replyOnce(api(kListPath), page(users(1, 3), false));
    auto screen = openFans();
    // The follow reply is held so the list can be refreshed while it is still out.
    FixtureServer::Reply held = ok(R"({"status":1})");
    held.delaySeconds = 30;
    server.replyOnce(api(kFollowPath), held);
    ASSERT_TRUE(tap(cellAt(screen, 0)->attentionButton()));  // u1
    ASSERT_TRUE(server.waitForRequestsFor(api(kFollowPath), 1, kWait));
    // u1 moves to the last row; the first row's cell now shows u3.
    server.replyOnce(api(kListPath), page({users(3, 1)[0], users(2, 1)[0], users(1, 1)[0]}, false));
    const auto before = server.requestCount();
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
    ASSERT_TRUE(server.waitForRequests(before + 1, kWait));
    // The reply is released only after the refresh has finished, so it arrives when the rows
    // already show the new order.
    ASSERT_TRUE(loop().runUntil([&] { return !screen->paging().isRefreshing(); }, kWait));
    ASSERT_EQ(screen->datas().front().userId, "u3");
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // The follow is applied to the row now showing the followed user; the row it was tapped on
    // keeps its open button.
    EXPECT_EQ(button(screen, 0), "关注") << "u3";
    EXPECT_EQ(button(screen, 2), "已关注 (disabled)") << "u1";
}

TEST_F(FansTest, ARowTapOpensTheUsersPage) {
    auto screen = openFans();
    const auto before = server.requestCount();
    // Tapping a row asks one request before the user's page is pushed on top with that row's user
    // id.
    ASSERT_TRUE(tap(cellAt(screen, 0)));
    ASSERT_TRUE(awaitReplies(before + 1));
    settle();
    auto page = std::dynamic_pointer_cast<profile::OtherUserMainController>(mineTop());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->userId(), socialtest::kHost2Id);
}

TEST_F(FansTest, TheRowsCutLongNamesAt120) {
    // Both list loads get the same long name, so whichever fills the row, the width constraint is
    // the same 120.
    server.replyOnce(api(kListPath), page({R"({"userId":"u1","name":"一个名字非常非常非常非常长的粉丝"})"}, false));
    server.replyOnce(api(kListPath), page({R"({"userId":"u1","name":"一个名字非常非常非常非常长的粉丝"})"}, false));
    auto screen = openFans();
    EXPECT_EQ(cellAt(screen, 0)->outlet<ui::LayoutConstraint>("nameLabelWidth")->constant(), 120);
}

}  // namespace
