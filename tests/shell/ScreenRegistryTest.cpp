// The screen registry the shell opens other subsystems' screens through, and the registration
// function that fills the app's seams.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppRegistration.h"
#include "models/live/LiveInfo.h"
#include "shell/BaseViewController.h"
#include "shell/GrabbedOrderLiveSeam.h"
#include "shell/MissingScreen.h"
#include "shell/NRBPlusButton.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/RoomEntrySeam.h"
#include "shell/ScreenRegistry.h"
#include "shell/TabBarRegistry.h"
#include "support/ControllerTest.h"

namespace {

using shell::ScreenRegistry;

// TearDown clears every registration before the base teardown, so factories and seams set by one
// test never reach the next.
class ScreenRegistryTest : public ControllerTest {
protected:
    void TearDown() override {
        shell::AppRegistration::resetAll();
        ControllerTest::TearDown();
    }
};

TEST_F(ScreenRegistryTest, UnfilledNamesGiveAPlainBaseScreenNamedAfterTheMissingOne) {
    // kMine has no factory here, so make falls back to a plain base screen that takes on the
    // missing screen's name.
    auto screen = ScreenRegistry::make(ScreenRegistry::kMine);
    ASSERT_TRUE(std::dynamic_pointer_cast<shell::BaseViewController>(screen));
    EXPECT_EQ(screen->className(), "MineViewController");
    EXPECT_TRUE(screen->isKindOfClassNamed("MineViewController"));
    EXPECT_TRUE(screen->isKindOfClassNamed("BaseViewController"));
    EXPECT_FALSE(screen->isKindOfClassNamed("LiveViewController"));
    // The view's accessibility identifier also carries the missing screen's name.
    EXPECT_EQ(screen->view()->accessibilityIdentifier(), "MineViewController");
}

TEST_F(ScreenRegistryTest, FilledNamesGiveTheFactorysScreenUntilReset) {
    auto made = ui::ViewController::make();
    ScreenRegistry::setFactory(ScreenRegistry::kHostLive, [made] { return made; });
    // A factory that returns null still counts as filled, but make turns its null into a
    // MissingScreen and logs the name of the screen that was not made.
    ScreenRegistry::setFactory(ScreenRegistry::kEditTask, [] { return std::shared_ptr<ui::ViewController>(); });
    EXPECT_TRUE(ScreenRegistry::isFilled(ScreenRegistry::kHostLive));
    EXPECT_EQ(ScreenRegistry::make(ScreenRegistry::kHostLive), made);
    EXPECT_TRUE(ScreenRegistry::make(ScreenRegistry::kEditTask)->isKindOfClassNamed("MissingScreen"))
        << "a factory making nothing";
    EXPECT_TRUE(logged("the factory of EditTaskViewController made no screen"));

    // An empty function unfills that one name, while reset clears every factory at once, after
    // which make no longer returns `made`.
    ScreenRegistry::setFactory(ScreenRegistry::kHostLive, {});
    EXPECT_FALSE(ScreenRegistry::isFilled(ScreenRegistry::kHostLive));
    ScreenRegistry::setFactory(ScreenRegistry::kHostLive, [made] { return made; });
    ScreenRegistry::reset();
    EXPECT_NE(ScreenRegistry::make(ScreenRegistry::kHostLive), made);
}

TEST_F(ScreenRegistryTest, TheRegistrationFunctionRegistersTheCentreButtonAndResetAllUndoesIt) {
    EXPECT_FALSE(shell::NRBPlusButton::isRegistered());
    {
        // Asserts only what registerAll sets up: the NRBPlusButtonSubclass centre button 64 wide,
        // a centre-Y multiplier of 0.4, no index for the button in the tab bar, and the
        // grabbed-order seam filled.
        const auto registrations = shell::AppRegistration::registerAll();
        auto button = shell::TabBarRegistry::shared().plusButton();
        ASSERT_TRUE(std::dynamic_pointer_cast<shell::NRBPlusButtonSubclass>(button));
        EXPECT_EQ(shell::TabBarRegistry::shared().plusButtonWidth(), 64);
        ASSERT_TRUE(shell::TabBarRegistry::shared().plusButtonClass().multiplerInCenterY);
        EXPECT_EQ(shell::TabBarRegistry::shared().plusButtonClass().multiplerInCenterY(), 0.4);
        EXPECT_FALSE(shell::TabBarRegistry::shared().plusButtonClass().indexOfPlusButtonInTabBar);
        EXPECT_TRUE(shell::GrabbedOrderLiveSeam::filled());
    }
    // A factory and an enter-channel handler set straight on the registry and seam, outside
    // registerAll, so resetAll is shown to clear these as well.
    ScreenRegistry::setFactory(ScreenRegistry::kMine, [] { return ui::ViewController::make(); });
    int entered = 0;
    shell::RoomEntrySeam::setEnterChannel([&entered](auto&&...) { ++entered; });

    shell::AppRegistration::resetAll();
    EXPECT_FALSE(shell::NRBPlusButton::isRegistered());
    EXPECT_FALSE(ScreenRegistry::isFilled(ScreenRegistry::kMine));
    EXPECT_FALSE(shell::GrabbedOrderLiveSeam::filled());
    shell::RoomEntrySeam::enterChannelWithSecret(live::LiveInfo{}, "");
    // After resetAll, entering a channel no longer reaches the handler set above.
    EXPECT_EQ(entered, 0);
}

}  // namespace
