// The Mine tab: the header from the fetched or the stored record, the message button's unread
// state, what each shortcut and row pushes, and the screen as seen.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MineFixture.h"
#include "api/QVAPPSingleton.h"
#include "foundation/ModelMapper.h"
#include "models/shell/UserInfo.h"
#include "profile/InviteViewController.h"
#include "profile/LivingRemindViewController.h"
#include "profile/SettingViewController.h"
#include "support/ListDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "widgets/StringSize.h"

namespace {

using profile::MineViewController;
using qvtest::FixtureServer;
using qvtest::TouchDriver;
using shell::ScreenRegistry;

// Fixture for the Mine tab tests. It adds a record builder and two text readings to the helpers of
// minetest::MineTest (openMine, reappear, server, requestsTo, settle and others), so the header
// and the stored session record can be compared as plain strings.
class MineTabTest : public minetest::MineTest {
protected:
    // Builds a record for the viewer with level 7, gender 1, 12 follows, 348 followers and the
    // amounts as strings. Each case then overrides only the fields it tests.
    static shell::UserInfo record(const std::string& name) {
        shell::UserInfo info;
        info.userId = roomtest::kViewerId;
        info.name = name;
        info.level = 7;
        info.gender = 1;
        info.followingCount = 12;
        info.followerCount = 348;
        info.quenvoxcurrencyCount = "1280";
        info.cashAccountCount = "56.80";
        return info;
    }
    // The header as one line: name | name width | level | points | cash | follows | fans | gender.
    static std::string header(const std::shared_ptr<MineViewController>& screen) {
        // The gender shows as the name of the button's normal-state background image. A missing
        // image reads "none" at the end of the line.
        auto gender = screen->genderButton()->backgroundImageForState(ui::ControlState::Normal);
        char width[32];
        // The width constraint is printed with one decimal, for example 102.0 as "102.0", so that
        // a floating layout constant can sit inside an exact string comparison.
        std::snprintf(width, sizeof width, "%.1f", screen->nameLabelWidth()->constant());
        return screen->nameLabel()->text() + " | " + width + " | " + screen->levelLabel()->text() + " | " +
               screen->qMoneyLabel()->text() + " | " + screen->cashLabel()->text() + " | " +
               screen->followerLabel()->text() + " | " + screen->fansLabel()->text() + " | " +
               (gender ? gender->name() : "none");
    }
    // Serializes the session's current login record to JSON text, or gives "none" when no record
    // is stored. Tests take this before and after an action to show that nothing rewrote the
    // session.
    static std::string storedRecordText() {
        const auto& stored = shell::QVAPPSingleton::instance().currentLoginUserInfo();
        return stored ? foundation::ModelMapper::toJsonText(*stored) : "none";
    }
};

// The first appearance's fetch fills the header. Each case then queues a new record, reappears and
// reads the header again.
TEST_F(MineTabTest, TheHeaderShowsTheFetchedRecord) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    // The expected width is the text width in the 18 pt system font plus 15, as the EXPECT_NEAR
    // shows. It is capped at kNameMaxWidth, as checked at the end of the test.
    const double width = MineViewController::nameLabelWidthFor("体验用户");
    EXPECT_NEAR(width, widgets::StringSize::textSizeWithFont("体验用户", ui::Font::systemFont(18), {}).width + 15, 1e-9);
    // The expected header uses the same one-decimal formatting as header(), so the two strings
    // match exactly.
    char expectedWidth[32];
    std::snprintf(expectedWidth, sizeof expectedWidth, "%.1f", width);
    // The shipped record of the demo account.
    EXPECT_EQ(header(mine), std::string("体验用户 | ") + expectedWidth +
                                " | Lv.5 | 分享值:1280 | 现金:56.80 | 9 | 3 | man-white");
    // Opening the tab sends exactly one record fetch, and that fetch names the viewer as
    // targetUserId.
    const auto asked = requestsTo("/confined/getUserData");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(bodyField(asked[0], "targetUserId"), roomtest::kViewerId);

