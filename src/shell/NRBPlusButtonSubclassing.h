#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

namespace shell {

class NRBPlusButton;

// The class-level hooks of a centre-button class, registered with NRBPlusButton::registerSubclass:
// one required factory and three optional answers. An empty function is a hook the class does
// not answer.
struct NRBPlusButtonSubclassing {
    // Required: makes the centre button (called once, at registration).
    std::function<std::shared_ptr<NRBPlusButton>()> plusButton;
    // The centre button's place among the tabs; without it the middle of an even tab count.
    std::function<std::size_t()> indexOfPlusButtonInTabBar;
    // The button's centre as a fraction of the bar's height from its top.
    std::function<double()> multiplerInCenterY;
    // A screen the centre button selects as a tab of its own (needs indexOfPlusButtonInTabBar).
    std::function<std::shared_ptr<ui::ViewController>()> plusChildViewController;
};

}  // namespace shell
