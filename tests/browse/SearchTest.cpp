// The search screen: its modes and what each user step sends, the type switch, paging and late
// replies, keywords as typed reaching the server, the host cell, and the screen as seen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "browse/SearchHostCollectionViewCell.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "browse/SearchViewController.h"
#include "models/browse/HostInfo.h"
#include "support/Golden.h"
#include "support/PagedScreenContract.h"
#include "support/RefreshDriver.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/ServerError.h"
#include "support/TextInputDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "widgets/VZPopover.h"

namespace {

using browse::HostInfo;
using browse::SearchViewController;
using qvtest::FixtureServer;
using qvtest::TextInputDriver;
using qvtest::WidgetFinder;

// Exercises the search screen through the home fixture's scripted server, checking what each user
// action sends and what the screen then shows. The SearchTest fixture opens the screen, scripts
// one-shot replies for the host and room search paths, and wraps gestures such as typing, the
// return key, tag taps, the type menu and scrolling to the footer. Each wrapper waits for the
// replies its action caused before the assertions run. Table-driven tests clear the recorded
// requests before every step, so each check sees only that step's requests. SearchPagingTest runs
// the same fixture through the shared paging contract, with submit serving as the list's refresh.
constexpr const char* kHostsPath = "/open/searchHostList";
// The type-switch and late-reply tests check that a rooms search goes to this path and not to
// kHostsPath.
constexpr const char* kRoomsPath = "/open/searchLiveRoomList";

// Builds a host whose id, name and location all end in n, with 100·n viewers. host(1, …) gives
// userId "20001" and 100 viewers, and host(201, …) gives "2000201", which the late-reply test
// looks for. Avatar and cover stay empty.
HostInfo host(int n, bool living) {
    HostInfo h;
    h.userId = "2000" + std::to_string(n);
    h.name = "主播" + std::to_string(n);
    h.avatar = "";
    h.coverUrl = "";
    h.location = "城市" + std::to_string(n);
    h.living = living;
    h.viewerCount = 100 * n;
    return h;
}

// Returns count living hosts numbered from first. hosts(21, 20) covers 21 through 40, so a second
// page's rows differ from page one's.
std::vector<HostInfo> hosts(int first, int count) {
    std::vector<HostInfo> out;
    for (int i = 0; i < count; ++i) out.push_back(host(first + i, true));
    return out;
}

// Most helpers dereference screen_, so a test must store openSearch()'s result in screen_ before
// calling them.
class SearchTest : public hometest::HomeTest {
protected:
    // The search screen pushed on the home tab's stack, its tag catalogue answered.
    std::shared_ptr<SearchViewController> openSearch() {
        // Counting requests before the push lets the wait below target exactly the one request the
        // screen makes when it appears.
        const auto before = server.requestCount();
        auto screen = SearchViewController::make();
        homeNavigation()->pushViewController(screen, true);
        settle();
        EXPECT_TRUE(awaitReplies(before + 1));
        settle();
        // Clearing the record means later requestsTo checks see only what the test's own steps
        // sent.
        server.clearRequests();
        return screen;
    }
    void scriptHosts(const std::optional<std::vector<HostInfo>>& list, bool hasNext = false, double delay = 0) {
        // An empty optional scripts a refusal instead of a page. delay is how long the server
        // holds the reply, which the late-reply test later releases with releaseHeldReplies.
        auto reply = list ? page(jsonTexts(*list), hasNext) : refused("搜索失败");
        reply.delaySeconds = delay;
        server.replyOnce(api(kHostsPath), reply);
    }
    void scriptRooms(const std::vector<live::LiveInfo>& rooms, bool hasNext = false, double delay = 0) {
        auto reply = page(jsonTexts(rooms), hasNext);
        reply.delaySeconds = delay;
        server.replyOnce(api(kRoomsPath), reply);
    }
    // Waits for what went out since `before` to be answered.
    void answered(std::size_t before) {
        // Waits only if something went out or the paging list is still refreshing or loading more.
        // Otherwise a step that sends nothing, such as an empty keyword, would block on a reply
        // that never comes.
        if (server.requestCount() > before || paging().isRefreshing() || paging().isLoadingMore()) {
            ASSERT_TRUE(awaitReplies(before + 1));
        }
        settle();
    }
    const widgets::PagedList& paging() const { return screen_->paging(); }

