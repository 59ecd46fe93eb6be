/*
 * Runs the full-screen recharge. When the view loads, it asks the store for the products, builds
 * the balance header and the product table, and asks the wallet summary for the balance. Store
 * answers fill products_ in price order and reload the table. Each row's button binds a copy of
 * its product to buyProduct, which hands it to the shared PurchaseFlow with the PurchaseListener
 * made in didCreate. The listener's began block shows the waiting overlay and purchaseEnded hides
 * it. Credited-order notifications and summary answers keep the header's amount current.
 */
#include "wallet/RechargeQMoneyViewController.h"

#include <utility>

#include "api/NotificationNames.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "store/ProductsRequest.h"
#include "store/ProductsResponse.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "wallet/MoneyHeaderView.h"
#include "wallet/MyPurseViewModel.h"
#include "wallet/PurchaseFlow.h"
#include "wallet/QVQMoneyTableViewCell.h"
#include "wallet/RechargeProducts.h"

namespace wallet {

using Outcome = PurchaseListener::Outcome;

std::shared_ptr<RechargeQMoneyViewController> RechargeQMoneyViewController::initWithMoney(
    std::optional<std::string> money) {
    // The optional money text is moved in and only read by initUIView, which shows an empty amount
    // when it is absent.
    return foundation::Object::create<RechargeQMoneyViewController>(std::move(money));
}

RechargeQMoneyViewController::RechargeQMoneyViewController(std::optional<std::string> money)
    : money_(std::move(money)) {}

void RechargeQMoneyViewController::didCreate() {
    shell::BaseViewController::didCreate();
    // What this screen hears of the purchases it starts; the flow keeps it until each outcome,
    // so it holds the screen weakly.
    purchases_ = std::make_shared<PurchaseListener>();
    // Nothing else in this screen hides the overlay that began shows, so purchaseEnded must call
    // hideWaiting for every outcome kind, Deferred included.
    purchases_->began = weakly(&shell::BaseViewController::showWaiting);
    purchases_->ended = weakly(&RechargeQMoneyViewController::purchaseEnded);
}

void RechargeQMoneyViewController::teardown() {
    // Cancels an unanswered product request before the base teardown, so the store stops calling
    // back into a screen that is going away.
    if (productsRequest_) productsRequest_->cancel();
    shell::BaseViewController::teardown();
}

const std::shared_ptr<MyPurseViewModel>& RechargeQMoneyViewController::viewModel() {
    // Made and registered with registerVM only on first use; every later call, from any path,
    // returns the same model.
    if (!viewModel_) {
        viewModel_ = MyPurseViewModel::make();
        registerVM(viewModel_);
    }
    return viewModel_;
}

// --- building -----------------------------------------------------------------------------------

void RechargeQMoneyViewController::initUIView() {
    // Starts before the table exists, which is why productsRequestDidReceiveResponse checks table_
    // before reloading.
    requestProductData();
    navigationItem()->setTitle(kTitle);
    const double width = ui::Screen::main().size().width;

    header_ = MoneyHeaderView::initWithButton(false);
    header_->setFrame({0, 0, width, kHeaderHeight});
    // Without initWithMoney text, the amount stays empty until showSummary replaces it.
    header_->setTitle(kHeaderTitle, money_.value_or(""));

    table_ = ui::TableView::make(view()->bounds(), ui::TableView::Style::Plain);
    table_->setAccessibilityIdentifier("rechargeTable");
    table_->setBackgroundColor(ui::Color::clear());
    table_->setRowHeight(kRowHeight);
    table_->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    table_->setTableFooterView(ui::View::make(ui::Rect{}));
    table_->setTableHeaderView(header_);
    // Ties the cell layout to the reuse identifier that cellForRowAtIndexPath dequeues. Without
    // it, the cast there fails and rows come back as blank plain cells.
    table_->registerLayout(QVQMoneyTableViewCell::kLayoutName, QVQMoneyTableViewCell::getCellReuseIdentifier());
    // Data source, delegate and notification observer all get a weak reference, so the table and
    // the notification centre do not keep the screen alive.
    auto self = weakSelf<RechargeQMoneyViewController>();
    table_->setDataSource(self);
    table_->setTableDelegate(self);
    view()->addSubview(table_);
    ui::LayoutConstraintMaker::make(table_, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });

    // The balance follows every order the server accepts, whichever front end bought it.
    foundation::NotificationCenter::defaultCenter().addObserver(self, shell::kIapOrderCreditedNotification,
                                                                weakly(&RechargeQMoneyViewController::orderCredited));

