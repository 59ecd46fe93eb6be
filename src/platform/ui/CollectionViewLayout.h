#pragma once

#include <optional>
#include <vector>

#include "foundation/Object.h"
#include "ui/CollectionViewLayoutAttributes.h"

namespace ui {

class CollectionView;

// Places a collection view's items. The collection view calls prepare()
// before its first layout and after every invalidation (invalidateLayout, a
// reload, or a bounds change the layout asks for), then asks for the content
// size and for the attributes of its visible rectangle; tests may ask the
// same questions without any cell being built.
class CollectionViewLayout : public foundation::Object {
public:
    CollectionView* collectionView() const { return collectionView_; }

    virtual void prepare() {}
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) {
        (void)rect;
        return {};
    }
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) {
        (void)path;
        return std::nullopt;
    }
    virtual Size collectionViewContentSize() { return {}; }
    // By default a change of width invalidates the layout, a change of
    // height or origin (scrolling) does not.
    virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds);
    // The next layout pass of the collection view prepares again.
    void invalidateLayout();

    bool needsPrepare() const { return needsPrepare_; }
    int prepareCount() const { return prepareCount_; }

    // Toolkit: the collection view attaches itself and prepares through this.
    void attach(CollectionView* view);
    void prepareIfNeeded();

protected:
    CollectionViewLayout() = default;

private:
    CollectionView* collectionView_ = nullptr;
    bool needsPrepare_ = true;
    int prepareCount_ = 0;
    double preparedWidth_ = -1;
};

}  // namespace ui