    // What the user does.
    void retype(const std::string& text) {
        // Emptying the field first makes it hold exactly text, rather than text appended to
        // earlier input.
        screen_->txtSearch()->setText("");
        ASSERT_TRUE(TextInputDriver::type(screen_->txtSearch(), text));
        settle();
    }
    void submit() {
        const auto before = server.requestCount();
        ASSERT_TRUE(TextInputDriver::pressReturn(screen_->txtSearch()));
        settle();
        // The short advance lets the screen act on the return key before answered checks the
        // request count.
        advance(0.1);
        answered(before);
    }
    void tapTag(long index) {
        const auto before = server.requestCount();
        // Tags sit in section 0 by item, so index 1 is the catalogue's second tag.
        auto cell = screen_->tagListView()->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(qvtest::TouchDriver::tap(cell));
        settle();
        answered(before);
    }
    void tapArrow() {
        // The arrow is the left bar button's custom view. Per the first test's steps, tapping it
        // leaves the results and returns to editing.
        auto item = screen_->navigationItem()->leftBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        ASSERT_TRUE(qvtest::TouchDriver::tap(item->customView()));
        settle();
    }
    // `await` false: a reply held by the server is still out, so nothing is awaited here.
    void chooseType(long index, bool await = true) {
        const auto before = server.requestCount();
        ASSERT_TRUE(qvtest::TouchDriver::tap(screen_->btnChangeSearchType()));
        settle();
        advance(0.5);  // the menu fades in
        // The menu is found as the first VZPopover anywhere under the navigation view. Its rows
        // must follow kTypeTitles' order, which is checked before the tap.
        auto menu = qvtest::ViewFinder::firstOfType<widgets::VZPopover>(homeNavigation()->view());
        ASSERT_TRUE(menu) << "the type menu shows";
        auto row = menu->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->displayedText(), SearchViewController::kTypeTitles[index]);
        ASSERT_TRUE(qvtest::TouchDriver::tap(row));
        settle();
        advance(0.5);
        // With await false the caller waits for its own specific request instead.
        if (await) answered(before);
    }
    void scrollToEnd() {
        const auto before = server.requestCount();
        // Resetting the offset to the top first means the footer scroll always starts from the
        // same place.
        screen_->searchResultCollectionView()->setContentOffset({0, 0});
        qvtest::RefreshDriver::scrollFooterIntoView(screen_->searchResultCollectionView());
        advance(0.1);
        answered(before);
    }

    std::string chipKeyword() const {
        // "-" matches the steps' chip column for "no chip". A chip whose tagName is unset reads as
        // an empty string.
        if (!screen_->isShowingResults()) return "-";
        return screen_->tag()->tagName.value_or("");
    }
    std::shared_ptr<SearchViewController> screen_;
};

