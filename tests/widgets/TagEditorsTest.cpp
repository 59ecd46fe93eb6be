/*
 * Drives the three tag editors. SystemTagsView lays out each category as a page of a paging scroll
 * view, with a title and rows of four chips, and reports a tapped chip's record to the block given
 * with the tags. UserTagView shows the user's records in rows of three deletable chips under a
 * counting header, and rebuilds itself when an icon removes a record. CustomTagsView is loaded
 * from a registered layout and reports an entered tag text with a result code. Row gaps depend on
 * how many rows a page or view needs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TagTestSupport.h"
#include "models/profile/SystemTagResponseModel.h"
#include "shell/ColorHex.h"
#include "support/ListDriver.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/UiTest.h"
#include "support/ViewFinder.h"
#include "ui/LayoutRegistry.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "widgets/CustomTagsView.h"
#include "widgets/DeleteTagLabel.h"
#include "widgets/SystemTagsView.h"
#include "widgets/TagLabel.h"
#include "widgets/TagRecords.h"
#include "widgets/UserTagView.h"

using namespace ui;
using qvtest::ListDriver;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using qvtest::ViewFinder;
using widgets::CustomTagsView;
using widgets::DeleteTagLabel;
using widgets::SystemTagsView;
using widgets::TagLabel;
using widgets::TagRecords;
using widgets::UserTagView;

namespace {

profile::SystemTagResponseModel category(const std::string& name, int count,
                                         const std::string& prefix = "t") {
    // Every tag gets the same text as id and name, the prefix plus its index, so two categories
    // built with one prefix hold tags with equal fields.
    profile::SystemTagResponseModel c;
    c.tagCategoryName = name;
    for (int i = 0; i < count; ++i) {
        shell::TagModel tag;
        tag.tagId = prefix + std::to_string(i);
        tag.tagName = prefix + std::to_string(i);
        c.tagList.push_back(tag);
    }
    return c;
}

TagRecords::List records(int count) {
    TagRecords::List out;
    for (int i = 0; i < count; ++i) {
        auto tag = std::make_shared<shell::TagModel>();
        // Each record is a new shared object with only a name, so records are told apart by
        // pointer.
        tag->tagName = "标签" + std::to_string(i);
        out.push_back(tag);
    }
    return out;
}

class TagEditorsTest : public UiTest {};

// --- system tags ----------------------------------------------------------------------------

TEST_F(TagEditorsTest, SystemTagPagesShareTheirRoomBetweenUpToThreeRows) {
    auto view = SystemTagsView::make({0, 0, 375, 250});
    window()->addSubview(view);
    EXPECT_EQ(view->backgroundColor(), Color::white());
    EXPECT_EQ(view->toplabel()->text(), "选择你的标签，让自己与众不同");
    EXPECT_EQ(view->toplabel()->frame(), (Rect{15, 0, 360, 41}));
    EXPECT_EQ(view->toplabel()->textColor(), shell::ColorHex::hexStringToColor("9C9C9C"));

    // Rows of 4: 1-4 tags one row, 5-8 two, more three; the fourth row falls below its page.
    view->setSystemTags(
        {category("才艺", 3), category("空", 0), category("兴趣", 7), category("很多", 13)},
        nullptr);
    ASSERT_NE(view->scrollView(), nullptr);
    const auto& scroll = *view->scrollView();
    EXPECT_EQ(scroll.frame(), (Rect{0, 42, 375, 158}));
    // Each page is 375 x 158, and the content is four pages wide, one per category including the
    // empty one.
    EXPECT_EQ(scroll.contentSize(), (Size{375 * 4, 158}));
    EXPECT_TRUE(scroll.isPagingEnabled());
    EXPECT_EQ(view->pageControl()->center(), (Point{187.5, 225}));
    EXPECT_EQ(view->pageControl()->numberOfPages(), 4);
    EXPECT_EQ(view->pageControl()->currentPageIndicatorTintColor(), Color::red());

    struct Page {
        const char* title;
        std::vector<double> rowTops;
    };
    // Below the 32 pt title a page has 158 - 32 = 126 pt, split into equal gaps around the rows.
    // One row gives (126 - 30) / 2 = 48, two give (126 - 60) / 3 = 22, and three give (126 - 90) /
    // 4 = 9, placing rows at 41, 80 and 119. A fourth row continues the step to 158.
    const Page pages[] = {
        {"才艺", {32 + 48.0}},
        {"空", {}},
        {"兴趣", {32 + 22.0, 32 + 22 + 52.0}},
        {"很多", {41, 80, 119, 158}},
    };
    ASSERT_EQ(scroll.subviews().size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(pages[k].title);
        const auto& page = scroll.subviews()[k];
        EXPECT_EQ(page->frame(), (Rect{375.0 * static_cast<double>(k), 0, 375, 158}));
        auto labels = ViewFinder::byText(page, pages[k].title);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->frame(), (Rect{15, 10, 375, 22}));
        const auto chips = tagtest::directSubviews<TagLabel>(*page);
        const auto& tags = view->tags()[k].tagList;
        ASSERT_EQ(chips.size(), tags.size());
        for (size_t i = 0; i < chips.size(); ++i) {
            const double x = 15 + static_cast<double>(i % 4) * 90;
            // Chips are 75 pt wide on a 90 pt pitch from x = 15, and i / 4 picks the row.
            EXPECT_EQ(chips[i]->frame(), (Rect{x, pages[k].rowTops[i / 4], 75, 30})) << i;
            EXPECT_EQ(chips[i]->tagModel(), tags[i]);
            EXPECT_EQ(chips[i]->text(), *tags[i]->tagName);
            EXPECT_TRUE(chips[i]->isUserInteractionEnabled());
        }
    }

    // Given again, the tags stack a second set of pages.
    view->setSystemTags({category("才艺", 1)}, nullptr);
    // A count of 2 for each shows the old scroll view and page control stay alongside the new
    // ones.
    EXPECT_EQ(tagtest::directSubviews<ScrollView>(*view).size(), 2u);
    EXPECT_EQ(tagtest::directSubviews<PageControl>(*view).size(), 2u);
}

TEST_F(TagEditorsTest, ATappedSystemChipReportsItsOwnRecordAndASwipeMovesTheDot) {
    auto view = SystemTagsView::make({0, 0, 375, 250});
    window()->addSubview(view);
    std::vector<std::shared_ptr<shell::TagModel>> reported;
    view->setSystemTags(
        {category("才艺", 2, "同名"), category("兴趣", 1, "同名")},
        [&reported](const std::shared_ptr<shell::TagModel>& tag) { reported.push_back(tag); });
    runUntilIdle();
    // The chips are direct subviews of the first page, in the order of the category's tag list.
    const auto first = tagtest::directSubviews<TagLabel>(*view->scrollView()->subviews()[0]);
    EXPECT_TRUE(TouchDriver::tap(*first[1]));
    EXPECT_TRUE(TouchDriver::tap(*first[1]));
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], view->tags()[0].tagList[1]);
    EXPECT_EQ(reported[1], reported[0]) << "the same chip, the same record";

    // A one-page swipe moves the offset by the page width, and the page control follows the
    // scroll.
    ASSERT_TRUE(ListDriver::page(*view->scrollView(), +1));
    EXPECT_EQ(view->scrollView()->contentOffset().x, 375);
    EXPECT_EQ(view->pageControl()->currentPage(), 1);
    const auto second = tagtest::directSubviews<TagLabel>(*view->scrollView()->subviews()[1]);
    EXPECT_TRUE(TouchDriver::tap(*second[0]));
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[2]->tagName, "同名0");
    EXPECT_EQ(view->tags()[0].tagList[0]->tagName, "同名0");
    EXPECT_NE(reported[2], view->tags()[0].tagList[0]) << "one text in two categories: two records";
}

// --- the user's tags ------------------------------------------------------------------------

TEST_F(TagEditorsTest, UserTagsShareTheRoomBelowTheHeaderAndCountThemselves) {
    // 160 pt high, so 118 pt below the header: gaps of 44, 19.33 and 7.
    struct Case {
        int count;
        std::vector<double> rowTops;
    };
    // Each gap is (118 - 30 × rows) / (rows + 1); two rows give 58 / 3.
    const double g2 = (118 - 60) / 3.0;
    // 3 tags fill one row and 4 start a second. 10 need a fourth row, which begins at 160, the
    // view's bottom edge.
    const Case cases[] = {
        {1, {86}},
        {3, {86}},
        {4, {42 + g2, 42 + g2 + g2 + 30}},
        {8, {49, 86, 123}},
        {10, {49, 86, 123, 160}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto view = UserTagView::make({0, 0, 375, 160});
        window()->addSubview(view);
        const auto tags = records(c.count);
        view->setUserTags(tags);
        EXPECT_EQ(view->toplabel()->text(),
                  "每人最多可以为自己定义8个标签（" + std::to_string(c.count) + "/8）");
        EXPECT_EQ(view->currentTags(), tags);
        const auto chips = tagtest::directSubviews<DeleteTagLabel>(*view);
        ASSERT_EQ(chips.size(), tags.size());
        for (size_t i = 0; i < chips.size(); ++i) {
            SCOPED_TRACE(i);
            // Chips are 105 pt wide on a 120 pt pitch from x = 15, three per row.
            const double x = 15 + static_cast<double>(i % 3) * 120;
            const Rect frame = chips[i]->frame();
            EXPECT_EQ(frame.origin.x, x);
            EXPECT_NEAR(frame.origin.y, c.rowTops[i / 3], 1e-9);
            EXPECT_EQ(frame.size, (Size{105, 30}));
            // Numbers start at 721 and count up by position, the same on the chip and on its icon.
            EXPECT_EQ(chips[i]->tag(), 721 + static_cast<long>(i));
            EXPECT_EQ(chips[i]->imageView()->tag(), 721 + static_cast<long>(i));
            EXPECT_EQ(chips[i]->tagModel(), tags[i]);
            EXPECT_EQ(chips[i]->currentTitle(), tags[i]->tagName);
            EXPECT_EQ(chips[i]->imageView()->image()->name(), "x-myTag");
        }
        view->removeFromSuperview();
    }
}

TEST_F(TagEditorsTest, AnIconTapRemovesEveryEntryOfItsRecordAndTheCounterFollows) {
    auto view = UserTagView::make({0, 0, 375, 160});
    window()->addSubview(view);
    const auto tags = records(2);
    // The list holds the same record twice, so removing by pointer takes out both entries.
    view->setUserTags({tags[0], tags[1], tags[0]});
    runUntilIdle();

    auto chips = tagtest::directSubviews<DeleteTagLabel>(*view);
    ASSERT_EQ(chips.size(), 3u);
    // Tapping the third chip's icon removes its record everywhere, leaving only tags[1].
    EXPECT_TRUE(TouchDriver::tap(*chips[2]->imageView()));
    EXPECT_EQ(view->currentTags(), (TagRecords::List{tags[1]}));
    chips = tagtest::directSubviews<DeleteTagLabel>(*view);
    ASSERT_EQ(chips.size(), 1u) << "rebuilt, not stacked";
    EXPECT_EQ(chips[0]->tagModel(), tags[1]);
    EXPECT_EQ(chips[0]->frame().origin.x, 15);
    // After the rebuild, the remaining chip takes the first position's number and place.
    EXPECT_EQ(chips[0]->tag(), 721);
    EXPECT_EQ(view->toplabel()->text(), "每人最多可以为自己定义8个标签（1/8）");

    runUntilIdle();
    EXPECT_TRUE(TouchDriver::tap(*chips[0]->imageView()));
    EXPECT_TRUE(view->currentTags().empty());
    EXPECT_TRUE(tagtest::directSubviews<DeleteTagLabel>(*view).empty());
    EXPECT_EQ(view->toplabel()->text(), "每人最多可以为自己定义8个标签（0/8）");
    EXPECT_EQ(view->toplabel()->frame(), (Rect{15, 0, 360, 41})) << "only the header is left";
}

// --- custom tags ----------------------------------------------------------------------------

TEST_F(TagEditorsTest, TheCustomTagViewComesFromItsLayoutWithItsOutletsAndLook) {
    auto view = CustomTagsView::load();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(LayoutRegistry::shared().contains("CustomTagsView"));
    // The frame and both outlets come from the layout, and both outlets sit inside the loaded
    // view.
    EXPECT_EQ(view->frame(), (Rect{0, 0, 375, 173}));
    EXPECT_EQ(view->backgroundColor(), Color::white());
    ASSERT_NE(view->tagTextField(), nullptr);
    ASSERT_NE(view->addButton(), nullptr);
    EXPECT_TRUE(view->tagTextField()->isDescendantOf(view.get()));
    const auto& button = *view->addButton();
    EXPECT_TRUE(button.isDescendantOf(view.get()));
    EXPECT_EQ(button.backgroundColor(), Color::red());
    EXPECT_EQ(button.layer()->cornerRadius(), 5);
    EXPECT_TRUE(button.clipsToBounds());
    EXPECT_EQ(button.layer()->borderWidth(), 0);
    EXPECT_EQ(button.layer()->borderColor(), Color::clear());
}

TEST_F(TagEditorsTest, AddingReportsByLengthInUtf16UnitsWithNothingTrimmed) {
    struct Case {
        const char* typed;
        std::string text;
        std::int64_t code;
    };
    // Code 1 means nothing was typed, 2 means more than five UTF-16 units, and 0 means accepted,
    // with the text as typed. Spaces count, so six spaces are too long while " ab  " passes. Each
    // emoji takes two units, so three make six and are too long, while two make four and pass.
    const Case cases[] = {
        {"", "请输入标签名", 1},
        {"一二三四五", "一二三四五", 0},
        {"一二三四五六", "标签名输入的过长", 2},
        {"😀😃😄", "标签名输入的过长", 2},  // three characters, six units
        {"😀😃", "😀😃", 0},
        {" ab  ", " ab  ", 0},
        {"      ", "标签名输入的过长", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto view = CustomTagsView::load();
        ASSERT_NE(view, nullptr);
        window()->addSubview(view);
        runUntilIdle();
        std::vector<std::pair<std::string, std::int64_t>> reports;
        view->setCustomTagBlock([&reports](const std::string& text, std::int64_t code) {
            reports.emplace_back(text, code);
        });
        // The empty case skips typing, so the button is tapped on the untouched field.
        if (*c.typed) {
            ASSERT_TRUE(TextInputDriver::type(view->tagTextField(), c.typed));
        }
        ASSERT_TRUE(TouchDriver::tap(*view->addButton()));
        // Each tap reports exactly once; for the error codes a fixed message stands in place of
        // the typed text.
        EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::int64_t>>{{c.text, c.code}}));
        EXPECT_EQ(view->tagTextField()->text(), c.typed) << "the field is not cleared";
        view->removeFromSuperview();
    }

    // Without a block the button does nothing.
    auto view = CustomTagsView::load();
    window()->addSubview(view);
    runUntilIdle();
    // With no block set, the tap is still delivered and nothing is reported.
    EXPECT_TRUE(TouchDriver::tap(*view->addButton()));
}

}  // namespace
