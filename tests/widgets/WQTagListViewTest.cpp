/*
 * Tests how WQCollectionViewTagFlowLayout places items and how WQTagListView sizes, colours and
 * selects tags. Sizes serves as both data source and flow delegate, answering a size per item or
 * nothing. Placement tests build a CollectionView around the layout and call prepareIfNeeded
 * directly. List tests use listInWindow, which sets tags, adds the list to the window, reloads and
 * runs until idle, then read cells through cell(). Tap tests drive widgettest helpers and check
 * the selected tags, the cell colours and the indices given to the completion block.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "shell/ColorHex.h"
#include "support/UiTest.h"
#include "ui/CollectionView.h"
#include "ui/Screen.h"
#include "widgets/WQCollectionViewTagFlowLayout.h"
#include "widgets/WQTagCell.h"
#include "widgets/WQTagListView.h"

using namespace ui;
using widgets::WQCollectionViewTagFlowLayout;
using widgets::WQTagCell;
using widgets::WQTagListView;

namespace {

// Items of the sizes given; nullopt: the delegate does not answer for that item.
class Sizes : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    // The item count is the length of this vector, so at() is only asked for indices that exist.
    std::vector<std::optional<Size>> sizes;
    long numberOfItemsInSection(CollectionView&, long) override {
        return static_cast<long>(sizes.size());
    }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv,
                                                               const IndexPath& p) override {
        // Every item uses the "cell" identifier, which the placement test registers on its grid.
        return cv.dequeueReusableCell("cell", p);
    }
    std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&,
                                               const IndexPath& p) override {
        return sizes.at(static_cast<size_t>(p.item()));
    }
};

class WQTagListViewTest : public UiTest {
protected:
    // A list filling the window's width, `height` high, in the window, showing `tags`.
    std::shared_ptr<WQTagListView> listInWindow(std::vector<std::string> tags,
                                                double height = 300) {
        auto list = WQTagListView::make({0, 0, window()->bounds().width(), height});
        list->setTags(std::move(tags));
        window()->addSubview(list);
        list->collectionView()->reloadData();
        runUntilIdle();
        return list;
    }
    static std::shared_ptr<WQTagCell> cell(WQTagListView& list, long item) {
        return std::dynamic_pointer_cast<WQTagCell>(
            list.collectionView()->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
    }
    // Frames are collected in attribute order so whole layouts compare in one expectation.
    static std::vector<Rect> frames(const WQCollectionViewTagFlowLayout& layout) {
        std::vector<Rect> out;
        for (const auto& a : layout.itemAttributes()) out.push_back(a.frame);
        return out;
    }
};

// Items start at 10,10, sit 15 apart on a line, and lines lie 55 apart. At width 210 the second
// item ends at 10 + 90 + 15 + 90 = 205, which still fits in the 5-pt slack. At 209 it does not, so
// it wraps to y 65. One line is 46 high (10 + 26 + 10, from the default item height), and each
// extra line adds 55.
TEST_F(WQTagListViewTest, PlacementWrapsWhenHalfTheRightInsetNoLongerFits) {
    struct Case {
        const char* name;
        double width;  // V
        std::vector<std::optional<Size>> sizes;
        std::vector<Rect> frames;
        double contentHeight;
    };
    const Size w90{90, 30};
    const Case cases[] = {
        {"no items: the default item height", 200, {}, {}, 46},
        {"the second item fits by half the right inset",
         210,
         {w90, w90},
         {{10, 10, 90, 30}, {115, 10, 90, 30}},
         46},
        {"one point more and it wraps",
         209,
         {w90, w90},
         {{10, 10, 90, 30}, {10, 65, 90, 30}},
         46 + 55},
        {"an item too wide for the first line leaves it empty",
         100,
         {Size{120, 30}},
         {{10, 65, 120, 30}},
         46 + 55},
        {"no answer: the item size",
         375,
         {std::nullopt, std::nullopt},
         {{10, 10, 100, 26}, {125, 10, 100, 26}},
         46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sizes = std::make_shared<Sizes>();
        sizes->sizes = c.sizes;
        auto layout = WQCollectionViewTagFlowLayout::make();
        auto grid = CollectionView::make({0, 0, c.width, 400}, layout);
        grid->registerClass<CollectionViewCell>("cell");
        grid->setDataSource(sizes);
        grid->setCollectionDelegate(sizes);
        layout->prepareIfNeeded();
        EXPECT_EQ(frames(*layout), c.frames);
        EXPECT_EQ(layout->contentHeight(), c.contentHeight);
        EXPECT_EQ(layout->collectionViewContentSize(), (Size{c.width, c.contentHeight}));
        // The layout takes the collection's delegate as its own, so the same Sizes object answers
        // it.
        EXPECT_EQ(layout->delegate(), sizes) << "the collection's delegate is taken";
    }
}

// An answered size replaces the item size after preparation, so the next preparation with no items
// reports 10 + 30 + 10 = 50 rather than 46.
TEST_F(WQTagListViewTest, AnAnsweredSizeBecomesTheItemSizeTheNextPreparationStartsFrom) {
    auto sizes = std::make_shared<Sizes>();
    sizes->sizes = {Size{75, 30}};
    auto layout = WQCollectionViewTagFlowLayout::make();
    auto grid = CollectionView::make({0, 0, 375, 400}, layout);
    grid->setDataSource(sizes);
    grid->setCollectionDelegate(sizes);
    layout->prepareIfNeeded();
    EXPECT_EQ(layout->itemSize(), (Size{75, 30}));
    EXPECT_EQ(layout->contentHeight(), 46) << "started from the default height";

    sizes->sizes.clear();
    grid->reloadData();
    layout->prepareIfNeeded();
    EXPECT_EQ(layout->contentHeight(), 50) << "10 + 30 + 10";
}

// At width 375, four items take 10 + 4 × 75 + 3 × 15 = 355, so item 4 opens the second line at y
// 65. The band from y 60 to 70 meets only that line, and a 100-high view shows two lines.
TEST_F(WQTagListViewTest, OnlyWidthChangesPrepareAgainAndRectanglesAnswerTheItemsThatMeetThem) {
    // At 375 four items of 75 fill a line; lines lie 55 apart from y 10.
    std::vector<std::string> tags;
    for (int i = 0; i < 12; ++i) tags.push_back("标签" + std::to_string(i));
    auto list = listInWindow(tags, 100);
    auto& layout = *list->layout();
    ASSERT_EQ(layout.itemAttributes().size(), 12u);
    EXPECT_EQ(layout.itemAttributes()[4].frame, (Rect{10, 65, 75, 30}));

    const auto second = layout.layoutAttributesForElementsInRect({0, 60, 375, 10});
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second.front().indexPath.item(), 4);
    EXPECT_EQ(list->collectionView()->indexPathsForVisibleItems().size(), 8u)
        << "the first two lines show";

    const int prepared = layout.prepareCount();
    list->setFrame({0, 0, 375, 250});
    runUntilIdle();
    // A change of height alone does not prepare the layout again, but a change of width does. At
    // 300 only three items fit on a line, so item 3 moves down.
    EXPECT_EQ(layout.prepareCount(), prepared) << "height only";
    EXPECT_EQ(list->collectionView()->frame(), (Rect{0, 0, 375, 250}));
    EXPECT_EQ(list->collectionView()->indexPathsForVisibleItems().size(), 12u);
    list->setFrame({0, 0, 300, 250});
    runUntilIdle();
    EXPECT_EQ(layout.prepareCount(), prepared + 1);
    EXPECT_EQ(layout.itemAttributes()[3].frame, (Rect{10, 65, 75, 30})) << "three a line at 300";
}

TEST_F(WQTagListViewTest, CellsHaveOneSizeWhateverTheirTextAndShowTheSelection) {
    auto list = listInWindow({"唱歌", "一个很长很长很长很长的标签", "跳舞"});
    list->setTagCornerRadius(5);
    list->setSelectedTags({"跳舞"});
    list->collectionView()->reloadData();
    runUntilIdle();

    // Cell width is (screen width - 75) / 4, the same for each tag whatever its text. That is 75
    // on a 375-wide screen.
    const double width = (Screen::main().bounds().width() - 75) / 4;
    for (long i = 0; i < 3; ++i) {
        auto c = cell(*list, i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->frame().size, (Size{width, 30}));
        EXPECT_EQ(c->layer()->cornerRadius(), 5);
        EXPECT_EQ(c->layer()->borderWidth(), 0.5);
        EXPECT_EQ(c->backgroundColor(), Color::clear());
    }
    auto longOne = cell(*list, 1);
    longOne->titleLabel()->layoutIfNeeded();
    // The long tag stays on a single line and is cut off.
    EXPECT_EQ(longOne->titleLabel()->displayedLines().size(), 1u);
    EXPECT_TRUE(longOne->titleLabel()->isTruncated());
    EXPECT_EQ(longOne->titleLabel()->textColor(), shell::ColorHex::hexStringToColor("9C9C9C"));
    EXPECT_EQ(longOne->layer()->borderColor(), shell::ColorHex::hexStringToColor("DCDCDC"));
    auto selected = cell(*list, 2);
    // The selected tag's text and border use the red, while unselected ones use the grey text and
    // light grey border checked above.
    EXPECT_EQ(selected->titleLabel()->textColor(), Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
    EXPECT_EQ(selected->layer()->borderColor(), Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
}

// Every tap reports its index, even with selection off. With selection on, a tap toggles every tag
// whose text equals the tapped one. The grey background appears at once but reverts on reload, and
// the red text and border appear only after a reload.
TEST_F(WQTagListViewTest, TapsToggleEqualTextsTogetherAndAlwaysReportTheIndex) {
    auto list = listInWindow({"唱歌", "跳舞", "唱歌"});
    std::vector<long> reported;
    list->setCompletionBlockWithSelected([&reported](long index) { reported.push_back(index); });
    const Color red = Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0);

    // Selection off: the block still hears the tap; nothing else changes.
    ASSERT_TRUE(widgettest::tapItem(window(), *list->collectionView(), 1));
    EXPECT_EQ(reported, (std::vector<long>{1}));
    EXPECT_TRUE(list->selectedTags().empty());
    EXPECT_EQ(cell(*list, 1)->backgroundColor(), Color::clear());

    list->setCanSelectTags(true);
    ASSERT_TRUE(widgettest::tapItem(window(), *list->collectionView(), 0));
    EXPECT_EQ(list->selectedTags(), (std::vector<std::string>{"唱歌"}));
    EXPECT_EQ(cell(*list, 0)->backgroundColor(), Color::rgb(0.851, 0.851, 0.851)) << "at once";
    EXPECT_NE(cell(*list, 0)->titleLabel()->textColor(), red) << "colours wait for a reload";

    list->collectionView()->reloadData();
    runUntilIdle();
    for (long i : {0L, 2L}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell(*list, i)->backgroundColor(), Color::clear())
            << "the normal background again";
        EXPECT_EQ(cell(*list, i)->titleLabel()->textColor(), red);
        EXPECT_EQ(cell(*list, i)->layer()->borderColor(), red);
    }

    // The other "唱歌" deselects both.
    ASSERT_TRUE(widgettest::tapItem(window(), *list->collectionView(), 2));
    EXPECT_TRUE(list->selectedTags().empty());
    // Duplicates in the selected list are all removed by one tap, leaving just the other tag.
    list->setSelectedTags({"唱歌", "跳舞", "唱歌"});
    ASSERT_TRUE(widgettest::tapItem(window(), *list->collectionView(), 0));
    EXPECT_EQ(list->selectedTags(), (std::vector<std::string>{"跳舞"}))
        << "every equal string goes";
    EXPECT_EQ(reported, (std::vector<long>{1, 0, 2, 0}));
}

}  // namespace