TEST_F(SearchTest, ModesAndWhatEachStepSends) {
    enum class Act { Submit, TypeAndSubmit, ChipIcon, Arrow, Type, Deletion, Tag };
    struct Step {
        const char* what;
        Act act;
        std::string text;
        // What must follow.
        bool results;
        std::string field;
        std::string chip;                      // "-": no chip shown
        std::optional<std::string> keyWord;    // the one request sent, if any
        bool toast = false;
    };
    // Steps build on each other. The fourth presses Search on the empty field while the third's
    // chip still shows, and expects " a b " to be sent again.
    const std::vector<Step> steps = {
        {.what = "an empty field asks for a keyword", .act = Act::Submit, .text = "", .results = false, .field = "",
         .chip = "-", .keyWord = std::nullopt, .toast = true},
        {.what = "spaces only ask for a keyword", .act = Act::TypeAndSubmit, .text = "   ", .results = false,
         .field = "   ", .chip = "-", .keyWord = std::nullopt, .toast = true},
        {"a keyword is sent with its inner and outer spaces", Act::TypeAndSubmit, " a b ", true, "", " a b ", " a b "},
        {"Search on the empty field repeats the chip's search", Act::Submit, "", true, "", " a b ", " a b "},
        {"the chip's icon goes back to editing", Act::ChipIcon, "", false, "", "-", std::nullopt},
        {"a new keyword", Act::TypeAndSubmit, "歌手", true, "", "歌手", "歌手"},
        {"the arrow goes back to editing", Act::Arrow, "", false, "", "-", std::nullopt},
        {"again", Act::TypeAndSubmit, "舞者", true, "", "舞者", "舞者"},
        {"typing while the chip shows goes back to editing", Act::Type, "z", false, "z", "-", std::nullopt},
        {"and submits what was typed", Act::Submit, "", true, "", "z", "z"},
        {"a deletion while the chip shows goes back to editing", Act::Deletion, "", false, "", "-", std::nullopt},
        {"a tag searches its text at once", Act::Tag, "1", true, "", "跳舞", "跳舞"},
    };
    screen_ = openSearch();
    // The Tag step taps index 1, so its expected chip is the second of these tags.
    ASSERT_EQ(screen_->tagListView()->tags(),
              (std::vector<std::string>{"唱歌", "跳舞", "乐器", "美食", "户外", "聊天", "读书"}));
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        server.clearRequests();
        switch (s.act) {
            case Act::Submit: submit(); break;
            case Act::TypeAndSubmit:
                retype(s.text);
                submit();
                break;
            case Act::ChipIcon:
                ASSERT_TRUE(qvtest::TouchDriver::tap(screen_->delegateTagLabel()->imageView()));
                settle();
                break;
            case Act::Arrow: tapArrow(); break;
            case Act::Type:
                ASSERT_TRUE(TextInputDriver::type(screen_->txtSearch(), s.text));
                settle();
                break;
            case Act::Deletion:
                // The keyboard's delete key on the empty field.
                screen_->textFieldShouldChangeCharacters(*screen_->txtSearch(), {0, 0}, "");
                // The delegate call with range {0,0} and an empty replacement stands in for the
                // delete key on an empty field.
                settle();
                break;
            case Act::Tag: tapTag(std::stol(s.text)); break;
        }
        EXPECT_EQ(screen_->isShowingResults(), s.results);
        EXPECT_EQ(screen_->txtSearch()->text(), s.field);
        EXPECT_EQ(chipKeyword(), s.chip);
        // The tag list and the result list with its menu swap visibility together whenever results
        // show.
        EXPECT_EQ(screen_->tagListView()->isHidden(), s.results);
        EXPECT_EQ(screen_->searchResultCollectionView()->isHidden(), !s.results);
        EXPECT_EQ(screen_->menu()->isHidden(), !s.results);
        const auto right = screen_->navigationItem()->rightBarButtonItem();
        // The right bar button shows the cancel title only while editing.
        EXPECT_EQ(right ? right->title() : "", s.results ? "" : SearchViewController::kCancelTitle);
        const auto sent = requestsTo(kHostsPath);
        // Search steps send exactly one host request, and mode-only steps send none.
        ASSERT_EQ(sent.size(), s.keyWord ? 1u : 0u);
        if (s.keyWord) {
            EXPECT_EQ(bodyField(sent[0], "keyWord"), s.keyWord);
            // Every new search starts at page 1 with sortWay 1 and size 20.
            EXPECT_EQ(bodyField(sent[0], "sortWay"), "1");
            EXPECT_EQ(bodyField(sent[0], "p"), "1");
            EXPECT_EQ(bodyField(sent[0], "size"), "20");
            // No reply is scripted in this test, so these hosts come from the server's default
            // answer, which the test expects to hold two.
            EXPECT_EQ(screen_->hostArray().size(), 2u) << "the shipped hosts";
        }
        const auto toasts = WidgetFinder::toastTexts(screen_->view());
        EXPECT_EQ(toasts, s.toast ? std::vector<std::string>{SearchViewController::kEmptyKeywordText}
                                  : std::vector<std::string>{});
        // Lets this step's toast run out, so the next step's toast count starts from nothing.
        advance(2.5);
    }
    EXPECT_EQ(screen_->tagListView()->selectedTags(), std::vector<std::string>{"跳舞"}) << "only the tapped tag";

    // "取消" leaves the screen.
    tapArrow();
    // Gives the cancel button time to appear after the arrow returns to editing.
    advance(0.5);
    auto cancel = qvtest::ViewFinder::byText(homeNavigation()->view(), SearchViewController::kCancelTitle);
    ASSERT_FALSE(cancel.empty());
    // Taps at the centre of the last view carrying the cancel title, converted to window
    // coordinates, so the tap goes through hit-testing.
    qvtest::TouchDriver::tapAt(appWindow(), cancel.back()->convertRect(cancel.back()->bounds(), nullptr).center());
    settle();
    EXPECT_NE(topScreen(), screen_);
}

