#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/ViewController.h"

namespace ui {

class TabBar;

// Tabs: one child screen shown at a time, a bar at the bottom.
//
// The selected child's view fills the container's view and sits under the
// bar. Selecting in code (selectedIndex / selectedViewController) asks and
// tells no delegate. A tap on an item asks shouldSelect (an optional
// callback; none means yes) and, when allowed, selects the tab and then calls
// didSelect, also when the tab was already selected. The bar hides while the
// selected navigation container holds a screen that hides the bottom bar.
class TabBarController : public ViewController {
    QV_VIEW_CLASS(TabBarController, ViewController)

public:
    using ShouldSelect = std::function<bool(TabBarController&, ViewController&)>;
    using DidSelect = std::function<void(TabBarController&, ViewController&)>;

    static std::shared_ptr<TabBarController> make() { return foundation::Object::create<TabBarController>(); }
    TabBarController();

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    // Replaces the tabs (old ones leave as children; the first new one is
    // selected). Subclasses may override and call the base.
    virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs);
    // Empty when there are no tabs.
    std::optional<size_t> selectedIndex() const { return selected_; }
    void setSelectedIndex(size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const ViewController* vc);

    // --- delegate (optional callbacks) and the overridable steps calling them
    void setShouldSelectHandler(ShouldSelect fn) { shouldSelect_ = std::move(fn); }
    void setDidSelectHandler(DidSelect fn) { didSelect_ = std::move(fn); }
    virtual bool shouldSelectViewController(ViewController& vc);
    virtual void didSelectViewController(ViewController& vc);
    // A user's choice of tab `index` (what a tap on its item does).
    void userSelectedIndex(size_t index);

    // --- bar
    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
    // Puts another bar in place of the current one (same frame, items and
    // selection).
    void setTabBar(std::shared_ptr<TabBar> bar);
    // Hides the bar while the selected navigation container holds a screen
    // that hides the bottom bar.
    void updateTabBarVisibility();

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() override;
    void prepareChildrenForAppearance() override;
    void layoutContainer() override;

private:
    void installTapHandler();
    void rebuildItems();
    bool isOnScreen() const;
    void showChild(const std::shared_ptr<ViewController>& vc);

    std::vector<std::shared_ptr<ViewController>> tabs_;
    std::optional<size_t> selected_;
    std::shared_ptr<TabBar> tabBar_;
    ShouldSelect shouldSelect_;
    DidSelect didSelect_;
};

}  // namespace ui
