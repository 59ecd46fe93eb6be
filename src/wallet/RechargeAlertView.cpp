/*
 * A recharge pop-up that lists the store's recharge products as tiles, shows the wallet balance
 * and buys the selected tile's product through the shared PurchaseFlow. didCreate makes the
 * purchase listener, starts the product request, builds the fixed parts of the view, loads the
 * balance and subscribes to credited-order notifications, which load the balance again. Products
 * arrive through the request's delegate callbacks: a non-empty list replaces the waiting label
 * with one tile per product, tapping a tile selects it, and the pay button buys it. beginBuy
 * stores the caller's blocks on the listener handed to the flow, so purchase outcomes reach those
 * blocks. Most callbacks hold the view weakly.
 */
#include "wallet/RechargeAlertView.h"

#include <utility>

#include "api/NotificationNames.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "shell/BaseViewController.h"
#include "shell/ViewFrameChange.h"
#include "store/ProductsRequest.h"
#include "store/ProductsResponse.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/ToastView.h"
#include "wallet/MyPurseViewModel.h"
#include "wallet/PurchaseFlow.h"
#include "wallet/RechargeProducts.h"
#include "wallet/RechargeView.h"
#include "widgets/VJQuartz.h"

namespace wallet {

namespace {

using Frame = shell::ViewFrameChange;
using Outcome = PurchaseListener::Outcome;

constexpr double kIconSide = 20;
constexpr double kIconLeft = 10;
constexpr double kIconCentreFromBottom = 22;
constexpr double kLabelGap = 5;
constexpr double kLabelHeight = 20;
constexpr double kLabelFontSize = 12;
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 30;
constexpr double kButtonRight = 15;
constexpr double kAlertButtonCornerRadius = 5;

std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, double fontSize, ui::TextAlignment alignment) {
    auto label = ui::Label::make(frame);
    label->setTextColor(ui::Color::white());
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

std::shared_ptr<RechargeAlertView> RechargeAlertView::initWithFrame(const ui::Rect& frame) {
    return foundation::Object::create<RechargeAlertView>(frame);
}

RechargeAlertView::RechargeAlertView(const ui::Rect& frame) : live::RechargePopUp(frame) {}

void RechargeAlertView::didCreate() {
    live::RechargePopUp::didCreate();
    // beginBuy writes to purchases_ without a check, so it must not be called before didCreate has
    // made it.
    purchases_ = std::make_shared<PurchaseListener>();
    requestProductData();
    setUpUI();
    getAllGoldCount();
    // The balance follows every order the server accepts, whichever front end bought it.
    foundation::NotificationCenter::defaultCenter().addObserver(weakSelf<RechargeAlertView>(),
                                                                shell::kIapOrderCreditedNotification,
                                                                weakly(&RechargeAlertView::orderCredited));
}

void RechargeAlertView::orderCredited(const foundation::Notification&) { getAllGoldCount(); }

void RechargeAlertView::teardown() {
    // Cancelling the pending product request keeps its delegate callbacks from arriving after
    // teardown.
    if (productsRequest_) productsRequest_->cancel();
    live::RechargePopUp::teardown();
}

void RechargeAlertView::beginBuy(Block begin, Block success, Block failure) {
    // The flow keeps these until the outcome of a purchase, also after the pop-up has gone.
    purchases_->began = std::move(begin);
    // The flow keeps running the shared listener, so outcomes still reach these blocks after the
    // pop-up has gone.
    purchases_->ended = [success = std::move(success), failure = std::move(failure)](const Outcome& outcome) {
        // A paid order that is still going up is the payment's success ("支付成功").
        const bool paid = outcome.kind == Outcome::Kind::Succeeded || outcome.kind == Outcome::Kind::Crediting;
        // Succeeded and Crediting run the success block; every other kind runs the failure block,
        // and an empty block is skipped.
        const Block& block = paid ? success : failure;
        if (block) block();
    };
}

const std::shared_ptr<MyPurseViewModel>& RechargeAlertView::purseModel() {
    // Made once and shared by the balance request and the balance label.
    if (!purseModel_) purseModel_ = MyPurseViewModel::make();
    return purseModel_;
}

// --- building -----------------------------------------------------------------------------------

void RechargeAlertView::setUpUI() {
    const double w = Frame::width(*this);
    const double h = Frame::height(*this);
    // Grey level 0 at alpha 0.4, so the content behind shows through.
    setBackgroundColor(ui::Color::white(0, 0.4));

    // The title fills the top band, above the upper line that drawRect draws.
    auto title = whiteLabel({0, 0, w, kBandHeight}, kFontSize, ui::TextAlignment::Center);
    title->setText(kTitle);
    title->setAccessibilityIdentifier("rechargeTitle");
    addSubview(title);

    waitLabel_ = whiteLabel({0, 0, w, kBandHeight}, kFontSize, ui::TextAlignment::Center);
    waitLabel_->setText(kWaitText);
    waitLabel_->setAccessibilityIdentifier("waitLabel");
    // The waiting label sits in the vertical middle until the first non-empty product list removes
    // it.
    Frame::setCenterY(*waitLabel_, h / 2);
    addSubview(waitLabel_);

    auto icon = ui::ImageView::make(ui::Rect{kIconLeft, 0, kIconSide, kIconSide});
    icon->setImage(ui::Image::named(kIconName));
    // The icon is centred 22 pt above the bottom edge, in the lower band.
    Frame::setCenterY(*icon, h - kIconCentreFromBottom);
    addSubview(icon);

    // The label starts 5 pt right of the icon, x = 10 + 20 + 5 = 35; on a 375 pt wide view it is
    // 175 pt wide.
    currentGoldLabel_ = whiteLabel({Frame::right(*icon) + kLabelGap, 0, w - 200, kLabelHeight}, kLabelFontSize,
                                   ui::TextAlignment::Left);
    currentGoldLabel_->setText("");
    currentGoldLabel_->setAccessibilityIdentifier("currentGoldLabel");
    Frame::setCenterY(*currentGoldLabel_, Frame::centerY(*icon));
    addSubview(currentGoldLabel_);

    rechargeButton_ = ui::Button::make(ui::Button::Type::Custom);
    // On a 375 pt wide view the button starts at x 375 - 15 - 60 = 300.
    rechargeButton_->setFrame({w - kButtonRight - kButtonWidth, 0, kButtonWidth, kButtonHeight});
    rechargeButton_->setBackgroundColor(shell::BaseViewController::themeColor());
    rechargeButton_->setTitle(kTitle, ui::ControlState::Normal);
    rechargeButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    rechargeButton_->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    rechargeButton_->layer()->setCornerRadius(kAlertButtonCornerRadius);
    rechargeButton_->setClipsToBounds(true);
    rechargeButton_->layer()->setBorderWidth(0);
    rechargeButton_->setAccessibilityIdentifier("payButton");
    // The button is centred on the label, which is centred on the icon, so the bottom row shares
    // one centre line.
    Frame::setCenterY(*rechargeButton_, Frame::centerY(*currentGoldLabel_));
    rechargeButton_->addTarget(sharedSelf<RechargeAlertView>(), &RechargeAlertView::rechargeAction,
                               ui::ControlEvent::TouchUpInside);
    addSubview(rechargeButton_);
    // Asks for a redraw so drawRect adds the band lines.
    setNeedsDisplay();
}

void RechargeAlertView::drawRect(const ui::Rect& rect) {
    live::RechargePopUp::drawRect(rect);
    auto* context = ui::GraphicsContext::current();
    // Without a context only the base class's drawing happens.
    if (!context) return;
    const double w = bounds().width();
    const double h = bounds().height();
    // Saving and restoring the state keeps the white 1 pt stroke out of other drawing.
    context->saveState();
    context->setStrokeColor(ui::Color::white());
    context->setLineWidth(1);
    // One line kBandHeight below the top and one kBandHeight above the bottom separate the tiles
    // from the title and from the balance row.
    widgets::VJQuartz::drawLineFrom({0, kBandHeight}, {w, kBandHeight});
    widgets::VJQuartz::drawLineFrom({0, h - kBandHeight}, {w, h - kBandHeight});
    context->restoreState();
}

void RechargeAlertView::getAllGoldCount() {
    // A failed or refused summary leaves the label as it is.
    purseModel()->getMyWalletInfoOnSuccess(weakly(&RechargeAlertView::showBalance),
                                           [](const std::optional<std::string>&) {});
}

void RechargeAlertView::showBalance() { currentGoldLabel_->setText(purseModel()->quenvoxAmt()); }

// --- the products -------------------------------------------------------------------------------

void RechargeAlertView::requestProductData() {
    productsRequest_ = store::ProductsRequest::make(RechargeProducts::identifiers());
    productsRequest_->setDelegate(weakSelf<RechargeAlertView>());
    productsRequest_->start();
}

void RechargeAlertView::productsRequestDidReceiveResponse(store::ProductsRequest&,
                                                          const store::ProductsResponse& response) {
    // The products are sorted by price; an empty list leaves the waiting label and any existing
    // tiles as they were.
    products_ = RechargeProducts::sortedByPrice(response.products);
    if (products_.empty()) return;
    if (waitLabel_) {
        waitLabel_->removeFromSuperview();
        // Clearing the pointer stops a later response from trying to remove the label again.
        waitLabel_.reset();
    }
    addAllProducts();
}

void RechargeAlertView::requestDidFailWithError(store::ProductsRequest&, const store::StoreError& error) {
    QV_LOGF("请求商品失败 %@", error.text);
}

void RechargeAlertView::requestDidFinish(store::ProductsRequest&) { QV_LOG("反馈信息结束调用"); }

void RechargeAlertView::addAllProducts() {
    // Old tiles and the selection are dropped, so a repeated response rebuilds the row from
    // scratch.
    for (const auto& tile : tiles()) tile->removeFromSuperview();
    currentRechargeView_.reset();
    const double w = Frame::width(*this);
    const double h = Frame::height(*this);
    // Tiles are placed left to right by index without wrapping; with w = 300 and three per row,
    // tile 2 sits at x 200.
    const double tileWidth = w / kTilesPerRow;
    std::shared_ptr<RechargeView> last;
    for (std::size_t i = 0; i < products_.size(); ++i) {
        auto tile = RechargeView::load();
        // A tile that fails to load is skipped but its index still counts, which leaves its slot
        // empty.
        if (!tile) continue;
        // The tile's height fills the space between the two bands.
        tile->setFrame({static_cast<double>(i) * tileWidth, kBandHeight, tileWidth, h - 2 * kBandHeight});
        tile->setAccessibilityIdentifier("rechargeTile" + std::to_string(i));
        addSubview(tile);
        tile->setProduct(products_[i]);
        tile->clickAction = weakly(&RechargeAlertView::select);
        last = tile;
    }
    if (last) {
        // Setting the last tile's divider width to 0 removes the line after the final tile.
        if (auto width = last->lineViewWidth()) width->setConstant(0);
    }
}

std::vector<std::shared_ptr<RechargeView>> RechargeAlertView::tiles() const {
    std::vector<std::shared_ptr<RechargeView>> found;
    // The tiles are found by type among the subviews, so the list always matches what is on
    // screen.
    for (const auto& sub : subviews()) {
        if (auto tile = std::dynamic_pointer_cast<RechargeView>(sub)) found.push_back(tile);
    }
    return found;
}

void RechargeAlertView::select(RechargeView& tile) {
    currentRechargeView_ = tile.sharedSelf<RechargeView>();
    // Every border is cleared first, so only the tapped tile keeps the red 1 pt border.
    for (const auto& each : tiles()) {
        each->layer()->setBorderWidth(0);
        each->layer()->setCornerRadius(0);
        each->setClipsToBounds(true);
    }
    tile.layer()->setBorderWidth(1);
    tile.layer()->setBorderColor(ui::Color::red());
    tile.layer()->setCornerRadius(0);
}

// --- buying -------------------------------------------------------------------------------------

void RechargeAlertView::rechargeAction() {
    // With no selection, or a selected tile without a product, the user only sees the kNoTileText
    // toast.
    if (!currentRechargeView_ || !currentRechargeView_->product()) {
        ui::ToastView::makeToast(sharedSelf<ui::View>(), kNoTileText);
        return;
    }
    buyProduct(*currentRechargeView_->product());
}

void RechargeAlertView::buyProduct(const store::Product& product) {
    auto flow = PurchaseFlow::shared();
    // Without a shared flow nothing is bought, and neither the began block nor the ended block
    // runs.
    if (!flow) {
        QV_LOG("no purchase flow: nothing bought");
        return;
    }
    // Handing over purchases_ lets the flow report this purchase to the blocks given to beginBuy.
    flow->buy(product, purchases_);
}

}  // namespace wallet
