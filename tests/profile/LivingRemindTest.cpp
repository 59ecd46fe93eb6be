// The live-start reminders: the list and its pages, and the switches: only a user's move sends,
// and what each answer leaves the switch at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "foundation/ModelMapper.h"
#include "models/profile/NoticeUser.h"
#include "net/JsonResponseSerializer.h"
#include "profile/LivingRemindCell.h"
#include "profile/LivingRemindViewController.h"
#include "support/ListDriver.h"
#include "support/RefreshDriver.h"
#include "support/ServerError.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "widgets/RLKSwitch.h"

namespace {

using profile::LivingRemindCell;
using profile::LivingRemindViewController;
using profile::NoticeUser;
using qvtest::FixtureServer;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

// The list comes from kRemindListPath, and each reported user move sends one request to
// kSwitchPath.
constexpr const char* kRemindListPath = "/confined/getMyLiveStartNotice";
constexpr const char* kSwitchPath = "/confined/changeLiveStartStatus";

// Builds users "h<n>" named with the same n, so users(1, 3) gives h1 to h3; the switch bodies and
// toasts below name them this way.
std::vector<NoticeUser> users(int first, int count) {
    std::vector<NoticeUser> list;
    for (int n = first; n < first + count; ++n) {
        NoticeUser user;
        user.userId = "h" + std::to_string(n);
        user.name = "主播" + std::to_string(n);
        user.avatar = "http://127.0.0.1/images/avatar-h" + std::to_string(n) + ".png";
        list.push_back(user);
    }
    return list;
}

class LivingRemindTest : public profiletest::ProfileTest {
protected:
    // The screen pushed, its first page answered with `entries`.
    std::shared_ptr<LivingRemindViewController> openReminders(const std::vector<NoticeUser>& entries, bool hasNext) {
        // The first page is queued before the push; hasNext decides whether the footer shows.
        server.replyOnce(api(kRemindListPath), page(jsonTexts(entries), hasNext));
        showRoot();
        auto screen = push(LivingRemindViewController::make());
        // EXPECT because ASSERT cannot be used in a function returning a value.
        EXPECT_TRUE(awaitReplies(1));
        settle();
        return screen;
    }
    static std::shared_ptr<LivingRemindCell> cellAt(const std::shared_ptr<LivingRemindViewController>& screen, long row) {
        return std::dynamic_pointer_cast<LivingRemindCell>(
            screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // False also when the row has no cell, for example when it is scrolled out of view.
    static bool switchShowsOn(const std::shared_ptr<LivingRemindViewController>& screen, long row) {
        auto cell = cellAt(screen, row);
        return cell && cell->switchView()->isOn();
    }
    // Taps the switch of `row` (the switch reports when its 0.2-s move ends).
    static bool tapSwitch(const std::shared_ptr<LivingRemindViewController>& screen, long row) {
        auto cell = cellAt(screen, row);
        // False when the row's cell is missing or the tap does not land.
        return cell && TouchDriver::tap(cell->switchView());
    }
    std::vector<std::string> switchBodies() const {
        std::vector<std::string> bodies;
        for (const auto& r : requestsTo(kSwitchPath)) bodies.push_back(r.body);
        return bodies;
    }
};

// The held reply keeps the first load pending; meanwhile the header is not refreshing and the
// overlay shows instead.
TEST_F(LivingRemindTest, ARefreshClosesTheHeaderAtOnceAndWaitsUnderTheOverlay) {
    FixtureServer::Reply held = page(jsonTexts(users(1, 3)), false);
    held.delaySeconds = 30;
    server.replyOnce(api(kRemindListPath), held);
    showRoot();
    auto screen = push(LivingRemindViewController::make());
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    EXPECT_EQ(screen->navigationItem()->title(), LivingRemindViewController::kTitle);
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    EXPECT_EQ(waitingText(screen), "加载中");
    const auto asked = requestsTo(kRemindListPath);
    // The first page is p 1 with 20 rows for the signed-in user.
    EXPECT_EQ(asked[0].body, R"({"p":1,"size":20,"personId":"10001"})");
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_EQ(waitingText(screen), "");
    EXPECT_EQ(qvtest::ListDriver::visibleTexts(screen->tableView()),
              (std::vector<std::string>{"主播1", "主播2", "主播3"}));
    EXPECT_EQ(cellAt(screen, 0)->frame().height(), LivingRemindCell::kHeight);
    // The answer said there is no next page, so the footer is hidden.
    EXPECT_TRUE(screen->refreshFooter()->isHidden()) << "no next page";
}

TEST_F(LivingRemindTest, ARefusedPageIsAFailureThatKeepsTheRows) {
    // A full first page of 20 with a next page, so a refusal has rows and paging to keep.
    auto screen = openReminders(users(1, 20), true);
    FixtureServer::Reply refusal = refused("提醒列表暂不可看");
    refusal.body = R"({"success":false,"code":1,"msg":"提醒列表暂不可看","data":{"dataList":[],"hasNextPage":false}})";
    server.replyOnce(api(kRemindListPath), refusal);
    qvtest::RefreshDriver::pullToRefresh(screen->tableView());
    ASSERT_TRUE(awaitReplies(2));
    settle();
    EXPECT_EQ(screen->datas().size(), 20u);
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"提醒列表暂不可看"});
    EXPECT_FALSE(screen->refreshFooter()->isHidden()) << "the footer is kept";
    EXPECT_EQ(waitingText(screen), "");
    // Paging still points at page 2, as if the refused refresh never happened.
    EXPECT_EQ(screen->paging().nextPage(), 2);
}

// The switch reports every finished move, the cell's own ones too: loading the cell, its
// colours, filling it, refilling it. None of those sends.
TEST_F(LivingRemindTest, OnlyAUsersMoveSends) {
    auto screen = openReminders(users(1, 20), false);
    // Each advance lets the switches' 0.2-second moves finish, so any report they would send has
    // gone out before the check.
    advance(1);
    EXPECT_TRUE(switchBodies().empty()) << "creation and fill";
    for (long r = 0; r < 3; ++r) EXPECT_TRUE(switchShowsOn(screen, r)) << "every row starts on";
    screen->tableView()->reloadData();
    settle();
    advance(1);
    EXPECT_TRUE(switchBodies().empty()) << "a refill";
    // Scrolling to the end and back hands cells to other rows, which fills their switches again.
    qvtest::ListDriver::scrollToEnd(screen->tableView());
    screen->tableView()->setContentOffset({0, 0});
    advance(1);
    EXPECT_TRUE(switchBodies().empty()) << "reused cells";
}

TEST_F(LivingRemindTest, WhatEachAnswerLeavesAUsersMoveAt) {
    struct Reply {
        const char* name;
        FixtureServer::Reply reply;
        std::vector<std::string> toasts;
        // Every case starts with the switch on and taps it once, to off.
        bool endsOn;  // the switch after the answer (it was moved to off)
    };
    const std::vector<Reply> replies = {
        {"accepted", ok(), {"已关闭对主播1的开播提醒"}, false},
        {"refused", refused("操作失败"), {}, true},
        {"failed", FixtureServer::Reply::json("down", 500), {qvtest::ServerError::kText}, true},
    };
    // Tapping right after the load catches the cell's own moves still running, to show that the
    // user's move is told apart from them either way.
    for (const bool rightAfterLoad : {true, false}) {
        for (const auto& r : replies) {
            SCOPED_TRACE(std::string(r.name) + (rightAfterLoad ? ", tapped right after the load" : ", tapped later"));
            server.clearRequests();
            {
                auto screen = openReminders(users(1, 3), false);
                if (!rightAfterLoad) advance(1);
                server.replyOnce(api(kSwitchPath), r.reply);
                ASSERT_TRUE(tapSwitch(screen, 0));
                // 0.3 s outlasts the switch's 0.2-second move, so it reports and the request goes
                // out.
                advance(0.3);
                // Two replies: the list load and this switch change.
                ASSERT_TRUE(awaitReplies(2));
                settle();
                // Gives a refused or failed change time to move the switch back before it is
                // checked.
                advance(0.3);
                EXPECT_EQ(switchBodies(), std::vector<std::string>{R"({"targetUserId":"h1","status":0})"});
                EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), r.toasts);
                EXPECT_EQ(switchShowsOn(screen, 0), r.endsOn);
                // The screen's stored position for the user agrees with what the switch shows.
                EXPECT_EQ(screen->positionFor("h1"), r.endsOn);
                EXPECT_EQ(screen->datas().size(), 3u) << "the row stays";
                advance(1);
                // Moving the switch back after a refusal or a failure is not reported as a user's
                // move.
                EXPECT_EQ(switchBodies().size(), 1u) << "moving back sends nothing";
            }
            releaseScreens();
        }
    }
}

