#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/CellReusePool.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/CollectionViewLayout.h"
#include "ui/ScrollView.h"

namespace ui {

// A scrolling grid of items placed by a layout, virtualised like a table:
// cells exist only for items whose layout frame meets the visible bounds;
// cells leaving go to a reuse pool per identifier. dequeueReusableCell hands
// out a pooled cell (after prepareForReuse) or builds one from the class or
// layout registered for the identifier, and answers null (logged) for an
// identifier never registered.
//
// Layout: item counts are read and the layout prepared on the first layout
// pass, after reloadData or invalidateLayout, and when the layout asks for it
// on a bounds change (by default a width change); the content size is the
// layout's. Every method that takes an index path checks it against the item
// counts (as of the last reload) before it touches anything, and refuses one
// outside them: no effect, a null cell, one log line. A tap on an item selects
// it and calls didSelectItemAtIndexPath; selectItem in code calls nothing.
class CollectionView : public ScrollView {
    QV_VIEW_CLASS(CollectionView, ScrollView)
public:
    using CellFactory = CellReusePool<CollectionViewCell>::Factory;

    static std::shared_ptr<CollectionView> make(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout) {
        return foundation::Object::create<CollectionView>(frame, std::move(layout));
    }
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);

    void setDataSource(std::weak_ptr<CollectionViewDataSource> ds) { dataSource_ = std::move(ds); }
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setCollectionDelegate(std::weak_ptr<CollectionViewDelegate> d);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return collectionDelegate_.lock(); }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }

    // --- reuse
    // Cell must be a CollectionViewCell with a constructor Cell(const Rect& frame) (e.g.
    // `using CollectionViewCell::CollectionViewCell;`); the collection builds it with an
    // empty frame.
    template <class Cell>
    void registerClass(const std::string& reuseId) {
        static_assert(std::is_base_of_v<CollectionViewCell, Cell>, "registerClass<Cell>: Cell must derive from CollectionViewCell");
        static_assert(std::is_constructible_v<Cell, Rect>, "registerClass<Cell> needs a constructor Cell(const Rect& frame)");
        registerFactory(reuseId, [](const std::string&) {
            return std::static_pointer_cast<CollectionViewCell>(foundation::Object::create<Cell>(Rect{}));
        });
    }
    void registerLayout(const std::string& layoutName, const std::string& reuseId);
    void registerFactory(const std::string& reuseId, CellFactory factory);
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseId, const IndexPath& path);

    // --- data (counts as of the last reload)
    void reloadData();
    long numberOfSections();
    long numberOfItemsInSection(long section);

    // --- cells on screen (placing them first when needed)
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& path);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::optional<IndexPath> indexPathForItemAtPoint(Point p);
    void scrollToItem(const IndexPath& path, bool animated);

    // --- selection (single)
    void selectItem(std::optional<IndexPath> path);
    void deselectItem(const IndexPath& path);
    // The selected item as of the counts last loaded (loading them first when a reload is due:
    // a reload drops a selection it removed).
    std::optional<IndexPath> selectedItem();

    long cellsBuilt() const { return cells_.cellsBuilt(); }

    void layoutSubviews() override;
    void touchesEnded(const TouchSet& touches) override;

protected:
    void contentOffsetDidChange(Point oldOffset) override;

private:
    // Whether the item is one of the counts last loaded (loading them first when due); a
    // refusal is logged.
    bool acceptsItem(const IndexPath& path, std::string_view what);
    void loadCounts();
    void prepareLayout();
    void tile();
    void recycle(const IndexPath& path);

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    bool allowsSelection_ = true;
    CellReusePool<CollectionViewCell> cells_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    std::vector<long> counts_;
    bool needsReload_ = true;
    bool tiling_ = false;
    std::optional<IndexPath> selected_;
};

}  // namespace ui
