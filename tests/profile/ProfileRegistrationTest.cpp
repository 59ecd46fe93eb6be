// What the registration function gives the rest of the app from the profile screens.

#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "profile/BlackListViewController.h"
#include "profile/FansViewController.h"
#include "profile/MineViewController.h"
#include "profile/MyFocusController.h"
#include "profile/OtherUserMainController.h"
#include "profile/UserInfoViewController.h"
#include "shell/OtherUserMainSeam.h"
#include "shell/ScreenRegistry.h"
#include "ui/LayoutRegistry.h"

namespace {

using shell::ScreenRegistry;

// Adds nothing to profiletest::ProfileTest. The checks below expect the profile screens and
// layouts to be registered already when the test body starts.
class ProfileRegistrationTest : public profiletest::ProfileTest {};

TEST_F(ProfileRegistrationTest, TheMineTabAndTheProfileLayoutsAreRegisteredAndResetAllTakesThemOut) {
    // dynamic_pointer_cast gives null unless the factory built that controller type. Each
    // EXPECT_TRUE therefore checks both that the key is filled and which class fills it.
    EXPECT_TRUE(std::dynamic_pointer_cast<profile::MineViewController>(ScreenRegistry::make(ScreenRegistry::kMine)));
    // The own profile page behind the Mine tab's header.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<profile::UserInfoViewController>(ScreenRegistry::make(ScreenRegistry::kUserInfo)));
    // The social lists behind the Mine tab and the settings, and another user's page.
    EXPECT_TRUE(std::dynamic_pointer_cast<profile::MyFocusController>(ScreenRegistry::make(ScreenRegistry::kMyFocus)));
    EXPECT_TRUE(std::dynamic_pointer_cast<profile::FansViewController>(ScreenRegistry::make(ScreenRegistry::kFans)));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<profile::BlackListViewController>(ScreenRegistry::make(ScreenRegistry::kBlackList)));
    // Another user's page sits behind OtherUserMainSeam rather than a ScreenRegistry key, because
    // it is built from a user id.
    auto page = std::dynamic_pointer_cast<profile::OtherUserMainController>(shell::OtherUserMainSeam::make("20001"));
    ASSERT_TRUE(page);
    // The seam must hand the id to the page unchanged.
    EXPECT_EQ(page->userId(), "20001");
    // These layout names are checked once while registered and once after the reset. A layout the
    // profile code registers but this list omits goes unchecked.
    const char* layouts[] = {"MineViewController",          "QVSettingCell",          "AboutOurViewController",
                             "FeedBackOptionTableViewCell", "InviteViewController",   "LivingRemindViewController",
                             "LivingRemindCell",            "UserInfoViewController", "UserInfoHeaderView",
                             "EditBaseInfoViewController",  "OtherUserMainController", "MyFocusController",
                             "FansViewController",          "BlackListViewController", "MyFocusCell",
                             "LivingFocusCell",             "FansCell"};
    // Streaming the name into the message shows which layout failed.
    for (const char* name : layouts) EXPECT_TRUE(ui::LayoutRegistry::shared().contains(name)) << name;

    // resetAll takes out every registration, the profile ones included. Everything after this line
    // expects them gone.
    shell::AppRegistration::resetAll();
    // After the reset the Mine key still builds a screen, a placeholder of class "MissingScreen",
    // so the result is dereferenced without a null check.
    EXPECT_TRUE(ScreenRegistry::make(ScreenRegistry::kMine)->isKindOfClassNamed("MissingScreen"));
    // For these keys only whether a factory is set matters, so isFilled is asked instead of
    // building a screen.
    for (const char* key : {ScreenRegistry::kUserInfo, ScreenRegistry::kMyFocus, ScreenRegistry::kFans,
                            ScreenRegistry::kBlackList}) {
        EXPECT_FALSE(ScreenRegistry::isFilled(key)) << key;
    }
    EXPECT_FALSE(shell::OtherUserMainSeam::filled());
    // The same names as above, now expected absent.
    for (const char* name : layouts) EXPECT_FALSE(ui::LayoutRegistry::shared().contains(name)) << name;
}

}  // namespace
