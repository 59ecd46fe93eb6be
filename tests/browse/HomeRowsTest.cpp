// The home list's parts on their own: the hottest-lives header (card reuse, taps on cards, the
// title row's touch-down) and the want-order row (chips rebuilt and placed, texts, button); and
// what the registration function gives the home tab.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "app/AppRegistration.h"
#include "browse/HotWantSeeCell.h"
#include "browse/HotestLiveControl.h"
#include "browse/LiveHeaderView.h"
#include "browse/LiveViewController.h"
#include "browse/SearchHostCollectionViewCell.h"
#include "image/Bitmap.h"
#include "image/PngCodec.h"
#include "shell/BaseViewController.h"
#include "shell/ScreenRegistry.h"
#include "support/ScreenTest.h"
#include "support/TouchDriver.h"
#include "ui/Image.h"
#include "ui/LayoutRegistry.h"
#include "ui/Touch.h"
#include "webimage/FakeImageFetcher.h"

namespace {

using browse::HotestLiveControl;
using browse::HotWantSeeCell;
using browse::LiveHeaderView;

// Builds a room with a fixed viewer count of 42, so any card showing it reads "42人观看"; `secret` is
// what decides whether the card's lock icon shows.
live::LiveInfo hostRoom(const std::string& id, const std::string& name, bool secret, const std::string& avatar) {
    live::LiveInfo room;
    room.roomId = id;
    room.name = name;
    room.avatar = avatar;
    room.viewerCount = 42;
    room.secret = secret;
    return room;
}

// Encodes a solid, opaque 4×4 bitmap as PNG and returns its bytes as a string, the form the fake
// image fetcher's scripted body takes; any decodable picture serves here.
std::string pngBytes() {
    image::Bitmap bitmap(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) bitmap.setPixel(x, y, {200, 40, 40, 255});
    const auto bytes = image::PngCodec::encode(bitmap);
    return {bytes.begin(), bytes.end()};
}

// Shows a 375×320 header inside a plain base screen and records what its two blocks report: each
// card tap as its room id (empty when the room has none) and each title-row touch as a count.
class LiveHeaderViewTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = show(shell::BaseViewController::make());
        header = LiveHeaderView::make({0, 0, 375, 320});
        header->onClickLiveBlock = [this](const live::LiveInfo& room) { clicked.push_back(room.roomId.value_or("")); };
        header->onGotoMoreHotLiveBlock = [this] { ++titleTouches; };
        screen->view()->addSubview(header);
        settle();
    }
    // Releases the header and the screen before the base teardown runs.
    void TearDown() override {
        header.reset();
        screen.reset();
        ScreenTest::TearDown();
    }
    // Null when the carousel has no item at `index` or the item is not a HotestLiveControl.
    std::shared_ptr<HotestLiveControl> card(int index) const {
        return std::dynamic_pointer_cast<HotestLiveControl>(header->carouselView()->itemViewAtIndex(index));
    }
    // Turns a header-local point into the coordinates the window-level touch driver takes.
    ui::Point inWindow(ui::Point p) const { return header->convertPoint(p, nullptr); }

    std::shared_ptr<shell::BaseViewController> screen;
    std::shared_ptr<LiveHeaderView> header;
    std::vector<std::string> clicked;
    int titleTouches = 0;
};

// The first picture is scripted to come back after 1.0 s, and the card is handed a second room
// before then; `advance(2)` moves the clock past that delay, so the old reply has come back by the
// checks and the placeholder can only remain if the card dropped it.
TEST_F(LiveHeaderViewTest, AReusedCardShowsNothingOfItsPreviousRoom) {
    const std::string first = "http://127.0.0.1:9/first.png";
    images().script(first, {webimage::FakeImageFetcher::Behavior::Succeed, pngBytes(), 1.0});
    header->setLivesData(std::vector<live::LiveInfo>{hostRoom("r1", "甲", true, first)});
    settle();
    auto reused = card(0);
    ASSERT_TRUE(reused);
    EXPECT_FALSE(reused->imgSecrect()->isHidden());
    // The picture is on its way (the disk cache is asked first, off the main thread).
    ASSERT_TRUE(loop().runUntil([&] { return !images().requests().empty(); }, kWait));
    EXPECT_EQ(images().requests(), std::vector<std::string>{first});

    // The same card for a room without a password and without a picture, before the first
    // picture is back.
    header->setLivesData(std::vector<live::LiveInfo>{hostRoom("r2", "%s%n", false, "")});
    settle();
    advance(2);
    runUntilIdle();
    ASSERT_EQ(card(0), reused) << "the carousel reuses the card";
    EXPECT_TRUE(reused->imgSecrect()->isHidden());
    EXPECT_EQ(reused->lblHostName()->text(), "%s%n的直播间") << "a host's name is shown as typed";
    EXPECT_EQ(reused->lblViewCount()->text(), "42人观看");
    ASSERT_TRUE(reused->imgLiveAvatar()->image());
    EXPECT_EQ(reused->imgLiveAvatar()->image()->name(), HotestLiveControl::kPlaceholderImage)
        << "the previous room's late picture does not land";

    // Both labels end before the lock; the count's bottom is level with the lock's.
    const auto lock = reused->imgSecrect()->frame();
    // The lock sits 10 pt in from the card's right and bottom edges.
    EXPECT_DOUBLE_EQ(lock.maxX(), HotestLiveControl::kWidth - 10);
    EXPECT_DOUBLE_EQ(lock.maxY(), HotestLiveControl::kHeight - 10);
    EXPECT_DOUBLE_EQ(reused->lblViewCount()->frame().maxY(), lock.maxY());
    EXPECT_LE(reused->lblViewCount()->frame().maxX(), lock.minX());
    EXPECT_LE(reused->lblHostName()->frame().maxX(), lock.minX());
    // The name's bottom sits 5 pt above the count's top.
    EXPECT_DOUBLE_EQ(reused->lblHostName()->frame().maxY(), reused->lblViewCount()->frame().minY() - 5);
}

