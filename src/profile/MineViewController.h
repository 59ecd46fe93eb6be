#pragma once

// MineViewController: the root of the fourth tab, the signed-in user's hub. The tab bar keeps
// guests out (it presents the phone sign-in instead), so it always runs with a session.
//
// - The header: avatar in a translucent ring, nickname, level, gender mark, points ("分享值")
//   and cash ("现金"), the numbers of followed users and fans. Every appearance fetches the
//   user's record ("/confined/getUserData") and shows it; the record is never written to the
//   session. A failed, refused or record-less fetch shows the session's stored record, without
//   a message. Only the latest fetch shows: a reply overtaken by a newer one is dropped.
// - The message button shows "message-white" while a private conversation has unread messages
//   (shell::ImClientExtension::hasNoRead), else "message"; it is refreshed on every appearance
//   and on every "C2CMessagesNotification", visible or not.
// - Shortcuts and rows push a screen made with no arguments: this subsystem's own (invitation,
//   settings, reminders) or the registry's screen for its key (ScreenRegistry), which other
//   subsystems fill.
//
// The view is the interface layout "MineViewController" (registerLayout(), done by the
// registration function); its outlets carry their names as accessibility ids.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "models/shell/UserInfo.h"
#include "shell/LayoutScreen.h"
#include "shell/ScreenRegistry.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class TableView;
class View;
class ViewController;
}  // namespace ui

namespace profile {

class MineViewController : public shell::LayoutScreen<MineViewController>,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
    QV_VIEW_CLASS(MineViewController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "MineViewController";
    // The header.
    static constexpr const char* kPointsFormat = "分享值:";
    static constexpr const char* kCashFormat = "现金:";
    static constexpr const char* kLevelPrefix = "Lv.";
    static constexpr const char* kManImage = "man-white";
    static constexpr const char* kWomanImage = "woman-white";
    static constexpr const char* kReadImage = "message";
    static constexpr const char* kUnreadImage = "message-white";
    static constexpr double kNameFontSize = 18;
    static constexpr double kNameMaxWidth = 130;
    static constexpr double kNamePadding = 15;
    static constexpr double kAvatarRadius = 31;
    static constexpr double kRingRadius = 35;
    static constexpr double kRingWidth = 4;
    static constexpr double kRingAlpha = 0.2;
    // The entry table.
    static constexpr double kRowHeight = 125.0 / 3;
    static constexpr double kSecondHeaderHeight = 10;
    static constexpr double kTitleFontSize = 15;
    static constexpr const char* kCellId = "mineTableViewCellId";

    struct Entry {
        const char* title;
        // The class name of the screen pushed: a registry key, or one of this subsystem's own.
        const char* screen;
    };
    static constexpr std::array<Entry, 3> kFirstSection{{
        {"我是观众", shell::ScreenRegistry::kViewer},
        {"我是主播", shell::ScreenRegistry::kHost},
        {"开播提醒", "LivingRemindViewController"},
    }};
    static constexpr std::array<Entry, 1> kSecondSection{{{"安全中心", shell::ScreenRegistry::kSecuritCenter}}};

    static std::shared_ptr<MineViewController> make() { return foundation::Object::create<MineViewController>(); }
    MineViewController();

    // Registers the interface layout "MineViewController" (the registration function does).
    static void registerLayout();

    // The screen named `name` made with no arguments: the invitation, settings and reminders of
    // this subsystem, any other name from the registry.
    static std::shared_ptr<ui::ViewController> makeScreen(const std::string& name);

    // --- the layout's outlets (null until the view has loaded)
    std::shared_ptr<ui::View> headerView() const;
    std::shared_ptr<ui::ImageView> imgAvatar() const;
    std::shared_ptr<ui::ImageView> editNameImageView() const;
    std::shared_ptr<ui::Label> nameLabel() const;
    std::shared_ptr<ui::LayoutConstraint> nameLabelWidth() const;
    std::shared_ptr<ui::Label> levelLabel() const;
    std::shared_ptr<ui::Button> genderButton() const;
    std::shared_ptr<ui::Label> qMoneyLabel() const;
    std::shared_ptr<ui::Label> cashLabel() const;
    std::shared_ptr<ui::Label> followerLabel() const;
    std::shared_ptr<ui::Label> fansLabel() const;
    std::shared_ptr<ui::Button> messageButton() const;
    std::shared_ptr<ui::TableView> tableview() const;
    // The translucent ring around the avatar, made in code.
    const std::shared_ptr<ui::ImageView>& avatarImage() const { return avatarImage_; }

    // Fetches the signed-in user's record and shows it (the stored one when none comes).
    void configureUserInfo();
    // Fills the header from a record.
    void setBaseWithUserInfo(const shell::UserInfo& info);
    // The text itself, or "0" for a missing or empty text.
    static std::string chectQCodeStr(const std::optional<std::string>& text);
    // The name label's width for a name: its one-line width in the 18-pt system font plus 15,
    // at most 130.
    static double nameLabelWidthFor(const std::string& name);
    // The message button's image from the unread state.
    void refreshMessageButton();

    // --- actions: each pushes a new screen, animated
    void editUserInfo();
    void pushInviteAction();
    void pushRechargeAction();
    void pushMyFocusAction();
    void pushMyPurse();
    void pushMyFans();
    void showSettingViewController();
    void messageAction();

    void initUIView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long numberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    // The table cannot be pulled down past its top.
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

    // The entry of a row; null outside the table.
    static const Entry* entryAt(const ui::IndexPath& path);

private:
    void push(const std::string& screenName);
    void onUserInfo(std::uint64_t fetch, const std::optional<shell::UserInfo>& info);
    void showStoredRecord(std::uint64_t fetch);

    std::shared_ptr<ui::ImageView> avatarImage_;
    // The latest fetch; replies of earlier ones are dropped.
    std::uint64_t fetch_ = 0;
};

}  // namespace profile
