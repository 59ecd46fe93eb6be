#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Offset.h"
#include "ui/TabBarController.h"

namespace ui {
class ApplicationDelegate;
class Window;
}  // namespace ui

namespace shell {

class NRBTabBar;

// The main tab bar's controller: tabs from screens and item attributes (title, image and
// selected-image names), an NRBTabBar in place of the toolkit's bar, and the app's rules on tab
// selection: a guest's choice of the Mine tab presents the phone sign-in instead (and is no
// selection), and every selection that takes place closes the publish menu.
//
// Its own configuration is guarded by NamedException "NRBTabBarController" (programming errors:
// the app's fixed four tabs never raise them).
//
// Main thread only.
class NRBTabBarController : public ui::TabBarController {
    QV_VIEW_CLASS(NRBTabBarController, ui::TabBarController)

public:
    // Keys of an item's attributes.
    static constexpr const char* kItemTitle = "NRBTabBarItemTitle";
    static constexpr const char* kItemImage = "NRBTabBarItemImage";
    static constexpr const char* kItemSelectedImage = "NRBTabBarItemSelectedImage";
    using ItemAttributes = std::map<std::string, std::string>;
    // A title offset that moves any title out of sight: the largest single-precision value,
    // kept as a double (it never becomes an integer).
    static constexpr double kHiddenTitleOffset = 3.4028234663852886e38;

    // The exception's name and its reasons.
    static constexpr const char* kExceptionName = "NRBTabBarController";
    static constexpr const char* kAttributesCountReason =
        "The count of NRBTabBarControllers is not equal to the count of tabBarItemsAttributes."
        "【Chinese】设置_tabBarItemsAttributes属性时，请确保元素个数与控制器的个数相同，并在方法`-setViewControllers:`"
        "之前设置";
    static constexpr const char* kOddCountReason =
        "If the count of NRBTabbarControllers is odd,you must realizse `+indexOfPlusButtonInTabBar` in your custom "
        "plusButton class.【Chinese】如果NRBTabbarControllers的个数是奇数，你必须在你自定义的plusButton中实现"
        "`+indexOfPlusButtonInTabBar`，来指定plusButton的位置";
    static constexpr const char* kPlusChildReason =
        "If you want to add PlusChildViewController, you must realizse `+indexOfPlusButtonInTabBar` in your custom "
        "plusButton class.【Chinese】如果你想使用PlusChildViewController样式，你必须同时在你自定义的plusButton中实现 "
        "`+indexOfPlusButtonInTabBar`，来指定plusButton的位置";

    static std::shared_ptr<NRBTabBarController> make() { return foundation::Object::create<NRBTabBarController>(); }
    // Stores the attributes, then installs the tabs.
    static std::shared_ptr<NRBTabBarController> tabBarControllerWithViewControllers(
        std::vector<std::shared_ptr<ui::ViewController>> viewControllers, std::vector<ItemAttributes> attributes);
    NRBTabBarController() = default;

    // One per tab (the centre screen has none); set before the tabs.
    const std::vector<ItemAttributes>& tabBarItemsAttributes() const { return attributes_; }
    void setTabBarItemsAttributes(std::vector<ItemAttributes> attributes) { attributes_ = std::move(attributes); }
    // While not 0, every layout pass gives the bar this height at the bottom of the view.
    double tabBarHeight() const { return tabBarHeight_; }
    void setTabBarHeight(double height);
    // Applied to every tab item when not all zero.
    const ui::EdgeInsets& imageInsets() const { return imageInsets_; }
    void setImageInsets(const ui::EdgeInsets& insets) { imageInsets_ = insets; }
    const ui::Offset& titlePositionAdjustment() const { return titlePositionAdjustment_; }
    void setTitlePositionAdjustment(const ui::Offset& offset) { titlePositionAdjustment_ = offset; }

    // Installs the tabs: throws when the attributes do not match them one to one; puts the
    // registered centre screen (if any) at the centre index; sets the process-wide tab count and
    // item width; gives each tab item its title and images (drawn in their own colours; a name
    // without a picture leaves the image unset) and the insets above; attaches this controller
    // to each tab screen (nrb_setTabBarController).
    void setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> viewControllers) override;
    // No tabs at all: every tab screen is detached and the tabs are cleared.
    void clearViewControllers();

    // Whether a centre button is registered; the tab count plus one when it is.
    static bool havePlusButton();
    static std::size_t allItemsInTabBarCount();
    // The application delegate, and its window when it has one.
    static std::shared_ptr<ui::ApplicationDelegate> appDelegate();
    static std::shared_ptr<ui::Window> rootWindow();

    // The bar as an NRBTabBar (null before the view loads).
    std::shared_ptr<NRBTabBar> nrbTabBar() const;

    // Puts an NRBTabBar in place of the toolkit's and watches its image offset.
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // A guest choosing the Mine tab gets the phone sign-in, presented from here, and the
    // selection is refused; every other choice is allowed.
    bool shouldSelectViewController(ui::ViewController& vc) override;
    // Closes the publish menu, then tells the did-select handler.
    void didSelectViewController(ui::ViewController& vc) override;

private:
    void imageOffsetChanged(double offset);

    std::vector<ItemAttributes> attributes_;
    double tabBarHeight_ = 0;
    ui::EdgeInsets imageInsets_;
    ui::Offset titlePositionAdjustment_;
};

}  // namespace shell
