/*
 * Builds the app's tab bar controller. Item titles and pictures come from per-tab attribute maps
 * given before the controllers. A registered centre screen is inserted among the tabs, and the tab
 * count and a first item width go to TabBarRegistry for NRBTabBar's layout. viewDidLoad swaps in
 * an NRBTabBar whose image-offset changes return to imageOffsetChanged. Selection is guarded for
 * guests and closes the publish menu, and each tab gets a back link here through
 * NRBTabBarControllerExtention.
 */
#include "shell/NRBTabBarController.h"

#include <algorithm>

#include "api/QVAPPSingleton.h"
#include "foundation/NamedException.h"
#include "shell/NRBPlusButton.h"
#include "shell/NRBTabBar.h"
#include "shell/NRBTabBarControllerExtention.h"
#include "shell/ShadowView.h"
#include "shell/SignInPrompt.h"
#include "shell/TabBarRegistry.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBarButton.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace shell {

namespace {

constexpr const char* kMineScreenClass = "MineViewController";

bool isZero(const ui::EdgeInsets& e) {
    return e.top == 0 && e.left == 0 && e.bottom == 0 && e.right == 0;
}
bool isZero(const ui::Offset& o) {
    return o.horizontal == 0 && o.vertical == 0;
}

// A named picture drawn in its own colours; no name, or no picture of that name, leaves none.
std::shared_ptr<ui::Image> itemImage(const NRBTabBarController::ItemAttributes& attributes, const char* key) {
    auto it = attributes.find(key);
    if (it == attributes.end() || it->second.empty()) return nullptr;
    auto image = ui::Image::namedIfExists(it->second);
    return image ? image->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal) : nullptr;
}

}  // namespace

std::shared_ptr<NRBTabBarController> NRBTabBarController::tabBarControllerWithViewControllers(
    std::vector<std::shared_ptr<ui::ViewController>> viewControllers, std::vector<ItemAttributes> attributes) {
    auto controller = make();
    // The attributes must be in place first, because setViewControllers checks their count against
    // the controllers.
    controller->setTabBarItemsAttributes(std::move(attributes));
    controller->setViewControllers(std::move(viewControllers));
    return controller;
}

void NRBTabBarController::setTabBarHeight(double height) {
    tabBarHeight_ = height;
    // Only a loaded view is laid out again; otherwise the height applies at the view's first
    // layout.
    if (auto v = viewIfLoaded()) v->setNeedsLayout();
}

void NRBTabBarController::setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> viewControllers) {
    // Counted before the centre screen is added, so there is one map per caller-given controller,
    // such as 4 maps for 4 controllers.
    if (attributes_.size() != viewControllers.size()) {
        throw foundation::NamedException(kExceptionName, kAttributesCountReason);
    }
    auto& registry = TabBarRegistry::shared();
    const auto& centre = registry.plusChildViewController();
    if (centre) {
        // Clamped, so an index past the end appends the centre screen. With 4 controllers and
        // index 2, the centre becomes the third of 5 tabs.
        const auto at = std::min(registry.plusButtonIndex(), viewControllers.size());
        viewControllers.insert(viewControllers.begin() + static_cast<std::ptrdiff_t>(at), centre);
    }
    registry.setTabsCount(viewControllers.size());
    if (!viewControllers.empty()) {
        // A first width taken from the screen, which NRBTabBar's layout later recomputes from the
        // bar's width. A 375 screen, a 64 button and 5 tabs give 62.2.
        registry.setItemWidth((ui::Screen::main().size().width - registry.plusButtonWidth()) /
                              static_cast<double>(viewControllers.size()));
    }
    std::size_t attributeIndex = 0;
    for (const auto& vc : viewControllers) {
        // Neither the centre screen nor a null entry uses a map, so the following controllers take
        // the next maps in order.
        if (!vc || vc == centre) continue;
        const auto& attributes = attributes_[attributeIndex++];
        const auto& item = vc->tabBarItem();
        auto title = attributes.find(kItemTitle);
        item->setTitle(title == attributes.end() ? std::string() : title->second);
        item->setImage(itemImage(attributes, kItemImage));
        item->setSelectedImage(itemImage(attributes, kItemSelectedImage));
        // Zero insets or a zero adjustment count as unset, and the item keeps the toolkit's
        // values.
        if (!isZero(imageInsets_)) item->setImageInsets(imageInsets_);
        if (!isZero(titlePositionAdjustment_)) item->setTitlePositionAdjustment(titlePositionAdjustment_);
    }
    ui::TabBarController::setViewControllers(viewControllers);
    auto self = sharedSelf<NRBTabBarController>();
    for (const auto& vc : viewControllers) {
        // Each tab, the centre screen included, can then find this controller through the
        // extension.
        if (vc) NRBTabBarControllerExtention::nrb_setTabBarController(*vc, self);
    }
}

