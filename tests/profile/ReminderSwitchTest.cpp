// The live-start reminder switch of the profile header on another user's page: the switch
// reports every finished move, the header's own too, so only a user's move sends; what each
// answer leaves it at, also when the user moves it again before the answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SocialFixture.h"
#include "widgets/RLKSwitch.h"

namespace {

using profile::OtherUserMainController;
using profile::UserInfoHeaderView;
using qvtest::FixtureServer;
using socialtest::kHost1Id;
using socialtest::kHost2Id;
using socialtest::kReminderPath;

// A move of the switch takes 0.2 s; this is past its end.
constexpr double kMove = 0.3;

class ReminderSwitchTest : public socialtest::SocialTest {
protected:
    static std::shared_ptr<widgets::RLKSwitch> toggle(const std::shared_ptr<OtherUserMainController>& page) {
        return page->headerView()->switchView();
    }
    // A user's tap on the switch, its move finished.
    void move(const std::shared_ptr<OtherUserMainController>& page) {
        ASSERT_TRUE(qvtest::TouchDriver::tap(toggle(page)));
        advance(kMove);
    }
    std::vector<std::string> sent() const { return bodies(kReminderPath); }
    static std::string body(const char* userId, int status) {
        return std::string(R"({"targetUserId":")") + userId + R"(","status":)" + std::to_string(status) + "}";
    }
};

TEST_F(ReminderSwitchTest, BuildingAndFillingSendNothing) {
    for (const char* userId : {kHost1Id, kHost2Id}) {
        SCOPED_TRACE(userId);
        auto page = openPage(userId);
        advance(1);
        const bool remained = page->userInfo()->isRemained;
        EXPECT_EQ(toggle(page)->isOn(), remained);
        EXPECT_EQ(page->headerView()->switchIsOn(), remained);
        EXPECT_TRUE(sent().empty());
        backHome();
    }
}

TEST_F(ReminderSwitchTest, WhatEachAnswerLeavesAUsersMoveAt) {
    struct Case {
        const char* name;
        const char* userId;  // host 1 starts off (the move turns it on), host 2 on
        FixtureServer::Reply reply;
        std::vector<std::string> toasts;
        bool endsOn;
    };
    const std::vector<Case> cases = {
        {"on, accepted", kHost1Id, ok(), {"已开启开播提醒"}, true},
        {"off, accepted", kHost2Id, ok(), {"已关闭开播提醒"}, false},
        {"on, refused: back off", kHost1Id, refused("操作失败"), {}, false},
        {"off, refused: back on", kHost2Id, refused("操作失败"), {}, true},
        {"on, not delivered: back off", kHost1Id, FixtureServer::Reply::json("down", 500), {"开启开播提醒失败"}, false},
        {"off, not delivered: back on", kHost2Id, FixtureServer::Reply::json("down", 500), {"关闭开播提醒失败"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openPage(c.userId);
        const bool before = page->userInfo()->isRemained;
        FixtureServer::Reply held = c.reply;
        held.delaySeconds = 30;
        server.replyOnce(api(kReminderPath), held);
        move(page);
        ASSERT_TRUE(server.waitForRequestsFor(api(kReminderPath), 1, kWait));
        EXPECT_EQ(page->headerView()->switchIsOn(), !before) << "set at once, before the answer";
        server.releaseHeldReplies();
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        advance(kMove);
        EXPECT_EQ(sent(), std::vector<std::string>{body(c.userId, before ? 0 : 1)});
        EXPECT_EQ(toasts(page), c.toasts);
        EXPECT_EQ(toggle(page)->isOn(), c.endsOn);
        EXPECT_EQ(page->headerView()->switchIsOn(), c.endsOn);
        advance(1);
        EXPECT_EQ(sent().size(), 1u) << "moving back sends nothing";
        backHome();
    }
}

TEST_F(ReminderSwitchTest, QuickOnAndOffSendsOneRequestPerFinishedMove) {
    auto page = openPage(kHost1Id);
    move(page);
    move(page);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    advance(kMove);
    // Two connections: the server may see them in either order.
    auto both = sent();
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<std::string>{body(kHost1Id, 0), body(kHost1Id, 1)}));
    EXPECT_FALSE(toggle(page)->isOn());
    EXPECT_FALSE(page->headerView()->switchIsOn());

    // On and back off within one move: nothing changed, nothing sent.
    ASSERT_TRUE(qvtest::TouchDriver::tap(toggle(page)));
    advance(0.1);
    ASSERT_TRUE(qvtest::TouchDriver::tap(toggle(page)));
    advance(kMove);
    runUntilIdle();
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_FALSE(toggle(page)->isOn());
}

TEST_F(ReminderSwitchTest, AUsersSecondMoveBeforeTheRefusalStands) {
    auto page = openPage(kHost1Id);
    // The first move's refusal is held; the second move's answer comes at once.
    FixtureServer::Reply held = refused("操作失败");
    held.delaySeconds = 30;
    server.replyOnce(api(kReminderPath), held);
    server.replyOnce(api(kReminderPath), ok());
    move(page);
    ASSERT_TRUE(server.waitForRequestsFor(api(kReminderPath), 1, kWait));
    move(page);
    ASSERT_TRUE(server.waitForRequestsFor(api(kReminderPath), 2, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    advance(kMove);
    EXPECT_EQ(sent(), (std::vector<std::string>{body(kHost1Id, 1), body(kHost1Id, 0)}));
    EXPECT_FALSE(toggle(page)->isOn()) << "the refusal of on does not move the user's off";
    EXPECT_FALSE(page->headerView()->switchIsOn());
    EXPECT_EQ(toasts(page), std::vector<std::string>{"已关闭开播提醒"});
}

// Without a record (the page's request was refused) there is no user to send the change for.
TEST_F(ReminderSwitchTest, WithoutARecordAMoveSendsNothingAndGoesBack) {
    server.replyOnce(api(socialtest::kUserPath), fixtureReply(socialtest::kUserPath, "refused"));
    auto page = openPage(kHost1Id);
    ASSERT_FALSE(page->userInfo());
    move(page);
    advance(kMove);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(toggle(page)->isOn());
    EXPECT_FALSE(page->headerView()->switchIsOn());
}

}  // namespace
