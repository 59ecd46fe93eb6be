#pragma once

#include <functional>
#include <memory>
#include <string>

#include "store/Product.h"

namespace ui {
class BlockAlertView;
}

namespace store {

// The store's own confirmation of a purchase, in the language of the phone (Chinese): a heading
// that reads as the product's title and then its price, each on a line of its own, and "取消" /
// "购买", over everything in the key window (a toolkit alert, so tests find and tap it like any
// other). A tap closes the sheet and then reports the choice; close() takes it away without a
// choice.
class PurchaseConfirmSheet {
public:
    using Choice = std::function<void(bool buy)>;
    static constexpr const char* kBuyTitle = "购买";
    static constexpr const char* kCancelTitle = "取消";

    PurchaseConfirmSheet(const Product& product, Choice choice);
    ~PurchaseConfirmSheet();
    PurchaseConfirmSheet(const PurchaseConfirmSheet&) = delete;
    PurchaseConfirmSheet& operator=(const PurchaseConfirmSheet&) = delete;

    void show();
    void close();
    bool isShown() const;

    // The price as the sheet shows it: "¥6", "¥0.99".
    static std::string priceText(const Product& product);
    // The sheet's heading: "980Q码Quenvox值\n¥98".
    static std::string titleText(const Product& product);

private:
    std::shared_ptr<ui::BlockAlertView> alert_;
};

}  // namespace store
