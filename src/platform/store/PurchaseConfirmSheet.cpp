#include "store/PurchaseConfirmSheet.h"

#include "ui/BlockAlertView.h"

namespace store {

PurchaseConfirmSheet::PurchaseConfirmSheet(const Product& product, Choice choice) {
    // "取消" is button 0, "购买" button 1.
    alert_ = ui::BlockAlertView::make(titleText(product), std::nullopt, kCancelTitle,
                                      {kBuyTitle}, [choice = std::move(choice)](long index) {
                                          if (choice) choice(index == 1);
                                      });
}

PurchaseConfirmSheet::~PurchaseConfirmSheet() {
    close();
}

void PurchaseConfirmSheet::show() {
    alert_->show();
}

void PurchaseConfirmSheet::close() {
    alert_->dismiss();
}

bool PurchaseConfirmSheet::isShown() const {
    return alert_->isVisible();
}

std::string PurchaseConfirmSheet::priceText(const Product& product) {
    return "¥" + product.price.text();
}

std::string PurchaseConfirmSheet::titleText(const Product& product) {
    // The price on its own line: the title's last word never runs into it.
    return product.localizedTitle + "\n" + priceText(product);
}

}  // namespace store
