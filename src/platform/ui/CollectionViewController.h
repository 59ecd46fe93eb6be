#pragma once

#include <memory>

#include "ui/CollectionView.h"
#include "ui/ViewController.h"

namespace ui {

// A screen whose view is its collection view (screen-sized, with the layout
// given at creation). A subclass that is a CollectionViewDataSource and/or
// CollectionViewDelegate becomes the collection's data source and delegate
// when the view loads.
class CollectionViewController : public ViewController {
    QV_VIEW_CLASS(CollectionViewController, ViewController)
public:
    explicit CollectionViewController(std::shared_ptr<CollectionViewLayout> layout);

    // Loads the view.
    std::shared_ptr<CollectionView> collectionView();
    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }

    void loadView() override;

private:
    std::shared_ptr<CollectionViewLayout> layout_;
};

}  // namespace ui
