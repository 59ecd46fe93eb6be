/*
 * Lays items out in lines for a flow layout and answers rectangle and index-path queries from the
 * result. prepare() rebuilds items_, which holds each item's frame and its line's extent along the
 * scroll axis. It also rebuilds sectionStart_, the index of each section's first item, and
 * contentSize_. Both queries only read these arrays, so they reflect the data as of the last
 * prepare.
 */
#include "ui/CollectionViewFlowLayout.h"

#include <algorithm>

#include "ui/CollectionView.h"
#include "ui/CollectionViewDelegate.h"

namespace ui {

void CollectionViewFlowLayout::prepare() {
    items_.clear();
    sectionStart_.clear();
    contentSize_ = {};
    CollectionView* cv = collectionView();
    if (!cv) return;
    // Null when the delegate is not a flow-layout delegate; every value then comes from the
    // layout's properties.
    auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(cv->collectionDelegate());
    const bool vertical = direction_ == ScrollDirection::Vertical;
    const Size bounds = cv->bounds().size;
    // Work in (across, along) coordinates: across is the line direction.
    const double room = vertical ? bounds.width : bounds.height;
    // Running offset along the scroll axis; it carries over from one section to the next.
    double along = 0;
    for (long s = 0; s < cv->numberOfSections(); ++s) {
        sectionStart_.push_back(items_.size());
        EdgeInsets inset = sectionInset_;
        double lineGap = lineSpacing_;
        double itemGap = interitemSpacing_;
        if (flow) {
            if (auto v = flow->insetForSectionAtIndex(*cv, *this, s)) inset = *v;
            if (auto v = flow->minimumLineSpacingForSectionAtIndex(*cv, *this, s)) lineGap = *v;
            if (auto v = flow->minimumInteritemSpacingForSectionAtIndex(*cv, *this, s)) itemGap = *v;
        }
        const double startAcross = vertical ? inset.left : inset.top;
        const double endAcross = room - (vertical ? inset.right : inset.bottom);
        along += vertical ? inset.top : inset.left;
        const size_t first = items_.size();
        size_t lineFirst = first;
        double x = startAcross;
        double lineDepth = 0;
        // Runs once the line's depth is final. For example, items 40 and 60 tall in a line
        // starting at along 100 get y 110 and 100, and both record the line as 100 to 160.
        auto closeLine = [&] {
            // Centre shorter items in the line.
            for (size_t i = lineFirst; i < items_.size(); ++i) {
                Rect& f = items_[i].attributes.frame;
                const double depth = vertical ? f.height() : f.width();
                const double shift = (lineDepth - depth) / 2;
                if (vertical) f.origin.y = along + shift;
                else f.origin.x = along + shift;
                items_[i].lineStart = along;
                items_[i].lineEnd = along + lineDepth;
            }
        };
        const long count = cv->numberOfItemsInSection(s);
        for (long i = 0; i < count; ++i) {
            const IndexPath path{s, i};
            Size size = itemSize_;
            if (flow) {
                if (auto v = flow->sizeForItemAtIndexPath(*cv, *this, path)) size = *v;
            }
            const double across = vertical ? size.width : size.height;
            const double depth = vertical ? size.height : size.width;
            // The first item of a line is always placed, even when it overflows, which gives an
            // oversized item a line of its own. For example, with room 320, no insets, width 100
            // and gap 10, x runs 0, 110, 220, and the fourth item (330 + 100 > 320) wraps.
            if (items_.size() > lineFirst && x + across > endAcross) {
                closeLine();
                along += lineDepth + lineGap;
                lineFirst = items_.size();
                x = startAcross;
                lineDepth = 0;
            }
            Rect frame = vertical ? Rect{x, 0, size.width, size.height} : Rect{0, x, size.width, size.height};
            items_.push_back({{path, frame}, 0, 0});
            x += across + itemGap;
            lineDepth = std::max(lineDepth, depth);
        }
        if (items_.size() > lineFirst) {
            closeLine();
            // Only the last line's depth is added, with no line spacing after it; an empty section
            // adds just its insets.
            along += lineDepth;
        }
        along += vertical ? inset.bottom : inset.right;
    }
    contentSize_ = vertical ? Size{bounds.width, along} : Size{along, bounds.height};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) {
    const bool vertical = direction_ == ScrollDirection::Vertical;
    const double lo = vertical ? rect.minY() : rect.minX();
    const double hi = vertical ? rect.maxY() : rect.maxX();
    // Relies on lines ascending through items_, so lineEnd never decreases. partition_point then
    // finds the first item whose line ends past lo, and the walk stops at the first line starting
    // at or after hi.
    auto it = std::partition_point(items_.begin(), items_.end(), [lo](const Placed& p) { return p.lineEnd <= lo; });
    std::vector<CollectionViewLayoutAttributes> out;
    for (; it != items_.end() && it->lineStart < hi; ++it) {
        // An item in a touched line can still miss the rectangle across the line, so each frame is
        // tested.
        if (it->attributes.frame.intersects(rect)) out.push_back(it->attributes);
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& path) {
    // A row indexes the flat items_ from its section's first item. Any query before prepare fails
    // here because sectionStart_ is empty.
    if (path.section < 0 || path.section >= static_cast<long>(sectionStart_.size()) || path.row < 0) return std::nullopt;
    const size_t index = sectionStart_[path.section] + static_cast<size_t>(path.row);
    const size_t end = path.section + 1 < static_cast<long>(sectionStart_.size()) ? sectionStart_[path.section + 1]
                                                                                   : items_.size();
    // The bound is the next section's start, or the array's end for the last section, so a row
    // past the section's item count gives nullopt.
    if (index >= end) return std::nullopt;
    return items_[index].attributes;
}

}  // namespace ui
