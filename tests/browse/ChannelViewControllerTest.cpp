// The channel page: what it asks the server across refreshes, load-mores, failures and sort
// choices; the placeholder; the room cells; and the page as seen (view-tree golden, picture).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChannelFixture.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "shell/MissingScreen.h"
#include "shell/ScreenRegistry.h"
#include "support/RefreshDriver.h"
#include "support/WidgetFinder.h"
#include "ui/BlockAlertView.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

using browse::ChannelViewController;
using widgets::PagedList;
using channeltest::kChannelLivePath;
using channeltest::room;
using qvtest::FixtureServer;
using qvtest::WidgetFinder;

class ChannelPageTest : public channeltest::ChannelTest {
protected:
    // `count` rooms numbered from `first`.
    static std::vector<live::LiveInfo> rooms(int first, int count) {
        std::vector<live::LiveInfo> out;
        for (int i = 0; i < count; ++i) out.push_back(room(first + i));
        return out;
    }

    // The user's choice of sort row `row` in the sort bar.
    void chooseSort(const ChannelViewController& page, long row) {
        // Taps the sort bar and lets the menu settle before fetching the row's cell, because the
        // left table's cells only exist once the menu is open. The row is a zero-based index into
        // that table.
        ASSERT_TRUE(qvtest::TouchDriver::tap(page.sortMenu()));
        settle();
        // Section 0 of the menu's left table holds the sort choices, so row `row` here is the same
        // index that `kSortTitles` uses.
        auto cell = page.sortMenu()->leftTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell) << "no sort row " << row;
        ASSERT_TRUE(qvtest::TouchDriver::tap(cell));
        settle();
    }

    // The last request of the page's list, and how many there were.
    FixtureServer::RecordedRequest lastListRequest() const {
        const auto requests = requestsTo(kChannelLivePath);
        // Fails the test when the page never asked for its list, but still returns an empty
        // request so the caller can go on and report its own mismatches.
        EXPECT_FALSE(requests.empty());
        return requests.empty() ? FixtureServer::RecordedRequest{} : requests.back();
    }
    std::size_t listRequests() const { return requestsTo(kChannelLivePath).size(); }

    // Waits for the page's next list request to be answered.
    void awaitNextList(std::size_t before) {
        // Waits for one reply more than `before`, or for every request already sent if the page
        // has asked more since. Example: before 3 with the count still 3 waits for 4 replies; with
        // the count already 4 it also waits for 4.
        ASSERT_TRUE(awaitReplies(server.requestCount() > before ? server.requestCount() : before + 1));
        settle();
    }
};

// The sort bar: each choice asks page 1 with its sort way and replaces the rows; the channel and
// the page size go with every request. (Paging itself is the contract's: BrowsePagedListsTest.)
TEST_F(ChannelPageTest, EachSortChoiceAsksPageOneWithItsSortWay) {
    // One row of the table-driven test: the action to take, the reply scripted for it, and what
    // the request, the grid and the footer must show afterwards.
    struct Step {
        const char* what;
        std::string act;  // "open", "sort0".."sort2"
        std::vector<live::LiveInfo> answer;
        bool hasNext;
        // What must follow.
        std::string sortWay;
        std::size_t rowsAfter;
        bool footerShown;
    };
    // The steps run in order on one page, so each sort step replaces the rows the step before
    // left. Rows 1 and 2 both ask sortWay 1, and only row 2 asks sortWay 2.
    const std::vector<Step> steps = {
        {.what = "the first page asks sort 1", .act = "open", .answer = rooms(1, 20), .hasNext = true, .sortWay = "1",
         .rowsAfter = 20, .footerShown = true},
        {.what = "关注量 asks sort 2 and replaces the rows", .act = "sort2", .answer = rooms(1, 5), .hasNext = true,
         .sortWay = "2", .rowsAfter = 5, .footerShown = true},
        {.what = "人气值 asks sort 1", .act = "sort1", .answer = rooms(6, 2), .hasNext = false, .sortWay = "1",
         .rowsAfter = 2, .footerShown = false},
        {.what = "默认排序 asks sort 1 too", .act = "sort0", .answer = rooms(8, 1), .hasNext = false, .sortWay = "1",
         .rowsAfter = 1, .footerShown = false},
    };
    std::shared_ptr<ChannelViewController> page;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // The answer is queued before acting, so the request the action sends is the one that
        // receives it.
        scriptRooms(s.answer, s.hasNext);
        // Taken before acting, so `awaitNextList` can tell the new request apart from earlier
        // ones.
        const std::size_t before = server.requestCount();
        if (s.act == "open") {
            page = openChannel();
        } else {
            // Puts the grid back at its top before the sort bar is tapped, so an offset left by an
            // earlier step does not carry into this one.
            page->collectionView()->setContentOffset({0, 0});
            // The sort row comes from the action's suffix: "sort2" gives substr(4) "2", which is
            // row 2.
            chooseSort(*page, std::stol(s.act.substr(4)));
            // Moves the clock a little so the request the choice starts can go out before the
            // wait.
            advance(0.1);
            awaitNextList(before);
        }
        const auto request = lastListRequest();
        // Every sort choice restarts at page 1, whatever page was reached before.
        EXPECT_EQ(bodyField(request, "p"), "1");
        EXPECT_EQ(bodyField(request, "sortWay"), s.sortWay);
        EXPECT_EQ(bodyField(request, "size"), "20");
        EXPECT_EQ(bodyField(request, "channelId"), "c1");
        EXPECT_EQ(roomIds(*page).size(), s.rowsAfter);
        // The footer shows exactly when the scripted answer said a next page exists.
        EXPECT_EQ(!page->footer()->isHidden(), s.footerShown);
        EXPECT_EQ(waitingText(page), "");
    }
    // The last step chose row 0, so the selected index is 0 and the bar's first title matches
    // `kSortTitles[0]`.
    EXPECT_EQ(page->currentSelectTypeIndex(), 0);
    EXPECT_EQ(page->sortMenu()->titles().at(0)->string(), ChannelViewController::kSortTitles[0]);
}

