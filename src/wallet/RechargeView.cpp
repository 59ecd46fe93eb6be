/*
 * Builds the product tile of the recharge pop-up from a registered layout and fills it from a
 * store::Product. The layout closure creates the labels and the divider, registers them as outlets
 * and constrains them. awakeFromNib then styles the price box, hides the bonus label and adds the
 * tap recognizer. setProduct stores the product and fills the three labels. A tap forwards the
 * tile to clickAction.
 */
#include "wallet/RechargeView.h"

#include "shell/ViewFrameChange.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/TapGestureRecognizer.h"
#include "wallet/RechargeProducts.h"

namespace wallet {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraintMaker;

// The price box is a fixed 50 x 20 centred under the amount, so a longer price text is clipped by
// the rounded box.
constexpr double kPriceWidth = 50;
constexpr double kPriceHeight = 20;
// The bonus in a warm yellow, read over the pop-up's dark backdrop.
const ui::Color kBonusColor = ui::Color::rgb(1, 0.8, 0.2);

}  // namespace

std::shared_ptr<RechargeView> RechargeView::load() {
    // Registers the layout on demand, so load still builds a tile after unregisterLayout or before
    // WalletRegistration has run.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<RechargeView>();
}

void RechargeView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        // Each tile is 75 x 80. Stacked from the top, the labels take 10 + 20 (amount) + 6 + 20
        // (price) + 4 + 14 (bonus) = 74 points.
        auto tile = b.topLevel(foundation::Object::create<RechargeView>(ui::Rect{0, 0, 75, 80}));
        auto amount = ui::Label::make();
        amount->setFont(ui::Font::systemFont(14));
        auto price = ui::Label::make();
        price->setFont(ui::Font::systemFont(12));
        auto bonus = ui::Label::make();
        bonus->setFont(ui::Font::systemFont(10));
        bonus->setTextColor(kBonusColor);
        for (const auto& label : {amount, price}) label->setTextColor(ui::Color::white());
        for (const auto& label : {amount, price, bonus}) label->setTextAlignment(ui::TextAlignment::Center);
        auto line = ui::View::make();
        // The divider is white at half opacity.
        line->setBackgroundColor(ui::Color::white(1, 0.5));
        b.outletSubviews(tile, *tile, {{"QValueLabel", amount},
                                       {"priceLabel", price},
                                       {"donativeLabel", bonus},
                                       {"lineView", line}});
        LayoutConstraintMaker::make(amount, [](LayoutConstraintMaker& make) {
            make.top().equalTo(10);
            make.horizontalEdges().equalToSuperview();
            make.height().equalTo(20);
        });
        LayoutConstraintMaker::make(price, [&](LayoutConstraintMaker& make) {
            make.top().equalTo(amount, LayoutAttribute::Bottom).offset(6);
            make.centerX().equalToSuperview();
            make.width().equalTo(kPriceWidth);
            make.height().equalTo(kPriceHeight);
        });
        LayoutConstraintMaker::make(bonus, [&](LayoutConstraintMaker& make) {
            make.top().equalTo(price, LayoutAttribute::Bottom).offset(4);
            make.horizontalEdges().equalToSuperview();
            make.height().equalTo(14);
        });
        // Taken out of the maker so it can be stored as the lineViewWidth outlet. The pop-up sets
        // its constant to 0 on the last tile.
        std::shared_ptr<ui::LayoutConstraint> lineWidth;
        LayoutConstraintMaker::make(line, [&](LayoutConstraintMaker& make) {
            make.right().equalToSuperview();
            make.verticalEdges().equalToSuperview();
            lineWidth = make.width().equalTo(kLineWidth).constraint();
        });
        b.outlet(tile, "lineViewWidth", lineWidth);
    });
}

void RechargeView::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

std::string RechargeView::amountText(const std::string& localizedTitle) {
    // Cuts at the first occurrence. For example, "600Quenvox值" gives "600", a title without the
    // cut is returned whole, and an empty title stays empty.
    const auto cut = localizedTitle.find(kTitleCut);
    return cut == std::string::npos ? localizedTitle : localizedTitle.substr(0, cut);
}

RechargeView::RechargeView(const ui::Rect& frame) : ui::View(frame) {}

void RechargeView::awakeFromNib() {
    // The bonus label starts hidden; setProduct shows it only for products that have bonus text.
    if (auto bonus = donativeLabel()) bonus->setHidden(true);
    if (auto price = priceLabel()) {
        // clipsToBounds makes the label's contents follow the radius-5 corners inside the 1-point
        // white ring.
        price->layer()->setCornerRadius(kPriceCornerRadius);
        price->setClipsToBounds(true);
        price->layer()->setBorderWidth(1);
        price->layer()->setBorderColor(ui::Color::white());
    }
    // Resets the divider to 0.5, whatever the layout left there.
    if (auto width = lineViewWidth()) width->setConstant(kLineWidth);
    setUserInteractionEnabled(true);
    // The recognizer holds the tile only weakly, so the tile does not keep itself alive through
    // its own gesture. Once the tile is gone, a tap does nothing.
    addGestureRecognizer(ui::TapGestureRecognizer::make([weak = weakSelf<RechargeView>()](ui::GestureRecognizer&) {
        if (auto tile = weak.lock()) tile->click();
    }));
}

void RechargeView::setProduct(const store::Product& product) {
    product_ = product;
    if (auto amount = QValueLabel()) amount->setText(amountText(product.localizedTitle));
    // For example, a priceText of "6" shows as "¥6".
    if (auto price = priceLabel()) price->setText("¥" + RechargeProducts::priceText(product));
    if (auto bonus = donativeLabel()) {
        // With no bonus text the label is emptied and hidden, so a reused tile never keeps an
        // earlier product's bonus.
        const auto text = RechargeProducts::bonusText(product.productIdentifier);
        bonus->setText(text.value_or(""));
        bonus->setHidden(!text);
    }
}

void RechargeView::click() {
    // A copy: the action may replace itself while it runs.
    if (auto action = clickAction) action(*this);
}

}  // namespace wallet
