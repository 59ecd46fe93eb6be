#pragma once

// RechargeAlertView: the live room's recharge pop-up, a strip (screen width x 170) the room
// presents as a bottom sheet from its gift panel: the title "充值", one RechargeView tile per
// store product in price order between two white lines, and below them the prepaid balance
// and the "充值" button. The registration function makes it the room's live::RechargePopUp.
//
// Made with initWithFrame, it asks the store for the products (RechargeProducts) and the
// wallet summary for the balance label by itself. Until a product answer holds a product it
// shows "正在加载，请稍侯……" (for good when the store fails or answers none). A tile's tap
// moves the red border to it; "充值" buys the bordered tile's product through the PurchaseFlow
// (no tile: the toast "请先选择商品", ToastView's default time and place), and further taps
// add nothing until that purchase's outcome.
//
// beginBuy(begin, success, failure): the owner's blocks. `begin` runs once per purchase (the
// store's first purchasing update); `success` when the payment went through (the server
// accepted the order, or it is still going up); `failure` for every other end, a deferred one
// included. The flow holds them until the outcome, so a
// pop-up closed mid-purchase still gives its owner the outcome. Every order the server accepts
// refreshes the balance label.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "shell/RechargeSeam.h"
#include "store/Product.h"
#include "store/ProductsRequestDelegate.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "wallet/PurchaseListener.h"

namespace foundation {
class Notification;
}

namespace store {
class ProductsRequest;
}

namespace wallet {

class MyPurseViewModel;
class RechargeView;

class RechargeAlertView : public live::RechargePopUp, public store::ProductsRequestDelegate {
    QV_VIEW_CLASS(RechargeAlertView, live::RechargePopUp)

public:
    static constexpr const char* kTitle = "充值";
    static constexpr const char* kWaitText = "正在加载，请稍侯……";
    static constexpr const char* kNoTileText = "请先选择商品";
    static constexpr const char* kIconName = "Q码-钱包";
    static constexpr double kBandHeight = 45;
    static constexpr double kFontSize = 15;
    static constexpr double kTilesPerRow = 5;

    static std::shared_ptr<RechargeAlertView> initWithFrame(const ui::Rect& frame);
    explicit RechargeAlertView(const ui::Rect& frame);

    void beginBuy(Block begin, Block success, Block failure) override;

    const std::vector<store::Product>& products() const { return products_; }
    const std::shared_ptr<MyPurseViewModel>& purseModel();
    const std::shared_ptr<RechargeView>& currentRechargeView() const { return currentRechargeView_; }
    const std::shared_ptr<ui::Label>& currentGoldLabel() const { return currentGoldLabel_; }
    // Null once the products came.
    const std::shared_ptr<ui::Label>& waitLabel() const { return waitLabel_; }
    const std::shared_ptr<ui::Button>& rechargeButton() const { return rechargeButton_; }
    // The tiles, in price order.
    std::vector<std::shared_ptr<RechargeView>> tiles() const;

    void requestProductData();
    void getAllGoldCount();
    void rechargeAction();
    void buyProduct(const store::Product& product);

    void productsRequestDidReceiveResponse(store::ProductsRequest& request,
                                           const store::ProductsResponse& response) override;
    void requestDidFailWithError(store::ProductsRequest& request, const store::StoreError& error) override;
    void requestDidFinish(store::ProductsRequest& request) override;

    void drawRect(const ui::Rect& rect) override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    void setUpUI();
    void addAllProducts();
    void select(RechargeView& tile);
    void showBalance();
    void orderCredited(const foundation::Notification& notification);

    std::vector<store::Product> products_;
    std::shared_ptr<MyPurseViewModel> purseModel_;
    std::shared_ptr<RechargeView> currentRechargeView_;
    std::shared_ptr<ui::Label> currentGoldLabel_;
    std::shared_ptr<ui::Label> waitLabel_;
    std::shared_ptr<ui::Button> rechargeButton_;
    std::shared_ptr<store::ProductsRequest> productsRequest_;
    std::shared_ptr<PurchaseListener> purchases_;
};

}  // namespace wallet
