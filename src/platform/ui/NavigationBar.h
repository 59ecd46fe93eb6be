#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/View.h"

namespace ui {

class BarButtonItem;
class Button;
class Image;
class ImageView;
class Label;
class NavigationItem;

// The bar of a navigation container: one per container, showing the top
// screen's navigation item (and the one below as the back item). Its look is
// kept and readable: background images per metrics, shadow image, tint and
// bar tint, title attributes, style and translucency. New bars start from the
// Appearance registry. It sits under the 20-point status bar, 44 points high
// unless set otherwise.
//
// What shows is real subviews, rebuilt whenever the items change (the bar
// listens to the top and back items and their bar-button items) and placed in
// its layout pass, so the renderer draws them, dumps list them and touches
// reach them through hit testing:
// - the background (behind everything, reaching up over the status bar to
//   the top of the container): the Default background image, else the bar
//   tint (else white, dark for the black style), a little see-through while
//   translucent; the shadow image (else a grey hairline) under the bar;
// - the title in the middle: the item's title view when it has one (kept at
//   its size), else a label with the title attributes (bold 17 pt, black, or
//   white on a black bar, unless the attributes say otherwise), fitted
//   between the side items;
// - the left items from kEdgeInset inwards, kItemSpacing apart; without left
//   items, and unless the top item hides it, a back button for the back item
//   ("‹" and the back item's back-bar-button title, else its title, else
//   "返回") that runs the back action (the container pops);
// - the right items from the right edge inwards (the first is rightmost).
// Bar-button items show as their custom view, or a button (title or image,
// the item's tint, else the Appearance's bar-button title colour, else the
// bar's tint) that runs the item's action on a tap.
class NavigationBar : public View {
    QV_VIEW_CLASS(NavigationBar, View)

public:
    enum class BarStyle { Default, Black };
    enum class BarMetrics { Default, Compact };
    static constexpr double kDefaultHeight = 44;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kEdgeInset = 8;
    static constexpr double kItemSpacing = 8;
    static constexpr double kTitleFontSize = 17;
    // The back button's title when the back item has none.
    static constexpr const char* kDefaultBackTitle = "返回";

    static std::shared_ptr<NavigationBar> make();
    explicit NavigationBar(const Rect& frame);
    ~NavigationBar() override;

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on);
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> c);
    std::shared_ptr<Image> backgroundImage(BarMetrics metrics = BarMetrics::Default) const;
    void setBackgroundImage(std::shared_ptr<Image> image, BarMetrics metrics = BarMetrics::Default);
    const std::shared_ptr<Image>& shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<Image> image);
    const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(TextAttributes attributes);

    // The bar's height (the frame's height).
    double height() const { return frame().height(); }

    // Set by the container: the top screen's item and the one below.
    const std::shared_ptr<NavigationItem>& topItem() const { return topItem_; }
    const std::shared_ptr<NavigationItem>& backItem() const { return backItem_; }
    void setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> back);
    // Run by a tap on the back button.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // --- the views that show the items
    const std::shared_ptr<ImageView>& backgroundView() const { return backgroundView_; }
    // Shows the title unless the top item has a title view.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // What sits in the middle now: the item's title view, else the title label (null: neither).
    std::shared_ptr<View> centerView() const;
    // Null while no back button shows.
    const std::shared_ptr<Button>& backButton() const { return backButton_; }
    // The left views in order (the back button first when it shows), and the
    // right ones from the right edge inwards.
    const std::vector<std::shared_ptr<View>>& leftViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightViews() const { return rightViews_; }
    // The view that shows `item` (its custom view or its button); null when
    // the item is not shown.
    std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;

    void layoutSubviews() override;
    void appendDebugProperties(DebugProperties& out) const override;

protected:
    void didCreate() override;

private:
    struct Shown {
        std::shared_ptr<BarButtonItem> item;
        std::shared_ptr<View> view;
        uint64_t handler = 0;
    };

    void rebuild();
    void updateLook();
    void observeItems();
    void forgetItems();
    std::shared_ptr<View> viewShowing(const std::shared_ptr<BarButtonItem>& item, std::vector<Shown>& old);
    std::optional<Color> buttonTitleColor() const;
    void styleButton(const Shown& shown) const;
    double widthOf(const Shown& shown) const;

    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    std::optional<Color> barTintColor_;
    std::map<BarMetrics, std::shared_ptr<Image>> backgroundImages_;
    std::shared_ptr<Image> shadowImage_;
    TextAttributes titleTextAttributes_;
    std::shared_ptr<NavigationItem> topItem_;
    std::shared_ptr<NavigationItem> backItem_;
    std::function<void()> backAction_;

    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> shadowView_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;  // the top item's title view while shown
    std::shared_ptr<Button> backButton_;
    std::vector<Shown> left_;
    std::vector<Shown> right_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
    std::vector<std::pair<std::weak_ptr<NavigationItem>, uint64_t>> itemHandlers_;
    std::pair<std::weak_ptr<BarButtonItem>, uint64_t> backButtonItemHandler_;
};

}  // namespace ui
