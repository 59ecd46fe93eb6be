#pragma once

// MyGiftViewController ("我的礼物"): the gifts the user has received, one tile per kind of gift,
// pushed by the wallet home (the registry's "MyGiftViewController").
//
// A 35-pt header (#giftHeader: the 16 x 16 picture "giftIcon" and "礼物列表") over a white grid
// (#giftGrid) of GiftCollectionViewCell tiles, ((screen width - 10) / 2) x 80, two a row, rows
// touching. The list is asked once, when the screen loads, under the waiting overlay, through
// MyGiftViewModel; an answer replaces the grid, a failure or refusal toasts its message and
// leaves it. No paging, no pull.
//
// Built in code. Main thread only.

#include <memory>
#include <string>

#include "shell/BaseViewController.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

namespace ui {
class CollectionView;
class ImageView;
class Label;
}  // namespace ui

namespace wallet {

class MyGiftViewModel;

class MyGiftViewController : public shell::BaseViewController,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate {
    QV_VIEW_CLASS(MyGiftViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "MyGiftViewController";
    static constexpr const char* kTitle = "我的礼物";
    static constexpr const char* kHeaderText = "礼物列表";
    static constexpr const char* kHeaderIcon = "giftIcon";
    static constexpr double kHeaderHeight = 35;
    static constexpr double kIconSide = 16;
    static constexpr double kMargin = 10;
    static constexpr double kItemHeight = 80;

    static std::shared_ptr<MyGiftViewController> make() { return foundation::Object::create<MyGiftViewController>(); }

    std::string className() const override { return kClassName; }

    const std::shared_ptr<MyGiftViewModel>& viewModel();
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::CollectionView>& collectionView();

    void getGift();

    void initUIView() override;
    void initViewModelBinding() override;

    long numberOfItemsInSection(ui::CollectionView&, long) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                   const ui::IndexPath& path) override;

private:
    void giftsAnswered();
    void giftsFailed(const std::optional<std::string>& msg);

    std::shared_ptr<MyGiftViewModel> viewModel_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
};

}  // namespace wallet
