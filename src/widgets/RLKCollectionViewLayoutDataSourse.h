#pragma once

#include <optional>

#include "ui/Geometry.h"

namespace widgets {

class RLKCollectionViewLayout;

// What the waterfall layout asks: each item's height, and optionally the columns, the gaps and
// the insets (nullopt: the layout's default). Answers must not change during one preparation.
class RLKCollectionViewLayoutDataSourse {
public:
    virtual ~RLKCollectionViewLayoutDataSourse() = default;
    virtual double heightForItemAtIndex(RLKCollectionViewLayout& layout, unsigned long index, double itemWidth) = 0;
    // Cut toward zero to a whole number; default 3.
    virtual std::optional<double> columnCountInLayout(RLKCollectionViewLayout& /*layout*/) { return std::nullopt; }
    // Horizontal gap between columns; default 10.
    virtual std::optional<double> columnMarginInLayout(RLKCollectionViewLayout& /*layout*/) { return std::nullopt; }
    // Vertical gap between the items of one column; default 10.
    virtual std::optional<double> rowMarginInLayout(RLKCollectionViewLayout& /*layout*/) { return std::nullopt; }
    // Content insets; default all zero.
    virtual std::optional<ui::EdgeInsets> edgeInsetsInLayout(RLKCollectionViewLayout& /*layout*/) {
        return std::nullopt;
    }
};

}  // namespace widgets
