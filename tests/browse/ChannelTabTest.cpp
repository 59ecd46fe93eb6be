// The channel tab (its pages from the channel list, the management button, a failed load and the
// retry when the tab appears again) and the channel management page (its grid at two screen
// widths, a tile opening its channel), each also as seen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ChannelFixture.h"
#include "app/AppRegistration.h"
#include "browse/ChannelInfoView.h"
#include "browse/ChannelLiveViewController.h"
#include "browse/ChannelManagementController.h"
#include "browse/ChannelViewController.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "foundation/ModelMapper.h"
#include "foundation/Settings.h"
#include "shell/ScreenRegistry.h"
#include "support/ListDriver.h"
#include "support/ScreenTest.h"
#include "support/TouchDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/DebugFormat.h"
#include "ui/Image.h"
#include "ui/LayoutRegistry.h"
#include "ui/LoadingHud.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

using browse::ChannelLiveViewController;
using browse::ChannelManagementController;
using browse::ChannelRequestModel;
using browse::ChannelViewController;
using channeltest::kChannelLivePath;
using channeltest::kChannelsPath;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

// Channels are numbered from 1, so channels(3) gives c1/频道1, c2/频道2 and c3/频道3, and a count of 0
// gives an empty list.
std::vector<ChannelRequestModel> channels(int count) {
    std::vector<ChannelRequestModel> out;
    for (int i = 1; i <= count; ++i) out.push_back(channeltest::channel("c" + std::to_string(i), "频道" + std::to_string(i)));
    return out;
}

// The items are joined by hand, with a comma only before the second and later ones, so two
// channels give {"dataList": [a,b]} and an empty list gives {"dataList": []}, which the tab reads
// as a loaded list with no channels.
std::string channelsJson(const std::vector<ChannelRequestModel>& list) {
    std::vector<std::string> items;
    for (const auto& c : list) items.push_back(foundation::ModelMapper::toJsonText(c));
    std::string out = "{\"dataList\": [";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]}";
}

class ChannelScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Every channel's page answers with two rooms.
        server.reply(api(kChannelLivePath),
                     page(jsonTexts(std::vector{channeltest::room(1), channeltest::room(2)}), false));
    }
    // The screen size written by useScreen lives in shared settings, so it is unset before the
    // base teardown; otherwise the next test would start at the narrower screen.
    void TearDown() override {
        auto& settings = foundation::Settings::shared();
        settings.unset("screen.width");
        settings.unset("screen.height");
        ScreenTest::TearDown();
    }
    // The settings hold the size as whole numbers, so a width of 320.5 would be stored as "320".
    // The window frame is set from the unrounded values.
    void useScreen(double width, double height) {
        auto& settings = foundation::Settings::shared();
        settings.set("screen.width", std::to_string(static_cast<int>(width)));
        settings.set("screen.height", std::to_string(static_cast<int>(height)));
        appWindow()->setFrame({0, 0, width, height});
    }

    // The tab shown with its channel list answered (or refused).
    std::shared_ptr<ChannelLiveViewController> showTab(const std::optional<std::vector<ChannelRequestModel>>& list,
                                                       std::size_t pagesAsking = 0) {
        // A refusal carries the text the failure test expects as its toast, and it leaves the tab
        // without a list.
        if (list) {
            server.replyOnce(api(kChannelsPath), ok(channelsJson(*list)));
        } else {
            server.replyOnce(api(kChannelsPath), refused("频道加载失败"));
        }
        auto tab = show(ChannelLiveViewController::make());
        // awaitReplies counts answered requests since the test began: the list request plus each
        // page that asks for its rooms. For example, three channels make pages 0 and 1 ask, so the
        // caller passes 2 and the wait is for 3.
        EXPECT_TRUE(awaitReplies(1 + pagesAsking));
        settle();
        return tab;
    }

    // A button with no title is listed as "", so a missing title shows up as a mismatch rather
    // than a gap in the vector.
    static std::vector<std::string> titles(const ChannelLiveViewController& tab) {
        std::vector<std::string> out;
        for (const auto& button : tab.titleButtons()) out.push_back(button->currentTitle().value_or(""));
        return out;
    }
    // Grid positions are multiples of width / 3, which is not exact at 320 (106.666…). The four
    // parts are therefore compared within 1e-9, and each failure prints the whole rect.
    static void expectNear(const ui::Rect& actual, const ui::Rect& expected) {
        EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << ui::DebugFormat::rect(actual);
        EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << ui::DebugFormat::rect(actual);
        EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << ui::DebugFormat::rect(actual);
        EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << ui::DebugFormat::rect(actual);
    }
    // This is null when the top screen is anything else, so callers assert on it before use.
    std::shared_ptr<ChannelManagementController> managementOnTop() const {
        return std::dynamic_pointer_cast<ChannelManagementController>(navigation()->topViewController());
    }
};

