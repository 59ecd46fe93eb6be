#pragma once

// The own profile page's fixture: the profile fixture (registrations, the demo account signed
// in) with a full stored record, the cloud store on the fixture server ("storage.uploadUrl" at
// its "/upload", an upload token stored), and the photo sources back at their defaults after
// each test.
//
//   class PageTest : public userinfotest::UserInfoTest {};
//   TEST_F(PageTest, ...) {
//       auto page = openPage({"唱歌", "聊天"});          // pushed, its tags loaded
//       tapRow(page, ui::IndexPath::forRow(3, 1));       // "昵称": the editor
//   }

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "api/WebClient.h"
#include "foundation/Settings.h"
#include "profile/EditBaseInfoViewController.h"
#include "profile/UserInfoCell.h"
#include "profile/UserInfoViewController.h"
#include "support/ListDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/AlertPresenter.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "widgets/RLKAlertView.h"

namespace userinfotest {

inline constexpr const char* kAvatarUrl = "http://127.0.0.1/images/avatar-demo.png";
inline constexpr const char* kCoverUrl = "http://127.0.0.1/images/cover-demo.png";
inline constexpr const char* kStorage = "http://cdn.example.com";

// The demo account's record as the session stores it.
inline shell::UserInfo demoRecord() {
    shell::UserInfo record;
    record.userId = profiletest::kUserId;
    record.name = "体验用户";
    record.avatar = kAvatarUrl;
    record.gender = 1;
    record.level = 5;
    record.followingCount = 12;
    record.followerCount = 348;
    record.phone = "13800138000";
    record.cityName = "上海市";
    record.age = "30";
    record.constellation = "双子座";
    record.hobby = "唱歌、旅行";
    record.sigLine = "每晚八点不见不散";
    record.liveCoverUrl = kCoverUrl;
    record.birth = "1995-06-18";
    record.isRemained = true;
    record.evaluateValue = 0.3;
    record.expandCode = profiletest::kInviteCode;
    return record;
}

class UserInfoTest : public profiletest::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(demoRecord());
        auto& settings = foundation::Settings::shared();
        settings.set("storage.uploadUrl", server.url("/upload"));
        settings.set("storage.domain", kStorage);
        shell::QVAPPSingleton::instance().setQiNiuToken(std::string("tok-1"));
    }

    void TearDown() override {
        ui::ImagePickerController::resetSourceAvailability();
        ProfileTest::TearDown();
    }

    static void storeRecord(const shell::UserInfo& record) {
        shell::QVAPPSingleton::instance().setCurrentLoginUserInfo(record);
    }

    // {"dataList": [tags]} of "/confined/getSettedTags", ids "t1", "t2"...
    static qvtest::FixtureServer::Reply tagsReply(const std::vector<std::string>& names) {
        std::vector<std::string> items;
        for (std::size_t i = 0; i < names.size(); ++i) {
            items.push_back(R"({"tagId":"t)" + std::to_string(i + 1) + R"(","tagName":")" + names[i] +
                            R"(","tagIndex":)" + std::to_string(i + 1) + "}");
        }
        std::string list;
        for (const auto& item : items) list += (list.empty() ? "" : ",") + item;
        return ok(R"({"dataList":[)" + list + "]}");
    }

    // The page pushed over a plain root, its tags answered with `tags`.
    std::shared_ptr<profile::UserInfoViewController> openPage(const std::vector<std::string>& tags = {"唱歌", "聊天"}) {
        showRoot();
        server.replyOnce(api("/confined/getSettedTags"), tagsReply(tags));
        auto page = push(profile::UserInfoViewController::make());
        EXPECT_TRUE(awaitReplies(1));
        settle();
        return page;
    }

    // Waits until the server has seen `n` requests and neither the API client nor the cloud
    // uploader has a reply left to hand over.
    ::testing::AssertionResult awaitAll(std::size_t n) {
        auto& client = api::WebClient::sharedClient();
        const bool done = loop().runUntil(
            [&] {
                return server.requestCount() >= n && client.taskCount() == 0 &&
                       client.uploader().client().taskCount() == 0;
            },
            kWait);
        runUntilIdle();
        settle();
        if (done) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the server saw " << server.requestCount() << " of " << n
                                             << " requests";
    }

    static std::shared_ptr<profile::UserInfoCell> cellAt(const std::shared_ptr<profile::UserInfoViewController>& page,
                                                         const ui::IndexPath& path) {
        auto table = page->tableView();
        table->scrollToRow(path, ui::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<profile::UserInfoCell>(table->cellForRowAtIndexPath(path));
    }

    // Taps a row as a user would (scrolled into view first).
    void tapRow(const std::shared_ptr<profile::UserInfoViewController>& page, const ui::IndexPath& path) {
        auto cell = cellAt(page, path);
        ASSERT_TRUE(cell) << "no cell at row " << path.row << " of section " << path.section;
        ASSERT_TRUE(qvtest::TouchDriver::tap(cell));
        settle();
    }

    // Taps a bar button item of the top screen as shown in the navigation bar.
    bool tapBarItem(const std::shared_ptr<ui::BarButtonItem>& item) {
        appWindow()->layoutIfNeeded();
        auto view = item ? navigation()->navigationBar()->viewForItem(*item) : nullptr;
        const bool tapped = view && qvtest::TouchDriver::tap(view);
        settle();
        return tapped;
    }
    // The editor's "确定" and "取消".
    bool tapSave() { return tapBarItem(navigation()->topViewController()->navigationItem()->rightBarButtonItem()); }
    bool tapCancel() { return tapBarItem(navigation()->topViewController()->navigationItem()->leftBarButtonItem()); }

    std::shared_ptr<profile::EditBaseInfoViewController> editorOnTop() const {
        return std::dynamic_pointer_cast<profile::EditBaseInfoViewController>(navigation()->topViewController());
    }

    // The photo menu while it shows.
    std::shared_ptr<widgets::RLKAlertView> photoMenu() {
        auto presenter = qvtest::WidgetFinder::presentedSheet(*appWindow());
        return presenter ? std::dynamic_pointer_cast<widgets::RLKAlertView>(presenter->contentView()) : nullptr;
    }
    // Taps the menu's entry `title`.
    void choose(const std::string& title) {
        auto menu = photoMenu();
        ASSERT_TRUE(menu) << "no photo menu";
        bool tapped = false;
        for (const auto& label : menu->allLabels()) {
            if (label->text() == title) tapped = qvtest::TouchDriver::tap(label);
        }
        ASSERT_TRUE(tapped) << title;
        settle();
    }

    // The picker the page presented, while it shows.
    std::shared_ptr<ui::ImagePickerController> picker() const {
        return std::dynamic_pointer_cast<ui::ImagePickerController>(navigation()->presentedViewController());
    }

    // A picture with pixels, as the user's library holds one.
    static std::shared_ptr<ui::Image> photo() {
        const std::string bytes = fixturePictureBytes("cover-room1");
        return ui::Image::fromData(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }

    static std::vector<std::string> toastTexts(const std::shared_ptr<ui::ViewController>& screen) {
        return qvtest::WidgetFinder::toastTexts(screen->view());
    }
};

}  // namespace userinfotest