    // Each case gives optional point and cash strings, a gender code and a nickname, together with
    // the expected "points | cash | gender image" line.
    struct Case {
        const char* name;
        std::optional<std::string> points, cash;
        std::int64_t gender;
        std::string nickname;
        std::string expected;  // points | cash | gender image
    };
    const std::string longName = "一个非常非常非常长的昵称";
    // Missing or empty amounts both show "0", and any amount string is shown as written. Gender 1
    // gives man-white, while 0, 2 and -1 all give woman-white, so only 1 picks the man image.
    const std::vector<Case> cases = {
        {"missing points and cash", std::nullopt, std::nullopt, 1, "小明", "分享值:0 | 现金:0 | man-white"},
        {"empty points and cash", "", "", 0, "小明", "分享值:0 | 现金:0 | woman-white"},
        {"amounts as written", "12.50", "0.00", 2, "小明", "分享值:12.50 | 现金:0.00 | woman-white"},
        {"another gender value", "1", "2", -1, longName, "分享值:1 | 现金:2 | woman-white"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = record(c.nickname);
        info.quenvoxcurrencyCount = c.points;
        info.cashAccountCount = c.cash;
        info.gender = c.gender;
        // replyOnce queues one answer for the next request to the path. The fetch that reappear()
        // triggers consumes it.
        server.replyOnce(api("/confined/getUserData"), ok(foundation::ModelMapper::toJsonText(info)));
        reappear();
        EXPECT_EQ(mine->qMoneyLabel()->text() + " | " + mine->cashLabel()->text() + " | " +
                      mine->genderButton()->backgroundImageForState(ui::ControlState::Normal)->name(),
                  c.expected);
        EXPECT_EQ(mine->nameLabel()->text(), c.nickname);
        // The width constraint is recomputed for every new name rather than kept from the first
        // appearance.
        EXPECT_EQ(mine->nameLabelWidth()->constant(), MineViewController::nameLabelWidthFor(c.nickname));
    }
    // longName is the case wider than the cap. Its computed width equals kNameMaxWidth exactly.
    EXPECT_EQ(MineViewController::nameLabelWidthFor(longName), MineViewController::kNameMaxWidth)
        << "a name wider than 115 pt gets the widest label";
    // After layout, the label frame takes the capped constant, not the text's natural width.
    EXPECT_EQ(mine->nameLabel()->frame().width(), MineViewController::kNameMaxWidth) << "laid out at that width";
}

// Runs through each way the fetch can end, including success. None of them rewrites the session's
// stored record, and none shows a toast.
TEST_F(MineTabTest, WithoutAFetchedRecordTheStoredOneShowsAndTheSessionIsNeverWritten) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    // The snapshot is taken once after opening, and every case compares against it.
    const std::string stored = storedRecordText();
    struct Case {
        const char* name;
        FixtureServer::Reply reply;
        std::string expectedName;
    };
    // An HTTP 500 reply whose body is not a record.
    FixtureServer::Reply down = FixtureServer::Reply::json("oops", 500);
    // Only the accepted reply with a record changes the name. The cases after it show
    // roomtest::kViewerName again, so the fallback is the stored record, not the last record
    // fetched.
    const std::vector<Case> cases = {
        {"accepted with a record", ok(foundation::ModelMapper::toJsonText(record("新昵称"))), "新昵称"},
        {"failed", down, roomtest::kViewerName},
        {"refused", refused("用户不存在"), roomtest::kViewerName},
        {"accepted without a record", ok(), roomtest::kViewerName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce(api("/confined/getUserData"), c.reply);
        reappear();
        EXPECT_EQ(mine->nameLabel()->text(), c.expectedName);
        // Even the successful fetch leaves the stored record exactly as it was.
        EXPECT_EQ(storedRecordText(), stored) << "the session's record is left as it was";
        EXPECT_TRUE(qvtest::WidgetFinder::toastTexts(mine->view()).empty()) << "no message";
    }
    // The stored record as the fallback shows every field of it.
    EXPECT_EQ(mine->levelLabel()->text(), "Lv.5");
    // The fetched demo record showed 1280 points, but the stored record shows 0. This proves the
    // labels were refilled from the stored record and not left over from an earlier fetch.
    EXPECT_EQ(mine->qMoneyLabel()->text(), "分享值:0");
}

// Two fetches overlap. The older one's reply arrives after the newer one's and must not overwrite
// the header.
TEST_F(MineTabTest, OnlyTheLatestFetchShows) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    // The first of two fetches answers last.
    FixtureServer::Reply late = ok(foundation::ModelMapper::toJsonText(record("旧的")));
    // delaySeconds holds this reply back. It is queued first, so the first request receives it.
    late.delaySeconds = 30;
    server.replyOnce(api("/confined/getUserData"), late);
    server.replyOnce(api("/confined/getUserData"), ok(foundation::ModelMapper::toJsonText(record("新的"))));
    const auto before = server.requestCount();
    mine->configureUserInfo();
    // The test waits until the first request is sent before starting the second, so the order of
    // requests matches the order of the queued replies.
    ASSERT_TRUE(server.waitForRequests(before + 1, kWait));
    mine->configureUserInfo();
    // The second reply is not delayed, so it lands first and shows "新的".
    ASSERT_TRUE(loop().runUntil([&] { return mine->nameLabel()->text() == "新的"; }, kWait));
    // The held "旧的" reply is delivered now. After both replies are awaited and the loop is
    // drained, the header must still show "新的".
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(before + 2));
    runUntilIdle();
    EXPECT_EQ(mine->nameLabel()->text(), "新的");
}