// --- the channel tab ------------------------------------------------------------------------------

TEST_F(ChannelScreensTest, TheTabAnswersItsPagesFromTheListBeforeAndAfterTheLoad) {
    // Before the list has arrived: no pages, and the management page gets no list.
    server.replyOnce(api(kChannelsPath), ok(channelsJson(channels(4))));
    // Holding the list's reply keeps the tab in its before-load state. awaitHeld makes sure the
    // request has reached the server before the tab is inspected.
    holdReplies(kChannelsPath);
    auto tab = show(ChannelLiveViewController::make());
    ASSERT_TRUE(awaitHeld(kChannelsPath, 1));
    EXPECT_EQ(tab->numberOfPagesInMenu(), 0);
    EXPECT_TRUE(tab->titleButtons().empty());
    EXPECT_EQ(waitingText(tab), "加载中");
    ASSERT_TRUE(TouchDriver::tap(tab->managementButton()));
    settle();
    auto management = managementOnTop();
    ASSERT_TRUE(management);
    // Before the load the management page gets no list at all (nullopt). This differs from the
    // empty list it gets after an empty answer in the next test.
    EXPECT_FALSE(management->channelsArray().has_value()) << "no list before the load";
    EXPECT_TRUE(management->tiles().empty());
    navigation()->popViewController(false);
    settle();
    // Dropping the pointer releases the popped controller, so a later managementOnTop reads the
    // newly pushed page and not this one.
    management.reset();

    // After it: one page per channel in list order, page 0 and its neighbour made.
    ASSERT_TRUE(releaseInOrder({held(kChannelsPath)}));
    ASSERT_TRUE(awaitReplies(3));  // the list, then pages 0 and 1 asking their rooms
    settle();
    EXPECT_EQ(waitingText(tab), "");
    EXPECT_EQ(tab->numberOfPagesInMenu(), 4);
    EXPECT_EQ(titles(*tab), (std::vector<std::string>{"频道1", "频道2", "频道3", "频道4"}));
    EXPECT_EQ(tab->titleOfPageAtIndex(3), "频道4");
    // Only the current page and its neighbour are made at first. Tapping title 2 then makes page 2
    // and its neighbours, which gives 0 through 3.
    EXPECT_EQ(tab->loadedPageIndexes(), (std::vector<long>{0, 1}));
    ASSERT_TRUE(TouchDriver::tap(tab->titleButtons()[2]));
    settle();
    EXPECT_EQ(tab->loadedPageIndexes(), (std::vector<long>{0, 1, 2, 3}));
    for (long i = 0; i < 4; ++i) {
        auto page = std::dynamic_pointer_cast<ChannelViewController>(tab->pageAt(i));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->currentChannel()->channelId, "c" + std::to_string(i + 1));
    }
    // Each page loads its own rooms. (Pages ask at once, so their requests reach the server
    // in any order.)
    ASSERT_TRUE(awaitReplies(5));
    // A multiset is used because the four page requests can arrive in any order. It still catches
    // a channel asked twice or left out.
    std::multiset<std::string> asked;
    for (const auto& request : requestsTo(kChannelLivePath)) asked.insert(bodyField(request, "channelId").value_or(""));
    EXPECT_EQ(asked, (std::multiset<std::string>{"c1", "c2", "c3", "c4"}));

    ASSERT_TRUE(TouchDriver::tap(tab->managementButton()));
    settle();
    management = managementOnTop();
    ASSERT_TRUE(management && management->channelsArray());
    EXPECT_EQ(management->channelsArray()->size(), 4u);
    EXPECT_EQ(management->tiles().size(), 4u);
}

TEST_F(ChannelScreensTest, AnEmptyListGivesNoPagesAndTheManagementPageAnEmptyList) {
    auto tab = showTab(std::vector<ChannelRequestModel>{});
    EXPECT_EQ(tab->numberOfPagesInMenu(), 0);
    EXPECT_TRUE(tab->titleButtons().empty());
    EXPECT_TRUE(tab->loadedPageIndexes().empty());
    // With no pages there is no current page, so the index is -1 rather than 0.
    EXPECT_EQ(tab->currentIndex(), -1);
    ASSERT_TRUE(TouchDriver::tap(tab->managementButton()));
    settle();
    auto management = managementOnTop();
    ASSERT_TRUE(management && management->channelsArray());
    EXPECT_TRUE(management->channelsArray()->empty());
}

