#pragma once

// RechargeView: one product's tile in the room's recharge pop-up: the amount part of the
// product's title (QValueLabel: the title up to the first "Quenvox值", the whole title without
// one), its price ("¥6") in a white-ringed box, the bonus text of the three larger products
// (donativeLabel, hidden for the others) and a divider line at its right edge whose width is
// the handle lineViewWidth (0.5; the last tile sets 0).
//
// From the interface layout "RechargeView" (load()); outlets QValueLabel, priceLabel,
// donativeLabel, lineView (each also its view's accessibility id) and lineViewWidth. A tap
// anywhere on the tile calls clickAction with the tile, when one is set.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "store/Product.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace wallet {

class RechargeView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(RechargeView, ui::View)

public:
    using ClickAction = std::function<void(RechargeView& tile)>;

    static constexpr const char* kLayoutName = "RechargeView";
    static constexpr const char* kTitleCut = "Quenvox值";
    static constexpr double kLineWidth = 0.5;
    static constexpr double kPriceCornerRadius = 5;

    // Registers the layout when needed; null only when it cannot be built.
    static std::shared_ptr<RechargeView> load();
    static void registerLayout();
    static void unregisterLayout();
    // The title up to the first "Quenvox值"; the whole title without one.
    static std::string amountText(const std::string& localizedTitle);

    explicit RechargeView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> QValueLabel() const { return outlet<ui::Label>("QValueLabel"); }
    std::shared_ptr<ui::Label> priceLabel() const { return outlet<ui::Label>("priceLabel"); }
    std::shared_ptr<ui::Label> donativeLabel() const { return outlet<ui::Label>("donativeLabel"); }
    std::shared_ptr<ui::View> lineView() const { return outlet<ui::View>("lineView"); }
    std::shared_ptr<ui::LayoutConstraint> lineViewWidth() const { return outlet<ui::LayoutConstraint>("lineViewWidth"); }

    const std::optional<store::Product>& product() const { return product_; }
    void setProduct(const store::Product& product);

    ClickAction clickAction;
    void click();

    void awakeFromNib() override;

private:
    std::optional<store::Product> product_;
};

}  // namespace wallet
