#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/View.h"

namespace ui {

class Image;
class TabBarButton;
class TabBarItem;

// The bar of a tab container, 49 points high at the bottom of the container.
// Subview 0 is the bar's background view; the Appearance registry's extra
// background view (when set) goes to index 1, once per bar; the item views
// ("UITabBarButton") follow, one per item. The base layout gives every item
// view an equal share of the width, left to right; a subclass re-spaces them
// after calling the base layoutSubviews.
class TabBar : public View {
    QV_VIEW_CLASS(TabBar, View)

public:
    static constexpr double kHeight = 49;
    using TapHandler = std::function<void(size_t index)>;

    static std::shared_ptr<TabBar> make() { return foundation::Object::create<TabBar>(); }
    // Full screen width at the bottom of the main screen.
    TabBar();
    explicit TabBar(const Rect& frame);

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    std::shared_ptr<TabBarItem> selectedItem() const;
    void setSelectedIndex(std::optional<size_t> index);
    const std::vector<std::shared_ptr<TabBarButton>>& itemViews() const { return buttons_; }

    // --- look
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> c) { barTintColor_ = c; }
    const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image) { backgroundImage_ = std::move(image); }
    const std::shared_ptr<Image>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<Image> image) { shadowImage_ = std::move(image); }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on) { translucent_ = on; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    // Applies the Appearance registry; idempotent (the extra background view
    // is added once).
    void applyAppearance();

    // Toolkit: the container hears item taps here.
    void setTapHandler(TapHandler fn) { tapHandler_ = std::move(fn); }
    const TapHandler& tapHandler() const { return tapHandler_; }
    void itemViewTapped(const TabBarButton& button);

    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<TabBarButton>> buttons_;
    std::optional<size_t> selected_;
    std::optional<Color> barTintColor_;
    std::shared_ptr<Image> backgroundImage_;
    std::shared_ptr<Image> shadowImage_;
    bool translucent_ = true;
    std::shared_ptr<View> backgroundView_;
    std::weak_ptr<View> extraBackground_;
    bool appearanceApplied_ = false;
    TapHandler tapHandler_;
};

}  // namespace ui
