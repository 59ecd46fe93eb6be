// The main tab bar as a guest first sees it and with the publish menu open: rendered to PNG (the
// screen's size, something drawn where the bar's parts are) and dumped as view trees.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TabBarFixture.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/NRBTabBar.h"
#include "shell/ShadowView.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/ViewDump.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

using qvtest::Golden;
using qvtest::RenderedPng;
using qvtest::ViewDump;

class TabBarScreensTest : public tabbartest::TabBarTest {
protected:
    void expectSeen(const std::string& name) {
        const auto png = RenderedPng::of(*appWindow());
        const ui::Size screen = ui::Screen::main().size();
        EXPECT_TRUE(RenderedPng::sizedAndNotBlank(png, screen));
        for (const auto& item : bar()->tabBarButtonArray()) {
            EXPECT_GT(RenderedPng::facts(ui::Renderer::renderPng(*item)).nonWhitePixels, 20u) << "its icon is drawn";
        }
        EXPECT_TRUE(
            RenderedPng::showsSomethingIn(png, screen, plusButton()->convertRect(plusButton()->bounds(), nullptr)));
        qvtest::saveScreenshot(*appWindow(), name);
        ViewDump::Options options;
        options.skipEmptyLabels = true;
        EXPECT_TRUE(Golden::matches("shell/" + name, ViewDump::dump(tabs()->view(), options)));
    }
};

TEST_F(TabBarScreensTest, TheGuestsMainTabBar) {
    showTabBar();
    expectSeen("main_tab_bar_guest");
}

TEST_F(TabBarScreensTest, ThePublishMenuOpen) {
    showTabBar();
    tapCentreButton();
    ASSERT_TRUE(menu()->isShow());
    expectSeen("publish_menu_open");
    const auto png = RenderedPng::of(*appWindow());
    const ui::Size screen = ui::Screen::main().size();
    for (const auto& picture : {menu()->leftImage(), menu()->rightImage()}) {
        EXPECT_TRUE(RenderedPng::showsSomethingIn(png, screen, picture->convertRect(picture->bounds(), nullptr)));
    }
}

}  // namespace
