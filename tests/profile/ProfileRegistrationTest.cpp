// What the registration function gives the rest of the app from the profile screens.

#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "profile/MineViewController.h"
#include "profile/UserInfoViewController.h"
#include "shell/ScreenRegistry.h"
#include "ui/LayoutRegistry.h"

namespace {

using shell::ScreenRegistry;

class ProfileRegistrationTest : public profiletest::ProfileTest {};

TEST_F(ProfileRegistrationTest, TheMineTabAndTheProfileLayoutsAreRegisteredAndResetAllTakesThemOut) {
    EXPECT_TRUE(std::dynamic_pointer_cast<profile::MineViewController>(ScreenRegistry::make(ScreenRegistry::kMine)));
    // The own profile page behind the Mine tab's header.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<profile::UserInfoViewController>(ScreenRegistry::make(ScreenRegistry::kUserInfo)));
    const char* layouts[] = {"MineViewController",          "QVSettingCell",        "AboutOurViewController",
                             "FeedBackOptionTableViewCell", "InviteViewController", "LivingRemindViewController",
                             "LivingRemindCell",            "UserInfoViewController", "UserInfoHeaderView",
                             "EditBaseInfoViewController"};
    for (const char* name : layouts) EXPECT_TRUE(ui::LayoutRegistry::shared().contains(name)) << name;
    // The screens the Mine tab pushes for other subsystems stay theirs to fill.
    EXPECT_FALSE(ScreenRegistry::isFilled(ScreenRegistry::kMyPurse));
    EXPECT_FALSE(ScreenRegistry::isFilled(ScreenRegistry::kBlackList));

    shell::AppRegistration::resetAll();
    EXPECT_TRUE(ScreenRegistry::make(ScreenRegistry::kMine)->isKindOfClassNamed("MissingScreen"));
    EXPECT_FALSE(ScreenRegistry::isFilled(ScreenRegistry::kUserInfo));
    for (const char* name : layouts) EXPECT_FALSE(ui::LayoutRegistry::shared().contains(name)) << name;
}

}  // namespace
