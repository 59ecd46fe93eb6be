#include "app/AppRegistration.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "browse/ChannelLiveViewController.h"
#include "browse/CharmRankViewController.h"
#include "browse/DiscoveryViewController.h"
#include "browse/LiveViewController.h"
#include "browse/SearchHostCollectionViewCell.h"
#include "browse/SearchRoomCollectionViewCell.h"
#include "live/HostLiveViewController.h"
#include "live/PersonalAlert.h"
#include "live/QXPushModule.h"
#include "live/RoomDialogSeam.h"
#include "live/RoomGiftNotices.h"
#include "live/RoomGifts.h"
#include "live/RoomLineEffects.h"
#include "live/RoomLineSender.h"
#include "live/RoomTaskFlows.h"
#include "live/RoomToolFeatures.h"
#include "live/SettingAlertView.h"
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
#include "shell/AccountFormSeam.h"
#include "shell/ChatScreenSeam.h"
#include "shell/GrabbedOrderLiveSeam.h"
#include "shell/NRBPlusButtonSubclass.h"
#include "shell/OtherUserMainSeam.h"
#include "shell/PhoneLoginController.h"
#include "shell/RechargeSeam.h"
#include "shell/RegisterController.h"
#include "shell/ResetLoginViewController.h"
#include "shell/RoomEntrySeam.h"
#include "shell/RootViewController.h"
#include "shell/ScreenRegistry.h"
#include "shell/TabBarRegistry.h"
#include "shell/TaskDetailSeam.h"
#include "shell/WriteInViewController.h"
#include "tasks/EditTaskViewController.h"
#include "tasks/HostCell.h"
#include "tasks/HostViewController.h"
#include "tasks/RefundViewController.h"
#include "tasks/TaskDetailViewController.h"
#include "tasks/TaskScreens.h"
#include "tasks/ViewerCell.h"
#include "tasks/ViewerHeaderView.h"
#include "tasks/ViewerViewController.h"
#include "wallet/DealPSWManagerController.h"
#include "wallet/MyBankCardSeam.h"
#include "wallet/MyBankCardViewController.h"
#include "wallet/MyGiftViewController.h"
#include "wallet/MyPurseViewController.h"
#include "wallet/MyPurseViewModel.h"
#include "wallet/PurchaseFlow.h"
#include "wallet/QVQMoneySeam.h"
#include "wallet/QVQMoneyTableViewCell.h"
#include "wallet/QVQMoneyViewController.h"
#include "wallet/QVSecuritCenterViewController.h"
#include "wallet/QVSetDealPSWViewController.h"
#include "wallet/RechargeAlertView.h"
#include "wallet/RechargeQMoneyViewController.h"
#include "wallet/RechargeView.h"
#include "wallet/SetDealPSWSeam.h"
#include "wallet/WalletScreenLayouts.h"

