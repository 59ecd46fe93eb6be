// The home tab: the want-order list's paging across refreshes, load-mores and failures (and
// late replies), the header swap, marking an order as wanted, entering a room from a card, the
// section header, a row, the title row, and the tab as seen (view-tree golden, picture).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "api/QVAPPSingleton.h"
#include "browse/ChannelManagementController.h"
#include "browse/HotestLiveControl.h"
#include "browse/SectionView.h"
#include "browse/ViewerEntry.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "support/ListDriver.h"
#include "support/WidgetFinder.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/BlockAlertView.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "webimage/FakeImageFetcher.h"

namespace {

using browse::LiveViewController;
using channeltest::room;
using hometest::kHotPath;
using hometest::kMarkPath;
using hometest::kTasksPath;
using hometest::order;
using hometest::orders;
using qvtest::FixtureServer;
using qvtest::WidgetFinder;

// Adds, on top of the home fixture, a reader for the screen's toasts and the scripting of the
// fixture avatars.
class HomeTabTest : public hometest::HomeTest {
protected:
    std::vector<std::string> toasts(const std::shared_ptr<LiveViewController>& screen) const {
        return WidgetFinder::toastTexts(screen->view());
    }
    // The avatars the shipped fixtures name load from the fixture files.
    void servePictures() {
        // Each of the three fixture PNGs is read from the main bundle's "fixtures" directory and
        // scripted at `<baseUrl>/images/<name>.png` with no delay; a file that is missing or
        // unreadable fails the assertion under its name.
        for (const char* name : {"avatar-demo", "avatar-host1", "avatar-host2"}) {
            const auto path = foundation::Bundle::main().pathForResource(name, "png", "fixtures");
            const auto bytes = path ? foundation::FileUtil::readFile(*path) : std::nullopt;
            ASSERT_TRUE(bytes) << name;
            images().script(server.baseUrl() + "/images/" + name + ".png",
                            {webimage::FakeImageFetcher::Behavior::Succeed, *bytes, 0});
        }
    }
};

// The cases share one screen: the first opens it and each later one pulls. Every round scripts
// orders 1–3, so the list keeps three rows. The first hot reply is refused, so no header has been
// set yet; a later refusal keeps the three cards; an empty reply swaps in a separate header of
// kEmptyHeaderHeight and also empties the carousel; one room brings the carousel back with one
// card.
TEST_F(HomeTabTest, TheHeaderFollowsTheLatestHottestLivesReply) {
    struct Case {
        const char* what;
        std::optional<std::vector<live::LiveInfo>> rooms;  // none: refused
        const char* header;                                 // "carousel", "empty", "none"
        std::size_t cards;
    };
    const std::vector<Case> cases = {
        {"no reply yet applied: no header", std::nullopt, "none", 0},
        {"rooms: the carousel", std::vector<live::LiveInfo>{room(1), room(2), room(3, true)}, "carousel", 3},
        {"a failure changes nothing", std::nullopt, "carousel", 3},
        {"an empty reply: a 0.1-pt header while the rows still show", std::vector<live::LiveInfo>{}, "empty", 0},
        {"rooms again: the carousel again", std::vector<live::LiveInfo>{room(2)}, "carousel", 1},
    };
    std::shared_ptr<LiveViewController> screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scriptOrders(orders(1, 3), false);
        scriptHot(c.rooms);
        if (!screen) {
            screen = openHome();
        } else {
            pull(*screen);
        }
        const auto& header = screen->tableView()->tableHeaderView();
        const std::string shown = !header                               ? "none"
                                  : header == screen->hotestLiveView() ? "carousel"
                                                                       : "empty";
        EXPECT_EQ(shown, c.header);
        if (shown == "empty") {
            EXPECT_DOUBLE_EQ(header->frame().height(), LiveViewController::kEmptyHeaderHeight);
        }
        EXPECT_EQ(screen->hotestLiveView()->carouselView()->numberOfItems(), static_cast<int>(c.cards));
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
        EXPECT_EQ(toasts(screen), std::vector<std::string>{}) << "a failed header says nothing";
    }