TEST_F(SearchTest, TheTypeSwitchEmptiesBothListsAndSearchesOnlyWithText) {
    screen_ = openSearch();
    retype("歌");
    submit();
    ASSERT_EQ(screen_->hostArray().size(), 2u);
    tapArrow();  // editing: the switch is back in the field, the field is empty

    server.clearRequests();
    // With the field empty, choosing rooms switches the type and empties both arrays, but sends
    // nothing.
    chooseType(SearchViewController::Rooms);
    EXPECT_EQ(screen_->searchType(), SearchViewController::Rooms);
    EXPECT_TRUE(screen_->hostArray().empty());
    EXPECT_TRUE(screen_->liveArray().empty());
    EXPECT_EQ(server.requestCount(), 0u) << "nothing to search for";
    EXPECT_EQ(screen_->btnChangeSearchType()->displayedText(), "直播间");

    retype("夜");
    // Choosing the type again with text in the field searches at once, sending the keyword to the
    // rooms path.
    chooseType(SearchViewController::Rooms);
    const auto rooms = requestsTo(kRoomsPath);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(bodyField(rooms[0], "keyWord"), "夜");
    EXPECT_EQ(screen_->liveArray().size(), 3u);
    EXPECT_TRUE(screen_->hostArray().empty());
    submit();
    auto cell = std::dynamic_pointer_cast<browse::SearchRoomCollectionViewCell>(
        screen_->searchResultCollectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(1, 0)));
    ASSERT_TRUE(cell);
    // Two columns 2 pt apart: each is (W−2)/2 wide. For W = 375 that is 186.5 wide and
    // 186.5·140/185 ≈ 141.14 tall, with the second column starting at x = 188.5.
    const double w = (ui::Screen::main().size().width - 2) / 2;
    EXPECT_DOUBLE_EQ(cell->frame().width(), w);
    EXPECT_DOUBLE_EQ(cell->frame().height(), w * 140 / 185);
    EXPECT_DOUBLE_EQ(cell->frame().minX(), w + 2) << "two columns, 2 pt apart";
    EXPECT_EQ(cell->lblRoomName()->text(), "户外探险阿杰的直播间");

    // A room result does nothing on tap.
    seams.clear();
    // An unchanged stack depth shows the tap pushed no screen.
    const auto depth = stack().size();
    ASSERT_TRUE(qvtest::TouchDriver::tap(cell));
    settle();
    EXPECT_EQ(stack().size(), depth);
    // No request reaches the channel enter path either.
    EXPECT_TRUE(requestsTo(channeltest::kEnterPath).empty());
}