    getInitDate();
    // The overlay shown here is hidden by requestDidFinish or requestDidFailWithError when the
    // product request ends.
    showWaiting();
}

void RechargeQMoneyViewController::viewWillAppear(bool animated) {
    shell::BaseViewController::viewWillAppear(animated);
    // Runs on every appearance. When PurchaseFlow::shared() is null, for example after
    // PurchaseFlow::stop, nothing is retried.
    if (auto flow = PurchaseFlow::shared()) flow->retryPending();
}

void RechargeQMoneyViewController::requestProductData() {
    // Replacing the request cancels the earlier one, so only the newest request answers this
    // screen.
    if (productsRequest_) productsRequest_->cancel();
    productsRequest_ = store::ProductsRequest::make(RechargeProducts::identifiers());
    productsRequest_->setDelegate(weakSelf<RechargeQMoneyViewController>());
    productsRequest_->start();
}

void RechargeQMoneyViewController::getInitDate() {
    // A failed or refused summary leaves the header as it is.
    viewModel()->getMyWalletInfoOnSuccess(weakly(&RechargeQMoneyViewController::showSummary),
                                          [](const std::optional<std::string>&) {});
}

void RechargeQMoneyViewController::showSummary() {
    // header_ stays null until initUIView builds it, so an early summary answer changes nothing.
    if (header_) header_->setTitle(kHeaderTitle, viewModel()->quenvoxAmt());
}

void RechargeQMoneyViewController::orderCredited(const foundation::Notification&) { getInitDate(); }

// --- the products -------------------------------------------------------------------------------

void RechargeQMoneyViewController::productsRequestDidReceiveResponse(store::ProductsRequest&,
                                                                     const store::ProductsResponse& response) {
    // An answer with no products empties products_ and leaves a table with no rows.
    products_ = RechargeProducts::sortedByPrice(response.products);
    if (table_) table_->reloadData();
}

void RechargeQMoneyViewController::requestDidFailWithError(store::ProductsRequest&, const store::StoreError& error) {
    QV_LOGF("请求商品失败 %@", error.text);
    // The failure toast shows before the overlay is hidden; the error text goes only to the log.
    showFailure(kProductsFailedText);
    hideWaiting();
}

void RechargeQMoneyViewController::requestDidFinish(store::ProductsRequest&) {
    QV_LOG("反馈信息结束调用");
    hideWaiting();
}

std::shared_ptr<ui::TableViewCell> RechargeQMoneyViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& path) {
    // A dequeued cell of another type fails the cast and is replaced by a blank plain cell.
    auto cell = std::dynamic_pointer_cast<QVQMoneyTableViewCell>(
        table.dequeueReusableCell(QVQMoneyTableViewCell::getCellReuseIdentifier(), path));
    if (!cell) return ui::TableViewCell::make();
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    // A row index outside products_ (negative, or past the end after products_ shrank) gets the
    // styled cell with no product set.
    if (path.row < 0 || path.row >= static_cast<long>(products_.size())) return cell;
    // Copied out of products_ before it is handed to the row's buy action.
    const store::Product product = products_[static_cast<std::size_t>(path.row)];
    cell->setCellWithProduct(product, weakly(&RechargeQMoneyViewController::buyProduct, product));
    return cell;
}

std::shared_ptr<ui::View> RechargeQMoneyViewController::viewForHeaderInSection(ui::TableView&, long) {
    // A grey strip as wide as the screen and kSectionHeaderHeight (10) points high, separating the
    // header from the rows.
    auto head = ui::View::make(ui::Rect{0, 0, ui::Screen::main().size().width, kSectionHeaderHeight});
    head->setBackgroundColor(ui::Color::groupTableViewBackground());
    return head;
}

// --- buying -------------------------------------------------------------------------------------

void RechargeQMoneyViewController::buyProduct(const store::Product& product) {
    auto flow = PurchaseFlow::shared();
    // With no shared flow the tap only logs: the listener's began never runs, so no overlay
    // appears.
    if (!flow) {
        QV_LOG("no purchase flow: nothing bought");
        return;
    }
    flow->buy(product, purchases_);
}

void RechargeQMoneyViewController::purchaseEnded(const Outcome& outcome) {
    hideWaiting();
    switch (outcome.kind) {
        // Succeeded uses the fixed text, while Failed and Crediting toast the message the outcome
        // carries.
        case Outcome::Kind::Succeeded: showSuccess(kBoughtText); break;
        case Outcome::Kind::Failed: showFailure(outcome.message); break;
        case Outcome::Kind::Crediting: showSuccess(outcome.message); break;
        case Outcome::Kind::Deferred: break;
    }
}

}  // namespace wallet
