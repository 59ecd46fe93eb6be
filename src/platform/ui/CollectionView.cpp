/*
 * Shows data-source items as cells that a CollectionViewLayout places inside a scroll view, and
 * creates cells only for items in the visible bounds. Item counts are loaded lazily: reloadData
 * only marks them stale, and every query reloads them first. tile runs on each layout pass and
 * each scroll. It prepares the layout, recycles cells that left the bounds into the reuse pool and
 * asks the data source for cells that came into view, keeping visible_ keyed by index path.
 * Selection is one optional path: it is applied to a visible cell at once and to other cells when
 * they are tiled.
 */
#include "ui/CollectionView.h"

#include <set>

#include "foundation/Log.h"
#include "ui/LayoutRegistry.h"
#include "ui/Touch.h"

namespace ui {

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout) : ScrollView(frame) {
    setBackgroundColor(Color::black());
    setCollectionViewLayout(std::move(layout));
}

CollectionView::~CollectionView() {
    // Detaching lets the layout stop pointing at this view once the view is gone.
    if (layout_) layout_->attach(nullptr);
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    // The old layout is detached before the new one is attached, so only one layout refers to this
    // view.
    if (layout_) layout_->attach(nullptr);
    layout_ = std::move(layout);
    if (layout_) layout_->attach(this);
    setNeedsLayout();
}

void CollectionView::setCollectionDelegate(std::weak_ptr<CollectionViewDelegate> d) {
    collectionDelegate_ = d;
    // The same object also becomes the scroll view's delegate.
    setDelegate(std::move(d));
}

void CollectionView::registerLayout(const std::string& layoutName, const std::string& reuseId) {
    // The name is captured by value, and each call loads a fresh cell from the registry.
    registerFactory(reuseId, [layoutName](const std::string&) {
        return LayoutRegistry::shared().load<CollectionViewCell>(layoutName);
    });
}

