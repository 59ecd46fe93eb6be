// The charm rank: rows and their cells, the charm lines, the avatars opening user pages,
// paging with its races and refused replies, the room's way in, and the screen as seen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RankFixture.h"
#include "api/WebClient.h"
#include "app/AppRegistration.h"
#include "browse/CharmRankBottomCell.h"
#include "browse/CharmRankTopCell.h"
#include "browse/CharmRankViewController.h"
#include "live/RoomDialogSeam.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "support/RefreshDriver.h"
#include "support/TouchDriver.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

using browse::CharmRankBottomCell;
using browse::CharmRankCell;
using browse::CharmRankTopCell;
using browse::CharmRankViewController;
using browse::CharmUser;
using qvtest::FixtureServer;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using ranktest::charmEntries;
using ranktest::charmEntry;
using ranktest::kCharmPath;

// A styled text as "start+length:colour" runs (black, theme, lead "282828", or other).
std::vector<std::string> colourRuns(const ui::AttributedString& text) {
    // Builds one "location+length:name" string per run, in run order. For "送出 12.5 Quenvox魅力" that
    // gives 0+3 black, 3+4 theme and 7+10 black.
    std::vector<std::string> out;
    for (const auto& run : text.runs()) {
        // A run with no colour counts as white, which none of the names match, so it is reported
        // as "other".
        const auto c = run.attributes.color.value_or(ui::Color::white());
        // Tried in order: black, then the theme colour, then hex 282828; anything else is "other".
        const char* name = c == ui::Color::black()                            ? "black"
                           : c == shell::BaseViewController::themeColor()      ? "theme"
                           : c == shell::ColorHex::hexStringToColor("282828")  ? "lead"
                                                                               : "other";
        out.push_back(std::to_string(run.range.location) + "+" + std::to_string(run.range.length) + ":" + name);
    }
    return out;
}

