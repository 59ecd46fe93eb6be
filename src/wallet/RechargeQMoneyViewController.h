#pragma once

// RechargeQMoneyViewController ("Q码"): the full-screen recharge of the prepaid balance, opened
// from the Mine tab's "充值" (plain make(): no balance text until the summary answers) and from
// the prepaid account (initWithMoney with its balance text).
//
// Built when its view loads: the store's products are asked for (the five of
// RechargeProducts), the header (MoneyHeaderView without button, "当前可用Q码:" and the money
// text, screen width x 120) heads a plain table of 75-pt QVQMoneyTableViewCell product rows in
// price order under a 10-pt grey section head, the wallet summary is asked for, and the waiting
// overlay shows until the product request ends. The summary's prepaid balance replaces the
// header's amount; a failed or refused summary leaves it. Every order the server accepts
// (shell::kIapOrderCreditedNotification, whoever bought it) asks for the summary again, so the
// header follows the balance.
//
// A row's button buys its product through the PurchaseFlow; further taps add nothing until that
// purchase's outcome. Its begin shows the waiting overlay; success hides it and toasts
// "购买成功", a failure hides it and toasts its text (none for an ended session), a paid one
// whose order did not go up toasts "支付成功，到账可能稍有延迟", a deferred purchase only hides
// it. A product request that fails toasts "请求内购商品失败". Each time the screen appears,
// purchases of the signed-in user that were paid but not yet credited go up again
// (PurchaseFlow::retryPending).
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/BaseViewController.h"
#include "store/Product.h"
#include "store/ProductsRequestDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "wallet/PurchaseListener.h"

namespace foundation {
class Notification;
}

namespace store {
class ProductsRequest;
}

namespace ui {
class TableView;
}

namespace wallet {

class MoneyHeaderView;
class MyPurseViewModel;

class RechargeQMoneyViewController : public shell::BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public store::ProductsRequestDelegate {
    QV_VIEW_CLASS(RechargeQMoneyViewController, shell::BaseViewController)

public:
    static constexpr const char* kClassName = "RechargeQMoneyViewController";
    static constexpr const char* kTitle = "Q码";
    static constexpr const char* kHeaderTitle = "当前可用Q码:";
    static constexpr double kHeaderHeight = 120;
    static constexpr double kRowHeight = 75;
    static constexpr double kSectionHeaderHeight = 10;
    static constexpr const char* kProductsFailedText = "请求内购商品失败";
    static constexpr const char* kBoughtText = "购买成功";

    static std::shared_ptr<RechargeQMoneyViewController> make() { return initWithMoney(std::nullopt); }
    static std::shared_ptr<RechargeQMoneyViewController> initWithMoney(std::optional<std::string> money);

    explicit RechargeQMoneyViewController(std::optional<std::string> money);

    std::string className() const override { return kClassName; }

    const std::optional<std::string>& money() const { return money_; }
    const std::vector<store::Product>& products() const { return products_; }
    const std::shared_ptr<MyPurseViewModel>& viewModel();
    const std::shared_ptr<MoneyHeaderView>& header() const { return header_; }
    const std::shared_ptr<ui::TableView>& table() const { return table_; }

    void requestProductData();
    void buyProduct(const store::Product& product);
    void getInitDate();

    void initUIView() override;
    void viewWillAppear(bool animated) override;

    // Table.
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(products_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long) override { return kSectionHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long) override;

    // The store's answer.
    void productsRequestDidReceiveResponse(store::ProductsRequest& request,
                                           const store::ProductsResponse& response) override;
    void requestDidFailWithError(store::ProductsRequest& request, const store::StoreError& error) override;
    void requestDidFinish(store::ProductsRequest& request) override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    void purchaseEnded(const PurchaseListener::Outcome& outcome);
    void showSummary();
    void orderCredited(const foundation::Notification& notification);

    std::optional<std::string> money_;
    std::vector<store::Product> products_;
    std::shared_ptr<MyPurseViewModel> viewModel_;
    std::shared_ptr<MoneyHeaderView> header_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<store::ProductsRequest> productsRequest_;
    std::shared_ptr<PurchaseListener> purchases_;
};

}  // namespace wallet