// What each sort asks, and that the keyword and the sort go with the next pages. (Paging itself is
// the contract's: SearchPagingTest below.)
TEST_F(SearchTest, EachSortAsksPageOneAndKeepsItsSortAndKeywordOnTheNextPages) {
    struct Step {
        const char* what;
        std::string act;  // "submit", "more", "sort0".."sort2"
        // An empty answer makes scriptHosts script a refusal.
        std::optional<std::vector<HostInfo>> answer;  // none: refused
        bool hasNext;
        // What must follow.
        std::optional<std::string> page;  // none: nothing sent
        std::string sortWay;
        std::size_t rows;
        bool footerShown;
    };
    // Steps run in order on keyword "k". "more" appends page 2 to page 1 for 40 rows. The final
    // refusal keeps the previous 20 rows and hides the footer. sort0 and sort1 both ask sortWay 1.
    const std::vector<Step> steps = {
        {.what = "the first page", .act = "submit", .answer = hosts(1, 20), .hasNext = true, .page = "1",
         .sortWay = "1", .rows = 20, .footerShown = true},
        {.what = "关注量 asks page 1 with sort 2", .act = "sort2", .answer = hosts(1, 20), .hasNext = true, .page = "1",
         .sortWay = "2", .rows = 20, .footerShown = true},
        {.what = "and keeps sort 2 on the next page", .act = "more", .answer = hosts(21, 20), .hasNext = true,
         .page = "2", .sortWay = "2", .rows = 40, .footerShown = true},
        {.what = "人气值 asks sort 1", .act = "sort1", .answer = hosts(1, 20), .hasNext = true,
         .page = "1", .sortWay = "1", .rows = 20, .footerShown = true},
        {.what = "a failed first page keeps the rows and hides the footer", .act = "sort0", .answer = std::nullopt,
         .hasNext = false, .page = "1", .sortWay = "1", .rows = 20, .footerShown = false},
    };
    screen_ = openSearch();
    retype("k");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        server.clearRequests();
        // The reply is scripted before the action so it is ready when the request arrives.
        if (s.page) scriptHosts(s.answer, s.hasNext);
        if (s.act == "submit") {
            submit();
        } else if (s.act == "more") {
            scrollToEnd();
        } else {
            // Takes the row from the act name: "sort2" gives substr(4) = "2", so row 2.
            const long row = std::stol(s.act.substr(4));
            // Tapping the menu opens its left table of sort rows.
            ASSERT_TRUE(qvtest::TouchDriver::tap(screen_->menu()));
            settle();
            auto cell = screen_->menu()->leftTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
            ASSERT_TRUE(cell);
            const auto before = server.requestCount();
            ASSERT_TRUE(qvtest::TouchDriver::tap(cell));
            settle();
            answered(before);
        }
        const auto sent = requestsTo(kHostsPath);
        ASSERT_EQ(sent.size(), s.page ? 1u : 0u);
        if (s.page) {
            EXPECT_EQ(bodyField(sent[0], "p"), s.page);
            EXPECT_EQ(bodyField(sent[0], "sortWay"), s.sortWay);
            EXPECT_EQ(bodyField(sent[0], "keyWord"), "k");
        }
        EXPECT_EQ(screen_->hostArray().size(), s.rows);
        EXPECT_EQ(!screen_->footer()->isHidden(), s.footerShown);
        // The footer must not be left spinning, and waitingText must show that no loading overlay
        // remains.
        EXPECT_FALSE(screen_->footer()->isRefreshing());
        EXPECT_EQ(waitingText(screen_), "");
        advance(2.5);
    }
}

TEST_F(SearchTest, OnlyTheLatestSearchsRepliesLand) {
    screen_ = openSearch();
    // A page 2 of "a" held back while "b" is searched.
    scriptHosts(hosts(1, 20), true);
    retype("a");
    submit();
    // Page 2 of "a" is held for 30 seconds, so it is still pending while "b" is searched.
    scriptHosts(hosts(101, 20), true, 30);
    const auto before = server.requestCount();
    // Same gesture as scrollToEnd, but without answered, because this reply is held.
    screen_->searchResultCollectionView()->setContentOffset({0, 0});
    qvtest::RefreshDriver::scrollFooterIntoView(screen_->searchResultCollectionView());
    advance(0.1);
    ASSERT_TRUE(server.waitForRequests(before + 1, kWait));
    // Confirms the held request really is page 2.
    EXPECT_EQ(bodyField(requestsTo(kHostsPath).back(), "p"), "2");
    scriptHosts(hosts(201, 3), false);
    tapArrow();
    retype("b");
    ASSERT_TRUE(TextInputDriver::pressReturn(screen_->txtSearch()));
    settle();
    // Waits for the search for "b" to finish before releasing, so the held page of "a" arrives
    // after the results for "b" are in place.
    ASSERT_TRUE(loop().runUntil([&] { return !paging().isRefreshing(); }, kWait));
    server.releaseHeldReplies();
    // Waiting for as many replies as requests covers the released one as well.
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    ASSERT_EQ(screen_->hostArray().size(), 3u) << "the late page of \"a\" is not appended to \"b\"";
    // "2000201" is host(201), the first host of the reply for "b".
    EXPECT_EQ(screen_->hostArray()[0].userId, "2000201");
    EXPECT_FALSE(screen_->footer()->isRefreshing());
    EXPECT_EQ(waitingText(screen_), "");

    // A host search overtaken by a change to rooms lands in no list.
    tapArrow();
    retype("c");
    // The host search for "c" is held, so it can be overtaken by the switch to rooms.
    scriptHosts(hosts(301, 4), false, 30);
    const auto hostSearches = requestsTo(kHostsPath).size();
    ASSERT_TRUE(TextInputDriver::pressReturn(screen_->txtSearch()));
    settle();
    // At the server (and held) before the switch, so the release below reaches it.
    ASSERT_TRUE(server.waitForRequestsFor(api(kHostsPath), hostSearches + 1, kWait));
    tapArrow();
    retype("c");
    scriptRooms({channeltest::room(1)});
    // Nothing is awaited here, since the host reply is still held. The rooms request is waited for
    // explicitly below.
    chooseType(SearchViewController::Rooms, false);
    ASSERT_TRUE(server.waitForRequestsFor(api(kRoomsPath), 1, kWait));
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    // The held host reply arrives after the switch, and the test expects it to fill neither list.
    EXPECT_TRUE(screen_->hostArray().empty());
    ASSERT_EQ(screen_->liveArray().size(), 1u);
}

