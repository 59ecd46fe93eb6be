// The three places that send a guest to the phone sign-in: the base screen's login gate, the
// Mine tab and the publish menu's pictures. None of them resumes what was interrupted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TabBarFixture.h"
#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "foundation/NotificationCenter.h"
#include "shell/BaseNavigationViewController.h"
#include "shell/BaseViewController.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/NRBTabBar.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShadowView.h"
#include "support/WidgetFinder.h"
#include "ui/BlockAlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

namespace {

using qvtest::WidgetFinder;
using shell::ScreenRegistry;

// Everything a row can observe after its action; the defaulted equality lets one EXPECT_EQ compare
// all five fields at once.
struct Outcome {
    int actionRuns = 0;
    bool signInPresented = false;
    std::size_t selected = 0;
    bool menuOpen = false;
    std::size_t pushed = 0;
    bool operator==(const Outcome&) const = default;
};

// Lets gtest print an Outcome field by field when a row fails, instead of as raw bytes.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "{runs " << o.actionRuns << ", sign-in " << o.signInPresented << ", tab " << o.selected << ", menu "
        << o.menuOpen << ", pushed " << o.pushed << "}";
}

class GuestSignInTest : public tabbartest::TabBarTest {
protected:
    // The login gate of the first tab's root screen around an action that counts its runs.
    void gate() {
        // The gate sits on the root screen of the selected tab's navigation; if that root is not a
        // base screen the cast fails and the ASSERT ends the helper.
        auto root = std::dynamic_pointer_cast<shell::BaseViewController>(selectedNavigation()->viewControllers()[0]);
        ASSERT_TRUE(root);
        // The action only counts its runs, so a row can tell whether the gate let it through or
        // dropped it.
        root->showLoginViewController([this] { ++runs_; });
        settle();
    }
    Outcome outcome() const {
        // A missing tab selection reads as 99, which no row expects, so it fails the comparison.
        return {runs_, presentedSignIn() != nullptr, tabs()->selectedIndex().value_or(99), menu()->isShow(),
                menuScreensMade()};
    }

    int runs_ = 0;
};

TEST_F(GuestSignInTest, EachCheckLetsAUserWithASessionThroughAndSendsAGuestToSignIn) {
    struct Row {
        std::string name;
        bool signedIn;
        std::function<void()> act;
        Outcome expected;
    };
    const std::vector<Row> rows = {
        // The login gate.
        {"gate with a session runs the action", true, [this] { gate(); }, {1, false, 0, false, 0}},
        {"gate, guest cancels", false, [this] { gate(); WidgetFinder::tapAlertButton(0); settle(); },
         {0, false, 0, false, 0}},
        {"gate, guest signs in: the action is dropped", false,
         [this] {
             gate();
             // Index 1 is the sign-in choice; index 0, used in the row above, cancels.
             WidgetFinder::tapAlertButton(1);
             settle();
             signIn("7");
             // Even with a session and the login notification posted, the action never runs, so
             // the expected run count stays zero.
             foundation::NotificationCenter::defaultCenter().post(shell::kUserLoginNotificationName);
             settle();
         },
         {0, true, 0, false, 0}},
        // The Mine tab.
        {"guest chooses Mine with the menu open", false, [this] { tapCentreButton(); tapItem(3); },
         {0, true, 0, true, 0}},
        {"guest chooses the other tabs", false, [this] { tapItem(2); tapItem(1); }, {0, false, 1, false, 0}},
        {"guest chooses the first tab again", false, [this] { tapItem(2); tapItem(0); }, {0, false, 0, false, 0}},
        {"signed in chooses Mine", true, [this] { tapItem(3); }, {0, false, 3, false, 0}},
        {"signed in chooses the third tab", true, [this] { tapItem(2); }, {0, false, 2, false, 0}},
        // The publish menu's pictures.
        {"guest taps the left picture", false, [this] { tapCentreButton(); tapCentreOf(menu()->leftImage()); },
         {0, true, 0, false, 0}},
        {"guest taps the right picture", false, [this] { tapCentreButton(); tapCentreOf(menu()->rightImage()); },
         {0, true, 0, false, 0}},
        {"signed in taps the right picture", true, [this] { tapCentreButton(); tapCentreOf(menu()->rightImage()); },
         {0, false, 0, false, 1}},
    };
    // Each row starts from the same state: no alert open, no session unless the row asks for one,
    // a zero run count and a tab bar shown afresh.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ui::BlockAlertView::dismissAll();
        if (shell::QVAPPSingleton::instance().hasLogin()) shell::QVAPPSingleton::instance().logOut();
        if (row.signedIn) signIn("7");
        runs_ = 0;
        showTabBar();
        // Menu screens and sign-in screens are counted across rows, so each row compares against
        // the counts taken just before its action.
        const std::size_t pushedBefore = menuScreensMade();
        const std::size_t signInsBefore = madeCount(ScreenRegistry::kPhoneLogin);

        row.act();
        Outcome seen = outcome();
        seen.pushed -= pushedBefore;
        EXPECT_EQ(seen, row.expected);
        // A sign-in screen must be made exactly once when it is presented, and not at all
        // otherwise.
        EXPECT_EQ(madeCount(ScreenRegistry::kPhoneLogin) - signInsBefore, row.expected.signInPresented ? 1u : 0u);
        EXPECT_FALSE(WidgetFinder::currentAlert()) << "no alert is left";
        if (row.expected.signInPresented) {
            // The sign-in is presented by the tab bar controller, wrapped in a base navigation
            // controller.
            auto presented = tabs()->presentedViewController();
            EXPECT_TRUE(std::dynamic_pointer_cast<shell::BaseNavigationViewController>(presented));
        }
    }
}

TEST_F(GuestSignInTest, TheGateAsksWithTheAppsTexts) {
    showTabBar();
    gate();
    auto alert = WidgetFinder::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "您还未登录,是否登录?");
    EXPECT_FALSE(alert->message());
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "登录");
    EXPECT_EQ(runs_, 0);
}

TEST_F(GuestSignInTest, AGuestsRefusedMineTabLoadsNothingOfIt) {
    showTabBar();
    auto mine = std::dynamic_pointer_cast<ui::NavigationController>(tabs()->viewControllers()[3]);
    tapItem(3);
    // Refusing the tab leaves the Mine screen's view unloaded, even though its controller already
    // exists.
    EXPECT_FALSE(mine->isViewLoaded()) << "the Mine screen is not shown";
    EXPECT_EQ(madeCount(ScreenRegistry::kMine), 1u) << "made once, with the tab bar";
}

}  // namespace
