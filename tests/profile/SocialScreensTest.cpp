// How the social screens look (view trees and pictures), and that visiting them again and again
// leaves nothing behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SocialFixture.h"
#include "profile/FansCell.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/AlertPresenter.h"
#include "ui/Screen.h"
#include "widgets/HintAlertView.h"

namespace {

using qvtest::Golden;
using qvtest::RenderedPng;

class SocialScreensTest : public socialtest::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        servePictures();
    }
    // The window as a picture: sized as the screen and not blank, saved as `name`.
    void picture(const std::string& name, std::optional<ui::Rect> region = std::nullopt) {
        advance(1);
        settle();
        const auto size = ui::Screen::main().size();
        const auto png = RenderedPng::of(*appWindow());
        EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, size)) << name;
        if (region) {
            EXPECT_TRUE(RenderedPng::showsSomethingIn(png, size, *region)) << name;
        }
        qvtest::saveScreenshot(appWindow(), name);
    }
};

TEST_F(SocialScreensTest, TheUsersPageAsSeen) {
    auto page = openPage(socialtest::kHost1Id);
    advance(1);
    ASSERT_TRUE(awaitPictures(page->view()));
    EXPECT_TRUE(Golden::matches("profile/other_user_page", dump(page->view())));
    const auto size = ui::Screen::main().size();
    picture("profile-other-user-page", ui::Rect{0, 64, size.width, 100});
    ASSERT_TRUE(tapBarItem(homeNavigation(), page->navigationItem()->rightBarButtonItem()));
    picture("profile-other-user-report");
}

TEST_F(SocialScreensTest, TheFollowListsAsSeen) {
    auto screen = openFollows();
    advance(1);
    ASSERT_TRUE(awaitPictures(screen->view()));
    EXPECT_TRUE(Golden::matches("profile/my_focus_living", dump(screen->view())));
    picture("profile-my-focus-living");
    ASSERT_TRUE(tap(screen->titleView()->allAttentionBtn()));
    advance(profile::MyFocusController::kFadeDuration + 0.05);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    advance(1);
    ASSERT_TRUE(awaitPictures(screen->view()));
    EXPECT_TRUE(Golden::matches("profile/my_focus_all", dump(screen->view())));
    picture("profile-my-focus-all");
}

TEST_F(SocialScreensTest, TheFansAsSeen) {
    auto screen = openFans();
    advance(1);
    ASSERT_TRUE(awaitPictures(screen->view()));
    EXPECT_TRUE(Golden::matches("profile/fans", dump(screen->view())));
    picture("profile-fans");
}

TEST_F(SocialScreensTest, TheBlackListAsSeen) {
    block({socialtest::kHost1Im, socialtest::kHost2Im});
    auto screen = openBlackList();
    ASSERT_TRUE(screen);
    advance(1);
    ASSERT_TRUE(awaitPictures(screen->view()));
    EXPECT_TRUE(Golden::matches("profile/black_list", dump(screen->view())));
    picture("profile-black-list");
    auto cell = std::dynamic_pointer_cast<profile::FansCell>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell && tap(cell->attentionButton()));
    picture("profile-black-list-card");
}

TEST_F(SocialScreensTest, VisitsLeaveNothingBehind) {
    block({socialtest::kHost2Im});
    auto cycle = [this] {
        // The user's page: follow, and the report dialog opened and cancelled.
        auto page = openPage(socialtest::kHost1Id);
        auto before = server.requestCount();
        ASSERT_TRUE(tap(page->followButton()));
        ASSERT_TRUE(awaitReplies(before + 1));
        ASSERT_TRUE(tapBarItem(homeNavigation(), page->navigationItem()->rightBarButtonItem()));
        auto presenter = qvtest::WidgetFinder::presentedAlert(*appWindow());
        auto dialog = presenter ? std::dynamic_pointer_cast<live::HintAlertView>(presenter->contentView()) : nullptr;
        ASSERT_TRUE(dialog && tap(dialog->buttons()[0]));
        presenter.reset();
        dialog.reset();
        page.reset();
        homeNavigation()->popViewController(true);
        settle();

        // The follow lists, both shown.
        auto follows = pushOnHome(profile::MyFocusController::make(), 1);
        ASSERT_TRUE(tap(follows->titleView()->allAttentionBtn()));
        advance(profile::MyFocusController::kFadeDuration + 0.05);
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        follows.reset();
        homeNavigation()->popViewController(true);
        settle();

        // Fans, then the black list with its card cancelled.
        pushOnHome(profile::FansViewController::make(), 2);
        homeNavigation()->popViewController(true);
        settle();
        auto blacks = pushOnHome(profile::BlackListViewController::make(), 1);
        auto cell = std::dynamic_pointer_cast<profile::FansCell>(
            blacks->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(cell && tap(cell->attentionButton()));
        blacks->cancel();
        settle();
        cell.reset();
        blacks.reset();
        homeNavigation()->popViewController(true);
        settle();
        advance(3.5);  // toasts run out
    };
    expectVisitsLeaveNothingBehind(cycle);
}

}  // namespace
