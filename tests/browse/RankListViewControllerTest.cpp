// The rank lists: the four kinds, how entries spread over podium and rows, the podium's look,
// the follow flows and the user page, paging with its races, and the screen as seen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RankFixture.h"
#include "browse/CharmRankViewController.h"
#include "browse/RankListCell.h"
#include "browse/RankListHeaderView.h"
#include "browse/RankListItem.h"
#include "browse/RankListKind.h"
#include "browse/RankListViewController.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "support/RefreshDriver.h"
#include "support/TouchDriver.h"
#include "api/WebClient.h"
#include "ui/Image.h"
#include "ui/LayoutRegistry.h"
#include "ui/ToastView.h"
#include "ui/Layer.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

using browse::RankListCell;
using browse::RankListItem;
using browse::RankListKind;
using browse::RankListViewController;
using browse::RichRankInfo;
using qvtest::FixtureServer;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using ranktest::rankEntries;
using ranktest::rankEntry;

// Turns hex text into a colour through ColorHex, so the expected colours are parsed the same way
// as the kind's constants.
ui::Color hex(const char* text) { return shell::ColorHex::hexStringToColor(text); }

// The colour of each UTF-16 unit range of a value line, as "start+length:colour" runs.
std::vector<std::string> rankColourRuns(const ui::AttributedString& text) {
    // Each run is printed as "location+length:role". A run with no colour counts as black, and any
    // colour other than the two kind constants is shown as "other".
    std::vector<std::string> out;
    for (const auto& run : text.runs()) {
        const auto c = run.attributes.color.value_or(ui::Color::black());
        out.push_back(std::to_string(run.range.location) + "+" + std::to_string(run.range.length) + ":" +
                      (c == hex(RankListKind::kValueColor)   ? "value"
                       : c == hex(RankListKind::kLabelColor) ? "label"
                                                             : "other"));
    }
    return out;
}

// Adds helpers to open a list with a scripted first page, drive one refresh or load-more, and read
// rows and podium users.
class RankListTest : public ranktest::RankTest {
protected:
    // The path of list 0; the leaving test answers it for every visit.
    static constexpr const char* kPopularPath = "/confined/popularRankList";

