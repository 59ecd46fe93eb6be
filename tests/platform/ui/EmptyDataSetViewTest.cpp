/*
 * Checks that an EmptyDataSetView attached to a table or collection view stays hidden until a
 * reload finds no rows, and then asks its source for a title and an image once per empty reload.
 * The fixture builds one EmptySetSource that serves rows and placeholder content, a 320x400 table
 * in the window, and the attached placeholder. Each test sets source->count before reloadData to
 * switch between the empty and filled states, then reads the placeholder's visibility and its
 * titleRequests counter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/EmptyDataSetView.h"
#include "ui/TableView.h"

using namespace ui;
using qvtest::TouchDriver;

namespace {

// One object plays all three source roles, so the row count that decides emptiness and the
// placeholder content come from the same place.
class EmptySetSource : public EmptyDataSetSource, public TableViewDataSource, public CollectionViewDataSource {
public:
    // Read by both numberOfRowsInSection and numberOfItemsInSection, so changing it before
    // reloadData decides whether the next reload shows or hides the placeholder.
    long count = 0;
    // Records each content request in order, which lets a test check that the title is asked for
    // before the image.
    std::vector<std::string> asked;
    long numberOfRowsInSection(TableView&, long) override { return count; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath&) override {
        return t.dequeueReusableCell("CellId");
    }
    long numberOfItemsInSection(CollectionView&, long) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& c, const IndexPath& p) override {
        return c.dequeueReusableCell("TileId", p);
    }
    std::optional<AttributedString> titleForEmptyDataSet(ScrollView&) override {
        asked.push_back("title");
        return AttributedString("Nothing here yet");
    }
    std::shared_ptr<Image> imageForEmptyDataSet(ScrollView&) override {
        asked.push_back("image");
        return Image::make("empty_box", {80, 60});
    }
};

class EmptyDataSetViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        source = std::make_shared<EmptySetSource>();
        table = TableView::make({0, 0, 320, 400});
        table->registerClass<TableViewCell>("CellId");
        table->setDataSource(source);
        window()->addSubview(table);
        // Attached only after the table is in the window and has its data source; the first test
        // expects the placeholder to take the table's full frame, 0, 0, 320, 400.
        placeholder = EmptyDataSetView::attach(table, source);
    }
    std::shared_ptr<EmptySetSource> source;
    std::shared_ptr<TableView> table;
    std::shared_ptr<EmptyDataSetView> placeholder;
};

// Layout and run-loop idling before any reload leave it hidden with zero requests. Three empty
// reloads then give three title requests, a reload with 5 rows hides it without asking, and going
// back to 0 rows gives the fourth request.
TEST_F(EmptyDataSetViewTest, HiddenUntilTheFirstReloadThenOneTitleAndOneImagePerEmptyReload) {
    table->layoutIfNeeded();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(placeholder->titleRequests(), 0);

    table->reloadData();
    EXPECT_FALSE(placeholder->isHidden());
    EXPECT_EQ(source->asked, (std::vector<std::string>{"title", "image"}));
    EXPECT_EQ(placeholder->titleLabel()->attributedText()->string(), "Nothing here yet");
    EXPECT_EQ(placeholder->frame(), (Rect{0, 0, 320, 400}));
    // The placeholder is expected as the table's last subview, which puts it in front of any
    // cells.
    EXPECT_EQ(table->subviews().back(), placeholder);

    // Layout and scrolling ask nothing more.
    table->layoutIfNeeded();
    table->setContentOffset({0, 10});
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(placeholder->titleRequests(), 1);

    table->reloadData();
    table->reloadData();
    EXPECT_EQ(placeholder->titleRequests(), 3);

    source->count = 5;
    table->reloadData();
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(placeholder->titleRequests(), 3);  // a reload with rows asks nothing

    source->count = 0;
    table->reloadData();
    EXPECT_FALSE(placeholder->isHidden());
    EXPECT_EQ(placeholder->titleRequests(), 4);
}

// Turning touch off keeps the placeholder visible but stops the tap from reaching the callback, so
// taps stays at 1.
TEST_F(EmptyDataSetViewTest, TapReachesTheCallbackOnlyWhenTouchIsAllowed) {
    int taps = 0;
    placeholder->setDidTapView([&taps] { ++taps; });
    table->reloadData();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(placeholder->isTouchAllowed());
    EXPECT_TRUE(TouchDriver::tap(*placeholder));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(taps, 1);

    placeholder->setTouchAllowed(false);
    TouchDriver::tap(*placeholder);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(taps, 1);
}

// The same source also serves the collection through numberOfItemsInSection, so the switch from 0
// to 3 items hides the grid without a second title request.
TEST_F(EmptyDataSetViewTest, AttachesToACollectionToo) {
    auto collection = CollectionView::make({0, 0, 320, 400}, CollectionViewFlowLayout::make());
    collection->registerClass<CollectionViewCell>("TileId");
    collection->setDataSource(source);
    window()->addSubview(collection);
    auto grid = EmptyDataSetView::attach(collection, source);
    collection->reloadData();
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(grid->titleRequests(), 1);
    source->count = 3;
    collection->reloadData();
    EXPECT_TRUE(grid->isHidden());
    EXPECT_EQ(grid->titleRequests(), 1);
}

}  // namespace