void CollectionView::registerFactory(const std::string& reuseId, CellFactory factory) {
    cells_.registerFactory(reuseId, std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseId, const IndexPath& path) {
    if (!acceptsItem(path, "a cell dequeued for")) return nullptr;
    auto cell = cells_.dequeue(reuseId);
    if (!cell) {
        QV_LOG("collection: no cell registered for \"" + reuseId + "\" (item " + std::to_string(path.row) +
               " of section " + std::to_string(path.section) + ")");
    }
    return cell;
}

void CollectionView::loadCounts() {
    counts_.clear();
    auto ds = dataSource();
    const long n = ds ? std::max(0L, ds->numberOfSectionsInCollectionView(*this)) : 0;
    // Negative counts become 0, and a missing data source gives no sections.
    for (long s = 0; s < n; ++s) counts_.push_back(std::max(0L, ds->numberOfItemsInSection(*this, s)));
    // This is cleared before the selection check below, because numberOfItemsInSection would
    // otherwise call loadCounts again.
    needsReload_ = false;
    // A selection the reload removed goes with it: kept, it would name an item the collection no
    // longer has, and whatever item later comes to sit at that path would be drawn selected.
    if (selected_ && selected_->item() >= numberOfItemsInSection(selected_->section)) selected_.reset();
}

std::optional<IndexPath> CollectionView::selectedItem() {
    if (needsReload_) loadCounts();
    return selected_;
}

long CollectionView::numberOfSections() {
    if (needsReload_) loadCounts();
    return static_cast<long>(counts_.size());
}

long CollectionView::numberOfItemsInSection(long section) {
    if (needsReload_) loadCounts();
    return section >= 0 && section < static_cast<long>(counts_.size()) ? counts_[section] : 0;
}

bool CollectionView::acceptsItem(const IndexPath& p, std::string_view what) {
    const long sections = numberOfSections();
    if (p.section >= 0 && p.section < sections && p.item() >= 0 && p.item() < numberOfItemsInSection(p.section)) {
        return true;
    }
    // A path kept from before the data changed must not reach the layout's or the cells' state.
    QV_LOG("collection: " + std::string(what) + " item " + std::to_string(p.item()) + " of section " +
           std::to_string(p.section) + ", which the collection does not have (" + std::to_string(sections) +
           " sections" +
           (p.section >= 0 && p.section < sections
                ? ", " + std::to_string(numberOfItemsInSection(p.section)) + " items in that one"
                : std::string()) +
           "): refused");
    return false;
}

void CollectionView::reloadData() {
    std::vector<IndexPath> all;
    // The paths are copied first because recycle erases from visible_, which would break a loop
    // over it.
    for (const auto& [p, cell] : visible_) all.push_back(p);
    for (const auto& p : all) recycle(p);
    // Counts are not reread here; the next query or layout pass rereads them.
    needsReload_ = true;
    if (layout_) layout_->invalidateLayout();
    setNeedsLayout();
    notifyHooks(HookEvent::DidReload);
}

void CollectionView::prepareLayout() {
    if (needsReload_) loadCounts();
    if (!layout_) return;
    if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
    if (layout_->needsPrepare()) {
        layout_->prepareIfNeeded();
        // The content size is set only when the layout was actually prepared again.
        setContentSize(layout_->collectionViewContentSize());
    }
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    tile();
}

void CollectionView::contentOffsetDidChange(Point oldOffset) {
    (void)oldOffset;
    tile();
}

void CollectionView::tile() {
    if (tiling_ || !layout_) return;
    // The flag makes a nested call, made while this one runs, return at once instead of tiling
    // over a half-updated visible_.
    tiling_ = true;
    prepareLayout();
    const auto attributes = layout_->layoutAttributesForElementsInRect(bounds());
    std::set<IndexPath> want;
    for (const auto& a : attributes) want.insert(a.indexPath);
    std::vector<IndexPath> gone;
    for (const auto& [p, cell] : visible_) {
        if (!want.count(p)) gone.push_back(p);
    }
    // Departed cells reach the pool before new items are asked for, so the data source can dequeue
    // them for the newcomers.
    for (const auto& p : gone) recycle(p);
    auto ds = dataSource();
    auto d = collectionDelegate();
    for (const auto& a : attributes) {
        if (auto it = visible_.find(a.indexPath); it != visible_.end()) {
            // A cell already on screen only takes its new frame, and the data source is not asked
            // again.
            it->second->setFrame(a.frame);
            continue;
        }
        if (a.indexPath.row >= numberOfItemsInSection(a.indexPath.section)) continue;
        auto cell = ds ? ds->cellForItemAtIndexPath(*this, a.indexPath) : nullptr;
        if (!cell) {
            QV_LOG("collection: the data source gave no cell for item " + std::to_string(a.indexPath.row));
            continue;
        }
        cell->setFrame(a.frame);
        // Selection is applied when a cell appears, because selectItem only touches cells already
        // on screen.
        cell->setSelected(selected_ == a.indexPath);
        addSubview(cell);
        visible_[a.indexPath] = cell;
        if (d) d->willDisplayCell(*this, *cell, a.indexPath);
    }
    tiling_ = false;
}

void CollectionView::recycle(const IndexPath& path) {
    auto it = visible_.find(path);
    if (it == visible_.end()) return;
    auto cell = it->second;
    visible_.erase(it);
    cell->removeFromSuperview();
    cells_.recycle(cell);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path) {
    // Laying out first makes visible_ match the current bounds; a valid item that is off screen
    // still gives null.
    layoutIfNeeded();
    if (!acceptsItem(path, "the cell of")) return nullptr;
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (const auto& [p, cell] : visible_) out.push_back(cell);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    std::vector<IndexPath> out;
    for (const auto& [p, cell] : visible_) out.push_back(p);
    return out;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) {
    if (!layout_) return std::nullopt;
    prepareLayout();
    // A 1×1 query rect may return items whose frames only meet it, hence the containment check;
    // the first match wins.
    for (const auto& a : layout_->layoutAttributesForElementsInRect(Rect{p.x, p.y, 1, 1})) {
        if (a.frame.contains(p)) return a.indexPath;
    }
    return std::nullopt;
}

void CollectionView::scrollToItem(const IndexPath& path, bool animated) {
    if (!layout_) return;
    prepareLayout();
    if (!acceptsItem(path, "a scroll to")) return;
    // The layout was prepared above, so the item's attributes are current.
    if (auto a = layout_->layoutAttributesForItemAtIndexPath(path)) scrollRectToVisible(a->frame, animated);
}

void CollectionView::selectItem(std::optional<IndexPath> path) {
    if (path && !acceptsItem(*path, "a selection of")) return;
    if (selected_) {
        if (auto it = visible_.find(*selected_); it != visible_.end()) it->second->setSelected(false);
    }
    selected_ = path;
    if (path) {
        if (auto it = visible_.find(*path); it != visible_.end()) it->second->setSelected(true);
    }
}

void CollectionView::deselectItem(const IndexPath& path) {
    if (!acceptsItem(path, "a deselection of")) return;
    // This clears the selection only when the path is the selected one; otherwise nothing happens.
    if (selected_ == path) selectItem(std::nullopt);
}

void CollectionView::touchesEnded(const TouchSet& touches) {
    auto self = sharedSelf<CollectionView>();
    if (touches.empty() || !allowsSelection_) return;
    // Only the first touch in the set is hit-tested.
    auto path = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (!path) return;
    // The item is selected before the delegate hears of it, so selectedItem already returns it
    // during that call.
    selectItem(path);
    if (auto d = collectionDelegate()) d->didSelectItemAtIndexPath(*this, *path);
}

}  // namespace ui
