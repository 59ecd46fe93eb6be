#include "store/PurchaseConfirmSheet.h"

#include "ui/BlockAlertView.h"

namespace store {

PurchaseConfirmSheet::PurchaseConfirmSheet(const Product& product, Choice choice) {
    // Cancel is button 0, Buy button 1.
    alert_ = ui::BlockAlertView::make(product.localizedTitle, priceText(product), kCancelTitle,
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

}  // namespace store
