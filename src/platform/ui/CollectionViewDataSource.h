#pragma once

#include <memory>

#include "ui/IndexPath.h"

namespace ui {

class CollectionView;
class CollectionViewCell;

// Where a collection's items come from. Sections default to one.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long numberOfItemsInSection(CollectionView&, long section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
};

}  // namespace ui
