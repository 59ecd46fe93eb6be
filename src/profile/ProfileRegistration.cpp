#include "profile/ProfileRegistration.h"

#include <memory>
#include <string>

#include "profile/AboutOurViewController.h"
#include "profile/BlackListViewController.h"
#include "profile/ChatViewController.h"
#include "profile/EditBaseInfoViewController.h"
#include "profile/FansCell.h"
#include "profile/FansViewController.h"
#include "profile/FeedBackOptionTableViewCell.h"
#include "profile/InviteViewController.h"
#include "profile/LivingFocusCell.h"
#include "profile/LivingRemindCell.h"
#include "profile/LivingRemindViewController.h"
#include "profile/MessageRecordViewController.h"
#include "profile/MineViewController.h"
#include "profile/MyFocusCell.h"
#include "profile/MyFocusController.h"
#include "profile/OtherUserMainController.h"
#include "profile/QVSettingCell.h"
#include "profile/UserInfoHeaderView.h"
#include "profile/UserInfoViewController.h"
#include "shell/ChatScreenSeam.h"
#include "shell/OtherUserMainSeam.h"
#include "shell/ScreenRegistry.h"

namespace profile {

void ProfileRegistration::registerAll() {
    using shell::ScreenRegistry;
    // The Mine tab, and the layouts of the screens and rows it opens: settings, about,
    // feedback, invitation and live-start reminders.
    ScreenRegistry::setFactory(ScreenRegistry::kMine, [] { return MineViewController::make(); });
    MineViewController::registerLayout();
    QVSettingCell::registerLayout();
    AboutOurViewController::registerLayout();
    FeedBackOptionTableViewCell::registerLayout();
    InviteViewController::registerLayout();
    LivingRemindViewController::registerLayout();
    LivingRemindCell::registerLayout();
    // Private messages: the conversation list behind the Mine tab's message button, and the
    // chat that the room's user card (and the list itself) opens.
    ScreenRegistry::setFactory(ScreenRegistry::kMessageRecord, [] { return MessageRecordViewController::make(); });
    MessageRecordViewController::registerLayout();
    shell::ChatScreenSeam::setFactory(
        [](const std::shared_ptr<im::Conversation>& conversation, const shell::UserInfo& peer) {
            return ChatViewController::initWithConversation(conversation, peer);
        });
    // The own profile page behind the Mine tab's header, its header (shared with another
    // user's page) and the profile field editor.
    ScreenRegistry::setFactory(ScreenRegistry::kUserInfo, [] { return UserInfoViewController::make(); });
    UserInfoViewController::registerLayout();
    UserInfoHeaderView::registerLayout();
    EditBaseInfoViewController::registerLayout();
    // Another user's page, which the room's user card, the rank, charm and search lists and the
    // social lists open; the follow and fans lists behind the Mine tab and the black list
    // behind the settings, with their rows.
    shell::OtherUserMainSeam::setFactory(
        [](const std::string& userId) { return OtherUserMainController::initWithUserId(userId); });
    OtherUserMainController::registerLayout();
    ScreenRegistry::setFactory(ScreenRegistry::kMyFocus, [] { return MyFocusController::make(); });
    ScreenRegistry::setFactory(ScreenRegistry::kFans, [] { return FansViewController::make(); });
    ScreenRegistry::setFactory(ScreenRegistry::kBlackList, [] { return BlackListViewController::make(); });
    MyFocusController::registerLayout();
    FansViewController::registerLayout();
    BlackListViewController::registerLayout();
    MyFocusCell::registerLayout();
    LivingFocusCell::registerLayout();
    FansCell::registerLayout();
}

void ProfileRegistration::resetAll() {
    MineViewController::unregisterLayout();
    QVSettingCell::unregisterLayout();
    AboutOurViewController::unregisterLayout();
    FeedBackOptionTableViewCell::unregisterLayout();
    InviteViewController::unregisterLayout();
    LivingRemindViewController::unregisterLayout();
    LivingRemindCell::unregisterLayout();
    MessageRecordViewController::unregisterLayout();
    shell::ChatScreenSeam::reset();
    UserInfoViewController::unregisterLayout();
    UserInfoHeaderView::unregisterLayout();
    EditBaseInfoViewController::unregisterLayout();
    shell::OtherUserMainSeam::reset();
    OtherUserMainController::unregisterLayout();
    MyFocusController::unregisterLayout();
    FansViewController::unregisterLayout();
    BlackListViewController::unregisterLayout();
    MyFocusCell::unregisterLayout();
    LivingFocusCell::unregisterLayout();
    FansCell::unregisterLayout();
}

}  // namespace profile
