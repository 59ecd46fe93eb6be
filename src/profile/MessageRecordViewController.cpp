#include "profile/MessageRecordViewController.h"

#include <algorithm>
#include <set>
#include <utility>

#include "api/WebClient.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "profile/ChatViewController.h"
#include "profile/MessageRecordCell.h"
#include "profile/ProfileLayout.h"
#include "shell/C2CMessageObject.h"
#include "shell/ColorHex.h"
#include "shell/ImClientExtension.h"
#include "shell/NotificationNames.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewRowAction.h"

namespace profile {

namespace {

// The peers of the private conversations the IM client lists now.
std::set<std::string> listedPeers() {
    std::set<std::string> peers;
    for (const auto& conversation : shell::ImClientExtension::privateConversations(im::ImClient::shared())) {
        peers.insert(conversation->getReceiver());
    }
    return peers;
}

}  // namespace

void MessageRecordViewController::registerLayout() { ProfileLayout::registerTableLayout(kLayoutName); }

std::shared_ptr<ui::TableView> MessageRecordViewController::tableView() const {
    return outlet<ui::TableView>("tableView");
}

// --- building -------------------------------------------------------------------------------

void MessageRecordViewController::initUIView() {
    view()->setBackgroundColor(ui::Color::white());
    navigationItem()->setTitle(kTitle);
    auto self = weakSelf<MessageRecordViewController>();
    auto table = tableView();
    if (table) {
        table->setBackgroundColor(shell::ColorHex::hexStringToColor("f7f7f7"));
        table->setTableFooterView(ui::View::make(ui::Rect{}));
        table->setShowsVerticalScrollIndicator(false);
        table->setShowsHorizontalScrollIndicator(false);
        table->setSeparatorInset({});
        table->setLayoutMargins({});
        table->registerClass<MessageRecordCell>(MessageRecordCell::reuseIdentifier());
        table->setDataSource(self);
        table->setTableDelegate(self);
        refreshHeader_ = addPullRefresh(table, &MessageRecordViewController::loadNewDatas);
        refreshHeader_->beginRefreshing();
    }
    foundation::NotificationCenter::defaultCenter().addObserver(
        self, shell::C2CMessagesNotification, [self](const foundation::Notification& n) {
            if (auto screen = self.lock()) screen->receivedNewMessage(n);
        });
}

void MessageRecordViewController::teardown() {
    if (auto table = tableView()) {
        table->setDataSource({});
        table->setTableDelegate({});
    }
    shell::BaseViewController::teardown();
}

// --- loading --------------------------------------------------------------------------------

void MessageRecordViewController::loadNewDatas() {
    showWaiting();
    const std::uint64_t load = ++load_;
    auto self = weakSelf<MessageRecordViewController>();
    shell::ImClientExtension::getRecentSession(
        [self, load](std::vector<shell::UserBaseInfo> profiles, std::vector<std::shared_ptr<im::Conversation>> list) {
            if (auto screen = self.lock()) screen->onRecentSession(load, std::move(profiles), std::move(list));
        });
}

void MessageRecordViewController::onRecentSession(std::uint64_t load, std::vector<shell::UserBaseInfo> profiles,
                                                  std::vector<std::shared_ptr<im::Conversation>> conversations) {
    if (load != load_) return;  // a newer load is on its way
    if (refreshHeader_) refreshHeader_->endRefreshing();
    // Replaced together: the two lists stay aligned.
    userInfos_ = std::move(profiles);
    conversations_ = std::move(conversations);
    hideWaiting();
    if (auto table = tableView()) table->reloadData();
}

// --- rows -----------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> MessageRecordViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<MessageRecordCell>(
        table.dequeueReusableCell(MessageRecordCell::reuseIdentifier(), path));
    if (!cell) return ui::TableViewCell::make();
    if (path.row >= 0 && path.row < static_cast<long>(userInfos_.size())) {
        const auto row = static_cast<std::size_t>(path.row);
        cell->configCellWith(userInfos_[row], conversations_[row]);
    }
    return cell;
}

void MessageRecordViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void MessageRecordViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= static_cast<long>(userInfos_.size())) return;
    const auto row = static_cast<std::size_t>(path.row);
    auto chat = ChatViewController::initWithConversation(conversations_[row], userInfos_[row]);
    auto self = weakSelf<MessageRecordViewController>();
    chat->backActionBlock = [self] {
        if (auto screen = self.lock()) screen->loadNewDatas();
    };
    if (auto nav = navigationController()) nav->pushViewController(chat, true);
}

std::vector<std::shared_ptr<ui::TableViewRowAction>> MessageRecordViewController::editActionsForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    auto self = weakSelf<MessageRecordViewController>();
    return {ui::TableViewRowAction::make(ui::TableViewRowAction::Style::Default, kDeleteTitle,
                                         [self](ui::TableViewRowAction&, const ui::IndexPath& path) {
                                             if (auto screen = self.lock()) screen->deleteRow(path.row);
                                         })};
}

void MessageRecordViewController::deleteRow(long row) {
    if (row < 0 || row >= static_cast<long>(conversations_.size())) return;
    const auto index = static_cast<std::size_t>(row);
    // The conversation goes from the list; its messages stay in the store.
    im::ImClient::shared().deleteConversation(im::ConversationType::C2C, conversations_[index]->getReceiver());
    userInfos_.erase(userInfos_.begin() + row);
    conversations_.erase(conversations_.begin() + row);
    if (auto table = tableView()) table->deleteRows({ui::IndexPath::forRow(row, 0)}, ui::TableView::RowAnimation::Fade);
}

// --- live update ----------------------------------------------------------------------------

void MessageRecordViewController::receivedNewMessage(const foundation::Notification& notification) {
    const auto object = notification.objectAs<shell::C2CMessageObject>();
    if (!object || !object->conversation) return;
    auto conversation = object->conversation;
    auto self = weakSelf<MessageRecordViewController>();
    api::WebClient::sharedClient().getOtherUserBaseInfo(
        conversation->getReceiver(),
        [self, conversation](const api::Task&, const std::optional<shell::UserBaseInfo>& profile) {
            if (auto screen = self.lock()) screen->onPeerProfile(conversation, profile);
        },
        {});
}

void MessageRecordViewController::onPeerProfile(const std::shared_ptr<im::Conversation>& conversation,
                                                 const std::optional<shell::UserBaseInfo>& profile) {
    if (!profile) return;
    auto table = tableView();
    const auto known = std::find_if(userInfos_.begin(), userInfos_.end(), [&profile](const shell::UserBaseInfo& info) {
        return info.userId == profile->userId;
    });
    if (known != userInfos_.end()) {
        // The row reads the live conversation: its latest line, time and badge are current.
        if (table) table->reloadRows({ui::IndexPath::forRow(known - userInfos_.begin(), 0)});
        return;
    }
    // Its row deleted while the profile was on its way (the client no longer lists it, and no
    // message came since): it stays out.
    if (!listedPeers().contains(conversation->getReceiver())) return;
    userInfos_.insert(userInfos_.begin(), *profile);
    conversations_.insert(conversations_.begin(), conversation);
    if (table) table->insertRows({ui::IndexPath::forRow(0, 0)}, ui::TableView::RowAnimation::Fade);
}

}  // namespace profile
