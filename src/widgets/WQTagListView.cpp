/*
 * Acts as its collection view's data source and flow-layout delegate, showing tags_ as cells of
 * one fixed size and keeping the selection as a list of texts. cellForItemAtIndexPath paints each
 * cell from the colour properties and the selection. didSelectItemAtIndexPath toggles the tapped
 * text in selectedTags_, repaints only that cell's background, and then calls the selected block.
 */
#include "widgets/WQTagListView.h"

#include <algorithm>

#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "ui/Screen.h"
#include "widgets/WQTagCell.h"

namespace widgets {

// The collection view takes layout_ in its initialiser, which works because layout_ is declared,
// and so initialised, before collectionView_.
WQTagListView::WQTagListView(const ui::Rect& frame)
    : ui::View(frame),
      tagStrokeColor_(ui::Color::lightGray()),
      tagTextColor_(shell::ColorHex::hexStringToColor(kDefaultTextHex)),
      tagBackgroundColor_(ui::Color::clear()),
      tagSelectedBackgroundColor_(ui::Color::rgb(0.851, 0.851, 0.851)),
      layout_(WQCollectionViewTagFlowLayout::make()),
      collectionView_(ui::CollectionView::make(bounds(), layout_)) {
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->registerClass<WQTagCell>(WQTagCell::kReuseIdentifier);
    addSubview(collectionView_);
}

void WQTagListView::didCreate() {
    ui::View::didCreate();
    // The collection view holds only weak references back, so it does not keep alive this view,
    // which owns it.
    collectionView_->setDataSource(weakSelf<WQTagListView>());
    collectionView_->setCollectionDelegate(weakSelf<WQTagListView>());
}

ui::Size WQTagListView::itemSize() {
    // Example: a 375-wide screen gives (375 - 75) / 4 = 75, so every item is 75 x 30.
    return {(ui::Screen::main().bounds().width() - kItemWidthReduction) / 4, kItemHeight};
}

ui::Color WQTagListView::selectedColor() {
    return shell::BaseViewController::themeColor();
}

void WQTagListView::layoutSubviews() {
    // Keeps the collection view filling this view, so the tag layout wraps at this view's width.
    collectionView_->setFrame(bounds());
}

bool WQTagListView::isSelected(const std::string& text) const {
    return std::find(selectedTags_.begin(), selectedTags_.end(), text) != selectedTags_.end();
}

long WQTagListView::numberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(tags_.size());
}

std::shared_ptr<ui::CollectionViewCell> WQTagListView::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<WQTagCell>(
        view.dequeueReusableCell(WQTagCell::kReuseIdentifier, path));
    // A dequeued cell of another class gives a null cell.
    if (!cell) return nullptr;
    const long index = path.item();
    const std::string text =
        index >= 0 && index < static_cast<long>(tags_.size()) ? tags_[index] : std::string();
    // The plain background is set on every configure, so the selected background set by a tap
    // lasts only until the cell is configured again.
    cell->setBackgroundColor(tagBackgroundColor_);
    cell->layer()->setBorderColor(tagStrokeColor_);
    cell->layer()->setCornerRadius(tagCornerRadius_);
    cell->titleLabel()->setText(text);
    // Selection is matched by text, so every cell with an equal text takes the theme colour for
    // its border and title.
    if (isSelected(text)) {
        cell->layer()->setBorderColor(selectedColor());
        cell->titleLabel()->setTextColor(selectedColor());
    } else {
        cell->titleLabel()->setTextColor(tagTextColor_);
        cell->layer()->setBorderColor(shell::ColorHex::hexStringToColor(kUnselectedBorderHex));
    }
    return cell;
}

std::optional<ui::Size> WQTagListView::sizeForItemAtIndexPath(ui::CollectionView&,
                                                              ui::CollectionViewLayout&,
                                                              const ui::IndexPath&) {
    // Every item gets the same size whatever its index, and the tag layout also adopts it as its
    // item size.
    return itemSize();
}

void WQTagListView::didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) {
    const long index = path.item();
    // A tap with selection off, or on an item out of range, changes nothing but still reaches the
    // block below.
    if (canSelectTags_ && index >= 0 && index < static_cast<long>(tags_.size())) {
        const std::string text = tags_[index];
        // The cell can be null (checked below); then only selectedTags_ changes, and the look
        // follows on the next reload.
        auto cell = view.cellForItemAtIndexPath(path);
        if (isSelected(text)) {
            if (cell) cell->setBackgroundColor(tagBackgroundColor_);
            // Removes every equal entry, so duplicate texts in selectedTags_ go together.
            std::erase(selectedTags_, text);
        } else {
            if (cell) cell->setBackgroundColor(tagSelectedBackgroundColor_);
            selectedTags_.push_back(text);
        }
    }
    // Copied first: the block may replace itself.
    if (auto block = selectedBlock_) block(index);
}

}  // namespace widgets
