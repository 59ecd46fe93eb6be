// Visiting the profile screens again and again leaves nothing behind: views, screens, timers
// and observers come back to where they were.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProfileFixture.h"
#include "profile/FeedBackViewController.h"
#include "profile/InviteViewController.h"
#include "profile/LivingRemindCell.h"
#include "profile/LivingRemindViewController.h"
#include "profile/SettingViewController.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

using qvtest::TouchDriver;

class ProfileVisitsTest : public profiletest::ProfileTest {};

TEST_F(ProfileVisitsTest, SettingsFeedbackInvitationAndRemindersLeaveNothingBehind) {
    // Every endpoint the cycle touches gets a canned reply up front, so each awaitReplies count
    // below can be reached.
    server.reply(api("/confined/getOpinion"), ok(R"({"dataList":[{"optionId":"1","optionDescription":"卡顿"}]})"));
    server.reply(api("/confined/feedback"), ok());
    // Two reminder rows, so row 0 exists for the switch tap further down.
    server.reply(api("/confined/getMyLiveStartNotice"),
                 page({R"({"userId":"h1","name":"主播1"})", R"({"userId":"h2","name":"主播2"})"}, false));
    server.reply(api("/confined/changeLiveStartStatus"), ok());
    server.reply(api("/open/generalContent"), ok(R"({"title":"t","content":"c","img":"","url":"http://127.0.0.1/x"})"));
    // Only QQ counts as installed, which matches the "qq" share the cycle triggers.
    qvtest::InstalledApps::only(std::array{social::Platform::QQ});
    showRoot();
    auto cycle = [this] {
        // Counts are taken relative to this cycle's start because the cycle runs repeatedly and
        // the server's total keeps growing. Each cycle expects five requests: opinions, feedback,
        // invite content, reminder list and the switch change.
        const auto before = server.requestCount();
        auto settings = push(profile::SettingViewController::make());
        // Row 0 of the settings is the cache line, which opens the clearing sheet; enterClear then
        // confirms it.
        ASSERT_TRUE(TouchDriver::tap(settings->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
        settle();
        settings->enterClear();
        settle();
        auto feedback = push(profile::FeedBackViewController::make());
        ASSERT_TRUE(awaitReplies(before + 1));
        ASSERT_TRUE(TouchDriver::tap(feedback->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
        feedback->submitAction();
        ASSERT_TRUE(awaitReplies(before + 2));
        // The test drops its own references before popping, so nothing it holds keeps the screens
        // alive for the leftover check.
        feedback.reset();
        settings.reset();
        navigation()->popToRootViewController(true);
        settle();

        auto invite = push(profile::InviteViewController::make());
        invite->shareAction("qq");
        ASSERT_TRUE(awaitReplies(before + 3));
        // The share ends in a post to the kit after the content arrives. The post is awaited and
        // then cleared so the next cycle starts from none.
        ASSERT_TRUE(loop().runUntil([] { return !kit().posts().empty(); }, kWait));
        kit().clearPosts();
        invite.reset();
        navigation()->popViewController(true);
        settle();

        auto reminders = push(profile::LivingRemindViewController::make());
        ASSERT_TRUE(awaitReplies(before + 4));
        settle();
        advance(1);
        auto cell = std::dynamic_pointer_cast<profile::LivingRemindCell>(
            reminders->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(cell && TouchDriver::tap(cell->switchView()));
        // 0.3 s is past the switch's 0.2 s move, so the move has finished and its request is on
        // its way.
        advance(0.3);
        cell.reset();
        reminders.reset();
        navigation()->popViewController(true);  // the switch's answer comes after the screen went
        settle();
        // The fifth request is the switch change, answered after its screen has gone.
        ASSERT_TRUE(awaitReplies(before + 5));
        advance(3.5);  // toasts run out
    };
    // The helper runs the cycle and compares views, screens, timers and observers before and
    // after.
    expectVisitsLeaveNothingBehind(cycle);
}

}  // namespace