// Counts record fetches across three appearances: opening the tab, returning over it and selecting
// its tab again.
TEST_F(MineTabTest, EveryAppearanceFetchesTheRecordAgain) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    EXPECT_EQ(requestsTo("/confined/getUserData").size(), 1u);
    reappear();
    EXPECT_EQ(requestsTo("/confined/getUserData").size(), 2u) << "back from a pushed screen";
    // Selecting tab 0 and then tapping the "tab4" bar item brings the Mine tab back through the
    // tab bar itself.
    mineTabs()->setSelectedIndex(0);
    settle();
    const auto before = server.requestCount();
    // The request count is taken before the tap, so awaitReplies waits for the fetch the tab
    // switch starts.
    ASSERT_TRUE(TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), "tab4")));
    settle();
    ASSERT_TRUE(awaitReplies(before + 1));
    EXPECT_EQ(requestsTo("/confined/getUserData").size(), 3u) << "back to the tab";
}

// The message button shows the unread image only for C2C messages from ordinary senders. Messages
// from the system sender and group messages leave it unchanged.
TEST_F(MineTabTest, TheMessageButtonShowsUnreadPrivateMessagesOnly) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    EXPECT_EQ(messageImage(mine), MineViewController::kReadImage);
    // Server notices and room groups never count.
    incoming(roomtest::kSystemSender, im::ConversationType::C2C, "");
    incoming(roomtest::kHostIm, im::ConversationType::Group, *roomtest::room1().groupId);
    EXPECT_EQ(messageImage(mine), MineViewController::kReadImage);
    // Even a fresh appearance, which reads the conversations again, still finds nothing unread.
    reappear();
    EXPECT_EQ(messageImage(mine), MineViewController::kReadImage);

    // A private message arriving while another screen covers the tab updates it at once.
    mineNavigation()->pushViewController(shell::MissingScreen::make("Cover"), false);
    settle();
    privateMessage("quenvox_20005");
    EXPECT_EQ(messageImage(mine), MineViewController::kUnreadImage);
    backToMine();
    EXPECT_EQ(messageImage(mine), MineViewController::kUnreadImage);

    // Read elsewhere (the chat): the next appearance shows nothing unread.
    im::ImClient::shared().getConversation(im::ConversationType::C2C, "quenvox_20005")->setReadMessage();
    reappear();
    EXPECT_EQ(messageImage(mine), MineViewController::kReadImage);
}

