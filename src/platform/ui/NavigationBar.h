#pragma once

#include <map>
#include <memory>
#include <optional>

#include "ui/AttributedString.h"
#include "ui/View.h"

namespace ui {

class Image;
class NavigationItem;

// The bar of a navigation container: one per container, showing the top
// screen's navigation item (and the one below as the back item). Its look is
// kept and readable: background images per metrics, shadow image, tint and
// bar tint, title attributes, style and translucency. New bars start from the
// Appearance registry. It sits under the 20-point status bar, 44 points high
// unless set otherwise.
class NavigationBar : public View {
    QV_VIEW_CLASS(NavigationBar, View)

public:
    enum class BarStyle { Default, Black };
    enum class BarMetrics { Default, Compact };
    static constexpr double kDefaultHeight = 44;
    static constexpr double kStatusBarHeight = 20;

    static std::shared_ptr<NavigationBar> make();
    explicit NavigationBar(const Rect& frame);

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on) { translucent_ = on; }
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> c) { barTintColor_ = c; }
    std::shared_ptr<Image> backgroundImage(BarMetrics metrics = BarMetrics::Default) const;
    void setBackgroundImage(std::shared_ptr<Image> image, BarMetrics metrics = BarMetrics::Default);
    const std::shared_ptr<Image>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<Image> image) { shadowImage_ = std::move(image); }
    const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(TextAttributes attributes) { titleTextAttributes_ = std::move(attributes); }

    // The bar's height (the frame's height).
    double height() const { return frame().height(); }

    // Set by the container: the top screen's item and the one below.
    const std::shared_ptr<NavigationItem>& topItem() const { return topItem_; }
    const std::shared_ptr<NavigationItem>& backItem() const { return backItem_; }
    void setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> back);

    // The top item's title.
    std::string displayedText() const override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    std::optional<Color> barTintColor_;
    std::map<BarMetrics, std::shared_ptr<Image>> backgroundImages_;
    std::shared_ptr<Image> shadowImage_;
    TextAttributes titleTextAttributes_;
    std::shared_ptr<NavigationItem> topItem_;
    std::shared_ptr<NavigationItem> backItem_;
};

}  // namespace ui
