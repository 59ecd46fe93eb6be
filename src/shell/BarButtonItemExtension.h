#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class BarButtonItem;
}

namespace shell {

// Bar button items around a custom button.
class BarButtonItemExtension {
public:
    BarButtonItemExtension() = delete;

    // An item whose custom view is a button with the named normal image (drawn in its own
    // colours), the named highlighted image, the title in black (red while highlighted) with
    // a left title inset of 5, sized to fit; `action` runs on touch-up-inside. The item keeps
    // `action`: a screen that shows the item must capture itself weakly in it.
    static std::shared_ptr<ui::BarButtonItem> barButtonItemWithNorImageName(
        const std::string& norImageName, const std::string& highImageName,
        std::function<void()> action, const std::string& title);
};

}  // namespace shell