TEST_F(SearchTest, KeywordsReachTheServerExactly) {
    screen_ = openSearch();
    // Quotes, backslashes, a newline, emoji, format specifiers and JSON text must each arrive
    // unchanged in keyWord and in the chip's name.
    const std::vector<std::string> keywords = {
        "\"quoted\" 'single'", "back\\slash\\\\", "two\nlines", "emoji 🎤👩‍🎤", "%s%n%@", "{\"json\": 1}",
    };
    for (const auto& keyword : keywords) {
        SCOPED_TRACE(keyword);
        if (screen_->isShowingResults()) tapArrow();
        server.clearRequests();
        // setText bypasses the typing driver, so characters such as the newline reach the field as
        // given.
        screen_->txtSearch()->setText(keyword);
        submit();
        const auto sent = requestsTo(kHostsPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(bodyField(sent[0], "keyWord"), keyword);
        EXPECT_EQ(screen_->tag()->tagName, keyword);
    }
}

TEST_F(SearchTest, AHostCellShowsTheHostAndItsAvatarOpensTheUsersPage) {
    screen_ = openSearch();
    scriptHosts(std::vector<HostInfo>{host(1, true), host(2, false)});
    retype("主播");
    submit();
    struct Case {
        long item;
        std::string count;
        bool badge;
    };
    // Host 1 is living with 100 viewers, so it shows a count and a badge. Host 2 is not living and
    // shows neither, even though its viewerCount is 200.
    for (const Case& c : {Case{0, "100人观看", true}, Case{1, "", false}}) {
        SCOPED_TRACE(c.item);
        auto cell = std::dynamic_pointer_cast<browse::SearchHostCollectionViewCell>(
            screen_->searchResultCollectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(c.item, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame().size, (ui::Size{ui::Screen::main().size().width, 230}));
        // The name label shows the host's name followed by a fixed suffix.
        EXPECT_EQ(cell->lblName()->text(), "主播" + std::to_string(c.item + 1) + "的直播间");
        EXPECT_EQ(cell->lblLocation()->text(), "城市" + std::to_string(c.item + 1));
        EXPECT_EQ(cell->lblViewCount()->text(), c.count);
        EXPECT_EQ(cell->lblLiving()->isHidden(), !c.badge);
        // A radius of 17 with masksToBounds clips the avatar to rounded corners.
        EXPECT_DOUBLE_EQ(cell->imgAvatar()->layer()->cornerRadius(), 17);
        EXPECT_TRUE(cell->imgAvatar()->layer()->masksToBounds());

        seams.clear();
        // Pops back to the search screen, since the previous case's avatar tap pushed a user page.
        homeNavigation()->popToViewController(screen_.get(), false);
        settle();
        // Taps 2 pt inside the location label, in window coordinates.
        ASSERT_TRUE(qvtest::TouchDriver::tapAt(appWindow(), cell->lblLocation()->convertPoint({2, 2}, nullptr)));
        settle();
        EXPECT_TRUE(seams.calls().empty()) << "elsewhere on the cell nothing happens";
        ASSERT_TRUE(qvtest::TouchDriver::tap(cell->imgAvatar()));
        settle();
        // The seam records one call naming the controller and host id, e.g. "20002" for item 1.
        EXPECT_EQ(seams.calls(), std::vector<std::string>{"OtherUserMainController 2000" + std::to_string(c.item + 1)});
        EXPECT_EQ(topScreen()->className(), "OtherUserMainController");
    }
}

TEST_F(SearchTest, TheScreenAsSeen) {
    screen_ = openSearch();
    const auto png = qvtest::RenderedPng::of(*appWindow());
    // Checks that the render has the screen's size and is not blank.
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, ui::Screen::main().size()));
    // The type switch's arrow can be told from the white field it lies on.
    const auto& arrow = screen_->btnChangeSearchType()->imageView();
    // Compares the arrow's window-space frame against white, its background.
    EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(png, ui::Screen::main().size(),
                                                      arrow->convertRect(arrow->bounds(), nullptr), ui::Color::white()));
    qvtest::saveScreenshot(appWindow(), "browse-search-tags");

    retype("夜");
    submit();  // the shipped hosts
    // expectSeen compares the navigation view with its golden and stores a picture.
    expectSeen("browse/search_hosts", homeNavigation()->view(), {.picture = "browse-search-hosts"});
}

