#pragma once

#include "ui/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {

// Where a collection layout puts one item.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;

    bool operator==(const CollectionViewLayoutAttributes&) const = default;
};

}  // namespace ui
