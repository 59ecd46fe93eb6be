#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/shell/TagModel.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"
#include "widgets/TagEditorHeader.h"
#include "widgets/TagRecords.h"

namespace profile {
struct SystemTagResponseModel;
}

namespace widgets {

// The system tags offered to the profile's tag editor: a header, then one horizontally paged
// page per category (its title and its tags as chips, four a row) with page dots, reporting the
// tag of a tapped chip. Each tag of the categories given becomes one record, so the same chip
// always reports the same record.
//
// Geometry, with S the screen width, H the view's height and T = 41 the header's height: the
// pages lie in a paging scroll view at (0, T + 1, S, H - 51 - T); category k's page at
// (S k, 0, S, scroll height) holds its title at (15, 10, S, 22) and its chips in the room from
// 32 to the page's bottom (see TagGrid). The dots are centred 25 pt above the view's bottom.
//
// Meant to be given its tags once, after the view has its final height; giving them again
// stacks a second scroll view and page control over the first.
class SystemTagsView : public ui::View, public ui::ScrollViewDelegate {
    QV_VIEW_CLASS(SystemTagsView, View)
public:
    static constexpr double kHeaderHeight = TagEditorHeader::kHeight;
    static constexpr double kInset = TagEditorHeader::kInset;
    static constexpr const char* kHeaderText = "选择你的标签，让自己与众不同";
    // The scroll view is the view's height less the header, its line and this.
    static constexpr double kScrollHeightReduction = 51;
    static constexpr double kPageControlBottom = 25;
    static constexpr double kCategoryTitleTop = 10;
    static constexpr double kCategoryTitleHeight = 22;
    static constexpr double kCategoryTitleFontSize = 13;
    // Chips start below the category title: 10 + 22.
    static constexpr double kChipsTop = 32;
    static constexpr long kColumns = 4;
    static ui::Color dotColor() { return ui::Color::rgb(0.6824, 0.6863, 0.6902); }

    struct Category {
        std::optional<std::string> tagCategoryName;
        TagRecords::List tagList;
    };
    using TagClickBlock = std::function<void(const std::shared_ptr<shell::TagModel>& tag)>;

    static std::shared_ptr<SystemTagsView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<SystemTagsView>(frame);
    }
    explicit SystemTagsView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& toplabel() const { return toplabel_; }
    const std::vector<Category>& tags() const { return tags_; }
    // The latest pages and dots (null before setSystemTags).
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const TagClickBlock& tagLabelClickBlock() const { return tagLabelClickBlock_; }

    // Keeps the block, makes a record of every tag and builds the pages.
    void setSystemTags(const std::vector<profile::SystemTagResponseModel>& categories,
                       TagClickBlock tagClick);

    // A tap on a chip: the block gets the chip's tag.
    void tagLabelClick(ui::GestureRecognizer& recognizer);

    // ScrollViewDelegate: the current dot follows a swipe that came to rest.
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    void didCreate() override;

private:
    void setupScrollView();
    void setupContentView(const Category& category, long index);

    std::shared_ptr<ui::Label> toplabel_;
    std::vector<Category> tags_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    TagClickBlock tagLabelClickBlock_;
};

}  // namespace widgets