TEST_F(LivingRemindTest, AReusedRowShowsWhatItsUserChoseAndSendsNothing) {
    // Twenty rows, so that scrolling to the end reuses row 0's cell for another row.
    auto screen = openReminders(users(1, 20), false);
    advance(1);
    server.replyOnce(api(kSwitchPath), ok());
    ASSERT_TRUE(tapSwitch(screen, 0));
    advance(0.3);
    ASSERT_TRUE(awaitReplies(2));
    // Lets the first toast go, so only the second one is compared below.
    advance(3);
    // The row scrolls away (its cell serves others) and back.
    qvtest::ListDriver::scrollToEnd(screen->tableView());
    advance(1);
    screen->tableView()->setContentOffset({0, 0});
    advance(1);
    EXPECT_FALSE(switchShowsOn(screen, 0)) << "the user's choice";
    EXPECT_TRUE(switchShowsOn(screen, 1));
    EXPECT_EQ(switchBodies().size(), 1u);
    // Switched on again: "开启".
    server.replyOnce(api(kSwitchPath), ok());
    ASSERT_TRUE(tapSwitch(screen, 0));
    advance(0.3);
    ASSERT_TRUE(awaitReplies(3));
    settle();
    EXPECT_EQ(switchBodies().back(), R"({"targetUserId":"h1","status":1})");
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"已开启对主播1的开播提醒"});
}

