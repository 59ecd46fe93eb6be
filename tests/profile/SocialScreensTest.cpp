// How the social screens look (view trees and pictures), and that visiting them again and again
// leaves nothing behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SocialFixture.h"
#include "profile/FansCell.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "ui/AlertPresenter.h"
#include "ui/Screen.h"
#include "widgets/HintAlertView.h"

namespace {

using qvtest::RenderedPng;

class SocialScreensTest : public socialtest::SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        servePictures();
    }
    // What lies over a screen seen (a dialog, a card): the window as a picture, sized as the
    // screen and not blank, saved as `name`.
    void pictureOver(const std::string& name) {
        // One second of fixture time and a settle let the presentation finish first, so the
        // capture shows the finished dialog or card and not one still on its way in.
        advance(1);
        settle();
        // The whole window is rendered, not the screen's view, because a dialog or card sits in
        // the window above that view. Comparing the picture's size with the main screen's catches
        // a render that came out clipped or empty. The `<< name` tells which picture failed.
        EXPECT_TRUE(RenderedPng::sizedAndNotBlank(RenderedPng::of(*appWindow()), ui::Screen::main().size())) << name;
        qvtest::saveScreenshot(appWindow(), name);
    }
};

TEST_F(SocialScreensTest, TheUsersPageAsSeen) {
    auto page = openPage(socialtest::kHost1Id);
    advance(1);
    ASSERT_TRUE(awaitPictures(page->view()));
    // The drawnIn band starts 64 pt down, runs the full screen width and is 100 pt tall. It marks
    // the header area, which must hold drawn pixels and not stay blank.
    expectSeen("profile/other_user_page", page->view(),
               {.drawnIn = {ui::Rect{0, 64, ui::Screen::main().size().width, 100}}});
    // The right bar item opens the report dialog. pictureOver then shoots it over the page.
    ASSERT_TRUE(tapBarItem(homeNavigation(), page->navigationItem()->rightBarButtonItem()));
    pictureOver("profile-other-user-report");
}

TEST_F(SocialScreensTest, TheFollowListsAsSeen) {
    auto screen = openFollows();
    advance(1);
    ASSERT_TRUE(awaitPictures(screen->view()));
    expectSeen("profile/my_focus_living", screen->view());
    ASSERT_TRUE(tap(screen->titleView()->allAttentionBtn()));
    // The 0.05 s beyond the fade gives a margin, so the switch to the second list has fully ended
    // before its requests are awaited.
    advance(profile::MyFocusController::kFadeDuration + 0.05);
    // Passing the current request count waits until every request sent so far has been answered.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    advance(1);
    ASSERT_TRUE(awaitPictures(screen->view()));
    expectSeen("profile/my_focus_all", screen->view());
}

TEST_F(SocialScreensTest, TheFansAsSeen) {
    auto screen = openFans();
    advance(1);
    ASSERT_TRUE(awaitPictures(screen->view()));
    expectSeen("profile/fans", screen->view());
}

TEST_F(SocialScreensTest, TheBlackListAsSeen) {
    // Two hosts are blocked before the screen opens, so its list has rows to draw and a row 0 to
    // tap.
    block({socialtest::kHost1Im, socialtest::kHost2Im});
    auto screen = openBlackList();
    ASSERT_TRUE(screen);
    advance(1);
    ASSERT_TRUE(awaitPictures(screen->view()));
    expectSeen("profile/black_list", screen->view());
    // dynamic_pointer_cast yields null if row 0 is not a FansCell. The assert below catches that
    // before the button is used.
    auto cell = std::dynamic_pointer_cast<profile::FansCell>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell && tap(cell->attentionButton()));
    pictureOver("profile-black-list-card");
}

TEST_F(SocialScreensTest, VisitsLeaveNothingBehind) {
    block({socialtest::kHost2Im});
    // A failing ASSERT inside this lambda only returns from the lambda, not from the test. The
    // cycle must still end back on the home stack for the next run.
    auto cycle = [this] {
        // The user's page: follow, and the report dialog opened and cancelled.
        auto page = openPage(socialtest::kHost1Id);
        // The count is taken just before the tap, so before + 1 waits for the follow request alone
        // and not for the page's loading requests.
        auto before = server.requestCount();
        ASSERT_TRUE(tap(page->followButton()));
        ASSERT_TRUE(awaitReplies(before + 1));
        ASSERT_TRUE(tapBarItem(homeNavigation(), page->navigationItem()->rightBarButtonItem()));
        auto presenter = qvtest::WidgetFinder::presentedAlert(*appWindow());
        auto dialog = presenter ? std::dynamic_pointer_cast<live::HintAlertView>(presenter->contentView()) : nullptr;
        // buttons()[0] is the entry that closes the dialog without reporting.
        ASSERT_TRUE(dialog && tap(dialog->buttons()[0]));
        // Every local reference to the page and its dialog is dropped before the pop. Otherwise
        // the leak check would find them held by this lambda.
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
        // The list is released before its pop for the same reason as the page above.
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
        // The cell and the screen are let go only after cancel() and a settle, so the card is
        // closed while they still exist.
        cell.reset();
        blacks.reset();
        homeNavigation()->popViewController(true);
        settle();
        advance(3.5);  // toasts run out
    };
    // The fixture runs the cycle and checks that the cycle leaves no objects behind.
    expectVisitsLeaveNothingBehind(cycle);
}

}  // namespace
