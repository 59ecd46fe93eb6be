#pragma once

// The profile screens' fixture: a screen test with the app's registrations (the layouts of the
// profile screens and rows among them), the demo account signed in with a stored record (its
// invitation code "QV8001"), the image loader over the fake fetcher with a disk cache in the
// test's folder, and a fresh social kit that records its posts, each accepted at once.
//
//   class SettingsTest : public profiletest::ProfileTest {};
//   TEST_F(SettingsTest, ...) {
//       auto settings = push(profile::SettingViewController::make());   // over a plain root
//       ...
//   }

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/QVAPPSingleton.h"
#include "app/AppRegistration.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "models/shell/UserInfo.h"
#include "shell/AppImageLoader.h"
#include "shell/BaseViewController.h"
#include "shell/ShareImage.h"
#include "social/SocialKeys.h"
#include "social/SocialKit.h"
#include "support/InstalledApps.h"
#include "support/ScreenTest.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/BlockAlertView.h"
#include "ui/Window.h"
#include "webimage/DiskImageCache.h"
#include "webimage/FakeImageFetcher.h"
#include "webimage/WebImageLoader.h"

namespace profiletest {

inline constexpr const char* kUserId = "10001";
inline constexpr const char* kInviteCode = "QV8001";

class ProfileTest : public qvtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        shell::AppRegistration::resetAll();
        registrations_.emplace(shell::AppRegistration::registerAll());
        signIn(kUserId);
        shell::UserInfo record;
        record.userId = kUserId;
        record.name = "体验用户";
        record.expandCode = kInviteCode;
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(record);

        webimage::WebImageLoader::Options options;
        options.diskCacheDirectory = dataDir.file("images");
        shell::AppImageLoader::setShared(std::make_shared<webimage::WebImageLoader>(
            std::shared_ptr<webimage::ImageFetcher>(&images(), [](webimage::ImageFetcher*) {}), nullptr, options));

        social::SocialKit::resetShared();
        kit().setup(social::SocialKeys::fromSettings());
        kit().setRecording(true);
        // Every post goes out at once (no confirmation screen).
        kit().scriptPosts(social::SocialKit::PostScript::complete(social::code::kSuccess));
        shareImages_ = std::make_shared<webimage::FakeImageFetcher>();
        shareImages_->setDefault({webimage::FakeImageFetcher::Behavior::Fail, "", 0});
        shell::ShareImage::setFetcher(shareImages_);
    }

    void TearDown() override {
        ui::BlockAlertView::dismissAll();
        ScreenTest::TearDown();
        shell::ShareImage::setFetcher(nullptr);
        social::SocialKit::resetShared();
        registrations_.reset();
        shell::AppRegistration::resetAll();
    }

    static social::SocialKit& kit() { return social::SocialKit::shared(); }
    // What the share pictures' fetcher answers (by default: nothing to be had).
    webimage::FakeImageFetcher& shareImages() { return *shareImages_; }

    // A plain base screen as the container's root, so that what a test pushes can go back.
    void showRoot() { show(shell::BaseViewController::make()); }

    // `bytes` bytes in the image loader's disk cache (as an earlier download left them).
    void fillDiskCache(std::size_t bytes) {
        webimage::DiskImageCache cache(dataDir.file("images"));
        const auto staged = cache.stage("http://127.0.0.1/images/cached-" + std::to_string(bytes) + ".png",
                                        std::string(bytes, 'x'));
        ASSERT_TRUE(staged);
        ASSERT_TRUE(cache.commit(*staged, "http://127.0.0.1/images/cached-" + std::to_string(bytes) + ".png"));
    }

    // The bytes of a picture of resources/fixtures.
    static std::string fixturePictureBytes(const std::string& name) {
        const auto path = foundation::Bundle::main().pathForResource(name, "png", "fixtures");
        const auto bytes = path ? foundation::FileUtil::readFile(*path) : std::nullopt;
        EXPECT_TRUE(bytes) << "no fixture picture " << name;
        return bytes.value_or("");
    }

    // Taps the view with this accessibility id in the key window; false when none shows.
    bool tapId(const std::string& id) {
        auto view = qvtest::ViewFinder::byAccessibilityId(appWindow(), id);
        return view && qvtest::TouchDriver::tap(view);
    }
    // Taps the front-most view that shows exactly `text`.
    bool tapText(const std::string& text) {
        const auto found = qvtest::ViewFinder::byText(appWindow(), text);
        return !found.empty() && qvtest::TouchDriver::tap(found.back());
    }

private:
    std::optional<shell::AppRegistration> registrations_;
    std::shared_ptr<webimage::FakeImageFetcher> shareImages_;
};

}  // namespace profiletest
