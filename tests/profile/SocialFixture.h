#pragma once

// The social screens' fixture: the Mine tab's fixture (the app as the signed-in viewer "10001"
// has it, logged in to the in-process IM service, the shipped fixtures answering every
// operation) with the real follow, fans and black list screens behind their registry keys and
// the real user's page behind shell::OtherUserMainSeam.
//
//   class PageTest : public socialtest::SocialTest {};
//   TEST_F(PageTest, ...) {
//       auto page = openPage(socialtest::kHost1Id);     // pushed on the home tab, its record in
//       tapControl(page->followButton());
//   }
//
// Shipped users with a full record ("/confined/getUserData"): kHost1Id (not followed, no
// reminder, three tags), kHost2Id (followed, reminder on, an empty cover, no age, five tags)
// and kHost3Id; every other id answers the demo account's record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FixtureUsers.h"
#include "MineFixture.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "im/ImClient.h"
#include "im/ImTestControls.h"
#include "profile/BlackListViewController.h"
#include "profile/FansViewController.h"
#include "profile/MyFocusController.h"
#include "profile/OtherUserMainController.h"
#include "profile/SettingViewController.h"
#include "shell/ImageViewAvatar.h"
#include "support/ListDriver.h"
#include "support/ServerError.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "webimage/FakeImageFetcher.h"
#include "net/JsonResponseSerializer.h"

namespace socialtest {

using profiletest::kHost1Id;
using profiletest::kHost1Im;
using profiletest::kHost1Name;
using profiletest::kHost2Id;
using profiletest::kHost2Im;
using profiletest::kHost2Name;
inline constexpr const char* kUserPath = "/confined/getUserData";
inline constexpr const char* kFollowPath = "/confined/editFollowingStatus";
inline constexpr const char* kListPath = "/confined/getFollowList";
inline constexpr const char* kReminderPath = "/confined/changeLiveStartStatus";
inline constexpr const char* kReportPath = "/confined/tipOff";
inline constexpr const char* kProfilePath = "/confined/getSimpleUserData";

class SocialTest : public minetest::MineTest {
protected:
    void SetUp() override {
        MineTest::SetUp();
        using shell::ScreenRegistry;
        ScreenRegistry::setFactory(ScreenRegistry::kMyFocus, [] { return profile::MyFocusController::make(); });
        ScreenRegistry::setFactory(ScreenRegistry::kFans, [] { return profile::FansViewController::make(); });
        ScreenRegistry::setFactory(ScreenRegistry::kBlackList, [] { return profile::BlackListViewController::make(); });
    }

    // --- screens pushed on the home tab, their first requests answered
    // `screen` pushed and settled, once the server has seen `requests` more requests and the
    // client has handed their replies over.
    template <class T>
    std::shared_ptr<T> pushOnHome(std::shared_ptr<T> screen, std::size_t requests) {
        const auto before = server.requestCount();
        homeNavigation()->pushViewController(screen, true);
        settle();
        EXPECT_TRUE(awaitReplies(before + requests));
        runUntilIdle();
        settle();
        return screen;
    }
    std::shared_ptr<profile::OtherUserMainController> openPage(const std::string& userId) {
        auto page = pushOnHome(profile::OtherUserMainController::initWithUserId(userId), 1);
        // The black list read and the header's moves.
        advance(0.5);
        return page;
    }