    // Only the latest refresh's rooms land: an older reply held back arrives last.
    scriptOrders(orders(1, 3), false);
    // This refresh's rooms are held back for 30 s.
    scriptHot(std::vector<live::LiveInfo>{room(1), room(2)}, 30);
    // Counted before the pull, so the wait below knows when this refresh's hottest request has
    // arrived.
    const auto hotAsked = requestsTo(kHotPath).size();
    screen->tableView()->setContentOffset({0, 0});
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
    advance(0.1);
    // The held reply must go to this refresh's request: were the next refresh's to reach the
    // server first, it would take the held reply and this one the empty reply.
    ASSERT_TRUE(server.waitForRequestsFor(api(kHotPath), hotAsked + 1, kWait));
    // Its rows are back (the header stops refreshing), its rooms are not.
    ASSERT_TRUE(loop().runUntil([&] { return !screen->header()->isRefreshing(); }, kWait));
    settle();
    // A second refresh answers with no rooms; its two requests are awaited, and then its empty
    // rooms are awaited until they are applied.
    scriptOrders(orders(1, 3), false);
    scriptHot(std::vector<live::LiveInfo>{});
    const auto before = server.requestCount();
    screen->tableView()->setContentOffset({0, 0});
    ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
    advance(0.1);
    ASSERT_TRUE(server.waitForRequests(before + 2, kWait));
    ASSERT_TRUE(loop().runUntil([&] { return screen->hotestLive() && screen->hotestLive()->empty(); }, kWait));
    // Only now does the first refresh's held reply with r1 and r2 come back; the checks below
    // require it to be dropped, so the empty header stays.
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_TRUE(screen->hotestLive() && screen->hotestLive()->empty());
    EXPECT_NE(screen->tableView()->tableHeaderView(), screen->hotestLiveView());
}

