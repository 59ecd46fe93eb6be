#pragma once

// The Mine tab's fixture: the room fixture's app (registrations, the application delegate
// dispatching what the in-process IM service delivers, the viewer "10001" signed in with a
// stored record, the shipped fixtures answering every operation) with a main tab bar of its
// own whose fourth tab is the real Mine screen, and recording doubles behind the registry keys
// the Mine tab and its settings push.
//
//   class MineTest : public minetest::MineTest {};
//   TEST_F(MineTest, ...) {
//       auto mine = openMine();                 // the fourth tab selected, its record fetched
//       privateMessage("quenvox_20005");        // delivered, counted, dispatched
//       EXPECT_EQ(messageImage(mine), "message-white");
//   }

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/Conversation.h"
#include "im/ImClient.h"
#include "im/LocalImService.h"
#include "im/TextElem.h"
#include "live/RoomFixture.h"
#include "profile/MineViewController.h"
#include "shell/MissingScreen.h"
#include "shell/NRBTabBarController.h"
#include "shell/NRBTabBarControllerConfig.h"
#include "shell/ScreenRegistry.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewFinder.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace minetest {

using shell::ScreenRegistry;

// Every registry key the Mine tab and its settings push.
inline const std::vector<const char*>& pushedKeys() {
    static const std::vector<const char*> keys = {
        ScreenRegistry::kRechargeQMoney, ScreenRegistry::kMyPurse,    ScreenRegistry::kSecuritCenter,
        ScreenRegistry::kViewer,         ScreenRegistry::kHost,       ScreenRegistry::kMessageRecord,
        ScreenRegistry::kUserInfo,       ScreenRegistry::kMyFocus,    ScreenRegistry::kFans,
        ScreenRegistry::kBlackList,
    };
    return keys;
}

class MineTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // Each key makes a stand-in named after it and keeps the last one made.
        for (const char* key : pushedKeys()) {
            ScreenRegistry::setFactory(key, [made = made_, key] {
                auto screen = shell::MissingScreen::make(key);
                (*made)[key] = screen;
                return screen;
            });
        }
    }

    void TearDown() override {
        if (mineTabs_) {
            mineTabs_.reset();
            appWindow()->setRootViewController(nullptr);
            qvtest::TransitionDriver::finishAll();
            runUntilIdle();
        }
        RoomTest::TearDown();
    }

    // A main tab bar with the real Mine screen as the window's root, the fourth tab selected by
    // a tap and its first record fetch answered; the Mine screen.
    std::shared_ptr<profile::MineViewController> openMine() {
        ScreenRegistry::setFactory(ScreenRegistry::kMine, [] { return profile::MineViewController::make(); });
        mineTabs_ = shell::NRBTabBarControllerConfig::make()->tabBarController();
        appWindow()->setRootViewController(mineTabs_);
        settle();
        const auto before = server.requestCount();
        EXPECT_TRUE(qvtest::TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), "tab4")));
        settle();
        EXPECT_TRUE(awaitReplies(before + 1));
        settle();
        return mine();
    }
    const std::shared_ptr<shell::NRBTabBarController>& mineTabs() const { return mineTabs_; }
    std::shared_ptr<ui::NavigationController> mineNavigation() const {
        return mineTabs_ ? std::dynamic_pointer_cast<ui::NavigationController>(mineTabs_->viewControllers().at(3))
                         : nullptr;
    }
    std::shared_ptr<profile::MineViewController> mine() const {
        auto nav = mineNavigation();
        return nav ? std::dynamic_pointer_cast<profile::MineViewController>(nav->viewControllers().front()) : nullptr;
    }
    std::shared_ptr<ui::ViewController> mineTop() const { return mineNavigation()->topViewController(); }
    // Back to the Mine screen alone, the pushed screens gone.
    void backToMine() {
        mineNavigation()->popToRootViewController(false);
        settle();
    }
    // The last stand-in made for a registry key (null when none was).
    std::shared_ptr<ui::ViewController> made(const std::string& key) const {
        const auto it = made_->find(key);
        return it == made_->end() ? nullptr : it->second.lock();
    }

    // Mine appears again (a screen pushed over it and popped), and the fetch that brings is
    // answered.
    void reappear() {
        const auto before = server.requestCount();
        mineNavigation()->pushViewController(shell::MissingScreen::make("Cover"), false);
        settle();
        mineNavigation()->popViewController(false);
        settle();
        EXPECT_TRUE(awaitReplies(before + 1));
        settle();
    }

    // --- IM: messages to the signed-in viewer, delivered and dispatched.
    void incoming(const std::string& senderIm, im::ConversationType type, const std::string& receiver) {
        imService().injectIncoming(roomtest::kViewerIm, senderIm, type, receiver, {im::TextElem::make("你好")});
        runUntilIdle();
    }
    void privateMessage(const std::string& senderIm) { incoming(senderIm, im::ConversationType::C2C, ""); }

    // The name of the image the message button shows.
    static std::string messageImage(const std::shared_ptr<profile::MineViewController>& screen) {
        auto image = screen->messageButton()->imageForState(ui::ControlState::Normal);
        return image ? image->name() : "";
    }

private:
    std::shared_ptr<shell::NRBTabBarController> mineTabs_;
    std::shared_ptr<std::map<std::string, std::weak_ptr<ui::ViewController>>> made_ =
        std::make_shared<std::map<std::string, std::weak_ptr<ui::ViewController>>>();
};

}  // namespace minetest