    // The Mine tab opened and its control `id` tapped ("followButton", "fansButton"): the
    // screen it pushed, once `requests` more requests have been answered.
    std::shared_ptr<ui::ViewController> openFromMine(const std::string& id, std::size_t requests) {
        openMine();
        const auto before = server.requestCount();
        EXPECT_TRUE(tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), id)));
        EXPECT_TRUE(awaitReplies(before + requests));
        runUntilIdle();
        settle();
        return mineTop();
    }
    std::shared_ptr<profile::MyFocusController> openFollows() {
        return std::dynamic_pointer_cast<profile::MyFocusController>(openFromMine("followButton", 1));
    }
    // The fans screen loads at build and again when it has appeared.
    std::shared_ptr<profile::FansViewController> openFans() {
        return std::dynamic_pointer_cast<profile::FansViewController>(openFromMine("fansButton", 2));
    }
    // The settings from the Mine tab, then its black-list row: the screen, its first read done
    // (one profile request per listed user).
    std::shared_ptr<profile::BlackListViewController> openBlackList() {
        openMine();
        EXPECT_TRUE(tap(qvtest::ViewFinder::byAccessibilityId(appWindow(), "settingButton")));
        auto settings = std::dynamic_pointer_cast<profile::SettingViewController>(mineTop());
        EXPECT_TRUE(settings);
        if (!settings) return nullptr;
        const auto before = server.requestCount();
        const auto listed = blackList().size();
        EXPECT_TRUE(tap(settings->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))));
        EXPECT_TRUE(awaitReplies(before + listed));
        runUntilIdle();
        settle();
        return std::dynamic_pointer_cast<profile::BlackListViewController>(mineTop());
    }
    // A list of `count` users "u<first>"... as the follow list's entries.
    static std::vector<std::string> users(int first, int count, bool followed = false) {
        std::vector<std::string> out;
        for (int n = first; n < first + count; ++n) {
            const std::string id = "u" + std::to_string(n);
            out.push_back(R"({"userId":")" + id + R"(","name":"用户)" + std::to_string(n) + R"(","signLine":"签名)" +
                          std::to_string(n) + R"(","gender":)" + std::to_string(n % 2) + R"(,"level":)" +
                          std::to_string(n % 30) + R"(,"isFollowed":)" + (followed ? "true" : "false") + "}");
        }
        return out;
    }
    // The pages the follow list was asked for, with the list: "true:1", "false:2"...
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> out;
        for (const auto& r : requestsTo(kListPath)) {
            out.push_back(bodyField(r, "live").value_or("?") + ":" + bodyField(r, "p").value_or("?"));
        }
        return out;
    }

    // --- acting
    bool tap(const std::shared_ptr<ui::View>& view) {
        const bool tapped = view && qvtest::TouchDriver::tap(view);
        settle();
        return tapped;
    }
    // Taps a bar button item of the top screen as the navigation bar shows it.
    bool tapBarItem(const std::shared_ptr<ui::NavigationController>& nav, const std::shared_ptr<ui::BarButtonItem>& item) {
        appWindow()->layoutIfNeeded();
        auto view = item ? nav->navigationBar()->viewForItem(*item) : nullptr;
        return tap(view);
    }
    // Answers the login gate's question with the button of `index` (0 "取消", 1 "登录").
    static bool answerGate(long index) { return qvtest::WidgetFinder::tapAlertButton(index); }
    static std::string gateTitle() {
        auto alert = qvtest::WidgetFinder::currentAlert();
        return alert ? alert->title().value_or("") : "";
    }

    // --- reading
    static std::vector<std::string> toasts(const std::shared_ptr<ui::ViewController>& screen) {
        return qvtest::WidgetFinder::toastTexts(screen->view());
    }
    static std::vector<std::string> rows(const std::shared_ptr<ui::TableView>& table) {
        return qvtest::ListDriver::visibleTexts(table);
    }

    // --- pictures: the fixture pictures the shipped users name, through the fake fetcher.
    void servePictures() {
        for (const char* name :
             {"avatar-demo", "avatar-host1", "avatar-host2", "cover-demo", "cover-room1", "cover-room2"}) {
            const auto path = foundation::Bundle::main().pathForResource(name, "png", "fixtures");
            const auto bytes = path ? foundation::FileUtil::readFile(*path) : std::nullopt;
            ASSERT_TRUE(bytes) << name;
            images().script(server.baseUrl() + "/images/" + name + ".png",
                            {webimage::FakeImageFetcher::Behavior::Succeed, *bytes, 0});
        }
    }

    // Pictures are decoded off the main loop: waits (real time) until no picture under `root`
    // still shows the avatar placeholder.
    bool awaitPictures(const std::shared_ptr<ui::View>& root) {
        const bool loaded = loop().runUntil(
            [&] {
                for (const auto& view : qvtest::ViewFinder::ofType<ui::ImageView>(root)) {
                    if (view->image() && view->image()->name() == shell::ImageViewAvatar::kPlaceholderName) return false;
                }
                return true;
            },
            kWait);
        settle();
        return loaded;
    }

    // --- IM
    static im::ImTestControls imControls() { return im::ImTestControls(im::ImClient::shared()); }
    // The viewer's IM black list as the service holds it.
    std::vector<std::string> blackList() {
        std::vector<std::string> listed;
        im::ImClient::shared().getBlackList([&](std::vector<std::string> ids) { listed = std::move(ids); },
                                            [](int, const std::string&) {});
        runUntilIdle();
        return listed;
    }
    // Puts identifiers on the viewer's IM black list / takes every one off it.
    void block(const std::vector<std::string>& identifiers) {
        im::ImClient::shared().addBlackList(identifiers, {}, {});
        runUntilIdle();
    }
    void unblockAll() {
        const auto listed = blackList();
        if (listed.empty()) return;
        im::ImClient::shared().deleteBlackList(listed, {}, {});
        runUntilIdle();
    }
    bool imCalled(const std::string& op) const {
        const auto names = imControls().callNames();
        return std::find(names.begin(), names.end(), op) != names.end();
    }
};

}  // namespace socialtest
