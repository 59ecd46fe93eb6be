/*
 * didCreate adds the header. setSystemTags stores the click block and copies each category's tags
 * into fresh records, then setupScrollView builds the paging scroll view and dots and calls
 * setupContentView once per category to add its page. Each chip's tap recognizer targets
 * tagLabelClick, which hands the chip's record to the stored block. When a swipe settles, the
 * delegate callback moves the current dot. Page k sits at offset S k, so the dot index is the
 * offset divided by the screen width.
 */
#include "widgets/SystemTagsView.h"

#include <cmath>

#include "models/profile/SystemTagResponseModel.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "widgets/TagGrid.h"
#include "widgets/TagLabel.h"

namespace widgets {

SystemTagsView::SystemTagsView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::white());
}

void SystemTagsView::didCreate() {
    ui::View::didCreate();
    // The header label and line take the top 42 pt; the scroll view starts at 41 + 1 to clear the
    // line.
    toplabel_ = TagEditorHeader::add(sharedSelf<ui::View>(), kHeaderText);
}

void SystemTagsView::setSystemTags(const std::vector<profile::SystemTagResponseModel>& categories,
                                   TagClickBlock tagClick) {
    tagLabelClickBlock_ = std::move(tagClick);
    tags_.clear();
    for (const auto& category : categories)
        tags_.push_back({category.tagCategoryName, TagRecords::wrap(category.tagList)});
    setupScrollView();
}

void SystemTagsView::setupScrollView() {
    const double screenWidth = ui::Screen::main().bounds().width();
    // For a view 600 pt high: 600 - 51 - 41 = 508.
    const double height = bounds().height() - kScrollHeightReduction - kHeaderHeight;
    scrollView_ = ui::ScrollView::make({0, kHeaderHeight + 1, screenWidth, height});
    scrollView_->setPagingEnabled(true);
    // The delegate is passed as a weak pointer, so the scroll view holds no strong reference back
    // to this view.
    scrollView_->setDelegate(weakSelf<SystemTagsView>());
    // There is one screen width of content per category; no categories means zero width and no
    // pages.
    scrollView_->setContentSize({screenWidth * static_cast<double>(tags_.size()), height});
    addSubview(scrollView_);

    // The dots have no size of their own; their centre is the x of this view's centre in its
    // superview (the middle when the view starts at x 0).
    pageControl_ = ui::PageControl::make();
    pageControl_->setCenter({center().x, bounds().height() - kPageControlBottom});
    pageControl_->setCurrentPageIndicatorTintColor(ui::Color::red());
    pageControl_->setPageIndicatorTintColor(dotColor());
    pageControl_->setNumberOfPages(static_cast<int>(tags_.size()));
    addSubview(pageControl_);

    // The index becomes the page's x offset, S times k.
    for (size_t k = 0; k < tags_.size(); ++k) setupContentView(tags_[k], static_cast<long>(k));
}

void SystemTagsView::setupContentView(const Category& category, long index) {
    const double screenWidth = ui::Screen::main().bounds().width();
    const double pageHeight = scrollView_->bounds().height();
    auto page =
        ui::View::make({screenWidth * static_cast<double>(index), 0, screenWidth, pageHeight});
    scrollView_->addSubview(page);

    auto title = ui::Label::make({kInset, kCategoryTitleTop, screenWidth, kCategoryTitleHeight});
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setTextColor(ui::Color::black());
    title->setFont(ui::Font::systemFont(kCategoryTitleFontSize));
    // A category without a name shows an empty title.
    title->setText(category.tagCategoryName.value_or(std::string()));
    page->addSubview(title);

    const auto count = static_cast<long>(category.tagList.size());
    // Chips are spread across this view's width, not the screen's, in the room from 32 pt to the
    // page's bottom.
    const TagGrid grid =
        TagGrid::make(count, kColumns, bounds().width(), kChipsTop, pageHeight - kChipsTop);
    for (long i = 0; i < count; ++i) {
        auto chip = TagGrid::tagChip(category.tagList[static_cast<size_t>(i)], grid.frameAt(i));
        auto tap = ui::TapGestureRecognizer::make();
        // Each chip gets its own recognizer; all of them target this view.
        tap->addTarget(sharedSelf<SystemTagsView>(), &SystemTagsView::tagLabelClick);
        chip->addGestureRecognizer(tap);
        page->addSubview(chip);
    }
}

void SystemTagsView::tagLabelClick(ui::GestureRecognizer& recognizer) {
    // The recognizer's view is the tapped chip; a view that is not a TagLabel is ignored.
    auto chip = std::dynamic_pointer_cast<TagLabel>(recognizer.view());
    if (!chip) return;
    // The block is called through a copy, so it keeps running even if it replaces
    // tagLabelClickBlock_ during the call. An empty block does nothing.
    if (auto block = tagLabelClickBlock_) block(chip->tagModel());
}

void SystemTagsView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double screenWidth = ui::Screen::main().bounds().width();
    if (!pageControl_ || screenWidth <= 0) return;
    // trunc drops any leftover fraction: offset 750 with S = 375 gives page 2.
    pageControl_->setCurrentPage(
        static_cast<int>(std::trunc(scrollView.contentOffset().x / screenWidth)));
}

}  // namespace widgets