TEST_F(ChannelPageTest, ALoadMoreOvertakenByASortChoiceIsDroppedAndTheFooterStopsLoading) {
    // The first page claims a next page, so the footer can start a load-more.
    scriptRooms(rooms(1, 20), true);
    auto screen = openChannel();
    const auto before = server.requestCount();
    // The load-more's answer is held back; the sort's refresh answers first.
    scriptRooms(rooms(21, 20), true);
    scriptRooms(rooms(100, 4), true);
    // Holds back the first reply to the list path, which is the load-more's, so the sort's reply
    // can arrive first.
    holdReplies(kChannelLivePath, 1);
    qvtest::RefreshDriver::scrollFooterIntoView(screen->collectionView());
    advance(0.05);
    // The load-more has reached the server and is waiting, and the footer shows it as loading.
    ASSERT_TRUE(awaitHeld(kChannelLivePath, 1));
    EXPECT_TRUE(screen->footer()->isRefreshing());
    // The load-more's waiting overlay covers the sort bar, so the choice comes in code here.
    screen->didSelectRowAtIndexPath(*screen->sortMenu(), widgets::UQIndexPath::indexPathWithCol(0, 0, 0, 2));
    // The held load-more and the sort refresh are both counted here, but only the sort's reply has
    // landed.
    ASSERT_TRUE(awaitReplies(before + 2));
    ASSERT_EQ(roomIds(*screen).size(), 4u) << "the sort's rows landed first";
    // Now lets the late page 2 through, after the sort already replaced the rows.
    ASSERT_TRUE(releaseInOrder({held(kChannelLivePath, 1)}));
    settle();
    const auto requests = requestsTo(kChannelLivePath);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(bodyField(requests[1], "p"), "2");
    EXPECT_EQ(bodyField(requests[2], "p"), "1");
    EXPECT_EQ(bodyField(requests[2], "sortWay"), "2");
    // The four ids are those of rooms 100–103 from the sort's answer. Rooms 21–40 from the dropped
    // load-more are absent.
    EXPECT_EQ(roomIds(*screen), (std::vector<std::string>{"3000100", "3000101", "3000102", "3000103"}))
        << "only the sort's rows; the late page is not appended";
    // After the sort's page 1 the page index stands at 2, and the late page-2 reply does not move
    // it.
    EXPECT_EQ(screen->pageIndex(), 2);
    EXPECT_FALSE(screen->footer()->isRefreshing());
    // The sort's answer said a next page exists, so the footer stays visible but no longer shows
    // loading.
    EXPECT_FALSE(screen->footer()->isHidden());
    EXPECT_EQ(waitingText(screen), "");
}