// Four rows, with t2 at rows 1 and 3 and t1 already marked with a count of 7. The cases carry
// state forward in order: the guest case sends nothing; marking t2 answers 5 and reloads both of
// its rows; unmarking t1 sends "0" and answers 6; the refusal for t3 leaves its default count of
// 10 and shows the server's text.
TEST_F(HomeTabTest, MarkingAnOrderAsWanted) {
    // t2 shows twice (the server may repeat an order across pages); t1 is marked already.
    scriptOrders(std::vector<tasks::TaskInfo>{order(1, 2, true, 7), order(2, 1, false, 0), order(3), order(2, 1, false, 0)},
                 false);
    scriptHot(std::vector<live::LiveInfo>{});  // no carousel: the four rows fit on the screen
    auto screen = openHome();

    struct Case {
        const char* what;
        bool signedIn;
        long row;
        std::optional<std::int64_t> answer;  // none: refused
        // What must follow.
        bool asked;
        std::optional<std::string> isWant;
        std::vector<long> changedRows;
        bool markedAfter;
        std::int64_t countAfter;
    };
    const std::vector<Case> cases = {
        {.what = "a guest is asked to sign in and nothing is sent", .signedIn = false, .row = 1, .answer = 5,
         .asked = false, .isWant = std::nullopt, .changedRows = {}, .markedAfter = false, .countAfter = 0},
        {.what = "an unmarked order is marked; both of its rows change", .signedIn = true, .row = 1, .answer = 5,
         .asked = false, .isWant = "1", .changedRows = {1, 3}, .markedAfter = true, .countAfter = 5},
        {.what = "a marked order is unmarked", .signedIn = true, .row = 0, .answer = 6, .asked = false, .isWant = "0",
         .changedRows = {0}, .markedAfter = false, .countAfter = 6},
        {.what = "a refusal changes nothing", .signedIn = true, .row = 2, .answer = std::nullopt, .asked = false,
         .isWant = "1", .changedRows = {}, .markedAfter = false, .countAfter = 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.signedIn) {
            signIn(roomtest::kViewerId);
        } else {
            continueAsGuest();
        }
        // Cleared per case, so the request checks see only what this tap sent.
        server.clearRequests();
        if (!c.isWant) {
            // Nothing goes out: no reply to script.
        } else if (c.answer) {
            server.replyOnce(api(kMarkPath), ok("{\"reservationCount\": " + std::to_string(*c.answer) + "}"));
        } else {
            server.replyOnce(api(kMarkPath), refused("预约失败"));
        }
        // Rows a reload would refill carry a mark of the test's own.
        for (long row = 0; row < 4; ++row) rowCell(*screen, row)->timeLabel()->setText("untouched");

        ASSERT_TRUE(qvtest::TouchDriver::tap(rowCell(*screen, c.row)->collectButton()));
        settle();
        if (c.isWant) {
            ASSERT_TRUE(awaitReplies(1));
            settle();
        }
        const auto requests = requestsTo(kMarkPath);
        ASSERT_EQ(requests.size(), c.isWant ? 1u : 0u);
        // Only the guest gets the sign-in alert; it is dismissed so it does not block later cases.
        EXPECT_EQ(WidgetFinder::currentAlert() != nullptr, !c.signedIn) << "the login question";
        if (auto alert = WidgetFinder::currentAlert()) alert->dismiss();
        if (c.isWant) {
            EXPECT_EQ(bodyField(requests[0], "taskId"), screen->datas()[static_cast<std::size_t>(c.row)].taskId);
            EXPECT_EQ(bodyField(requests[0], "isWant"), c.isWant);
        }
        const auto& shownOrder = screen->datas()[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(shownOrder.reservationed, c.markedAfter);
        EXPECT_EQ(shownOrder.reservationCount, c.countAfter);
        for (long row = 0; row < 4; ++row) {
            const bool changed = std::find(c.changedRows.begin(), c.changedRows.end(), row) != c.changedRows.end();
            auto cell = rowCell(*screen, row);
            EXPECT_EQ(cell->timeLabel()->text() != "untouched", changed) << "row " << row << " reloaded";
            if (changed) {
                EXPECT_EQ(cell->orderedLabel()->text(), std::to_string(c.countAfter) + "人预约");
                EXPECT_EQ(cell->collectButton()->currentBackgroundImage()->name(),
                          c.markedAfter ? browse::HotWantSeeCell::kMarkedImage : browse::HotWantSeeCell::kUnmarkedImage);
            }
        }
        EXPECT_EQ(toasts(screen), c.answer ? std::vector<std::string>{} : std::vector<std::string>{"预约失败"});
        // The set of orders in flight must be empty again after both an answer and a refusal.
        EXPECT_TRUE(screen->markingTasks().empty());
        advance(2.5);
    }
}

// The mark reply is held 30 s. The test waits until the first request has reached the server and
// then taps again while t1 is still in markingTasks; that second tap must send nothing. Once
// released, the single request ("1") leaves the order marked with the server's count of 4.
TEST_F(HomeTabTest, ADoubleTapSendsOneRequestAndEndsInTheSentState) {
    scriptOrders(std::vector<tasks::TaskInfo>{order(1, 2, false, 3)}, false);
    auto screen = openHome();
    server.clearRequests();
    FixtureServer::Reply held = ok("{\"reservationCount\": 4}");
    held.delaySeconds = 30;
    server.replyOnce(api(kMarkPath), held);

    auto button = rowCell(*screen, 0)->collectButton();
    ASSERT_TRUE(qvtest::TouchDriver::tap(button));
    ASSERT_TRUE(server.waitForRequestsFor(api(kMarkPath), 1, kWait));
    ASSERT_TRUE(qvtest::TouchDriver::tap(button));
    settle();
    EXPECT_EQ(screen->markingTasks().count("t1"), 1u);
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    const auto requests = requestsTo(kMarkPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(bodyField(requests[0], "isWant"), "1");
    EXPECT_TRUE(screen->datas()[0].reservationed);
    EXPECT_EQ(screen->datas()[0].reservationCount, 4);
    EXPECT_EQ(rowCell(*screen, 0)->collectButton()->currentBackgroundImage()->name(), browse::HotWantSeeCell::kMarkedImage);
}

// None: no password prompt appears; Empty: the prompt is confirmed with its field left blank;
// Typed: a password is filled in before confirming.
enum class HomePrompt { None, Empty, Typed };

// Each case goes back home, sets the session and reopens the home screen with rooms 1, 2 and 3,
// where room 3 (card 2) is locked. A blank password ends the attempt locally with no request;
// "1234" brings the server's refusal text, and "8888" enters. An entry must show that card's room
// in the viewer and join its IM group exactly once, and no waiting text may remain.
TEST_F(HomeTabTest, EnteringARoomFromACard) {
    struct Case {
        const char* what;
        bool signedIn;
        int card;
        HomePrompt prompt;
        std::string typed;
        // What must follow.
        bool loginAsked;
        bool requested;
        std::optional<std::string> toast;
        bool entered;
    };
    const std::vector<Case> cases = {
        {.what = "a guest is asked to sign in and nothing is sent", .signedIn = false, .card = 0,
         .prompt = HomePrompt::None, .typed = "", .loginAsked = true, .requested = false, .toast = std::nullopt,
         .entered = false},
        {.what = "an open room is entered without a prompt", .signedIn = true, .card = 0, .prompt = HomePrompt::None,
         .typed = "", .loginAsked = false, .requested = true, .toast = std::nullopt, .entered = true},
        {.what = "the second card enters the second room", .signedIn = true, .card = 1, .prompt = HomePrompt::None,
         .typed = "", .loginAsked = false, .requested = true, .toast = std::nullopt, .entered = true},
        {.what = "a locked room with an empty password ends the attempt", .signedIn = true, .card = 2,
         .prompt = HomePrompt::Empty, .typed = "", .loginAsked = false, .requested = false,
         .toast = browse::ViewerEntry::kEmptyPasswordText, .entered = false},
        {.what = "a locked room with a wrong password shows the server's text", .signedIn = true, .card = 2,
         .prompt = HomePrompt::Typed, .typed = "1234", .loginAsked = false, .requested = true, .toast = "输入的房间密码不正确",
         .entered = false},
        {.what = "a locked room with the right password is entered", .signedIn = true, .card = 2,
         .prompt = HomePrompt::Typed, .typed = "8888", .loginAsked = false, .requested = true, .toast = std::nullopt,
         .entered = true},
    };
    const std::vector<live::LiveInfo> rooms = {room(1), room(2), room(3, true)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backHome();
        if (c.signedIn) {
            signIn(roomtest::kViewerId);
        } else {
            continueAsGuest();
        }
        scriptOrders(orders(1, 2), false);
        scriptHot(rooms);
        auto screen = openHome();
        server.clearRequests();

        auto carousel = screen->hotestLiveView()->carouselView();
        carousel->setCurrentItemIndex(c.card);
        settle();
        auto card = std::dynamic_pointer_cast<browse::HotestLiveControl>(carousel->itemViewAtIndex(c.card));
        ASSERT_TRUE(card);
        ASSERT_TRUE(qvtest::TouchDriver::tap(card));
        settle();
        EXPECT_EQ(WidgetFinder::currentAlert() != nullptr, c.loginAsked);
        auto prompt = WidgetFinder::presentedAlertController(*appWindow());
        EXPECT_EQ(prompt != nullptr, c.prompt != HomePrompt::None);
        if (prompt) {
            EXPECT_EQ(prompt->alertTitle(), browse::ViewerEntry::kPasswordTitle);
            // The prompt's first field is the same object as the screen's channelPswTextField.
            EXPECT_EQ(screen->channelPswTextField(), prompt->textFields().at(0));
            if (c.prompt == HomePrompt::Typed) {
                ASSERT_TRUE(WidgetFinder::fillAlertField(*appWindow(), 0, c.typed));
            }
            ASSERT_TRUE(WidgetFinder::tapAlertAction(*appWindow(), browse::ViewerEntry::kConfirmTitle));
            settle();
        }
        if (c.requested) {
            ASSERT_TRUE(awaitReplies(1));
            settle();
        }
        const auto enters = requestsTo(channeltest::kEnterPath);
        ASSERT_EQ(enters.size(), c.requested ? 1u : 0u);
        if (c.requested) {
            // The entry request must name the room of the tapped card.
            EXPECT_EQ(bodyField(enters[0], "roomId"), rooms[static_cast<std::size_t>(c.card)].roomId);
        }
        EXPECT_EQ(toasts(screen), c.toast ? std::vector<std::string>{*c.toast} : std::vector<std::string>{});
        EXPECT_EQ(viewer() != nullptr, c.entered);
        if (c.entered) {
            EXPECT_EQ(viewer()->currentLiveInfo()->roomId, rooms[static_cast<std::size_t>(c.card)].roomId);
            EXPECT_EQ(imJoins(*rooms[static_cast<std::size_t>(c.card)].groupId), 1u);
        }
        EXPECT_EQ(waitingText(screen), "");
    }
}

// Heights from 0 to 10 in the section header are an inert strip: 9.5 does nothing and 10.5 opens
// the hall through its seam. Each hit starts from the home screen popped back to the top, and
// after that a tap on row 2 must open the detail for t3 and leave no row selected.
TEST_F(HomeTabTest, TheSectionHeaderOpensTheHallBelowItsTopStripAndARowOpensItsOrder) {
    scriptOrders(orders(1, 3), false);
    scriptHot(std::vector<live::LiveInfo>{});
    auto screen = openHome();
    auto header = screen->tableView()->headerViewForSection(0);
    ASSERT_TRUE(std::dynamic_pointer_cast<browse::SectionView>(header));
    EXPECT_DOUBLE_EQ(header->frame().height(), LiveViewController::kSectionHeaderHeight);

    struct Hit {
        const char* what;
        double y;  // in the header
        std::vector<std::string> opened;
    };
    const std::vector<Hit> hits = {
        {"the top strip does nothing", 2, {}},
        {"its last line does nothing", 9.5, {}},
        {"just below it opens the hall", 10.5, {"TaskHallViewController"}},
        {"the heading opens the hall", 30, {"TaskHallViewController"}},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(h.what);
        seams.clear();
        homeNavigation()->popToViewController(screen.get(), false);
        settle();
        // Fetched again after the pop rather than reusing the earlier header.
        auto shown = screen->tableView()->headerViewForSection(0);
        const ui::Point point = shown->convertPoint({100, h.y}, nullptr);
        qvtest::TouchDriver::tapAt(appWindow(), point);
        settle();
        EXPECT_EQ(seams.calls(), h.opened);
        // openHome pushed the home screen onto the tab's stack, so 2 means nothing was opened
        // above it and 3 means one screen was.
        EXPECT_EQ(stack().size(), h.opened.empty() ? 2u : 3u);
    }

    seams.clear();
    homeNavigation()->popToViewController(screen.get(), false);
    settle();
    ASSERT_TRUE(qvtest::TouchDriver::tap(rowCell(*screen, 2)));
    settle();
    EXPECT_EQ(seams.calls(), std::vector<std::string>{"TaskDetailViewController t3"});
    EXPECT_EQ(stack().size(), 3u);
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow()) << "the row is deselected";
}

// A refused channel fetch toasts and opens nothing, and a touch after a success fetches again. The
// last part drags 200 pt down from the title row in 10 steps over 0.3 s: the pull refreshes (one
// orders request plus one hottest request) and must send no channel request.
TEST_F(HomeTabTest, TheTitleRowFetchesTheChannelsOnATouchAndAPullFromItFetchesNothing) {
    scriptOrders(orders(1, 3), false);
    scriptHot(std::vector<live::LiveInfo>{room(1)});
    auto screen = openHome();
    const auto titlePoint = [&] {
        return screen->hotestLiveView()->convertPoint({60, 20}, nullptr);
    };

    struct Case {
        const char* what;
        bool refused;
        bool opened;
    };
    for (const Case c : {Case{"the channels open the management page", false, true},
                         Case{"a failed fetch toasts and opens nothing", true, false},
                         Case{"every touch fetches again", false, true}}) {
        SCOPED_TRACE(c.what);
        homeNavigation()->popToViewController(screen.get(), false);
        settle();
        // The clock moves on 2.5 s before each round starts.
        advance(2.5);
        server.clearRequests();
        // Only the refused case scripts a reply; the others get the shipped channels.
        if (c.refused) server.replyOnce(api(channeltest::kChannelsPath), refused("频道获取失败"));
        // The list holds the touch until it knows the finger does not drag: the header's
        // touch-down arrives with the lift.
        auto touch = qvtest::TouchDriver::down(appWindow(), titlePoint());
        advance(0.3);
        runUntilIdle();
        EXPECT_EQ(server.requestCount(), 0u);
        qvtest::TouchDriver::up(touch);
        ASSERT_TRUE(awaitReplies(1));
        settle();
        EXPECT_EQ(requestsTo(channeltest::kChannelsPath).size(), 1u);
        auto management = std::dynamic_pointer_cast<browse::ChannelManagementController>(topScreen());
        EXPECT_EQ(management != nullptr, c.opened);
        if (management) {
            // The shipped fixtures hold four channels.
            EXPECT_EQ(management->channelsArray()->size(), 4u) << "the shipped channels";
        }
        EXPECT_EQ(toasts(screen), c.refused ? std::vector<std::string>{"频道获取失败"} : std::vector<std::string>{});
        EXPECT_EQ(waitingText(screen), "");
    }

    homeNavigation()->popToViewController(screen.get(), false);
    settle();
    server.clearRequests();
    scriptOrders(orders(1, 3), false);
    scriptHot(std::vector<live::LiveInfo>{room(1)});
    const ui::Point from = titlePoint();
    qvtest::TouchDriver::drag(appWindow(), from, {from.x, from.y + 200}, 0.3, 10);
    advance(1);
    ASSERT_TRUE(awaitReplies(2));
    settle();
    EXPECT_EQ(requestsTo(channeltest::kChannelsPath).size(), 0u) << "a pull is no touch of the title row";
    EXPECT_EQ(requestsTo(kTasksPath).size(), 1u) << "it refreshes";
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(HomeTabTest, TheSearchButtonOpensSearch) {
    auto screen = openHome();
    ASSERT_TRUE(qvtest::TouchDriver::tap(screen->searchButton()));
    settle();
    ASSERT_EQ(stack().size(), 3u);
    EXPECT_EQ(topScreen()->className(), "SearchViewController");
}

TEST_F(HomeTabTest, TheTabAsSeen) {
    // The shipped replies: two hottest rooms and the first page of want orders, with the
    // pictures they name. The orders are held until the rooms have landed, so the header and the
    // section views are always added in the same order and the dump does not depend on which
    // reply came first; and the picture is taken once every picture in view has loaded.
    servePictures();
    const auto before = server.requestCount();
    // The orders come from the "firstPage" fixture; holding them makes the hottest rooms land
    // first.
    server.replyOnce(api(kTasksPath), fixtureReply(kTasksPath, "firstPage"));
    holdReplies(kTasksPath);
    auto screen = browse::LiveViewController::make();
    homeNavigation()->pushViewController(screen, true);
    settle();
    advance(0.1);
    // Both cards must be present before the held orders reply is released.
    ASSERT_TRUE(loop().runUntil([&] { return screen->hotestLiveView()->carouselView()->numberOfItems() == 2; }, kWait));
    settle();
    ASSERT_TRUE(awaitHeld(kTasksPath, 1));
    ASSERT_TRUE(releaseInOrder({held(kTasksPath, 1)}));
    ASSERT_TRUE(awaitReplies(before + 2));
    settle();
    // The "firstPage" fixture yields four orders.
    ASSERT_EQ(screen->datas().size(), 4u);
    ASSERT_EQ(screen->hotestLiveView()->carouselView()->numberOfItems(), 2);

    std::vector<std::shared_ptr<ui::ImageView>> pictures;
    for (int i = 0; i < 2; ++i) {
        auto card = std::dynamic_pointer_cast<browse::HotestLiveControl>(
            screen->hotestLiveView()->carouselView()->itemViewAtIndex(i));
        ASSERT_TRUE(card) << "card " << i;
        pictures.push_back(card->imgLiveAvatar());
    }
    const auto rows = qvtest::ListDriver::visibleCellsAs<browse::HotWantSeeCell>(screen->tableView());
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) pictures.push_back(row->iconImageView());
    // Pictures are decoded off the main loop: a loaded web picture has no resource name, where
    // the placeholder has one.
    const auto allLoaded = [&] {
        return std::all_of(pictures.begin(), pictures.end(),
                           [](const auto& view) { return view->image() && view->image()->name().empty(); });
    };
    ASSERT_TRUE(loop().runUntil(allLoaded, kWait));
    settle();

    // The logo in the bar and the front card's picture are drawn.
    const auto logo = screen->navigationItem()->leftBarButtonItem()->customView();
    ASSERT_TRUE(logo && logo->window());
    // The view tree is compared to "browse/home_tab" and the picture to "browse-home-tab", with
    // the logo and the front card's picture required to be drawn.
    expectSeen("browse/home_tab", screen->view(),
               {.picture = "browse-home-tab", .drawnIn = {logo, {pictures[0], ui::Color::white()}}});
}

}  // namespace
