#pragma once

#include <memory>

#include "foundation/Object.h"
#include "ui/Geometry.h"

namespace shell {

class NRBTabBarController;

// Builds the main tab bar: four tabs, each a BaseNavigationViewController around its root screen
// (ScreenRegistry: LiveViewController "Home", ChannelLiveViewController "Play",
// DiscoveryViewController "find", MineViewController "following", with "-select" forms), items
// without titles, images 4.5 points lower; and the bars' look, set once per build for every tab
// bar made afterwards (grey / black item titles, a white bar without top hairline, the
// "tabbarBackground" picture behind the items).
//
// Every switch to the main screen makes a new configuration, makes its controller the key
// window's root and drops the configuration.
class NRBTabBarControllerConfig : public foundation::Object {
public:
    static constexpr double kImageInset = 4.5;
    static constexpr const char* kBackgroundImageName = "tabbarBackground";
    // The background picture: always this wide, centred, its bottom on the bar's bottom.
    static constexpr double kBackgroundWidth = 375;
    static constexpr double kBackgroundHeight = 58;

    static std::shared_ptr<NRBTabBarControllerConfig> make() {
        return foundation::Object::create<NRBTabBarControllerConfig>();
    }

    // Built on first access.
    const std::shared_ptr<NRBTabBarController>& tabBarController();

    // The background picture's frame in a bar `barHeight` high on the main screen.
    static ui::Rect backgroundFrame(double barHeight);
    // The bars' look (toolkit Appearance), for every tab bar made afterwards.
    static void applyAppearance(const NRBTabBarController& controller);

private:
    std::shared_ptr<NRBTabBarController> build();

    std::shared_ptr<NRBTabBarController> tabBarController_;
};

}  // namespace shell