// Cards are tapped in the order 2, 0, 1, so a block that just counts taps in sequence cannot
// match; card `i` must give room "r<i+1>" (card 2 gives "r3"). No tap on a card may reach the
// title row's block, and an empty room list leaves the carousel with no item.
TEST_F(LiveHeaderViewTest, ATapOnACardGivesThatCardsRoom) {
    header->setLivesData(std::vector<live::LiveInfo>{hostRoom("r1", "甲", false, ""), hostRoom("r2", "乙", true, ""),
                                                     hostRoom("r3", "丙", false, "")});
    settle();
    for (int i : {2, 0, 1}) {
        SCOPED_TRACE(i);
        clicked.clear();
        header->carouselView()->setCurrentItemIndex(i);
        settle();
        ASSERT_TRUE(qvtest::TouchDriver::tap(card(i)));
        settle();
        EXPECT_EQ(clicked, std::vector<std::string>{"r" + std::to_string(i + 1)});
    }
    EXPECT_EQ(titleTouches, 0);

    header->setLivesData(std::vector<live::LiveInfo>{});
    settle();
    EXPECT_EQ(header->carouselView()->numberOfItems(), 0) << "no rooms, no card";
}

// The title row takes y from 0 up to 40: 39.5 counts and 200 does not. The count is read right
// after touch-down, before any move or lift, so the block must fire on the down; lifting 290 pt
// lower still leaves exactly one. No hit may reach the card block.
TEST_F(LiveHeaderViewTest, TheTitleRowReactsOnTouchDownAndNothingElseOfTheHeaderDoes) {
    header->setLivesData(std::vector<live::LiveInfo>{hostRoom("r1", "甲", false, "")});
    settle();
    struct Hit {
        const char* what;
        ui::Point at;     // in the header
        ui::Point liftAt;  // where the finger lifts
        int touches;
    };
    const std::vector<Hit> hits = {
        {"the title", {40, 20}, {40, 20}, 1},
        {"the arrow", {360, 20}, {360, 20}, 1},
        {"the row's last line", {200, 39.5}, {200, 39.5}, 1},
        {"moving away before the lift still counts once", {100, 10}, {100, 300}, 1},
        {"below the row, beside the card", {10, 200}, {10, 200}, 0},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(h.what);
        titleTouches = 0;
        auto touch = qvtest::TouchDriver::down(appWindow(), inWindow(h.at));
        EXPECT_EQ(titleTouches, h.touches) << "on touch-down, before the lift";
        qvtest::TouchDriver::move(touch, inWindow(h.liftAt));
        qvtest::TouchDriver::up(touch);
        settle();
        EXPECT_EQ(titleTouches, h.touches);
        EXPECT_TRUE(clicked.empty());
    }
}

// One cell serves every case, and laidOut sets each new order on that same cell, so the checks see
// whether chips are replaced rather than added to.
class HotWantSeeCellTest : public qvtest::ScreenTest {
protected:
    std::shared_ptr<HotWantSeeCell> laidOut(const tasks::TaskInfo& order) {
        cell->setHotSee(order);
        cell->setFrame({0, 0, 375, 125});
        cell->layoutIfNeeded();
        return cell;
    }
    // The chips in the content view, in subview order.
    std::vector<std::shared_ptr<ui::View>> chips() const {
        std::vector<std::shared_ptr<ui::View>> out;
        for (const auto& v : cell->contentView()->subviews()) {
            if (std::dynamic_pointer_cast<widgets::TagLabel>(v)) out.push_back(v);
        }
        return out;
    }
    std::shared_ptr<HotWantSeeCell> cell = HotWantSeeCell::make();
};

