#pragma once

#include <cstddef>
#include <memory>

#include "shell/NRBPlusButtonSubclassing.h"

namespace ui {
class ViewController;
}

namespace shell {

class NRBPlusButton;

// The tab bar values shared by every tab bar controller and bar of the process: the registered
// centre button (one instance, moved from bar to bar) with its width and class hooks, the
// centre screen, the number of tabs, the centre button's index among them and the item width.
// Controllers and bars rewrite the counts and widths as they install tabs and lay out.
//
// Main thread only.
class TabBarRegistry {
public:
    static TabBarRegistry& shared();
    // Tests: back to nothing registered and every value at its start.
    static void reset();

    // The centre button and its class, set by NRBPlusButton::registerSubclass.
    const std::shared_ptr<NRBPlusButton>& plusButton() const { return plusButton_; }
    const NRBPlusButtonSubclassing& plusButtonClass() const { return plusButtonClass_; }
    double plusButtonWidth() const { return plusButtonWidth_; }
    void registerPlusButton(std::shared_ptr<NRBPlusButton> button, NRBPlusButtonSubclassing hooks);

    const std::shared_ptr<ui::ViewController>& plusChildViewController() const { return plusChildViewController_; }
    void setPlusChildViewController(std::shared_ptr<ui::ViewController> screen) {
        plusChildViewController_ = std::move(screen);
    }

    std::size_t tabsCount() const { return tabsCount_; }
    void setTabsCount(std::size_t count) { tabsCount_ = count; }
    std::size_t plusButtonIndex() const { return plusButtonIndex_; }
    void setPlusButtonIndex(std::size_t index) { plusButtonIndex_ = index; }
    double itemWidth() const { return itemWidth_; }
    void setItemWidth(double width) { itemWidth_ = width; }

private:
    std::shared_ptr<NRBPlusButton> plusButton_;
    NRBPlusButtonSubclassing plusButtonClass_;
    double plusButtonWidth_ = 0;
    std::shared_ptr<ui::ViewController> plusChildViewController_;
    std::size_t tabsCount_ = 0;
    std::size_t plusButtonIndex_ = 0;
    double itemWidth_ = 0;
};

}  // namespace shell
