/*
 * Builds the controller's collection view when its view loads and connects the controller to it as
 * data source and delegate. collectionView() returns null when the loaded view is not a
 * CollectionView.
 */
#include "ui/CollectionViewController.h"

#include "ui/Screen.h"

namespace ui {

CollectionViewController::CollectionViewController(std::shared_ptr<CollectionViewLayout> layout)
    : layout_(std::move(layout)) {}

std::shared_ptr<CollectionView> CollectionViewController::collectionView() {
    return std::dynamic_pointer_cast<CollectionView>(view());
}

void CollectionViewController::loadView() {
    auto cv = CollectionView::make(Screen::main().bounds(), layout_);
    cv->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    // These are cross-casts from the controller itself, so a subclass that implements neither
    // interface leaves the collection without a data source or delegate.
    auto self = sharedSelf<CollectionViewController>();
    if (auto ds = std::dynamic_pointer_cast<CollectionViewDataSource>(self)) cv->setDataSource(ds);
    if (auto d = std::dynamic_pointer_cast<CollectionViewDelegate>(self)) cv->setCollectionDelegate(d);
    setView(cv);
}

}  // namespace ui