namespace shell {

AppRegistration AppRegistration::registerAll() {
    AppRegistration registration;
    // The main tab bar's centre button, made once for every tab bar to come.
    NRBPlusButtonSubclass::registerSubclass();
    // The room entry module: the room seam and its two push observers.
    std::ranges::move(live::QXPushModule::load(), std::back_inserter(registration.observations_));
    // The publish menu's live entry: the host screen on its form route.
    ScreenRegistry::setFactory(ScreenRegistry::kHostLive, [] { return live::HostLiveViewController::make(); });
    // The sign-in screens: their interface layouts, and the phone sign-in for whoever asks.
    RootViewController::registerLayout();
    PhoneLoginController::registerLayout();
    ScreenRegistry::setFactory(ScreenRegistry::kPhoneLogin,
                               [] { return PhoneLoginController::make(); });
    // The account forms the sign-in screens open: registration in both modes, profile
    // completion behind it, and the login password reset.
    RegisterController::registerLayout();
    WriteInViewController::registerLayout();
    ResetLoginViewController::registerLayout();
    AccountFormSeam::setRegisterFactory([] { return RegisterController::make(); });
    AccountFormSeam::setBindingFactory([](const AccountFormSeam::PlatformIdentity& identity) {
        return RegisterController::makeBinding(identity);
    });
    AccountFormSeam::setResetLoginFactory([] { return ResetLoginViewController::make(); });
    // The channel tab, and the room cell of the room grids.
    ScreenRegistry::setFactory(ScreenRegistry::kChannelLive,
                               [] { return browse::ChannelLiveViewController::make(); });
    browse::SearchRoomCollectionViewCell::registerLayout();
    // The room's task flows: the task button of either role and the host's task notices.
    live::RoomTaskFlows::registerHooks();
    // The host's room settings dialog behind the header's "设置".
    live::RoomDialogSeam::setSettingsDialogFactory([] { return live::SettingAlertView::load(); });
    // The user card every room shares.
    live::RoomDialogSeam::setUserCardFactory([] { return live::PersonalAlert::sharedAlert(); });
    // The room's lines: sending them and the chat input's Send key; enter banners and hearts.
    live::RoomLineSender::install();
    live::RoomLineEffects::install();
    // The discovery tab.
    ScreenRegistry::setFactory(ScreenRegistry::kDiscovery, [] { return browse::DiscoveryViewController::make(); });
    // The room's charm button: the host's charm rank.
    live::RoomDialogSeam::setCharmRankFactory(
        [](const std::string& userId) { return browse::CharmRankViewController::make(userId); });
    // A room's gift notices: banners and the full-screen player.
    live::RoomGiftNotices::install();
    // The room's gift panel and the host's received gifts, behind the overlay's toolbar.
    live::RoomGifts::fillHooks();
    // The room's toolbar features: viewer strip, friends pop-up, share and trial.
    live::RoomToolFeatures::registerHooks();
    // The home tab, and the host cell of its search.
    ScreenRegistry::setFactory(ScreenRegistry::kLive, [] { return browse::LiveViewController::make(); });
    browse::SearchHostCollectionViewCell::registerLayout();
    // The Mine tab, and the layouts of the screens and rows it opens: settings, about,
    // feedback, invitation and live-start reminders.
    ScreenRegistry::setFactory(ScreenRegistry::kMine, [] { return profile::MineViewController::make(); });
    profile::MineViewController::registerLayout();
    profile::QVSettingCell::registerLayout();
    profile::AboutOurViewController::registerLayout();
    profile::FeedBackOptionTableViewCell::registerLayout();
    profile::InviteViewController::registerLayout();
    profile::LivingRemindViewController::registerLayout();
    profile::LivingRemindCell::registerLayout();
    // Private messages: the conversation list behind the Mine tab's message button, and the
    // chat that the room's user card (and the list itself) opens.
    ScreenRegistry::setFactory(ScreenRegistry::kMessageRecord,
                               [] { return profile::MessageRecordViewController::make(); });
    profile::MessageRecordViewController::registerLayout();
    ChatScreenSeam::setFactory([](const std::shared_ptr<im::Conversation>& conversation, const UserInfo& peer) {
        return profile::ChatViewController::initWithConversation(conversation, peer);
    });
    // The own profile page behind the Mine tab's header, its header (shared with another
    // user's page) and the profile field editor.
    ScreenRegistry::setFactory(ScreenRegistry::kUserInfo, [] { return profile::UserInfoViewController::make(); });
    profile::UserInfoViewController::registerLayout();
    profile::UserInfoHeaderView::registerLayout();
    profile::EditBaseInfoViewController::registerLayout();
    // Another user's page, which the room's user card, the rank, charm and search lists and the
    // social lists open; the follow and fans lists behind the Mine tab and the black list
    // behind the settings, with their rows.
    OtherUserMainSeam::setFactory(
        [](const std::string& userId) { return profile::OtherUserMainController::initWithUserId(userId); });
    profile::OtherUserMainController::registerLayout();
    ScreenRegistry::setFactory(ScreenRegistry::kMyFocus, [] { return profile::MyFocusController::make(); });
    ScreenRegistry::setFactory(ScreenRegistry::kFans, [] { return profile::FansViewController::make(); });
    ScreenRegistry::setFactory(ScreenRegistry::kBlackList, [] { return profile::BlackListViewController::make(); });
    profile::MyFocusController::registerLayout();
    profile::FansViewController::registerLayout();
    profile::BlackListViewController::registerLayout();
    profile::MyFocusCell::registerLayout();
    profile::LivingFocusCell::registerLayout();
    profile::FansCell::registerLayout();
    // A want order's detail, which the home list's hot orders open.
    TaskDetailSeam::setFactory(
        [](const tasks::TaskInfo& order) { return tasks::TaskDetailViewController::initWithTaskInfo(order); });
    // A grabbed want order goes live on the host's broadcast screen.
    GrabbedOrderLiveSeam::setFactory([](const tasks::TaskInfo& order, const std::optional<std::string>& url,
                                        const std::optional<std::string>& roomId,
                                        const std::optional<std::string>& channelId,
                                        const std::optional<std::string>& groupId) {
        return live::HostLiveViewController::initWithTaskInfo(order, url, roomId, channelId, groupId);
    });
    // The task hall, and the room's task pop-ups (the host's list, the viewer's card and form).
    tasks::TaskScreens::registerAll();
    // The publish menu's want-order entry: the form.
    ScreenRegistry::setFactory(ScreenRegistry::kEditTask, [] { return tasks::EditTaskViewController::make(); });
    // The order lists of viewers and hosts, which the Mine tab opens, with the layouts of
    // their header, rows and the refund request.
    ScreenRegistry::setFactory(ScreenRegistry::kViewer, [] { return tasks::ViewerViewController::make(); });
    ScreenRegistry::setFactory(ScreenRegistry::kHost, [] { return tasks::HostViewController::make(); });
    tasks::ViewerHeaderView::registerLayout();
    tasks::HostCell::registerLayout();
    tasks::ViewerCell::registerLayout();
    tasks::RefundViewController::registerLayout();
    // The wallet: the one observer of the store's payments, started before any screen so that
    // purchases an earlier run left unfinished are handled with no wallet screen open; the
    // recharge screen the Mine tab opens; the room's recharge pop-up and balance.
    wallet::PurchaseFlow::start();
    wallet::QVQMoneyTableViewCell::registerLayout();
    wallet::RechargeView::registerLayout();
    ScreenRegistry::setFactory(ScreenRegistry::kRechargeQMoney,
                               [] { return wallet::RechargeQMoneyViewController::make(); });
    live::RechargeSeam::setPopUpFactory(
        [](const ui::Rect& frame) { return wallet::RechargeAlertView::initWithFrame(frame); });
    live::RechargeSeam::setPurseFactory([] { return wallet::MyPurseViewModel::make(); });
    // The wallet home and the security centre the Mine tab opens, and the layouts of the cash
    // account, the withdrawal and the rows they show.
    wallet::WalletScreenLayouts::registerAll();
    ScreenRegistry::setFactory(ScreenRegistry::kMyPurse, [] { return wallet::MyPurseViewController::make(); });
    ScreenRegistry::setFactory(ScreenRegistry::kSecuritCenter,
                               [] { return wallet::QVSecuritCenterViewController::make(); });
    // What the wallet home opens: the prepaid account with its records, the received gifts.
    wallet::QVQMoneySeam::setFactory(
        [](const std::optional<std::string>& money) { return wallet::QVQMoneyViewController::initWithMoney(money); });
    ScreenRegistry::setFactory(ScreenRegistry::kMyGift, [] { return wallet::MyGiftViewController::make(); });
    // The trade password the security centre opens: the first one's screen with its opener's
    // success block, and the menu of reset and recovery.
    wallet::SetDealPSWSeam::setFactory(
        [](std::function<void()> done) { return wallet::QVSetDealPSWViewController::make(std::move(done)); });
    ScreenRegistry::setFactory(ScreenRegistry::kDealPSWManager, [] { return wallet::DealPSWManagerController::make(); });
    // The bank card screen the security centre and the withdrawal open.
    wallet::MyBankCardSeam::setFactory(
        [](bool hasSetTransPSW, std::function<void()> changed, const std::optional<wallet::MyBankCardInfoModel>& card) {
            return wallet::MyBankCardViewController::make(hasSetTransPSW, std::move(changed), card);
        });
    return registration;
}

void AppRegistration::resetAll() {
    TabBarRegistry::reset();
    ScreenRegistry::reset();
    RoomEntrySeam::reset();
    AccountFormSeam::reset();
    RootViewController::unregisterLayout();
    PhoneLoginController::unregisterLayout();
    RegisterController::unregisterLayout();
    WriteInViewController::unregisterLayout();
    ResetLoginViewController::unregisterLayout();
    browse::SearchRoomCollectionViewCell::unregisterLayout();
    live::RoomDialogSeam::setSettingsDialogFactory(nullptr);
    live::RoomDialogSeam::setUserCardFactory(nullptr);
    live::PersonalAlert::resetShared();
    live::RoomLineSender::uninstall();
    live::RoomLineEffects::uninstall();
    live::RoomDialogSeam::setCharmRankFactory(nullptr);
    live::RechargeSeam::reset();
    live::RoomGifts::clearHooks();
    live::RoomToolFeatures::unregisterHooks();
    browse::SearchHostCollectionViewCell::unregisterLayout();
    profile::MineViewController::unregisterLayout();
    profile::QVSettingCell::unregisterLayout();
    profile::AboutOurViewController::unregisterLayout();
    profile::FeedBackOptionTableViewCell::unregisterLayout();
    profile::InviteViewController::unregisterLayout();
    profile::LivingRemindViewController::unregisterLayout();
    profile::LivingRemindCell::unregisterLayout();
    profile::MessageRecordViewController::unregisterLayout();
    ChatScreenSeam::reset();
    profile::UserInfoViewController::unregisterLayout();
    profile::UserInfoHeaderView::unregisterLayout();
    profile::EditBaseInfoViewController::unregisterLayout();
    OtherUserMainSeam::reset();
    profile::OtherUserMainController::unregisterLayout();
    profile::MyFocusController::unregisterLayout();
    profile::FansViewController::unregisterLayout();
    profile::BlackListViewController::unregisterLayout();
    profile::MyFocusCell::unregisterLayout();
    profile::LivingFocusCell::unregisterLayout();
    profile::FansCell::unregisterLayout();
    TaskDetailSeam::reset();
    GrabbedOrderLiveSeam::reset();
    tasks::TaskScreens::reset();
    tasks::ViewerHeaderView::unregisterLayout();
    tasks::HostCell::unregisterLayout();
    tasks::ViewerCell::unregisterLayout();
    tasks::RefundViewController::unregisterLayout();
    wallet::PurchaseFlow::stop();
    wallet::QVQMoneyTableViewCell::unregisterLayout();
    wallet::RechargeView::unregisterLayout();
    wallet::WalletScreenLayouts::unregisterAll();
    wallet::QVQMoneySeam::reset();
    wallet::SetDealPSWSeam::reset();
    wallet::MyBankCardSeam::reset();
}

}  // namespace shell