TEST_F(ChannelScreensTest, AFailedLoadToastsAndTheTabAsksAgainWhenItAppearsAgain) {
    auto tab = showTab(std::nullopt);
    EXPECT_EQ(WidgetFinder::toastTexts(tab->view()), std::vector<std::string>{"频道加载失败"});
    EXPECT_EQ(waitingText(tab), "");
    EXPECT_FALSE(tab->channelsArray().has_value());
    EXPECT_EQ(tab->numberOfPagesInMenu(), 0);
    EXPECT_TRUE(tab->loadedPageIndexes().empty());
    EXPECT_EQ(requestsTo(kChannelsPath).size(), 1u);

    // Away and back: asked again, and this time it loads.
    server.replyOnce(api(kChannelsPath), ok(channelsJson(channels(2))));
    ASSERT_TRUE(TouchDriver::tap(tab->managementButton()));
    settle();
    navigation()->popViewController(true);
    settle();
    // The total is two list requests (the refused one and this one) plus the room requests of
    // pages 0 and 1 of the two-channel list.
    ASSERT_TRUE(awaitReplies(2 + 2));
    settle();
    EXPECT_EQ(requestsTo(kChannelsPath).size(), 2u);
    EXPECT_EQ(titles(*tab), (std::vector<std::string>{"频道1", "频道2"}));

    // Once loaded, appearing again asks nothing.
    ASSERT_TRUE(TouchDriver::tap(tab->managementButton()));
    settle();
    navigation()->popViewController(true);
    settle();
    // A second of test time passes before the count is checked, so a late request from appearing
    // again would still be counted.
    advance(1);
    EXPECT_EQ(requestsTo(kChannelsPath).size(), 2u);
}

