#pragma once

#include <memory>
#include <vector>

#include "foundation/ObservedProperty.h"
#include "ui/TabBar.h"

namespace shell {

class NRBPlusButton;

// The main tab bar: makes room for the registered centre button between the items and lets the
// button take touches where it stands out above the bar.
//
// Creation: the bar takes the registered centre button over (from an earlier bar, if any) and
// starts with the process-wide item width. Every layout pass, after the toolkit's:
//   item width = (bar width - centre button width) / tab count (process-wide, and
//   tabBarItemWidth); the button's centre at (width / 2, height x m) with m from the button's
//   class (else 0.5, or less for a button taller than the bar); the centre index from the class,
//   else half the (even) tab count; the item views ("UITabBarButton" subviews, sorted by x,
//   stably) take item width each, those from the centre index on moved right by the button's
//   width; the button comes to the front. All in doubles.
//
// Touches: none while hidden, not interactive or at alpha 0.01 or below. With the centre
// button: a point on it goes to it (also above the bar's top), any other point above the bar
// is not taken (it reaches the screen beneath), any other point goes to the item view holding it.
//
// Main thread only.
class NRBTabBar : public ui::TabBar {
    QV_VIEW_CLASS(NRBTabBar, ui::TabBar)

public:
    // Posted (object: the bar) whenever a bar's tabBarItemWidth changes.
    static constexpr const char* kItemWidthDidChangeNotification = "NRBTabBarItemWidthDidChangeNotification";

    static std::shared_ptr<NRBTabBar> make() { return foundation::Object::create<NRBTabBar>(); }
    NRBTabBar() = default;
    explicit NRBTabBar(const ui::Rect& frame) : ui::TabBar(frame) {}

    const std::shared_ptr<NRBPlusButton>& plusButton() const { return plusButton_; }
    // The width of one item; observers hear real changes only.
    foundation::ObservedProperty<double> tabBarItemWidth{0};
    // The item views, left to right, as the last layout pass found them.
    const std::vector<std::shared_ptr<ui::View>>& tabBarButtonArray() const { return tabBarButtonArray_; }
    // A vertical offset for item images, (bar height - first item image's height) / 4; set by
    // layout only when not zero, and not at all when the first item has a title label.
    double swappableImageViewDefaultOffset() const { return imageOffset_.get(); }
    void addSwappableImageViewDefaultOffsetObserver(std::weak_ptr<void> owner,
                                                    foundation::ObservedProperty<double>::Callback fn) {
        imageOffset_.addObserver(std::move(owner), std::move(fn));
    }

    void layoutSubviews() override;
    std::shared_ptr<ui::View> hitTest(ui::Point point) override;

protected:
    void didCreate() override;

private:
    // The registered centre button while this bar holds it (a later bar takes it over).
    std::shared_ptr<NRBPlusButton> heldPlusButton() const;
    std::vector<std::shared_ptr<ui::View>> sortedItemViews() const;
    void updateImageOffset();
    std::shared_ptr<ui::View> itemViewAt(ui::Point point) const;

    std::shared_ptr<NRBPlusButton> plusButton_;
    std::vector<std::shared_ptr<ui::View>> tabBarButtonArray_;
    foundation::ObservedProperty<double> imageOffset_{0};
};

}  // namespace shell
