// The room's toolbar by role, the viewer strip in the header and the host's friends pop-up, as
// a viewer and a host use them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomToolsFixture.h"
#include "live/FriendsAlertView.h"
#include "live/FriendsView.h"
#include "live/LiveRightIconView.h"
#include "live/LiveToolBar.h"
#include "live/RightIconCell.h"
#include "live/TovuLiveAnchorView.h"
#include "support/ListDriver.h"
#include "support/TouchDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

using live::FriendsAlertView;
using live::LiveToolBar;
using live::TovuLiveAnchorView;
using qvtest::ListDriver;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

using ToolbarCalls = std::vector<std::string>;

// Fixture for the toolbar, viewer-strip and friends pop-up tests. It adds finders for the strip
// and the pop-up, a follow-list reply builder, and a helper that opens the pop-up and waits for
// its request.
class RoomToolbarTest : public roomtest::RoomToolsTest {
protected:
    std::shared_ptr<live::LiveRightIconView> strip(const std::shared_ptr<TovuLiveAnchorView>& overlay) {
        // Found by the accessibility id "collectionView". The result is null if nothing has that
        // id or the view is not a LiveRightIconView.
        return std::dynamic_pointer_cast<live::LiveRightIconView>(
            qvtest::ViewFinder::byAccessibilityId(overlay, "collectionView"));
    }
    // The friends pop-up presented from the room, or null.
    std::shared_ptr<FriendsAlertView> friendsAlert() {
        auto sheet = WidgetFinder::presentedSheet(*appWindow());
        // Null both when no sheet is presented and when the sheet holds something other than the
        // friends pop-up.
        return sheet ? std::dynamic_pointer_cast<FriendsAlertView>(sheet->contentView()) : nullptr;
    }
    // A follow list reply of n users "u0", "u1"...
    static qvtest::FixtureServer::Reply follows(int n) {
        std::vector<std::string> users;
        for (int i = 0; i < n; ++i) {
            // User i has level i and gender i % 2, so even users get 0 and odd users get 1. The
            // pop-up test relies on this when it reads tiles 0 and 1.
            users.push_back(nlohmann::json{{"userId", "u" + std::to_string(i)},
                                           {"name", "用户" + std::to_string(i)},
                                           {"avatar", "http://127.0.0.1/images/u.png"},
                                           {"level", i},
                                           {"gender", i % 2}}
                                .dump());
        }
        return page(users, false);
    }
    // The host's friends pop-up opened from the toolbar with the follow list answered.
    std::shared_ptr<FriendsAlertView> openFriends(const std::shared_ptr<TovuLiveAnchorView>& host) {
        // The count is taken before the tap, so waiting for seen + 1 waits for exactly the
        // follow-list request.
        const auto seen = server.requestCount();
        // EXPECT rather than ASSERT, so after a failed tap the helper still returns whatever
        // pop-up is presented, possibly null.
        EXPECT_TRUE(TouchDriver::tap(host->toolbar()->icon(LiveToolBar::kFriendIcon)));
        EXPECT_TRUE(awaitReplies(seen + 1));
        settle();
        return friendsAlert();
    }
};

// --- toolbar ------------------------------------------------------------------------------------

TEST_F(RoomToolbarTest, IconsArePlacedAndShownByRole) {
    const double w = ui::Screen::main().size().width;
    struct Case {
        std::int64_t role;
        std::vector<double> xs;
        std::vector<bool> hidden;
        const char* fifthImage;
    };
    // Icons are 35 wide and lie 45 apart from x = 10. The viewer hides icon 2 and puts icon 3 at
    // its x = 100, so the icons after it sit one step left of the host's. The last icon lies 50
    // from the right edge in both roles.
    const Case cases[] = {
        {TovuLiveAnchorView::kHostRole, {10, 55, 100, 145, 190, w - 50}, {false, false, false, false, false, false},
         "turnCamera"},
        {TovuLiveAnchorView::kViewerRole, {10, 55, 100, 100, 145, w - 50}, {false, false, true, false, false, false},
         "live_thumbs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "role " << c.role);
        // Each role gets a fresh overlay. leaveRoom at the end of the loop clears it for the next
        // case.
        auto overlay = c.role == TovuLiveAnchorView::kHostRole ? hostRoom() : viewerOverlay();
        ASSERT_TRUE(overlay);
        const auto& bar = overlay->toolbar();
        ASSERT_TRUE(bar);
        // The bar is 35 high and its top lies 45 above the screen's bottom, which leaves 10 points
        // below it.
        EXPECT_EQ(bar->frame(), (ui::Rect{0, ui::Screen::main().size().height - 45, w, 35}));
        for (unsigned i = 0; i < LiveToolBar::kIconCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bar->icon(i)->frame(), (ui::Rect{c.xs[i], 0, 35, 35}));
            EXPECT_EQ(bar->icon(i)->isHidden(), c.hidden[i]);
            // Each icon's tag equals its index.
            EXPECT_EQ(bar->icon(i)->tag(), static_cast<long>(i));
        }
        EXPECT_EQ(bar->icon(4)->image()->name(), c.fifthImage);
        leaveRoom();
    }
}