// Taps each header control and each table row in turn. Every tap must push exactly one screen of
// the expected kind and leave the navigation bar in the expected state.
TEST_F(MineTabTest, EachShortcutAndRowPushesItsScreen) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    // Finds controls by accessibility id anywhere in the window, so a control is found wherever
    // the layout places it.
    auto tapId = [this](const std::string& id) {
        return TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), id));
    };
    // Gives false when the cell is not loaded, so an off-screen row fails the case instead of
    // tapping nothing.
    auto tapRow = [&mine](long section, long row) {
        auto cell = mine->tableview()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section));
        return cell && TouchDriver::tap(cell);
    };
    struct Case {
        const char* what;
        std::function<bool()> act;
        std::string pushed;  // a registry key (its stand-in must be on top) or a class of our own
    };
    // Three different targets reach the user info screen: the avatar, the bare header and the edit
    // mark.
    const std::vector<Case> cases = {
        {"avatar", [&] { return tapId("imgAvatar"); }, ScreenRegistry::kUserInfo},
        {"header",
         [&] {
             // Beside the level text, where no control is: the header's own tap.
             const auto where = mine->levelLabel()->convertPoint({-30, 8}, appWindow().get());
             // The point lies 30 pt left of and 8 pt below the level label's origin, in window
             // coordinates. tapAt must report headerView as the view it hit, which proves that no
             // child control took the tap.
             return TouchDriver::tapAt(appWindow(), where) == mine->headerView();
         },
         ScreenRegistry::kUserInfo},
        {"edit mark", [&] { return tapId("editNameImageView"); }, ScreenRegistry::kUserInfo},
        {"settings", [&] { return tapId("settingButton"); }, profile::SettingViewController::kClassName},
        {"messages", [&] { return tapId("messageButton"); }, ScreenRegistry::kMessageRecord},
        {"follows", [&] { return tapId("followButton"); }, ScreenRegistry::kMyFocus},
        {"fans", [&] { return tapId("fansButton"); }, ScreenRegistry::kFans},
        {"purse", [&] { return tapId("purseButton"); }, ScreenRegistry::kMyPurse},
        {"recharge", [&] { return tapId("rechargeButton"); }, ScreenRegistry::kRechargeQMoney},
        {"invitation", [&] { return tapId("inviteButton"); }, profile::InviteViewController::kClassName},
        {"我是观众", [&] { return tapRow(0, 0); }, ScreenRegistry::kViewer},
        {"我是主播", [&] { return tapRow(0, 1); }, ScreenRegistry::kHost},
        {"开播提醒", [&] { return tapRow(0, 2); }, profile::LivingRemindViewController::kClassName},
        {"安全中心", [&] { return tapRow(1, 0); }, ScreenRegistry::kSecuritCenter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ASSERT stops the loop at the first tap that fails, since the later cases expect Mine on
        // top.
        ASSERT_TRUE(c.act());
        settle();
        auto top = mineTop();
        ASSERT_NE(top, mine) << "nothing was pushed";
        EXPECT_TRUE(top->isKindOfClassNamed(c.pushed)) << top->className();
        // When made() yields a screen for the key, the top must be that very object, not only an
        // object of the same kind.
        if (auto stand = made(c.pushed)) {
            EXPECT_EQ(top, stand) << "the registry's screen itself";
        }
        // Exactly two levels: Mine at the root and the screen that was pushed.
        EXPECT_EQ(mineNavigation()->viewControllers().size(), 2u);
        // The bar the Mine tab hides comes back for what it pushes (the invitation hides its own).
        EXPECT_EQ(mineNavigation()->isNavigationBarHidden(), c.pushed == profile::InviteViewController::kClassName);
        backToMine();
        // Once Mine is back on top, its bar is hidden again, whatever the pushed screen did.
        EXPECT_TRUE(mineNavigation()->isNavigationBarHidden());
        // Moves the test clock three seconds between cases.
        advance(3);
    }
    // Checked after all four row taps: no row remains selected.
    EXPECT_EQ(mine->tableview()->indexPathForSelectedRow(), std::nullopt) << "a tapped row is deselected";
}