void NRBTabBarController::clearViewControllers() {
    // The back links are cleared first, while viewControllers() still names the tabs.
    for (const auto& vc : viewControllers()) NRBTabBarControllerExtention::nrb_setTabBarController(*vc, nullptr);
    ui::TabBarController::setViewControllers({});
}

bool NRBTabBarController::havePlusButton() {
    return NRBPlusButton::isRegistered();
}

std::size_t NRBTabBarController::allItemsInTabBarCount() {
    const std::size_t tabs = TabBarRegistry::shared().tabsCount();
    // One more than the registry's tab count, as setViewControllers stored it, when a centre
    // button is registered.
    return havePlusButton() ? tabs + 1 : tabs;
}

std::shared_ptr<ui::ApplicationDelegate> NRBTabBarController::appDelegate() {
    return ui::Application::shared().delegate();
}

std::shared_ptr<ui::Window> NRBTabBarController::rootWindow() {
    auto delegate = appDelegate();
    return delegate ? delegate->window() : nullptr;
}

std::shared_ptr<NRBTabBar> NRBTabBarController::nrbTabBar() const {
    return std::dynamic_pointer_cast<NRBTabBar>(tabBar());
}

void NRBTabBarController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    auto bar = NRBTabBar::make();
    // Replaced once per loaded view, so NRBTabBar's layout and hit testing drive the bar.
    setTabBar(bar);
    std::weak_ptr<NRBTabBarController> weak = weakSelf<NRBTabBarController>();
    // Captured weakly because the bar lives under this controller, and a strong capture would keep
    // the controller alive through its own bar.
    bar->addSwappableImageViewDefaultOffsetObserver(weak, [weak](double, double offset) {
        if (auto self = weak.lock()) self->imageOffsetChanged(offset);
    });
}

void NRBTabBarController::imageOffsetChanged(double offset) {
    // Custom insets win, so the offset applies only while none were set.
    if (!isZero(imageInsets_)) return;
    const bool keepTitles = !isZero(titlePositionAdjustment_);
    for (const auto& vc : viewControllers()) {
        const auto& item = vc->tabBarItem();
        // A top inset of offset and a bottom inset of -offset move the image down without
        // shrinking it; an offset of 6 moves it 6 down.
        item->setImageInsets({offset, 0, -offset, 0});
        // Without a custom title adjustment, the titles are moved by kHiddenTitleOffset.
        if (!keepTitles) item->setTitlePositionAdjustment({0, kHiddenTitleOffset});
    }
    // The item views keep their old layout until they are told the insets changed.
    for (const auto& view : tabBar()->itemViews()) view->setNeedsLayout();
}

void NRBTabBarController::viewWillLayoutSubviews() {
    ui::TabBarController::viewWillLayoutSubviews();
    // A height of 0 leaves the toolkit's bar frame as it is.
    if (tabBarHeight_ == 0) return;
    auto v = viewIfLoaded();
    if (!v) return;
    const ui::Rect frame = tabBar()->frame();
    // Pinned to the bottom: a view 812 high with height 83 puts the bar's top at y 729.
    tabBar()->setFrame({frame.minX(), v->bounds().height() - tabBarHeight_, frame.width(), tabBarHeight_});
}

bool NRBTabBarController::shouldSelectViewController(ui::ViewController& vc) {
    if (!QVAPPSingleton::instance().hasLogin()) {
        std::shared_ptr<ui::ViewController> first;
        // Only a navigation container whose first screen is the mine screen is guarded; guests
        // select other tabs as usual.
        if (auto* nav = dynamic_cast<ui::NavigationController*>(&vc); nav && !nav->viewControllers().empty()) {
            first = nav->viewControllers().front();
        }
        if (first && first->isKindOfClassNamed(kMineScreenClass)) {
            SignInPrompt::presentPhoneLogin(*this);
            // The guest stays on the current tab while the sign-in is shown.
            return false;
        }
    }
    return ui::TabBarController::shouldSelectViewController(vc);
}

void NRBTabBarController::didSelectViewController(ui::ViewController& vc) {
    // The publish menu is closed on every tab change, before the base class handles it.
    ShadowView::hideShadowView();
    ui::TabBarController::didSelectViewController(vc);
}

}  // namespace shell