TEST_F(RoomToolbarTest, TheRoleOfTheFirstCallBuildsTheIconsALaterOneOnlyRetitles) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    const auto bar = overlay->toolbar();
    // The overlay was built as a viewer. Setting the host role afterwards keeps the same bar,
    // still laid out for a viewer, and changes only the care button's title.
    overlay->setToolBarType(TovuLiveAnchorView::kHostRole);
    EXPECT_EQ(overlay->toolbar(), bar);
    EXPECT_EQ(bar->toolBarType(), TovuLiveAnchorView::kViewerRole);
    EXPECT_TRUE(bar->icon(LiveToolBar::kFriendIcon)->isHidden());
    EXPECT_EQ(overlay->careBtn()->currentTitle(), "设置");
}

TEST_F(RoomToolbarTest, TappedIconsReachTheRoomAndTheViewersLikeIconStaysSwitched) {
    auto viewer = viewerOverlay();
    ASSERT_TRUE(viewer);
    const auto like = viewer->toolbar()->icon(LiveToolBar::kLikeOrCameraIcon);
    // Tapped twice: the liked image stays after the second tap instead of switching back.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(TouchDriver::tap(like));
        EXPECT_EQ(like->image()->name(), LiveToolBar::kLikedImage);
    }
    // Only the first tap sends the like message, while each tap shows a heart.
    EXPECT_EQ(viewer->hookCalls(), (ToolbarCalls{"sendIMMessage 为主播点赞 0", "showHeart", "showHeart"}));
    viewer->clearHookCalls();
    ASSERT_TRUE(TouchDriver::tap(viewer->toolbar()->icon(LiveToolBar::kGiftIcon)));
    // Icon 0 brings up the chat text field.
    ASSERT_TRUE(TouchDriver::tap(viewer->toolbar()->icon(0)));
    EXPECT_FALSE(viewer->textField()->isHidden()) << "the chat input came up over the toolbar";
    leaveRoom();

    auto host = hostRoom();
    ASSERT_TRUE(host);
    // The same icon index is the host's camera icon. Its tap goes once to the delegate, records no
    // hook and keeps the camera image.
    const auto camera = host->toolbar()->icon(LiveToolBar::kLikeOrCameraIcon);
    ASSERT_TRUE(TouchDriver::tap(camera));
    EXPECT_EQ(camera->image()->name(), "turnCamera");
    EXPECT_EQ(delegateSpy().toolBarClicks, 1);
    EXPECT_TRUE(host->hookCalls().empty());
}

// --- viewer strip -------------------------------------------------------------------------------