// A move the switch has not reported yet when its cell is handed out again (a reload) is sent
// then, for the row it was made on, and only once.
TEST_F(LivingRemindTest, AMoveNotYetReportedWhenTheCellIsReusedIsSentForItsRow) {
    auto screen = openReminders(users(1, 3), false);
    advance(1);
    server.replyOnce(api(kSwitchPath), ok());
    // The reload comes before the 0.2-second move ends, so the cell is handed out again while its
    // move is still unreported.
    ASSERT_TRUE(tapSwitch(screen, 1));
    screen->tableView()->reloadData();
    screen->tableView()->layoutIfNeeded();
    ASSERT_TRUE(awaitReplies(2));
    advance(1);
    // The move is sent once and for h2, the row it was made on, not for whatever row the cell
    // serves now.
    EXPECT_EQ(switchBodies(), std::vector<std::string>{R"({"targetUserId":"h2","status":0})"});
    EXPECT_FALSE(switchShowsOn(screen, 1));
    EXPECT_TRUE(switchShowsOn(screen, 0));
    EXPECT_TRUE(switchShowsOn(screen, 2));
}

// Off, then on again before the server answered the first: the first one's refusal finds the
// switch no longer at its position and leaves the user's latest choice alone.
TEST_F(LivingRemindTest, ALateRefusalLeavesALaterChoiceAlone) {
    auto screen = openReminders(users(1, 3), false);
    advance(1);
    FixtureServer::Reply late = refused("操作失败");
    late.delaySeconds = 30;
    // Replies are used in order: the held refusal answers the first tap, the ok answers the
    // second.
    server.replyOnce(api(kSwitchPath), late);
    server.replyOnce(api(kSwitchPath), ok());
    ASSERT_TRUE(tapSwitch(screen, 0));
    advance(0.3);
    // Two requests: the load and the first tap's change, whose answer is held.
    ASSERT_TRUE(server.waitForRequests(2, kWait));
    ASSERT_TRUE(tapSwitch(screen, 0));
    advance(0.3);
    // The second tap's ok answer comes back first and shows its toast.
    ASSERT_TRUE(loop().runUntil([&] { return !WidgetFinder::toastTexts(screen->view()).empty(); }, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(3));
    settle();
    advance(0.3);
    EXPECT_EQ(switchBodies(), (std::vector<std::string>{R"({"targetUserId":"h1","status":0})",
                                                         R"({"targetUserId":"h1","status":1})"}));
    // The refusal of the off request arrives last, yet the switch stays at the user's latest
    // choice, on.
    EXPECT_TRUE(switchShowsOn(screen, 0));
    EXPECT_TRUE(screen->positionFor("h1"));
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"已开启对主播1的开播提醒"});
}

TEST_F(LivingRemindTest, AnAnswerAfterTheScreenWentChangesNothing) {
    auto screen = openReminders(users(1, 3), false);
    advance(1);
    FixtureServer::Reply late = ok();
    late.delaySeconds = 30;
    server.replyOnce(api(kSwitchPath), late);
    ASSERT_TRUE(tapSwitch(screen, 0));
    advance(0.3);
    ASSERT_TRUE(server.waitForRequests(2, kWait));
    navigation()->popViewController(false);
    settle();
    // The screen is gone and released before the held answer arrives; the answer is handled
    // without changing anything on screen.
    screen.reset();
    releaseScreens();
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(2));
    runUntilIdle();
    EXPECT_EQ(requestsTo(kSwitchPath).size(), 1u) << "the change went through";
}

TEST_F(LivingRemindTest, TheRemindersAsSeen) {
    auto screen = openReminders(users(1, 6), false);
    // Lets every switch finish its move before the picture is compared.
    advance(1);
    expectSeen("profile/reminders", screen->view());
}

}  // namespace
