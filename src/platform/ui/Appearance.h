#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "ui/Color.h"
#include "ui/Offset.h"
#include "ui/AttributedString.h"

namespace ui {

class Image;
class TabBar;
class View;

// The application-wide look of bars, set once (usually at launch) and taken
// by every bar built afterwards: a navigation or tab bar copies the values
// that are set when it is created. Values left unset keep the bar's own
// defaults. Control-state keys: 0 normal, 1 highlighted, 2 disabled, 4
// selected.
class Appearance {
public:
    struct NavigationBarLook {
        std::optional<std::shared_ptr<Image>> backgroundImage;
        std::optional<std::shared_ptr<Image>> shadowImage;
        std::optional<Color> tintColor;
        std::optional<Color> barTintColor;
        std::optional<TextAttributes> titleTextAttributes;
    };
    struct BarButtonItemLook {
        std::map<unsigned, TextAttributes> titleTextAttributes;
        Offset backButtonTitlePositionAdjustment;
    };
    struct TabBarLook {
        std::optional<Color> backgroundColor;
        std::optional<std::shared_ptr<Image>> backgroundImage;
        std::optional<std::shared_ptr<Image>> shadowImage;
        std::optional<Color> tintColor;
        std::optional<Color> barTintColor;
        // An extra view every bar puts at subview index 1, behind its items
        // (built once per bar).
        std::function<std::shared_ptr<View>(const TabBar&)> backgroundView;
    };
    struct TabBarItemLook {
        std::map<unsigned, TextAttributes> titleTextAttributes;
    };

    static NavigationBarLook& navigationBar();
    static BarButtonItemLook& barButtonItem();
    static TabBarLook& tabBar();
    static TabBarItemLook& tabBarItem();

    // Tests: back to nothing set.
    static void reset();
};

}  // namespace ui