TEST_F(RoomToolbarTest, TheStripLoadsOnceAndItsFooterReplacesTheList) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto viewers = strip(overlay);
    ASSERT_TRUE(viewers);
    // The strip asks for the room's viewers once at setup, with room id 30001.
    const auto asked = requestsTo("/confined/channelUsers");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(bodyField(asked[0], "roomId"), "30001");
    ASSERT_EQ(viewers->datas().size(), 3u) << "the shipped three viewers";
    settle();
    EXPECT_EQ(ListDriver::visibleItemsAs<live::RightIconCell>(viewers).size(), 3u);
    // The item at index path {0, 1} lies at x = 38 and is 33 points square.
    EXPECT_EQ(viewers->collectionViewLayout()->layoutAttributesForItemAtIndexPath({0, 1})->frame, (ui::Rect{38, 0, 33, 33}));

    // Loading the config again sends no second request.
    viewers->loadNewConfig();
    EXPECT_EQ(requestsTo("/confined/channelUsers").size(), 1u) << "set up once";

    // The end-of-list control asks again and shows the answer in place of the list.
    ASSERT_FALSE(viewers->footer()->isHidden()) << "shown once the first list arrived";
    // A one-user reply is queued before the refresh starts, so the refresh request gets it.
    server.replyOnce(api("/confined/channelUsers"), page({R"({"userId": "20009", "avatar": "http://127.0.0.1/a.png"})"}, false));
    viewers->footer()->beginRefreshing();
    // Running the loop until idle lets the refresh send its request before all replies are
    // awaited.
    runUntilIdle();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    // The answer replaces the list: three viewers become one.
    ASSERT_EQ(viewers->datas().size(), 1u);
    EXPECT_EQ(viewers->datas()[0].userId, "20009");
    EXPECT_FALSE(viewers->footer()->isRefreshing());

    // A refused reply ends the refresh and keeps the one viewer.
    server.replyOnce(api("/confined/channelUsers"), refused("获取失败"));
    viewers->footer()->beginRefreshing();
    runUntilIdle();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    EXPECT_EQ(viewers->datas().size(), 1u) << "a failure leaves the strip as it was";
    EXPECT_FALSE(viewers->footer()->isRefreshing());

    // A strip wider than its place asks again only from its right end.
    std::vector<std::string> many;
    // Twelve users make the strip wider than its frame, so it can scroll.
    for (int i = 0; i < 12; ++i) many.push_back(nlohmann::json{{"userId", "3000" + std::to_string(i)}}.dump());
    server.replyOnce(api("/confined/channelUsers"), page(many, false));
    viewers->footer()->beginRefreshing();
    runUntilIdle();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    ASSERT_EQ(viewers->datas().size(), 12u);
    // The count is taken after the twelve-user reply, so any later request comes from dragging.
    const auto seen = server.requestCount();
    // A 20-point drag leftwards from the start moves the list but does not reach its right end.
    ASSERT_TRUE(ListDriver::drag(viewers, {-20, 0}));
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), seen) << "scrolled, but not to the end";
    EXPECT_FALSE(viewers->footer()->isRefreshing());
    ListDriver::scrollToEnd(viewers);
    // After scrolling to the end, the same drag makes the strip send one more request.
    ASSERT_TRUE(ListDriver::drag(viewers, {-20, 0}));
    runUntilIdle();
    ASSERT_TRUE(awaitReplies(seen + 1)) << "at the end the strip asks again";
}

TEST_F(RoomToolbarTest, TappingAViewerOpensTheirCardAndTappingOneselfNothing) {
    auto overlay = viewerOverlay();
    ASSERT_TRUE(overlay);
    auto viewers = strip(overlay);
    ASSERT_TRUE(viewers);
    settle();
    const auto cells = ListDriver::visibleItemsAs<live::RightIconCell>(viewers);
    ASSERT_EQ(cells.size(), 3u);
    // The shipped list: 20002, then the signed-in viewer 10001, then 20003.
    server.clearRequests();
    // Cell 1 is the signed-in viewer, so tapping it asks for no card.
    ASSERT_TRUE(TouchDriver::tap(cells[1]));
    runUntilIdle();
    EXPECT_TRUE(requestsTo("/confined/getSimpleUserData").empty()) << "nobody sees their own card";

    server.replyOnce(api("/confined/getSimpleUserData"),
                     ok(R"({"userId": "20002", "name": "户外探险阿杰", "txIdentifier": "quenvox_20002"})"));
    ASSERT_TRUE(TouchDriver::tap(cells[0]));
    // Requests were cleared before the taps, so one reply here is the user-data reply.
    ASSERT_TRUE(awaitReplies(1));
    const auto asked = requestsTo("/confined/getSimpleUserData");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(bodyField(asked[0], "targetId"), "20002");
    ASSERT_EQ(userCards().infos.size(), 1u);
    EXPECT_EQ(userCards().last().userId, "20002");
}

// --- friends pop-up -----------------------------------------------------------------------------

TEST_F(RoomToolbarTest, TheFriendsGridPagesEightUsersToAPage) {
    // Each tile is (W - 75) / 4 wide: four tiles and five 15-point gaps fill a page that is one
    // screen wide.
    const double W = ui::Screen::main().size().width;
    const double w = (W - 75) / 4;
    struct Case {
        int users;
        int pages;
        // A tile to place: its index and where it lies on the scroll content.
        std::optional<int> tile;
        double x;
        double y;
    };
    // Pages equal users / 8 + 1 in integer division, so 8 users already make two pages. Tile i
    // lies on page i / 8, in column (i % 8) % 4 and row (i % 8) / 4. Its x is 15 + column * (w +
    // 15) + page * W, and its y is row * 143 / 2. For tile 19: page 2, column 3, row 0.
    const Case cases[] = {
        {0, 1, std::nullopt, 0, 0},
        {8, 2, 7, (w + 15) * 3 + 15, 143.0 / 2},
        {9, 2, 8, 15 + W, 0},
        {20, 3, 19, (w + 15) * 3 + 15 + 2 * W, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.users << " users");
        auto host = hostRoom();
        ASSERT_TRUE(host);
        server.replyOnce(api("/confined/getFollowList"), follows(c.users));
        auto alert = openFriends(host);
        ASSERT_TRUE(alert);
        // The scroll view is full width and 143 high at y = 43. Its content is one screen wide per
        // page.
        EXPECT_EQ(alert->scrollView()->frame(), (ui::Rect{0, 43, W, 143}));
        EXPECT_EQ(alert->scrollView()->contentSize().width, W * c.pages);
        EXPECT_EQ(alert->page()->numberOfPages(), c.pages);
        EXPECT_EQ(alert->page()->currentPage(), 0);
        // There is one tile per user, so zero users give no tiles.
        ASSERT_EQ(alert->tiles().size(), static_cast<std::size_t>(c.users));
        if (c.tile) {
            const auto& tile = alert->tiles()[static_cast<std::size_t>(*c.tile)];
            EXPECT_EQ(tile->frame(), (ui::Rect{c.x, c.y, w, 143.0 / 2}));
            // Tile tags count up from kTileTagBase.
            EXPECT_EQ(tile->tag(), FriendsAlertView::kTileTagBase + *c.tile);
        }
        leaveRoom();
    }
}

