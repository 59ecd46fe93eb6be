/*
 * Shows the user's gifts: a header with an icon and a caption above a two-column grid, fed by a
 * view model. The view model and the collection view are both created on first access, and the
 * view model is also registered with the screen. initUIView lays out the header and the grid.
 * initViewModelBinding starts the gift request under a waiting overlay; on success the grid
 * reloads and reads its count and each gift from the view model's giftList.
 */
#include "wallet/MyGiftViewController.h"

#include "shell/CommonView.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "wallet/GiftCollectionViewCell.h"
#include "wallet/MyGiftViewModel.h"

namespace wallet {

using ui::LayoutConstraintMaker;

// Created and registered only once; every later call returns the same instance, so the request and
// the data source share one gift list.
const std::shared_ptr<MyGiftViewModel>& MyGiftViewController::viewModel() {
    if (!viewModel_) {
        viewModel_ = MyGiftViewModel::make();
        registerVM(viewModel_);
    }
    return viewModel_;
}

const std::shared_ptr<ui::CollectionView>& MyGiftViewController::collectionView() {
    if (!collectionView_) {
        auto layout = ui::CollectionViewFlowLayout::make();
        layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Vertical);
        // Two tiles a row with the layout's 10-pt spacing between them; rows touch.
        layout->setItemSize({(ui::Screen::main().size().width - 10) / 2, kItemHeight});
        layout->setMinimumLineSpacing(0);
        collectionView_ = ui::CollectionView::make(ui::Rect{}, layout);
        collectionView_->setAccessibilityIdentifier("giftGrid");
        collectionView_->setBackgroundColor(ui::Color::white());
        // The grid receives this screen through weakSelf, as both its data source and its
        // delegate.
        auto self = weakSelf<MyGiftViewController>();
        collectionView_->setDataSource(self);
        collectionView_->setCollectionDelegate(self);
        // The tile layout is registered under the reuse identifier before any dequeue, so
        // cellForItemAtIndexPath can get GiftCollectionViewCell instances.
        collectionView_->registerLayout(GiftCollectionViewCell::kLayoutName,
                                        GiftCollectionViewCell::cellReuseIdentifier());
    }
    return collectionView_;
}

void MyGiftViewController::initUIView() {
    navigationItem()->setTitle(kTitle);

    headerView_ = ui::View::make();
    headerView_->setAccessibilityIdentifier("giftHeader");
    view()->addSubview(headerView_);
    // The header spans the top of the view at the fixed kHeaderHeight; the grid is placed from its
    // bottom edge.
    LayoutConstraintMaker::make(headerView_, [](LayoutConstraintMaker& make) {
        make.top().equalToSuperview();
        make.horizontalEdges().equalToSuperview();
        make.height().equalTo(kHeaderHeight);
    });
    auto icon = ui::ImageView::make();
    icon->setImage(ui::Image::named(kHeaderIcon));
    headerView_->addSubview(icon);
    LayoutConstraintMaker::make(icon, [](LayoutConstraintMaker& make) {
        make.left().equalTo(kMargin);
        make.centerY().equalToSuperview();
        make.size().equalTo(kIconSide);
    });
    // Only the caption's left edge and vertical centre are set, so its width follows its text.
    auto caption = shell::CommonView::makeLabelFont(15, ui::Color::black(), ui::TextAlignment::Left);
    caption->setText(kHeaderText);
    headerView_->addSubview(caption);
    LayoutConstraintMaker::make(caption, [&](LayoutConstraintMaker& make) {
        make.left().equalTo(icon, ui::LayoutAttribute::Right).offset(kMargin);
        make.centerY().equalToSuperview();
    });

    // Going through the accessor creates the grid here if nothing has asked for it earlier.
    const auto& grid = collectionView();
    view()->addSubview(grid);
    LayoutConstraintMaker::make(grid, [&](LayoutConstraintMaker& make) {
        // The grid starts at the header's bottom with no gap and fills the rest of the view's
        // width and height.
        make.below(headerView_, 0);
        make.horizontalEdges().equalToSuperview();
        make.bottom().equalToSuperview();
    });
}

// The gifts are requested once, during binding; nothing else in this file requests them again.
void MyGiftViewController::initViewModelBinding() { getGift(); }

void MyGiftViewController::getGift() {
    showWaiting();
    viewModel()->getMyGiftOnSuccess(weakly(&MyGiftViewController::giftsAnswered),
                                    weakly(&MyGiftViewController::giftsFailed));
}

void MyGiftViewController::giftsAnswered() {
    hideWaiting();
    // Checks the member instead of the accessor, so an answer that arrives before the grid exists
    // does not create it.
    if (collectionView_) collectionView_->reloadData();
}

void MyGiftViewController::giftsFailed(const std::optional<std::string>& msg) {
    // Both answer paths hide the overlay that getGift showed; a failure only shows its message.
    hideWaiting();
    showFailure(msg);
}

long MyGiftViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    // giftList is read on each call, so the count matches the list the view model holds when the
    // grid reloads.
    return static_cast<long>(viewModel()->giftList().size());
}

std::shared_ptr<ui::CollectionViewCell> MyGiftViewController::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                                     const ui::IndexPath& path) {
    auto cell = collection.dequeueReusableCell(GiftCollectionViewCell::cellReuseIdentifier(), path);
    auto tile = std::dynamic_pointer_cast<GiftCollectionViewCell>(cell);
    const auto& gifts = viewModel()->giftList();
    // A cell of another type, or an index outside the list, is returned unconfigured rather than
    // indexing past the end.
    if (tile && path.item() >= 0 && path.item() < static_cast<long>(gifts.size())) {
        tile->configureCellWithGift(gifts[static_cast<std::size_t>(path.item())]);
    }
    // A null dequeue still yields an empty cell with a zero frame, so the collection never
    // receives null.
    return cell ? cell : foundation::Object::create<ui::CollectionViewCell>(ui::Rect{});
}

}  // namespace wallet