TEST_F(SearchTest, OpeningSearchingAndLeavingAHundredTimesLeavesNothingBehind) {
    auto cycle = [&] {
        screen_ = openSearch();
        retype("夜");
        submit();
        ASSERT_EQ(screen_->hostArray().size(), 2u);
        homeNavigation()->popViewController(true);
        settle();
        // Dropping the fixture's own reference, so this pointer does not keep the screen alive.
        screen_.reset();
        advance(3);  // toasts and overlays run out
    };
    // The helper runs the cycle and checks it leaves nothing behind.
    expectVisitsLeaveNothingBehind(cycle);
}

// The hosts found keep the paging contract; a search (the return key on the kept keyword) is the
// list's refresh, and a failed page hides the footer until the next one.
class SearchPagingTest : public SearchTest, public ::testing::WithParamInterface<qvtest::PagedScreen> {
public:
    // One paged list. The page lambda numbers hosts from 100·p, so page 2 starts at host 200 and
    // pages of up to 100 rows share no ids.
    static std::vector<qvtest::PagedScreen> lists() {
        return {
            {.name = "SearchedHosts",
             .path = kHostsPath,
             .page = [](int p, int count, bool more) { return page(jsonTexts(hosts(100 * p, count)), more); },
             .open =
                 [](qvtest::ScreenTest& test) -> std::shared_ptr<ui::ViewController> {
                     // The contract passes the test itself, so a static_cast reaches the fixture's
                     // members.
                     auto& self = static_cast<SearchPagingTest&>(test);
                     self.screen_ = self.openSearch();
                     self.retype("k");
                     self.submit();
                     return self.screen_;
                 },
             .list = [](ui::ViewController& screen) { return searched(screen).searchResultCollectionView(); },
             .rowsShown =
                 [](ui::ViewController& screen) {
                     return static_cast<std::size_t>(searched(screen).searchResultCollectionView()->numberOfItemsInSection(0));
                 },
             .refresh = [](qvtest::ScreenTest& test, ui::ViewController&) { static_cast<SearchPagingTest&>(test).submit(); },
             .failureHidesFooter = true,
             .failureToasts = {qvtest::ServerError::kText},
             .refusalToasts = {qvtest::PagedScreenContract::kRefusal},
             .loadMoreOverlay = "加载中"},
        };
    }

private:
    // A reference dynamic_cast throws std::bad_cast if the screen is not a SearchViewController.
    static SearchViewController& searched(ui::ViewController& screen) { return dynamic_cast<SearchViewController&>(screen); }
};

// Runs the contract once for each entry of lists().
TEST_P(SearchPagingTest, KeepsThePagingContract) { qvtest::PagedScreenContract(*this).run(GetParam()); }

// caseName derives each instance's test name from its PagedScreen entry.
INSTANTIATE_TEST_SUITE_P(Browse, SearchPagingTest, ::testing::ValuesIn(SearchPagingTest::lists()),
                         qvtest::PagedScreenContract::caseName);

}  // namespace
