#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/CollectionViewLayout.h"
#include "widgets/PreparedItems.h"
#include "widgets/RLKCollectionViewLayoutDataSourse.h"

namespace widgets {

// A waterfall layout: items of equal width in columns, each put at the bottom of the currently
// shortest column (the lowest column index on ties), the row margin below the item above it.
// Only section 0 is laid out.
//
// Item width = (collection width - left inset - right inset - (columns - 1) x column margin) /
// columns. A column count below 1, or not finite, counts as 1. The content is 0 wide and as
// high as the tallest column plus the bottom inset plus the top inset again (the columns start
// at the top inset already), as the screens built on it expect.
//
// Every preparation asks the data source afresh; the attributes of a rectangle or of one item
// are answered from the last preparation. The data source is held weakly.
class RLKCollectionViewLayout : public ui::CollectionViewLayout {
public:
    static constexpr double kDefaultColumnCount = 3;
    static constexpr double kDefaultColumnMargin = 10;
    static constexpr double kDefaultRowMargin = 10;

    static std::shared_ptr<RLKCollectionViewLayout> make() {
        return foundation::Object::create<RLKCollectionViewLayout>();
    }
    RLKCollectionViewLayout() = default;

    std::shared_ptr<RLKCollectionViewLayoutDataSourse> dataSourse() const { return dataSourse_.lock(); }
    void setDataSourse(std::weak_ptr<RLKCollectionViewLayoutDataSourse> dataSourse);

    const std::vector<ui::CollectionViewLayoutAttributes>& attrsArray() const { return attrsArray_.all(); }
    const std::vector<double>& columnHeights() const { return columnHeights_; }
    double contentHeight() const { return contentHeight_; }

    void prepare() override;
    // The prepared attributes that meet `rect`, in item order.
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const ui::Rect& rect) override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const ui::IndexPath& path) override;
    ui::Size collectionViewContentSize() override;

private:
    struct Metrics {
        long columns = 1;
        double columnMargin = kDefaultColumnMargin;
        double rowMargin = kDefaultRowMargin;
        ui::EdgeInsets insets;
    };
    Metrics readMetrics();
    ui::CollectionViewLayoutAttributes placeItem(long index, const Metrics& metrics);

    std::weak_ptr<RLKCollectionViewLayoutDataSourse> dataSourse_;
    PreparedItems attrsArray_;
    std::vector<double> columnHeights_;
    double contentHeight_ = 0;
    ui::EdgeInsets preparedInsets_;
};

}  // namespace widgets