TEST_F(RoomToolbarTest, TheFriendsPopUpAsksForTheHostsFollowsAndOpensATappedCard) {
    auto host = hostRoom();
    ASSERT_TRUE(host);
    server.replyOnce(api("/confined/getFollowList"), follows(9));
    auto alert = openFriends(host);
    ASSERT_TRUE(alert);
    const auto asked = requestsTo("/confined/getFollowList");
    ASSERT_EQ(asked.size(), 1u);
    // The follow list is asked with type 0, the signed-in id as personId although this is the
    // host's room, live false and the first page.
    EXPECT_EQ(bodyField(asked[0], "type"), "0");
    EXPECT_EQ(bodyField(asked[0], "personId"), roomtest::kViewerId);
    EXPECT_EQ(bodyField(asked[0], "live"), "false");
    EXPECT_EQ(bodyField(asked[0], "p"), "1");

    auto presenter = WidgetFinder::presentedSheet(*appWindow());
    ASSERT_TRUE(presenter);
    // The presented sheet is the one the room keeps as its current dialog.
    EXPECT_EQ(host->notiAlertController(), presenter) << "the room's current dialog";
    EXPECT_EQ(presenter->backdrop(), ui::AlertPresenter::Backdrop::Clear);
    EXPECT_TRUE(presenter->closesOnBackgroundTap());
    EXPECT_EQ(alert->frame().size, (ui::Size{ui::Screen::main().size().width, FriendsAlertView::kPresentedHeight}));

    // A tile reads its user: a man with level 1, a woman with level 0.
    EXPECT_EQ(alert->tiles()[1]->levelLabel()->text(), "Lv.1");
    // With follows(9), tile 1 has gender 1 and level 1, which shows "man-red". Tile 0 has gender
    // 0, which shows "woman-red".
    EXPECT_EQ(alert->tiles()[1]->genderImageView()->image()->name(), "man-red");
    EXPECT_EQ(alert->tiles()[0]->genderImageView()->image()->name(), "woman-red");
    EXPECT_EQ(alert->tiles()[0]->nameLabel()->text(), "用户0");

    // The second page, then a tap on its only user.
    ASSERT_TRUE(ListDriver::page(alert->scrollView(), 1));
    EXPECT_EQ(alert->page()->currentPage(), 1);
    server.replyOnce(api("/confined/getSimpleUserData"), ok(R"({"userId": "u8", "name": "用户8"})"));
    // Tapping the tile asks for that user, closes the pop-up and opens the user's card.
    ASSERT_TRUE(TouchDriver::tap(alert->tiles()[8]));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_FALSE(friendsAlert()) << "the pop-up closed";
    ASSERT_EQ(userCards().infos.size(), 1u);
    EXPECT_EQ(userCards().last().userId, "u8");
}

TEST_F(RoomToolbarTest, AFailedFollowListToastsOnThePopUpWhichStaysOpenAndEmpty) {
    auto host = hostRoom();
    ASSERT_TRUE(host);
    // The server closes the connection without any reply.
    server.replyOnce(api("/confined/getFollowList"), qvtest::FixtureServer::Reply{.dropConnection = true});
    auto alert = openFriends(host);
    ASSERT_TRUE(alert);
    // The failure shows one toast on the pop-up itself, not on the window.
    EXPECT_EQ(WidgetFinder::toasts(alert).size(), 1u);
    EXPECT_TRUE(alert->tiles().empty());
    // With no tiles the page control still counts one page.
    EXPECT_EQ(alert->page()->numberOfPages(), 1);
    // The pop-up is still presented three seconds after the toast.
    advance(3);
    EXPECT_EQ(friendsAlert(), alert) << "still open";
}

}  // namespace
