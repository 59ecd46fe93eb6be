/*
 * Tests the pull-to-refresh header and the auto-loading footer on table, collection and plain
 * scroll views. The fixture points UserDefaults at a fresh temp directory, builds a 320 x 400
 * table of 30 reusable cells, adds it to the window and drains the main run loop so layout has
 * settled before any control is installed. Refresh actions run on a later run-loop turn, so tests
 * call runTurn or a driver helper between triggering a refresh and checking its effect. Headers
 * store their last-update time in UserDefaults under a key the caller passes in, so the per-test
 * store keeps tests apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "support/ListDriver.h"
#include "support/RefreshDriver.h"
#include "support/TempDir.h"
#include "support/UiTest.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"

using namespace ui;
using qvtest::ListDriver;
using qvtest::RefreshDriver;
using State = RefreshControl::State;

namespace {

// Data source whose row count a test can change before inserting rows (30 becomes 32 below). Every
// cell is dequeued by the "CellId" identifier, so SetUp must register that class before reloadData
// asks for cells.
class Rows : public TableViewDataSource {
public:
    long count = 30;
    long numberOfRowsInSection(TableView&, long) override { return count; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath&) override {
        return t.dequeueReusableCell("CellId");
    }
};

// Refresh target whose loads counter shows whether the weakly held target was called.
class Screen {
public:
    int loads = 0;
    void load() { ++loads; }
};

class RefreshControlTest : public UiTest {
protected:
    // Order matters: the defaults store is reset before any header reads it, and the cell class is
    // registered before the data source and reloadData ask for cells.
    void SetUp() override {
        UiTest::SetUp();
        // Each test gets its own store, so a time saved under "FeedScreen" in one test is not seen
        // by the next, which expects no last-updated time at first.
        foundation::UserDefaults::resetStandard(dir.path());
        table = TableView::make({0, 0, 320, 400});
        table->registerClass<TableViewCell>("CellId");
        rows = std::make_shared<Rows>();
        table->setDataSource(rows);
        window()->addSubview(table);
        table->reloadData();
        foundation::RunLoop::main().runUntilIdle();
    }
    // Refresh actions are posted to the main run loop rather than run inline; draining it here is
    // what lets them fire.
    void runTurn() { foundation::RunLoop::main().runUntilIdle(); }

    qvtest::TempDir dir;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> rows;
    // Incremented by the closures passed to installHeader and installAutoFooter, which capture
    // this.
    int actions = 0;
};

// A header sits just above the content, at -kHeaderHeight. Installing a control adds an empty
// footer only when the table has none.
TEST_F(RefreshControlTest, InstallingOnATableGivesItAnEmptyFooterButKeepsAnExistingOne) {
    auto header = RefreshControl::installHeader(table, "FeedScreen");
    ASSERT_NE(table->tableFooterView(), nullptr);
    EXPECT_TRUE(table->tableFooterView()->subviews().empty());
    EXPECT_EQ(header->superview(), table);
    EXPECT_DOUBLE_EQ(header->frame().origin.y, -RefreshControl::kHeaderHeight);
    EXPECT_DOUBLE_EQ(header->stateLabel()->font().pointSize(), 12);
    EXPECT_DOUBLE_EQ(header->lastUpdatedTimeLabel()->font().pointSize(), 12);

    auto other = TableView::make({0, 0, 320, 400});
    auto footer = View::make({0, 0, 320, 30});
    other->setTableFooterView(footer);
    RefreshControl::installAutoFooter(other);
    EXPECT_EQ(other->tableFooterView(), footer);
}

// A header starts Idle with no stored time. Calling endRefreshing while not refreshing changes
// nothing.
TEST_F(RefreshControlTest, BeginRunsTheActionOnTheNextTurnOnceAndEndIsAlwaysSafe) {
    auto header = RefreshControl::installHeader(table, "FeedScreen", [this] { ++actions; });
    header->endRefreshing();  // not refreshing: nothing happens
    EXPECT_EQ(header->state(), State::Idle);
    EXPECT_FALSE(header->lastUpdatedTime());

    header->beginRefreshing();
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(actions, 0);
    // Only the first begin queues the action, so after the turn actions is 1, not 2.
    header->beginRefreshing();  // no-op while refreshing
    runTurn();
    EXPECT_EQ(actions, 1);
    // endRefreshing has not been called yet, so this begin is still ignored and no action runs.
    header->beginRefreshing();
    runTurn();
    EXPECT_EQ(actions, 1);

    // A second endRefreshing after the first leaves the state and the Idle title unchanged.
    header->endRefreshing();
    header->endRefreshing();
    EXPECT_EQ(header->state(), State::Idle);
    EXPECT_EQ(header->stateLabel()->text(), header->title(State::Idle));
}

// The time is written under the exact key passed to installHeader.
TEST_F(RefreshControlTest, EndingStoresTheLastUpdatedTimeUnderTheCallersKey) {
    auto header = RefreshControl::installHeader(table, "FeedScreen");
    header->beginRefreshing();
    runTurn();
    header->endRefreshing();
    auto stored = foundation::UserDefaults::standard().doubleValue("FeedScreen");
    ASSERT_TRUE(stored);
    EXPECT_EQ(header->lastUpdatedTime(), stored);
    // Once a time exists, the label shows it after the fixed prefix this test searches for.
    EXPECT_NE(header->lastUpdatedTimeLabel()->text().find("最后更新："), std::string::npos);

    // A second header under another key does not see it.
    auto other = RefreshControl::installHeader(TableView::make(), "ProfileScreen");
    EXPECT_FALSE(other->lastUpdatedTime());
}

// Clearing the last owner of the target must not stop the header from running, nor make it crash.
TEST_F(RefreshControlTest, TargetActionIsHeldWeakly) {
    auto header = RefreshControl::installHeader(table, "FeedScreen");
    auto screen = std::make_shared<Screen>();
    header->setRefreshingTarget(screen, &Screen::load);
    header->beginRefreshing();
    runTurn();
    EXPECT_EQ(screen->loads, 1);
    header->endRefreshing();
    screen.reset();
    header->beginRefreshing();
    runTurn();  // the target is gone: nothing runs, nothing crashes
    // actionRuns counts dispatches, including the one whose target was gone, so 1 + 1 = 2 even
    // though loads stopped at 1.
    EXPECT_EQ(header->actionRuns(), 2);
}

// A 40-point drag stays under the threshold. The full pull from the driver crosses it and
// releases.
TEST_F(RefreshControlTest, PullingPastTheThresholdAndReleasingStartsRefreshing) {
    auto header = RefreshControl::installHeader(table, "FeedScreen", [this] { ++actions; });
    // A short pull that stays under the threshold does nothing.
    ASSERT_TRUE(ListDriver::drag(*table, {0, 40}));
    runTurn();
    EXPECT_EQ(header->state(), State::Idle);
    EXPECT_EQ(actions, 0);

    // There is no runTurn here, yet actions is already 1, so pullToRefresh drains the loop itself.
    ASSERT_TRUE(RefreshDriver::pullToRefresh(*table));
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(actions, 1);
    header->endRefreshing();
    EXPECT_EQ(header->state(), State::Idle);
}

TEST_F(RefreshControlTest, PullingSwitchesTitlesWhileTheFingerIsDownAndHiddenHeadersIgnorePulls) {
    auto header = RefreshControl::installHeader(table, "FeedScreen");
    header->setTitle("Let go", State::Pulling);
    EXPECT_EQ(header->title(State::Pulling), "Let go");
    std::vector<State> seen;
    std::vector<std::string> texts;
    // Registered after the header's own hook, so it reads the state the header has just set. It
    // records only changes, one entry per state.
    table->addHook([&](ScrollView&, ScrollView::HookEvent) {  // runs after the header's hook
        if (seen.empty() || seen.back() != header->state()) {
            seen.push_back(header->state());
            texts.push_back(header->stateLabel()->text());
        }
    });
    ASSERT_TRUE(RefreshDriver::pullToRefresh(*table));
    // Idle comes first because the hook fires on early scroll events before the pull passes the
    // threshold.
    EXPECT_EQ(seen, (std::vector<State>{State::Idle, State::Pulling, State::Refreshing}));
    // texts[1] belongs to the Pulling entry, so it shows the custom title set above.
    EXPECT_EQ(texts[1], "Let go");

    auto second = TableView::make({0, 0, 320, 400});
    window()->addSubview(second);
    // A hidden header must ignore a full pull: no state change and no action.
    auto hidden = RefreshControl::installHeader(second, "Other", [this] { ++actions; });
    hidden->setHidden(true);
    ASSERT_TRUE(RefreshDriver::pullToRefresh(*second));
    EXPECT_EQ(hidden->state(), State::Idle);
    EXPECT_EQ(actions, 0);
}

// With both the arrow and the time hidden, layout gives the state label the whole header height.
TEST_F(RefreshControlTest, ArrowAndTimeCanBeHidden) {
    auto header = RefreshControl::installHeader(table, "FeedScreen");
    EXPECT_FALSE(header->arrowView()->isHidden());
    EXPECT_FALSE(header->lastUpdatedTimeLabel()->isHidden());
    header->setArrowHidden(true);
    header->setLastUpdatedTimeHidden(true);
    header->layoutIfNeeded();
    EXPECT_TRUE(header->arrowView()->isHidden());
    EXPECT_TRUE(header->lastUpdatedTimeLabel()->isHidden());
    EXPECT_DOUBLE_EQ(header->stateLabel()->frame().size.height, RefreshControl::kHeaderHeight);
}

// The footer starts hidden and fires only when it is visible, Idle and scrolled into view. It sits
// at y = contentSize height, just after the last row.
TEST_F(RefreshControlTest, AutoFooterFiresOnlyWhenVisibleIdleAndInView) {
    auto footer = RefreshControl::installAutoFooter(table, [this] { ++actions; });
    EXPECT_TRUE(footer->isHidden());
    RefreshDriver::scrollFooterIntoView(*table);
    EXPECT_EQ(actions, 0);  // hidden: never fires
    EXPECT_TRUE(footer->isHidden());

    footer->setHidden(false);
    table->setContentOffset({0, 0});
    RefreshDriver::scrollFooterIntoView(*table);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_DOUBLE_EQ(footer->frame().origin.y, table->contentSize().height);
    // A one-point scroll while refreshing sends another scroll event, and that event must not fire
    // the action again.
    table->setContentOffset({0, table->contentOffset().y - 1});
    runTurn();
    EXPECT_EQ(actions, 1);  // refreshing: no second fire

    footer->endRefreshing();
    // At offset 0 the footer is out of view, so being Idle again does not fire it.
    table->setContentOffset({0, 0});
    runTurn();
    EXPECT_EQ(actions, 1);  // out of view
    RefreshDriver::scrollFooterIntoView(*table);
    EXPECT_EQ(actions, 2);

    // The NoMoreData state keeps the footer visible with its own title and ignores scrolling until
    // resetNoMoreData returns it to Idle.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), footer->title(State::NoMoreData));
    table->setContentOffset({0, 0});
    RefreshDriver::scrollFooterIntoView(*table);
    EXPECT_EQ(actions, 2);  // no more data: nothing fires
    EXPECT_FALSE(footer->isHidden());

    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), State::Idle);
    table->setContentOffset({0, 0});
    RefreshDriver::scrollFooterIntoView(*table);
    EXPECT_EQ(actions, 3);
}

// The footer is moved on every content-size change, not only on reloadData.
TEST_F(RefreshControlTest, AutoFooterFollowsEveryChangeOfTheContentSize) {
    auto footer = RefreshControl::installAutoFooter(table);
    footer->setHidden(false);
    // Rows added without a reload, and a plain scroll view whose content grows.
    rows->count = 32;
    ASSERT_TRUE(table->insertRows({IndexPath::forRow(30, 0), IndexPath::forRow(31, 0)}));
    // 32 rows of 44 points each puts the footer at 1408.
    EXPECT_EQ(footer->frame().origin.y, 32 * 44);
    auto scroll = ScrollView::make({0, 0, 320, 400});
    window()->addSubview(scroll);
    // A plain scroll view with content 900 high gets its footer at y 900, kFooterHeight tall and
    // as wide as the view.
    auto scrollFooter = RefreshControl::installAutoFooter(scroll);
    scroll->setContentSize({320, 900});
    EXPECT_EQ(scrollFooter->frame(), (Rect{0, 900, 320, RefreshControl::kFooterHeight}));
    EXPECT_EQ(actions, 0);
}

// Collection views get a footer with its label and arrow hidden. A header on the same collection
// keeps its label and still refreshes on a pull.
TEST_F(RefreshControlTest, CollectionFooterHidesArrowAndStateTextAndHeaderAttaches) {
    auto layout = CollectionViewFlowLayout::make();
    auto collection = CollectionView::make({0, 0, 320, 400}, layout);
    window()->addSubview(collection);
    auto footer = RefreshControl::installAutoFooter(collection);
    EXPECT_TRUE(footer->stateLabel()->isHidden());
    EXPECT_TRUE(footer->arrowView()->isHidden());
    auto header = RefreshControl::installHeader(collection, "GridScreen", [this] { ++actions; });
    EXPECT_FALSE(header->stateLabel()->isHidden());
    ASSERT_TRUE(RefreshDriver::pullToRefresh(*collection));
    EXPECT_EQ(actions, 1);
}

}  // namespace