    // The list opened by discovery index `index`, its first page answered with `entries`.
    std::shared_ptr<RankListViewController> open(const std::vector<RichRankInfo>& entries, bool hasNext = false,
                                                 std::int64_t index = 0) {
        // make gives null for an index outside the four lists. EXPECT records the failure, and
        // returning null lets the caller's ASSERT stop the case.
        auto screen = RankListViewController::make(index);
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // The first page is scripted before show, because showing the screen sends the first
        // request.
        scriptPage(screen->kind().path, entries, hasNext);
        // The count taken before show makes awaitOneMore wait for exactly the first page's reply.
        const auto before = server.requestCount();
        show(screen);
        advance(0.01);
        awaitOneMore(before);
        return screen;
    }
    // One refresh or load-more of `screen`, answered with `entries` (a refusal when none).
    void step(const std::shared_ptr<RankListViewController>& screen, bool more,
              const std::optional<std::vector<RichRankInfo>>& entries, bool hasNext) {
        // With entries the server answers a page; with none it refuses with a message, which tests
        // the failure path of a refresh or load-more.
        if (entries) {
            scriptPage(screen->kind().path, *entries, hasNext);
        } else {
            server.replyOnce(api(screen->kind().path), refused("榜单繁忙"));
        }
        const auto before = server.requestCount();
        // The table goes back to the top, so a pull or a footer scroll always starts from the same
        // place.
        screen->tableView()->setContentOffset({0, 0});
        if (more) {
            qvtest::RefreshDriver::scrollFooterIntoView(screen->tableView());
        } else {
            ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
        }
        advance(0.05);
        awaitOneMore(before);
    }
    // The cell at a row of section 0, cast to RankListCell; the cast gives null for any other cell
    // type.
    static std::shared_ptr<RankListCell> rowCell(const RankListViewController& screen, long row) {
        return std::dynamic_pointer_cast<RankListCell>(
            screen.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // The user ids of the podium items in left-to-right order, with "" when an entry has none.
    static std::vector<std::string> podiumIds(const RankListViewController& screen) {
        std::vector<std::string> ids;
        for (const auto& item : screen.header()->items()) ids.push_back(item->richRankInfo()->userId.value_or(""));
        return ids;
    }
};

// --- kinds --------------------------------------------------------------------------------------

TEST_F(RankListTest, EachIndexOpensItsListWithItsTitlePathAndValueLine) {
    // runs are counted in UTF-16 units, so each Chinese character counts one and each ASCII digit
    // counts one.
    struct Case {
        std::int64_t index;
        const char* title;
        const char* path;
        std::string value;  // the value line of entry 7
        std::vector<std::string> runs;
    };
    // Entry 7 has place 4 and comes fourth, so it is row 0. Its values are popularity 4007, fans
    // 37, charm 207 and rich 1007. The label lengths are 3, 3, 3 and 4 units ("消耗Q码"), so the
    // value run starts after them.
    const std::vector<Case> cases = {
        {0, "人气榜", "/confined/popularRankList", "人气：4007", {"0+3:label", "3+4:value"}},
        {1, "红人榜", "/confined/starRankList", "粉丝：37", {"0+3:label", "3+2:value"}},
        {2, "个性榜", "/confined/characterRankList", "魅力值207", {"0+3:label", "3+3:value"}},
        {3, "富豪榜", "/confined/richRankList", "消耗Q码1007", {"0+4:label", "4+4:value"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Cleared so that each case counts only its own first-page request.
        server.clearRequests();
        auto entries = rankEntries(1, 3);
        entries.push_back(rankEntry(7, 4));
        auto screen = open(entries, false, c.index);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->navigationItem()->title(), c.title);
        EXPECT_EQ(requestsTo(c.path).size(), 1u);
        // The first page asks for p=1 with a size of 20.
        EXPECT_EQ(lastField(c.path, "p"), "1");
        EXPECT_EQ(lastField(c.path, "size"), "20");
        auto row = rowCell(*screen, 0);
        ASSERT_TRUE(row);
        const auto line = row->valueLabel()->attributedText();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->string(), c.value);
        // The label in its colour, exactly the number in the value colour (UTF-16 units).
        EXPECT_EQ(rankColourRuns(*line), c.runs);
        // The podium writes the same line.
        EXPECT_EQ(screen->header()->items().at(0)->valueLabel()->attributedText(),
                  RankListKind::of(screen->type())->valueText(entries[0]));
    }
}

TEST_F(RankListTest, IndexesOutsideTheFourListsAreRefused) {
    // Both the screen factory and the kind lookup refuse -1 and anything from 4 up.
    for (std::int64_t index : {-1, 4, 5}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(RankListViewController::make(index), nullptr);
        EXPECT_FALSE(RankListKind::fromOpenIndex(index));
    }
}

// --- podium and rows ----------------------------------------------------------------------------

TEST_F(RankListTest, EntriesSpreadOverThePodiumAndTheRows) {
    // Three podium items of width 91 (273 in all) leave four equal gaps. On a 375-wide screen the
    // gap is 25.5, and the items start at 25.5, 142 and 258.5.
    const double width = ui::Screen::main().size().width;
    const double gap = (width - 273) / 4;
    for (int count = 0; count <= 5; ++count) {
        SCOPED_TRACE(count);
        // Places start at 11, so a row's "NO." can only come from the entry.
        std::vector<RichRankInfo> entries;
        // Places begin at 11, while the index-based places would be 1 to 5, so a row showing
        // "NO.14" proves the place came from entry data.
        for (int i = 0; i < count; ++i) entries.push_back(rankEntry(i + 1, 11 + i));
        auto screen = open(entries);
        ASSERT_TRUE(screen);
        const auto items = screen->header()->items();
        // The podium takes the first min(count, 3) entries, and row r shows entries[3 + r]; 5
        // entries give 3 podium items and 2 rows.
        ASSERT_EQ(items.size(), static_cast<std::size_t>(std::min(count, 3)));
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Item i is at x = gap + i × (91 + gap), y 10, size 91 × 185, and is tagged with its
            // place index.
            EXPECT_EQ(items[i]->frame(), (ui::Rect{gap + static_cast<double>(i) * (91 + gap), 10, 91, 185}));
            EXPECT_EQ(items[i]->tag(), static_cast<long>(i));
            EXPECT_EQ(items[i]->nameLabel()->text(), *entries[i].name);
        }
        const long rows = std::max(0, count - 3);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), rows);
        for (long r = 0; r < rows; ++r) {
            auto cell = rowCell(*screen, r);
            ASSERT_TRUE(cell);
            const auto& entry = entries[static_cast<std::size_t>(3 + r)];
            EXPECT_EQ(cell->nameLabel()->text(), *entry.name);
            EXPECT_EQ(cell->rankValueLabel()->text(), "NO." + std::to_string(entry.rankValue));
            EXPECT_EQ(screen->tableView()->rectForRow(ui::IndexPath::forRow(r, 0)).size.height, 63);
        }
    }
}