// The purse key's factory is cleared, yet pushMyPurse still pushes a MissingScreen whose class
// name is the key itself.
TEST_F(MineTabTest, UnfilledKeysGiveStandInsNamedAfterTheScreen) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    // An empty factory function for the key.
    ScreenRegistry::setFactory(ScreenRegistry::kMyPurse, {});
    mine->pushMyPurse();
    settle();
    EXPECT_EQ(mineTop()->className(), ScreenRegistry::kMyPurse);
    EXPECT_TRUE(mineTop()->isKindOfClassNamed("MissingScreen"));
}

// The entry table cannot scroll above its top, whether by a drag or by setting the offset.
TEST_F(MineTabTest, TheEntryTableCannotBePulledDown) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    auto table = mine->tableview();
    // Four rows: three in section 0 and one in section 1, matching the rows tapped earlier.
    EXPECT_EQ(qvtest::ListDriver::visibleRows(table).size(), 4u);
    // A downward drag of 80 pt would pull the content above its top, but the offset stays at 0 or
    // more.
    qvtest::ListDriver::drag(table, {0, 80});
    EXPECT_GE(table->contentOffset().y, 0);
    // Even a negative offset set in code is clamped back to 0.
    table->setContentOffset({0, -30});
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(MineTabTest, AGuestsTapOnTheTabLoadsNothingOfIt) {
    // The session is logged out first and the tab bar rebuilt afterwards, so the Mine tab is
    // created under a guest session.
    shell::QVAPPSingleton::instance().logOut();
    settle();
    // Registers a real MineViewController factory for kMine, so the tab holds the real class.
    ScreenRegistry::setFactory(ScreenRegistry::kMine, [] { return MineViewController::make(); });
    auto tabs = shell::NRBTabBarControllerConfig::make()->tabBarController();
    appWindow()->setRootViewController(tabs);
    settle();
    // Requests from setup are cleared, so only what the tap causes is counted.
    server.clearRequests();
    ASSERT_TRUE(TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), "tab4")));
    settle();
    // The Mine tab's navigation controller is the fourth tab, at index 3.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().at(3));
    EXPECT_TRUE(nav->viewControllers().front()->isKindOfClassNamed(ScreenRegistry::kMine));
    // The controller exists, but its view was never loaded. The tab selection also stays off index
    // 3.
    EXPECT_FALSE(nav->viewControllers().front()->isViewLoaded());
    EXPECT_NE(tabs->selectedIndex(), 3);
    // The loop is drained so that even a late fetch would have been recorded before the check.
    runUntilIdle();
    EXPECT_TRUE(requestsTo("/confined/getUserData").empty());
    // Dismisses whatever the tabs present and detaches them from the window, so later tests start
    // without this root.
    tabs->dismissViewController(false);
    appWindow()->setRootViewController(nullptr);
    settle();
}

// A visual check of the tab with an unread private message, so the button shows its unread image.
TEST_F(MineTabTest, TheTabAsSeen) {
    auto mine = openMine();
    ASSERT_TRUE(mine);
    privateMessage("quenvox_20005");
    advance(3);
    settle();
    // No bar: the header is the top of the screen, its content below the status bar.
    EXPECT_TRUE(mineNavigation()->isNavigationBarHidden());
    // Converted to window coordinates (nullptr). The header starts at y 0 because no bar sits
    // above it.
    EXPECT_EQ(mine->headerView()->convertRect(mine->headerView()->bounds(), nullptr).minY(), 0);
    // The message button's top edge is at least the status bar height from the top of the window.
    EXPECT_GE(mine->messageButton()->convertRect(mine->messageButton()->bounds(), nullptr).minY(),
              ui::NavigationBar::kStatusBarHeight);
    // The header is drawn.
    expectSeen("profile/mine_tab", mine->view(), {.drawnIn = {ui::Rect{0, 0, ui::Screen::main().size().width, 198}}});
}

}  // namespace
