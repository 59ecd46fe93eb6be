/*
 * Declares the callbacks a collection's delegate may implement. Each has an empty or nullopt
 * default, so a subclass overrides only the ones it needs. The flow-layout variant lets the
 * delegate supply an item's size, or a section's inset and spacings. A nullopt answer falls back
 * to the layout's own property.
 */
#pragma once

#include <optional>

#include "ui/Geometry.h"
#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {

class CollectionView;
class CollectionViewCell;
class CollectionViewLayout;

// A collection's delegate; every callback is optional.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
};

// What a flow layout asks its collection's delegate; nullopt: the layout's
// own value.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // Asked once per item on every prepare of a flow layout; a value replaces itemSize for that
    // index path only.
    virtual std::optional<Size> sizeForItemAtIndexPath(CollectionView&, CollectionViewLayout&, const IndexPath&) {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, CollectionViewLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewLayout&, long) {
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewLayout&, long) {
        return std::nullopt;
    }
};

}  // namespace ui
