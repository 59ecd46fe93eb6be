#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/CollectionView.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/View.h"
#include "widgets/WQCollectionViewTagFlowLayout.h"

namespace widgets {

// A list of short texts as rounded, bordered cells in left-aligned lines (see
// WQCollectionViewTagFlowLayout), every cell (screen width - 75) / 4 x 30 whatever its text.
//
// Selection is by text: a cell shows as selected when selectedTags holds an equal string, so
// equal texts select together. With canSelectTags a tap toggles the tapped text: the tapped
// cell's background changes at once, its border and title colours on the next reload. Every
// tap, selecting or not, calls the selected block with the item's index.
//
// The owner sets tags (and selectedTags) and reloads the collection view itself.
class WQTagListView : public ui::View,
                      public ui::CollectionViewDataSource,
                      public ui::CollectionViewDelegateFlowLayout {
    QV_VIEW_CLASS(WQTagListView, View)
public:
    static constexpr double kDefaultCornerRadius = 10;
    static constexpr const char* kDefaultTextHex = "9C9C9C";
    static constexpr const char* kUnselectedBorderHex = "DCDCDC";
    static constexpr double kItemHeight = 30;
    // Screen width less this, divided by four, is an item's width.
    static constexpr double kItemWidthReduction = 75;

    using SelectedBlock = std::function<void(long index)>;

    static std::shared_ptr<WQTagListView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<WQTagListView>(frame);
    }
    explicit WQTagListView(const ui::Rect& frame = {});

    bool canSelectTags() const { return canSelectTags_; }
    void setCanSelectTags(bool on) { canSelectTags_ = on; }
    const ui::Color& tagStrokeColor() const { return tagStrokeColor_; }
    void setTagStrokeColor(const ui::Color& c) { tagStrokeColor_ = c; }
    const ui::Color& tagTextColor() const { return tagTextColor_; }
    void setTagTextColor(const ui::Color& c) { tagTextColor_ = c; }
    const ui::Color& tagBackgroundColor() const { return tagBackgroundColor_; }
    void setTagBackgroundColor(const ui::Color& c) { tagBackgroundColor_ = c; }
    const ui::Color& tagSelectedBackgroundColor() const { return tagSelectedBackgroundColor_; }
    void setTagSelectedBackgroundColor(const ui::Color& c) { tagSelectedBackgroundColor_ = c; }
    double tagCornerRadius() const { return tagCornerRadius_; }
    void setTagCornerRadius(double r) { tagCornerRadius_ = r; }

    const std::vector<std::string>& tags() const { return tags_; }
    void setTags(std::vector<std::string> tags) { tags_ = std::move(tags); }
    const std::vector<std::string>& selectedTags() const { return selectedTags_; }
    void setSelectedTags(std::vector<std::string> tags) { selectedTags_ = std::move(tags); }

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<WQCollectionViewTagFlowLayout>& layout() const { return layout_; }

    const SelectedBlock& selectedBlock() const { return selectedBlock_; }
    void setCompletionBlockWithSelected(SelectedBlock block) { selectedBlock_ = std::move(block); }

    // Every item's size: (screen width - 75) / 4 x 30.
    static ui::Size itemSize();
    // The colour of selected cells' border and title: the theme colour.
    static ui::Color selectedColor();

    void layoutSubviews() override;

    // CollectionViewDataSource
    long numberOfItemsInSection(ui::CollectionView&, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(
        ui::CollectionView& view, const ui::IndexPath& path) override;
    // CollectionViewDelegateFlowLayout
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                   const ui::IndexPath&) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

protected:
    void didCreate() override;

private:
    bool isSelected(const std::string& text) const;

    bool canSelectTags_ = false;
    ui::Color tagStrokeColor_;
    ui::Color tagTextColor_;
    ui::Color tagBackgroundColor_;
    ui::Color tagSelectedBackgroundColor_;
    double tagCornerRadius_ = kDefaultCornerRadius;
    std::vector<std::string> tags_;
    std::vector<std::string> selectedTags_;
    std::shared_ptr<WQCollectionViewTagFlowLayout> layout_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    SelectedBlock selectedBlock_;
};

}  // namespace widgets