TEST_F(ChannelPageTest, ThePlaceholderInvitesToGoLiveOnlyWhileThereAreNoRooms) {
    struct Case {
        const char* name;
        bool signedIn;
        bool hostScreenPushed;
    };
    // Each case starts from home with its own sign-in state, so the first case's pushes do not
    // leak into the second.
    for (const Case& c : {Case{"a guest is only asked to sign in", false, false},
                          Case{"signed in, the pre-live screen opens", true, true}}) {
        SCOPED_TRACE(c.name);
        backHome();
        if (c.signedIn) {
            signIn(roomtest::kViewerId);
        } else {
            continueAsGuest();
        }
        // Held: the placeholder shows before the first reply too.
        server.replyOnce(api(kChannelLivePath), page({}, false));
        holdReplies(kChannelLivePath, 1);
        auto screen = browse::ChannelViewController::make();
        screen->setCurrentChannel(channeltest::channel("c4", "聊天"));
        homeNavigation()->pushViewController(screen, true);
        settle();
        ASSERT_TRUE(awaitHeld(kChannelLivePath, 1));
        EXPECT_FALSE(screen->placeholder()->isHidden()) << "shown before the first reply";
        ASSERT_TRUE(releaseInOrder({held(kChannelLivePath)}));
        settle();
        EXPECT_FALSE(screen->placeholder()->isHidden());
        EXPECT_EQ(screen->placeholder()->titleLabel()->text(), ChannelViewController::kEmptyTitle);
        EXPECT_EQ(screen->placeholder()->imageView()->image()->name(), ChannelViewController::kEmptyImage);

        ASSERT_TRUE(qvtest::TouchDriver::tap(screen->placeholder()));
        settle();
        // A guest gets an alert and stays on the channel page; a signed-in user gets the host
        // screen pushed with no alert.
        EXPECT_EQ(WidgetFinder::currentAlert() != nullptr, !c.signedIn);
        auto top = topScreen();
        EXPECT_EQ(top->isKindOfClassNamed(shell::ScreenRegistry::kHostLive), c.hostScreenPushed);
        // Home plus the channel page is 2; the pushed host screen makes 3.
        EXPECT_EQ(stack().size(), c.hostScreenPushed ? 3u : 2u);
    }

    // With rooms the placeholder is gone and a tap on the grid enters a room instead.
    backHome();
    scriptRooms({room(1)});
    auto withRooms = openChannel();
    EXPECT_TRUE(withRooms->placeholder()->isHidden());
}

TEST_F(ChannelPageTest, WithoutAChannelNothingIsAskedAndTheToastSaysSo) {
    // Clears earlier requests so the zero count below covers only this page.
    server.clearRequests();
    // No `setCurrentChannel` call is made, so the page has no channel when it appears.
    auto page = browse::ChannelViewController::make();
    homeNavigation()->pushViewController(page, true);
    settle();
    EXPECT_EQ(listRequests(), 0u);
    EXPECT_EQ(WidgetFinder::toastTexts(page->view()), std::vector<std::string>{ChannelViewController::kNoChannelText});
    EXPECT_FALSE(page->placeholder()->isHidden());
    // A pull without a channel asks nothing either, and the header stops.
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(page->collectionView()));
    advance(0.5);
    EXPECT_EQ(listRequests(), 0u);
    // The header is stopped even though no request was sent, so it does not stay stuck refreshing.
    EXPECT_FALSE(page->header()->isRefreshing());
}

TEST_F(ChannelPageTest, CellsShowTheRoomAndTheGridIsTwoColumnsOf200) {
    auto page = openChannel();  // the shipped "music" rooms: the second has a password
    ASSERT_EQ(roomIds(*page), (std::vector<std::string>{"30001", "30003"}));
    const double width = page->collectionView()->bounds().size.width;
    // Each tile takes half of the width left after one `kItemMargin`. The second tile starts one
    // point past the first one's width.
    const double tile = (width - ChannelViewController::kItemMargin) / 2;
    const std::vector<ui::Rect> frames = {{0, 0, tile, 200}, {tile + 1, 0, tile, 200}};
    for (long i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto cell = std::dynamic_pointer_cast<browse::SearchRoomCollectionViewCell>(cellAt(*page, i));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame(), frames[static_cast<std::size_t>(i)]);
        // The cell at index i shows room i of the page's `lives` list.
        const auto& r = (*page->lives())[static_cast<std::size_t>(i)];
        EXPECT_EQ(cell->lblRoomName()->text(), *r.name + "的直播间");
        EXPECT_EQ(cell->lblViewCount()->text(), std::to_string(r.viewerCount) + "人观看");
        // The lock shows only for rooms marked secret.
        EXPECT_EQ(cell->roomLockImageView()->isHidden(), !r.secret);
        EXPECT_EQ(cell->imgAvatar()->image()->name(), browse::SearchRoomCollectionViewCell::kPlaceholderImage)
            << "the cover's stand-in while it loads";
        // The badge's look comes with the layout.
        const auto& badge = cell->lblLinving();
        EXPECT_DOUBLE_EQ(badge->layer()->cornerRadius(), 3);
        EXPECT_TRUE(badge->layer()->masksToBounds());
        EXPECT_EQ(badge->backgroundColor(), ui::Color::rgb(0, 0, 0, 0.4));
    }
    // Confirms that the fixture's second room is the locked one, so the lock check above covered
    // both the hidden and the shown case.
    EXPECT_TRUE(roomIds(*page).size() == 2 && (*page->lives())[1].secret);
}

TEST_F(ChannelPageTest, ThePageWithTwoRoomsOneLockedAsSeen) {
    auto page = openChannel();
    ASSERT_EQ(roomIds(*page).size(), 2u);
    // Compares the page against the named view-tree golden and the named picture.
    expectSeen("browse/channel_page_two_rooms", page->view(), {.picture = "browse-channel-page"});
}

}  // namespace