// The first page of 5 entries puts u1 to u3 on the podium. A refresh with 2 entries must rebuild
// it with only those two, remove the old item views and leave no rows.
TEST_F(RankListTest, ARefreshWithAShorterListShowsOnlyTheNewEntriesOnThePodium) {
    auto screen = open(rankEntries(1, 5));
    ASSERT_EQ(podiumIds(*screen), (std::vector<std::string>{"u1", "u2", "u3"}));
    step(screen, false, rankEntries(20, 2), false);
    EXPECT_EQ(podiumIds(*screen), (std::vector<std::string>{"u20", "u21"}));
    EXPECT_EQ(screen->header()->subviews().size(), 2u) << "the old items are gone";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(RankListTest, ThePodiumLookFollowsThePlaceAndTheFollowButtonTheFlag) {
    struct Case {
        std::int64_t rank;
        const char* crown;  // none: no crown
        const char* ring;
    };
    // Place 1 takes crown-2 and ring FFB400, place 2 crown-3 and C5C5C5, and place 3 crown-1 and
    // F4A39B. Places 0 and 7 have no crown and fall back to the FFB400 ring.
    const std::vector<Case> cases = {
        {1, "crown-2", "FFB400"}, {2, "crown-3", "C5C5C5"}, {3, "crown-1", "F4A39B"},
        {0, nullptr, "FFB400"},   {7, nullptr, "FFB400"},
    };
    for (const auto& c : cases) {
        for (bool followed : {false, true}) {
            SCOPED_TRACE(std::to_string(c.rank) + (followed ? " followed" : ""));
            // Each case loads a new podium item, so no state carries over between cases.
            auto item = RankListItem::load();
            item->setType(3);
            item->setRichRankInfo(rankEntry(1, c.rank, followed));
            const auto crown = item->crownImageView()->image();
            EXPECT_EQ(crown ? crown->name() : "", c.crown ? c.crown : "");
            EXPECT_EQ(item->avatarImageView()->layer()->borderColor(), hex(c.ring));
            EXPECT_DOUBLE_EQ(item->avatarImageView()->layer()->borderWidth(), 1.5);
            const auto& button = item->attentButton();
            // A followed entry shows "已关注" with the button disabled and grey. An unfollowed one
            // shows "关注", enabled, with the podium border F4A39B.
            EXPECT_EQ(button->currentTitle(), followed ? "已关注" : "关注");
            EXPECT_EQ(button->isEnabled(), !followed);
            EXPECT_EQ(button->layer()->borderColor(), hex(followed ? "9C9C9C" : "F4A39B"));
            EXPECT_DOUBLE_EQ(button->layer()->cornerRadius(), 5);

            // The shared registry outlives each case, so the row layout is registered only if it
            // is absent.
            if (!ui::LayoutRegistry::shared().contains(RankListCell::kLayoutName)) RankListCell::registerLayout();
            auto cell = ui::LayoutRegistry::shared().load<RankListCell>(RankListCell::kLayoutName);
            ASSERT_TRUE(cell);
            cell->setType(3);
            cell->setRichRankInfo(rankEntry(1, c.rank, followed));
            EXPECT_EQ(cell->attentButton()->currentTitle(), followed ? "已关注" : "关注");
            EXPECT_EQ(cell->attentButton()->isEnabled(), !followed);
            // Row buttons use the border EA4335 when unfollowed, unlike the podium's F4A39B, and
            // grey when followed.
            EXPECT_EQ(cell->attentButton()->layer()->borderColor(), hex(followed ? "9c9c9c" : "EA4335"));
        }
    }
}

// --- following and the user page ---------------------------------------------------------------

TEST_F(RankListTest, AGuestIsOnlyAskedToSignInExceptByAPodiumAvatar) {
    // Five entries put u1 to u3 on the podium and u4 and u5 in rows 0 and 1.
    auto screen = open(rankEntries(1, 5));
    struct Case {
        const char* what;
        std::function<void()> act;
        bool gate;
        std::vector<std::string> opened;
    };
    // A guest gets a sign-in alert for both follow buttons and for a row tap, and nothing opens. A
    // podium avatar opens u3's user page (item 2) with no alert.
    const std::vector<Case> cases = {
        {"row follow", [&] { TouchDriver::tap(rowCell(*screen, 0)->attentButton()); }, true, {}},
        {"podium follow", [&] { TouchDriver::tap(screen->header()->items()[1]->attentButton()); }, true, {}},
        {"row", [&] { TouchDriver::tap(rowCell(*screen, 1)); }, true, {}},
        {"podium avatar", [&] { TouchDriver::tap(screen->header()->items()[2]->avatarImageView()); }, false,
         {"OtherUserMainController u3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        seams.clear();
        // Each case starts from the list itself, so a page pushed by an earlier case is popped
        // first.
        navigation()->popToViewController(screen.get(), false);
        settle();
        c.act();
        settle();
        EXPECT_EQ(WidgetFinder::currentAlert() != nullptr, c.gate);
        // Alerts are dismissed after each check, so the next case's alert count starts at zero.
        ui::BlockAlertView::dismissAll();
        settle();
        ASSERT_EQ(WidgetFinder::currentAlert(), nullptr);
        EXPECT_EQ(seams.calls(), c.opened);
        // The stack holds 1 controller when nothing opened and 2 when a user page was pushed.
        EXPECT_EQ(navigation()->viewControllers().size(), c.opened.empty() ? 1u : 2u);
        // No case sends a follow request while signed out.
        EXPECT_TRUE(requestsTo(ranktest::kFollowPath).empty());
    }
}

TEST_F(RankListTest, ASignedInRowOpensTheUserPageOfItsEntry) {
    signIn("10001");
    auto screen = open(rankEntries(1, 5));
    // Row 1 is entries[4], so the page opened is u5's.
    ASSERT_TRUE(TouchDriver::tap(rowCell(*screen, 1)));
    settle();
    EXPECT_EQ(seams.calls(), std::vector<std::string>{"OtherUserMainController u5"});
    EXPECT_EQ(navigation()->viewControllers().size(), 2u);
}

TEST_F(RankListTest, AFollowThatSucceedsStaysFollowedThroughARebuildAndAFailureLeavesTheButton) {
    signIn("10001");
    // hasNext is set, so the load-more later in this test is allowed.
    auto screen = open(rankEntries(1, 5), true);

    // A row: the toast, the look, and the entry marked, so a reload shows it followed again.
    server.replyOnce(api(ranktest::kFollowPath), ok(R"({"status":1})"));
    const auto opened = server.requestCount();
    ASSERT_TRUE(TouchDriver::tap(rowCell(*screen, 0)->attentButton()));
    awaitOneMore(opened);
    // Row 0 shows entries[3], u4; action "1" is the follow being sent.
    EXPECT_EQ(lastField(ranktest::kFollowPath, "targetId"), "u4");
    EXPECT_EQ(lastField(ranktest::kFollowPath, "action"), "1");
    EXPECT_EQ(WidgetFinder::toastTexts(screen->view()), std::vector<std::string>{"关注成功"});
    // The rows are rebuilt from datas, so the button stays followed only because
    // datas[3].isFollowed was set.
    screen->tableView()->reloadData();
    settle();
    EXPECT_EQ(rowCell(*screen, 0)->attentButton()->currentTitle(), "已关注");
    EXPECT_FALSE(rowCell(*screen, 0)->attentButton()->isEnabled());
    EXPECT_TRUE(screen->datas()[3].isFollowed);

    // A podium place: the same, its toast from the toast component (3 s, at the bottom).
    advance(3.5);
    server.replyOnce(api(ranktest::kFollowPath), ok(R"({"status":1})"));
    const auto before = server.requestCount();
    ASSERT_TRUE(TouchDriver::tap(screen->header()->items()[0]->attentButton()));
    awaitOneMore(before);
    EXPECT_EQ(lastField(ranktest::kFollowPath, "targetId"), "u1");
    const auto toast = WidgetFinder::lastToast(screen->view());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "关注成功");
    EXPECT_DOUBLE_EQ(toast->duration(), ui::ToastView::kDefaultDuration);
    EXPECT_EQ(screen->header()->items()[0]->attentButton()->currentTitle(), "已关注");
    // A load-more rebuilds the podium from the entries: still followed. (The short list keeps
    // its footer in view, so the load-more is asked in code.)
    scriptPage(screen->kind().path, rankEntries(6, 2), false);
    const auto beforeMore = server.requestCount();
    screen->loadMoreDatas();
    awaitOneMore(beforeMore);
    ASSERT_EQ(screen->datas().size(), 7u);
    EXPECT_EQ(screen->header()->items()[0]->attentButton()->currentTitle(), "已关注");
    EXPECT_TRUE(screen->datas()[0].isFollowed);

    // Refusals leave the buttons as they were.
    advance(3.5);
    // A refused follow leaves the button's title and enabled state as they were, and shows the
    // server's message.
    for (bool podium : {false, true}) {
        SCOPED_TRACE(podium ? "podium" : "row");
        server.replyOnce(api(ranktest::kFollowPath), refused("关注失败"));
        const auto n = server.requestCount();
        auto button = podium ? screen->header()->items()[1]->attentButton() : rowCell(*screen, 1)->attentButton();
        ASSERT_TRUE(TouchDriver::tap(button));
        awaitOneMore(n);
        EXPECT_EQ(button->currentTitle(), "关注");
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(WidgetFinder::lastToast(screen->view())->text(), "关注失败");
        // Lets this toast run out, so the next case reads its own toast.
        advance(3.5);
    }
}

TEST_F(RankListTest, APodiumFollowAnsweredAfterALoadMoreRebuiltThePodiumMarksTheNewPlace) {
    signIn("10001");
    auto screen = open(rankEntries(1, 5), true);
    server.replyOnce(api(ranktest::kFollowPath), ok(R"({"status":1})"));
    // The follow reply is held until released, so the load-more's page can land first.
    holdReplies(ranktest::kFollowPath);
    ASSERT_TRUE(TouchDriver::tap(screen->header()->items()[0]->attentButton()));
    ASSERT_TRUE(awaitHeld(ranktest::kFollowPath, 1));

    // The load-more's page lands while the follow is out: the podium is built anew.
    const std::weak_ptr<RankListItem> tapped = screen->header()->items()[0];
    scriptPage(screen->kind().path, rankEntries(6, 2), false);
    const auto before = server.requestCount();
    screen->loadMoreDatas();
    awaitOneMore(before);
    ASSERT_EQ(screen->datas().size(), 7u);
    ASSERT_NE(screen->header()->items()[0], tapped.lock()) << "the podium was rebuilt";

    // The follow is answered only after the rebuild. The new place-0 item must show it, because
    // the result is written to datas[0] and not only to the tapped item.
    ASSERT_TRUE(releaseInOrder({held(ranktest::kFollowPath)}));
    settle();
    const auto button = screen->header()->items()[0]->attentButton();
    EXPECT_EQ(button->currentTitle(), "已关注");
    EXPECT_FALSE(button->isEnabled()) << "a second follow could be sent";
    EXPECT_TRUE(screen->datas()[0].isFollowed);
    EXPECT_EQ(WidgetFinder::lastToast(screen->view())->text(), "关注成功");
    // A later rebuild keeps it.
    screen->header()->setDatas(screen->datas());
    EXPECT_EQ(screen->header()->items()[0]->attentButton()->currentTitle(), "已关注");
}

TEST_F(RankListTest, ARowFollowsTheEntryItShowsAfterARefreshShortenedTheList) {
    signIn("10001");
    auto screen = open(rankEntries(1, 6));
    // Six entries leave u4, u5 and u6 in rows 0 to 2.
    auto cell = rowCell(*screen, 2);  // shows u6
    ASSERT_TRUE(cell);
    // Now no rows at all: the cell has left the table but still shows u6, and its button can
    // still be reached (a tap that was on its way).
    step(screen, false, rankEntries(1, 3), false);
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    server.replyOnce(api(ranktest::kFollowPath), ok(R"({"status":1})"));
    const auto before = server.requestCount();
    // Called directly, because the cell is out of the table and cannot be tapped.
    cell->attentButtonAction();
    awaitOneMore(before);
    // The follow targets u6, the entry the cell shows. No entry in the new datas (u1 to u3) is
    // marked.
    EXPECT_EQ(lastField(ranktest::kFollowPath, "targetId"), "u6");
    for (const auto& entry : screen->datas()) EXPECT_FALSE(entry.isFollowed) << *entry.userId;
    EXPECT_EQ(cell->attentButton()->currentTitle(), "已关注") << "it still shows u6";
}

// --- paging -------------------------------------------------------------------------------------

// --- leaving ------------------------------------------------------------------------------------

TEST_F(RankListTest, OpeningAndLeavingTheRankScreensAHundredTimesLeavesNothingBehind) {
    signIn("10001");
    // reply, unlike replyOnce, answers every request to these paths over all cycles.
    server.reply(api(kPopularPath), page(jsonTexts(rankEntries(1, 6)), true));
    server.reply(api(ranktest::kCharmPath), page(jsonTexts(ranktest::charmEntries(1, 5)), true));
    server.reply(api(ranktest::kFollowPath), ok(R"({"status":1})"));
    auto home = show(shell::BaseViewController::make());
    // Each cycle waits for five replies: the list's first page, its podium and row follows, the
    // charm screen's first page, and the charm load-more.
    auto cycle = [&] {
        const auto before = server.requestCount();
        auto list = RankListViewController::make(0);
        navigation()->pushViewController(list, true);
        settle();
        advance(0.01);
        ASSERT_TRUE(awaitReplies(before + 1));
        settle();
        ASSERT_TRUE(TouchDriver::tap(list->header()->items()[0]->attentButton()));
        ASSERT_TRUE(TouchDriver::tap(rowCell(*list, 0)->attentButton()));
        ASSERT_TRUE(awaitReplies(before + 3));
        // The local references are dropped before each pop, so afterwards only the navigation
        // stack could hold the screens.
        list.reset();
        navigation()->popViewController(true);
        settle();
        auto charm = browse::CharmRankViewController::make("h1");
        navigation()->pushViewController(charm, true);
        settle();
        advance(0.01);
        ASSERT_TRUE(awaitReplies(before + 4));
        settle();
        charm->loadMoreDatas();
        charm.reset();
        navigation()->popViewController(true);  // the load-more's reply comes after the screen went
        settle();
        ASSERT_TRUE(awaitReplies(before + 5));
        advance(3.5);  // toasts run out
    };
    expectVisitsLeaveNothingBehind(cycle);
}

// --- as seen ------------------------------------------------------------------------------------

TEST_F(RankListTest, TheListWithItsPodiumAndRowsAsSeen) {
    auto entries = rankEntries(1, 6);
    // Entries 2 and 5 are followed, so the picture shows a followed button both on the podium (u2)
    // and in a row (u5).
    entries[1].isFollowed = true;
    entries[4].isFollowed = true;
    auto screen = open(entries, true);
    // The picture compared is the full screen width from y 64, 205 tall.
    expectSeen("browse/rank_list_six", screen->view(),
               {.picture = "browse-rank-list", .drawnIn = {ui::Rect{0, 64, ui::Screen::main().size().width, 205}}});
}

}  // namespace