// Chip i of the first row starts at x = 130 + 55·i (130, 185, 240, 295), is 50×20 and sits at y
// 47; the fourth ends at 345, inside the title's right edge of 130 + 235 = 365. A fifth wraps back
// to x 130 at y 47 + 25 = 72. Cases run in order, so the empty case, which follows the five-chip
// one, proves the old chips are removed.
TEST_F(HotWantSeeCellTest, ChipsAreRebuiltForEveryOrderAndPlacedInTwoRows) {
    struct Case {
        const char* what;
        std::size_t tags;
        std::vector<ui::Rect> frames;  // in the content view
    };
    const std::vector<Case> cases = {
        {"four tags fill the first row at 55-pt steps", 4,
         {{130, 47, 50, 20}, {185, 47, 50, 20}, {240, 47, 50, 20}, {295, 47, 50, 20}}},
        {"a fifth starts a second row 25 pt lower at the title's left", 5,
         {{130, 47, 50, 20}, {185, 47, 50, 20}, {240, 47, 50, 20}, {295, 47, 50, 20}, {130, 72, 50, 20}}},
        {"an order without tags shows none, also after one with five", 0, {}},
        {"two again", 2, {{130, 47, 50, 20}, {185, 47, 50, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        laidOut(hometest::order(1, c.tags));
        const auto shown = chips();
        ASSERT_EQ(shown.size(), c.tags);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->tag(), HotWantSeeCell::kChipTagBase + static_cast<long>(i)) << "tags unique";
            EXPECT_EQ(shown[i]->frame(), c.frames[i]) << "chip " << i;
            EXPECT_EQ(std::static_pointer_cast<ui::Label>(shown[i])->text(), "标签" + std::to_string(i));
        }
        EXPECT_EQ(cell->titleLabel()->frame(), (ui::Rect{130, 12, 235, 35}));
    }
}

// Each case puts one string in all three amount fields; "%@%d%n" checks it follows its prefix
// verbatim, and a count of 0 still reads "0人预约".
TEST_F(HotWantSeeCellTest, TextsAndTheButtonComeFromTheOrder) {
    struct Case {
        const char* what;
        bool marked;
        std::int64_t count;
        std::string amount;
        const char* image;
        std::string countText;
    };
    const std::vector<Case> cases = {
        {.what = "marked", .marked = true, .count = 12, .amount = "50", .image = HotWantSeeCell::kMarkedImage,
         .countText = "12人预约"},
        {.what = "not marked, nobody yet: the count shows 0", .marked = false, .count = 0, .amount = "50",
         .image = HotWantSeeCell::kUnmarkedImage, .countText = "0人预约"},
        {.what = "server texts are shown as typed", .marked = false, .count = 3, .amount = "%@%d%n",
         .image = HotWantSeeCell::kUnmarkedImage, .countText = "3人预约"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto order = hometest::order(1, 1, c.marked, c.count);
        order.quenvoxAmt = c.amount;
        order.ticketAmt = c.amount;
        order.expectTicketIncome = c.amount;
        laidOut(order);
        EXPECT_EQ(cell->collectButton()->currentBackgroundImage()->name(), c.image);
        EXPECT_EQ(cell->orderedLabel()->text(), c.countText);
        EXPECT_EQ(cell->quenvoxAmtLabel()->text(), "悬赏:" + c.amount);
        EXPECT_EQ(cell->ticketAmtLabel()->text(), "门票:" + c.amount);
        EXPECT_EQ(cell->ticketIncomeLabel()->text(), "预计门票收益:" + c.amount);
        // The count's right edge is 15 pt inside the row; the button stands above its end.
        EXPECT_DOUBLE_EQ(cell->orderedLabel()->frame().maxX(), 375 - 15);
        EXPECT_DOUBLE_EQ(cell->collectButton()->frame().maxX(), 375 - 15);
        EXPECT_DOUBLE_EQ(cell->collectButton()->frame().minY(), cell->quenvoxAmtLabel()->frame().minY());
        // The ticket label starts exactly where the reward label ends, with no gap.
        EXPECT_DOUBLE_EQ(cell->ticketAmtLabel()->frame().minX(), cell->quenvoxAmtLabel()->frame().maxX());
        EXPECT_DOUBLE_EQ(cell->orderedLabel()->frame().maxY(), cell->timeLabel()->frame().maxY());
    }
}

// reservationAction is called directly with no block set and must do nothing; after the block is
// set, a TouchUpInside on the button counts one tap, which shows the button is wired to the same
// action.
TEST_F(HotWantSeeCellTest, TheButtonCallsTheBlockOnlyWhenOneIsSet) {
    laidOut(hometest::order(1));
    cell->reservationAction();  // no block: nothing
    int taps = 0;
    cell->reservationBlock = [&taps] { ++taps; };
    cell->collectButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
}

class HomeRegistrationTest : public qvtest::ScreenTest {};

// The returned registration is held in a variable while the checks run; resetAll must take the
// host cell's layout back out of the shared registry.
TEST_F(HomeRegistrationTest, MakesTheHomeTabTheFirstTabsRootAndRegistersTheHostCell) {
    auto registration = shell::AppRegistration::registerAll();
    EXPECT_TRUE(std::dynamic_pointer_cast<browse::LiveViewController>(
        shell::ScreenRegistry::make(shell::ScreenRegistry::kLive)));
    EXPECT_TRUE(ui::LayoutRegistry::shared().contains(browse::SearchHostCollectionViewCell::kLayoutName));
    shell::AppRegistration::resetAll();
    EXPECT_FALSE(ui::LayoutRegistry::shared().contains(browse::SearchHostCollectionViewCell::kLayoutName));
}

}  // namespace
