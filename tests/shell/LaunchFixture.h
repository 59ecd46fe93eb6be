#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TabBarFixture.h"
#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ObservationToken.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "location/LocationSource.h"
#include "models/shell/UserInfo.h"
#include "push/PushService.h"
#include "shell/AppDelegate.h"
#include "social/SocialKit.h"
#include "support/TransitionDriver.h"
#include "ui/Appearance.h"
#include "ui/Application.h"
#include "ui/BlockAlertView.h"
#include "ui/LaunchOptions.h"
#include "ui/Window.h"

namespace launchtest {

// The app as it starts: the tab bar's fixture (registrations, recording tab roots, the fixture
// server) with fresh IM, push, social and location stand-ins, and quiet standing replies for
// the launch's requests (review flag 0, the user record of user 7, no new version, profile edits accepted). launch() starts an AppDelegate
// through the application object, as the executable does; the launch makes its own window.
// Every logout notice is counted.
class LaunchTest : public tabbartest::TabBarTest {
protected:
    void SetUp() override {
        TabBarTest::SetUp();
        im::ImClient::resetShared(nullptr, dataDir.path());
        push::PushService::resetShared();
        social::SocialKit::resetShared();
        location::LocationSource::resetShared();
        server.reply(api("/open/getFlag"), ok(R"({"flag":0})"));
        server.reply(api("/confined/getUserData"), ok(kRecordJson));
        server.reply(api("/open/checkAppUpdate"), ok(R"({"hasNewVersion":false})"));
        server.reply(api("/confined/editMyInfo"), ok());
        logoutCounter_ = foundation::NotificationCenter::defaultCenter().addObserver(
            shell::kUserLogOutNotificationName,
            [this](const foundation::Notification&) { ++logouts; });
    }

    void TearDown() override {
        shutDown();
        logoutCounter_.remove();
        location::LocationSource::resetShared();
        social::SocialKit::resetShared();
        push::PushService::resetShared();
        im::ImClient::resetShared(nullptr, dataDir.path());
        shell::QVAPPSingleton::setImLoginIdentifierProvider({});
        ui::Appearance::reset();
        TabBarTest::TearDown();
    }

    // A fresh AppDelegate launched as the application's delegate.
    const std::shared_ptr<shell::AppDelegate>& launch(const ui::LaunchOptions& options = {}) {
        app = shell::AppDelegate::make();
        EXPECT_TRUE(ui::Application::shared().launch(app, options));
        return app;
    }
    // The launch's requests answered: the flag and the version check, and the record fetch
    // with a session.
    ::testing::AssertionResult awaitLaunch(bool session) { return awaitReplies(session ? 3 : 2); }

    std::shared_ptr<ui::ViewController> root() const {
        return app && app->window() ? app->window()->rootViewController() : nullptr;
    }
    template <class T>
    std::shared_ptr<T> rootAs() const {
        return std::dynamic_pointer_cast<T>(root());
    }

    // A session for user 7, with a stored record carrying these IM texts.
    static void signInWithRecord(const std::optional<std::string>& imIdentifier = "im_7",
                                 const std::optional<std::string>& imSignature = "sig-im_7") {
        auto& store = shell::QVAPPSingleton::instance();
        store.cacheUserIDAndTicket("7", "ticket-7");
        storeRecord(imIdentifier, imSignature);
    }
    static void storeRecord(const std::optional<std::string>& imIdentifier,
                            const std::optional<std::string>& imSignature, const std::string& userId = "7") {
        shell::UserInfo record;
        record.userId = userId;
        record.txIdentifier = imIdentifier;
        record.txUserSig = imSignature;
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(record);
    }

    // The identifiers the IM client was asked to log in with, in order.
    static std::vector<std::string> imLogins() {
        std::vector<std::string> identifiers;
        for (const auto& call : im::ImTestControls(im::ImClient::shared()).calls()) {
            if (call.op == "login") identifiers.push_back(call.args.empty() ? "" : call.args[0]);
        }
        return identifiers;
    }

    // Ends the launched app: alerts closed, the window's root let go and checked gone, the
    // delegate dropped.
    void shutDown() {
        ui::BlockAlertView::dismissAll();
        std::weak_ptr<ui::ViewController> oldRoot = root();
        if (app && app->window()) app->window()->setRootViewController(nullptr);
        qvtest::TransitionDriver::finishAll();
        runUntilIdle();
        EXPECT_TRUE(oldRoot.expired()) << "the launched root outlived the app";
        ui::Application::shared().launch(nullptr);
        app.reset();
        appWindow()->makeKeyAndVisible();
    }

    static constexpr const char* kRecordJson =
        R"({"userId":"7","name":"新记录","txIdentifier":"im_7","txUserSig":"sig-im_7"})";

    std::shared_ptr<shell::AppDelegate> app;
    int logouts = 0;

private:
    foundation::ObservationToken logoutCounter_;
};

}  // namespace launchtest