class CharmRankTest : public ranktest::RankTest {
protected:
    // Scripts the reply for the first page, then shows a rank screen for user "h1". It waits until
    // the screen's first request is answered.
    std::shared_ptr<CharmRankViewController> open(const std::vector<CharmUser>& entries, bool hasNext = false) {
        scriptPage(kCharmPath, entries, hasNext);
        auto screen = CharmRankViewController::make("h1");
        // Read after scripting and before `show`, so the request the screen sends on appearing is
        // the one awaited.
        const auto before = server.requestCount();
        show(screen);
        advance(0.01);
        awaitOneMore(before);
        return screen;
    }
    // A refresh or load-more answered with `entries`, or refused (`success` false, with `data`).
    void step(const std::shared_ptr<CharmRankViewController>& screen, bool more,
              const std::optional<std::vector<CharmUser>>& entries, bool hasNext) {
        if (entries) {
            scriptPage(kCharmPath, *entries, hasNext);
        } else {
            // The refused reply's body is replaced so it still carries a `data` object, here with
            // an empty `dataList` and `hasNextPage` false.
            FixtureServer::Reply reply = refused("榜单暂不可看");
            reply.body = R"({"success":false,"code":1,"msg":"榜单暂不可看","data":{"dataList":[],"hasNextPage":false}})";
            server.replyOnce(api(kCharmPath), reply);
        }
        const auto before = server.requestCount();
        if (more) {
            screen->loadMoreDatas();
        } else {
            // The table is scrolled to the top first, because pull-to-refresh starts from there.
            screen->tableView()->setContentOffset({0, 0});
            ASSERT_TRUE(qvtest::RefreshDriver::pullToRefresh(screen->tableView()));
            advance(0.05);
        }
        awaitOneMore(before);
    }
    // Returns null when the row has no cell or its cell is not a `CharmRankCell`.
    static std::shared_ptr<CharmRankCell> cellAt(const CharmRankViewController& screen, long row) {
        return std::dynamic_pointer_cast<CharmRankCell>(
            screen.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    template <class Cell>
    static std::shared_ptr<Cell> loadCell() {
        // The layout is registered only if the shared registry lacks it, and each call loads a
        // fresh cell.
        if (!ui::LayoutRegistry::shared().contains(Cell::kLayoutName)) Cell::registerLayout();
        return ui::LayoutRegistry::shared().load<Cell>(Cell::kLayoutName);
    }
};

TEST_F(CharmRankTest, RowsTakeTheirCellAndHeightByPosition) {
    auto screen = open(charmEntries(1, 5));
    EXPECT_EQ(screen->navigationItem()->title(), "魅力榜");
    EXPECT_EQ(lastField(kCharmPath, "targetUserId"), "h1");
    EXPECT_EQ(lastField(kCharmPath, "p"), "1");
    EXPECT_EQ(lastField(kCharmPath, "size"), "20");
    struct Row {
        long row;
        const char* cell;
        double height;
    };
    // Rows 0–2 use the top cell, row 0 at 160 high and rows 1–2 at 125. From row 3 on, the bottom
    // cell is 60 high.
    for (const auto& r : {Row{0, "CharmRankTopCell", 160}, Row{1, "CharmRankTopCell", 125},
                          Row{2, "CharmRankTopCell", 125}, Row{3, "CharmRankBottomCell", 60},
                          Row{4, "CharmRankBottomCell", 60}}) {
        SCOPED_TRACE(r.row);
        auto cell = cellAt(*screen, r.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->className(), r.cell);
        EXPECT_EQ(screen->tableView()->rectForRow(ui::IndexPath::forRow(r.row, 0)).size.height, r.height);
        EXPECT_EQ(cell->charmUser()->userId, "c" + std::to_string(r.row + 1)) << "row r shows entry r";
        EXPECT_EQ(cell->NOLabel()->text(), "NO." + std::to_string(r.row + 1));
        EXPECT_EQ(cell->levelLabel()->text(), "Lv." + std::to_string(r.row + 1));
    }
    // One to three entries: top cells only.
    auto few = open(charmEntries(1, 2));
    EXPECT_EQ(few->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(cellAt(*few, 1)->className(), "CharmRankTopCell");
}

TEST_F(CharmRankTest, TheTopCellsLookFollowsThePlaceNotTheRow) {
    struct Case {
        std::int64_t rank;
        double side;
        const char* crown;
    };
    // Every case uses entry 4 and changes only `rankValue`. Rank 1 gets a 60-point avatar and the
    // yellow crown, rank 2 keeps the layout's crown, and ranks 3 and 0 get the red crown at 30
    // points.
    for (const auto& c : {Case{1, 60, "crown-yellow"}, Case{2, 30, CharmRankTopCell::kLayoutCrown},
                          Case{3, 30, "crown-red"}, Case{0, 30, "crown-red"}}) {
        SCOPED_TRACE(c.rank);
        auto cell = loadCell<CharmRankTopCell>();
        auto entry = charmEntry(4);
        entry.rankValue = c.rank;
        cell->setCharmUser(entry);
        const auto& avatar = cell->avatarImageView();
        EXPECT_EQ(avatar->frame().size, (ui::Size{c.side, c.side}));
        // The corner radius is half the side, so the avatar is drawn as a circle.
        EXPECT_DOUBLE_EQ(avatar->layer()->cornerRadius(), c.side / 2);
        EXPECT_EQ(cell->crownImageView()->image()->name(), c.crown);
        EXPECT_EQ(cell->NOLabel()->text(), "NO." + std::to_string(c.rank));
        EXPECT_EQ(avatar->image()->name(), CharmRankTopCell::kAvatarPlaceholder);
        EXPECT_EQ(avatar->layer()->borderColor(), shell::BaseViewController::themeColor());
        // The border is one pixel wide: 1/scale, for example 0.5 at scale 2.
        EXPECT_DOUBLE_EQ(avatar->layer()->borderWidth(), 1 / ui::Screen::main().scale());
    }
}

TEST_F(CharmRankTest, CharmLinesAndGenderPicturesOfBothCells) {
    struct Case {
        double charm;
        std::int64_t gender;
        std::string top;
        std::vector<std::string> topRuns;
        std::string bottom;
        std::vector<std::string> bottomRuns;
        const char* genderImage;
    };
    const std::string black = "black", theme = "theme", lead = "lead";
    // The top line prints the charm with one decimal, spaced (1234.56 → "1234.6"), and the bottom
    // line prints six decimals with no spaces. Gender 0 gives the woman picture; 1 and 2 give the
    // man picture.
    const std::vector<Case> cases = {
        {.charm = 12.5, .gender = 0, .top = "送出 12.5 Quenvox魅力",
         .topRuns = {"0+3:" + black, "3+4:" + theme, "7+10:" + black}, .bottom = "送出12.500000Quenvox魅力",
         .bottomRuns = {"0+2:" + lead, "2+18:" + theme}, .genderImage = "woman-red"},
        {.charm = 0, .gender = 1, .top = "送出 0.0 Quenvox魅力",
         .topRuns = {"0+3:" + black, "3+3:" + theme, "6+10:" + black}, .bottom = "送出0.000000Quenvox魅力",
         .bottomRuns = {"0+2:" + lead, "2+17:" + theme}, .genderImage = "man-red"},
        {.charm = 1234.56, .gender = 2, .top = "送出 1234.6 Quenvox魅力",
         .topRuns = {"0+3:" + black, "3+6:" + theme, "9+10:" + black}, .bottom = "送出1234.560000Quenvox魅力",
         .bottomRuns = {"0+2:" + lead, "2+20:" + theme}, .genderImage = "man-red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        auto entry = charmEntry(1, c.charm, c.gender);
        auto top = loadCell<CharmRankTopCell>();
        top->setCharmUser(entry);
        const auto topLine = top->charmLabel()->attributedText();
        ASSERT_TRUE(topLine);
        EXPECT_EQ(topLine->string(), c.top);
        EXPECT_EQ(colourRuns(*topLine), c.topRuns);
        EXPECT_EQ(topLine->attributesAt(0).font, ui::Font::systemFont(14));
        EXPECT_EQ(top->genderImageView()->image()->name(), c.genderImage);

        auto bottom = loadCell<CharmRankBottomCell>();
        bottom->setCharmUser(entry);
        const auto bottomLine = bottom->charmLabel()->attributedText();
        ASSERT_TRUE(bottomLine);
        EXPECT_EQ(bottomLine->string(), c.bottom);
        EXPECT_EQ(colourRuns(*bottomLine), c.bottomRuns);
        EXPECT_EQ(bottom->genderImageView()->image()->name(), c.genderImage);
    }
}

TEST_F(CharmRankTest, AvatarsOpenTheUserPageForGuestsTooAndRowsDoNothing) {
    auto screen = open(charmEntries(1, 5));
    for (long row : {0L, 4L}) {
        SCOPED_TRACE(row);
        // Each row starts with no recorded seam calls and with the rank screen back on top.
        seams.clear();
        navigation()->popToViewController(screen.get(), false);
        settle();
        // The row outside its avatar (the touch lands on the row itself): nothing.
        TouchDriver::tap(cellAt(*screen, row)->NOLabel());
        settle();
        EXPECT_TRUE(seams.calls().empty());
        EXPECT_EQ(WidgetFinder::currentAlert(), nullptr);
        ASSERT_TRUE(TouchDriver::tap(cellAt(*screen, row)->avatarImageView()));
        settle();
        // The avatar asks for the user page of that row's entry, row 0 → c1 and row 4 → c5. The
        // stack then holds the rank screen and one pushed screen.
        EXPECT_EQ(seams.calls(), std::vector<std::string>{"OtherUserMainController c" + std::to_string(row + 1)});
        EXPECT_EQ(navigation()->viewControllers().size(), 2u);
    }
}

TEST_F(CharmRankTest, TheRegistrationFillsTheRoomsCharmRankWithThisScreen) {
    // Registration fills the room's charm-rank factory, and `resetAll` empties it again, as the
    // check below shows.
    auto registration = shell::AppRegistration::registerAll();
    auto made = live::RoomDialogSeam::makeCharmRank("h9");
    auto screen = std::dynamic_pointer_cast<CharmRankViewController>(made);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->userId(), "h9");
    shell::AppRegistration::resetAll();
    EXPECT_FALSE(std::dynamic_pointer_cast<CharmRankViewController>(live::RoomDialogSeam::makeCharmRank("h9")))
        << "the reset empties it again";
}

TEST_F(CharmRankTest, TheRankWithItsPodiumRowsAndFurtherRowsAsSeen) {
    auto entries = charmEntries(1, 5);
    // Entries are changed so the golden covers one-decimal rounding, the woman picture and a
    // bottom cell's charm line.
    entries[0].charm = 1234.56;
    entries[1].gender = 0;
    entries[3].charm = 12.5;
    auto screen = open(entries, true);
    expectSeen("browse/charm_rank_five", screen->view(), {.picture = "browse-charm-rank"});
}

}  // namespace