TEST_F(ChannelScreensTest, TheTabsBarAsSeen) {
    // Three channels load pages 0 and 1, so two page requests are awaited besides the list.
    auto tab = showTab(channels(3), 2);
    EXPECT_EQ(tab->navigationItem()->titleView(), tab->menuView());
    EXPECT_FALSE(tab->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(tab->menuView()->backgroundColor(), ChannelLiveViewController::themeColor());
    EXPECT_EQ(tab->titleButtons()[0]->titleLabel()->textColor(), ui::Color::white());
    EXPECT_EQ(tab->titleButtons()[1]->titleLabel()->textColor(), ui::Color::white());
    EXPECT_DOUBLE_EQ(tab->titleButtons()[1]->titleLabel()->font().pointSize(), 15);
    EXPECT_DOUBLE_EQ(tab->underline()->frame().size.height, 2);
    EXPECT_EQ(tab->underline()->backgroundColor(), ui::Color::white());
    const auto& button = tab->managementButton();
    EXPECT_EQ(button->frame().size, (ui::Size{25, 25}));
    EXPECT_EQ(button->currentImage()->name(), ChannelLiveViewController::kManagementImage);

    // The picture is compared only in the bar's strip: 375 wide and 44 high, starting 20 pt from
    // the top.
    expectSeen("browse/channel_tab_three_channels", navigation()->view(),
               {.picture = "browse-channel-tab", .drawnIn = {ui::Rect{0, 20, 375, 44}}});
}

// --- the management page --------------------------------------------------------------------------

TEST_F(ChannelScreensTest, TheGridPlacesThreeTilesARowAndTheNoteBelowThem) {
    for (double width : {375.0, 320.0}) {
        useScreen(width, width == 375 ? 667 : 568);
        // The counts cover an empty grid, a part row, one exactly full row, a second row and a
        // third part row.
        for (int count : {0, 1, 3, 4, 7}) {
            SCOPED_TRACE(std::to_string(count) + " channels at " + std::to_string(width));
            auto page = ChannelManagementController::make();
            page->setChannelsArray(channels(count));
            show(page);
            const double side = width / 3;
            ASSERT_EQ(page->tiles().size(), static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                // Tile i sits in column i % 3 and row i / 3. At width 375 the side is 125, so tile
                // 4 is at (125, 125) and tile 6 at (0, 250).
                const ui::Rect expected{side * (i % 3), side * (i / 3), side, side};
                expectNear(page->tiles()[static_cast<std::size_t>(i)]->frame(), expected);
            }
            // The row count rounds up: 0 gives 0 rows, 3 gives 1, 4 gives 2 and 7 gives 3.
            const int rows = (count + 2) / 3;
            // With no tiles the note sits 10 pt from the top; otherwise it sits 30 pt below the
            // last row. For seven channels that is 3 * 125 + 30 = 405 at width 375, and 3 * 106.67
            // + 30 ≈ 350 at 320.
            const double noteTop = count == 0 ? 10 : rows * side + 30;
            const auto& note = page->noteLabel();
            EXPECT_NEAR(note->frame().origin.y, noteTop, 1e-9);
            EXPECT_DOUBLE_EQ(note->frame().size.width, width);
            EXPECT_EQ(note->text(), ChannelManagementController::kNoteText);
            // The scroll content ends at the note's bottom edge, so nothing scrolls past it.
            EXPECT_DOUBLE_EQ(page->scrollView()->contentSize().height, note->frame().maxY());
            EXPECT_DOUBLE_EQ(page->scrollView()->contentSize().width, width) << "scrolls vertically only";
            EXPECT_EQ(page->navigationItem()->title(), ChannelManagementController::kTitle);
            // A tile: the icon square, centred, from 20 pt to 5 pt above the name.
            if (count > 0) {
                const auto& tile = page->tiles()[0];
                expectNear(tile->lblTitle()->frame(), {0, side - 20, side, 20});
                // The 45 pt taken off the side is 20 pt above the icon, the 5 pt gap and the 20 pt
                // name. At side 125 this gives an 80 pt icon at x 22.5, and a name from y 105 to
                // 125.
                const double icon = side - 45;
                expectNear(tile->imgChannel()->frame(), {(side - icon) / 2, 20, icon, icon});
                EXPECT_EQ(tile->lblTitle()->text(), "频道1");
            }
            page.reset();
            // Each pass shows a new page, so the old one is dropped and released before the next
            // of the ten width-and-count pairs.
            releaseScreens();
        }
    }
}

TEST_F(ChannelScreensTest, ATileOpensItsChannelAndBackShowsTheSameGrid) {
    auto grid = ChannelManagementController::make();
    grid->setChannelsArray(channels(7));
    show(grid);
    // The tiles are copied before the tap so that, after going back, the grid can be checked to
    // still hold the same tiles and not a rebuilt set.
    const auto tiles = grid->tiles();
    ASSERT_TRUE(TouchDriver::tap(tiles[4]));
    settle();
    auto opened = std::dynamic_pointer_cast<ChannelViewController>(navigation()->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->currentChannel()->channelId, "c5");
    EXPECT_EQ(opened->navigationItem()->title(), "频道5");
    // The opened channel page asks for its rooms once, and the reply set up in SetUp answers it.
    ASSERT_TRUE(awaitReplies(1));
    settle();
    navigation()->popViewController(true);
    settle();
    EXPECT_EQ(navigation()->topViewController(), grid);
    EXPECT_EQ(grid->tiles(), tiles);
    // No screen size is set here, and the fifth tile's origin of (125, 125) is that of width 375:
    // column 1, row 1, side 125.
    EXPECT_EQ(grid->tiles()[4]->frame(), (ui::Rect{125, 125, 125, 125}));

    expectSeen("browse/channel_management_seven", grid->view(), {.picture = "browse-channel-management"});
}

TEST_F(ChannelScreensTest, ManyChannelsScrollThePageDownToTheNote) {
    auto grid = ChannelManagementController::make();
    // Thirty channels make ten rows, taller than the page, so the note can only be reached by
    // scrolling.
    grid->setChannelsArray(channels(30));
    show(grid);
    const auto& scroll = grid->scrollView();
    EXPECT_GT(scroll->contentSize().height, scroll->bounds().size.height);
    qvtest::ListDriver::scrollToEnd(scroll);
    settle();
    EXPECT_TRUE(qvtest::ViewFinder::isVisible(grid->noteLabel()));
}

TEST_F(ChannelScreensTest, TheRegistrationMakesTheChannelTabTheSecondTabsRoot) {
    // The registration is kept in a variable until resetAll. The last check shows that resetAll
    // removes the cell layout registerAll added.
    auto registration = shell::AppRegistration::registerAll();
    EXPECT_TRUE(std::dynamic_pointer_cast<ChannelLiveViewController>(
        shell::ScreenRegistry::make(shell::ScreenRegistry::kChannelLive)));
    EXPECT_TRUE(ui::LayoutRegistry::shared().contains(browse::SearchRoomCollectionViewCell::kLayoutName));
    shell::AppRegistration::resetAll();
    EXPECT_FALSE(ui::LayoutRegistry::shared().contains(browse::SearchRoomCollectionViewCell::kLayoutName));
}

TEST_F(ChannelScreensTest, OpeningAndLeavingChannelsAHundredTimesLeavesNothingBehind) {
    auto grid = ChannelManagementController::make();
    grid->setChannelsArray(channels(3));
    show(grid);
    auto cycle = [&] {
        // The count is taken fresh on each cycle, because awaitReplies waits for a running total
        // and each tap adds one room request.
        const auto before = server.requestCount();
        ASSERT_TRUE(TouchDriver::tap(grid->tiles()[0]));
        settle();
        ASSERT_TRUE(awaitReplies(before + 1));
        advance(0.1);
        navigation()->popViewController(true);
        settle();
        advance(3);  // toasts and overlays run out
    };
    // The check runs the cycle repeatedly and checks that nothing the visits made is left behind.
    expectVisitsLeaveNothingBehind(cycle);
}

}  // namespace
