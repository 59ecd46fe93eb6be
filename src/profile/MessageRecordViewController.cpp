/*
 * Drives the conversation-list screen. loadNewDatas takes a snapshot of the IM client's private
 * conversations and asks MessageRecordProfiles for the profiles it lacks. onLoaded then rebuilds
 * the two parallel lists, userInfos_ and conversations_, that the table's data source reads row by
 * row. A load number in load_ lets only the latest load's answer land, and loading_ with
 * addedDuringLoad_ records rows that a message inserted meanwhile, so the rebuild keeps them.
 * receivedNewMessage feeds onPeerProfile, which reloads an existing row or inserts one at row 0.
 * deleteRow removes a row from both lists and from the client.
 */
#include "profile/MessageRecordViewController.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "api/NotificationNames.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "im/Conversation.h"
#include "im/ImClient.h"
#include "profile/ChatViewController.h"
#include "profile/MessageRecordCell.h"
#include "profile/MessageRecordProfiles.h"
#include "shell/C2CMessageObject.h"
#include "shell/ColorHex.h"
#include "shell/ImClientExtension.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "ui/TableViewRowAction.h"
#include "widgets/ProfileLayout.h"

namespace profile {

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
        // Registered under the same id that cellForRowAtIndexPath dequeues with.
        table->registerClass<MessageRecordCell>(MessageRecordCell::reuseIdentifier());
        table->setDataSource(self);
        table->setTableDelegate(self);
        // A pull runs loadNewDatas; beginRefreshing here makes the first load start with the
        // screen.
        refreshHeader_ = addPullRefresh(table, &MessageRecordViewController::loadNewDatas);
        refreshHeader_->beginRefreshing();
    }
    // Each private-message notification runs receivedNewMessage for as long as this observer stays
    // registered.
    foundation::NotificationCenter::defaultCenter().addObserver(
        self, shell::C2CMessagesNotification,
        weakly(&MessageRecordViewController::receivedNewMessage));
}

void MessageRecordViewController::teardown() {
    if (auto table = tableView()) {
        // Detached before the base teardown, so the table calls nothing more on this screen.
        table->setDataSource({});
        table->setTableDelegate({});
    }
    shell::BaseViewController::teardown();
}

// --- loading --------------------------------------------------------------------------------

void MessageRecordViewController::loadNewDatas() {
    showWaiting();
    // Each load takes a new number; onLoaded compares it with load_ to drop the answers of loads
    // started earlier.
    const std::uint64_t load = ++load_;
    loading_ = true;
    // Rows added by messages are tracked only for the load now out.
    addedDuringLoad_.clear();
    // Created on first use and kept for the screen's life, so later loads skip peers already
    // known.
    if (!profiles_) profiles_ = MessageRecordProfiles::make();
    auto conversations = shell::ImClientExtension::privateConversations(im::ImClient::shared());
    std::vector<std::string> missing;
    for (const auto& conversation : conversations) {
        const std::string peer = conversation->getReceiver();
        // Only peers without a kept profile are asked. With none missing, requestAll calls
        // onLoaded at once, before loadNewDatas returns.
        if (!profiles_->find(peer)) missing.push_back(peer);
    }
    // The conversation snapshot travels with the load number, and onLoaded filters that snapshot
    // rather than a fresh list.
    profiles_->requestAll(
        missing, weakly(&MessageRecordViewController::onLoaded, load, std::move(conversations)));
}

void MessageRecordViewController::onLoaded(std::uint64_t load,
                                           const std::vector<std::shared_ptr<im::Conversation>>& conversations) {
    // For example, a pull starts load 2 while load 1 is out. load_ is now 2, so load 1's answer
    // returns here, and loading_, the header and the overlay wait for load 2.
    if (load != load_) return;  // a newer load is on its way
    loading_ = false;
    if (refreshHeader_) refreshHeader_->endRefreshing();
    std::vector<shell::UserBaseInfo> profiles;
    std::vector<std::shared_ptr<im::Conversation>> kept;
    // Rows a message added while the load was out stay on top, in the order they show: the
    // conversations walked at the start did not hold their peers yet.
    const std::unordered_set<std::string> added(addedDuringLoad_.begin(), addedDuringLoad_.end());
    addedDuringLoad_.clear();
    if (!added.empty()) {
        // For example, the load walked [A, B], and a message from C then put C at row 0 and into
        // addedDuringLoad_. C's row is copied first here, then A and B follow. Were C also in the
        // snapshot, the next loop skips it, so C shows once.
        for (std::size_t i = 0; i < conversations_.size(); ++i) {
            if (!added.contains(conversations_[i]->getReceiver())) continue;
            profiles.push_back(userInfos_[i]);
            kept.push_back(conversations_[i]);
        }
    }
    auto& client = im::ImClient::shared();
    for (const auto& conversation : conversations) {
        const std::string peer = conversation->getReceiver();
        // Deleted while the load was out: the row went then, and stays gone.
        if (added.contains(peer) || !client.isListed(im::ConversationType::C2C, peer)) continue;
        const shell::UserBaseInfo* profile = profiles_->find(peer);
        // A peer whose request brought no profile is left out until a later load gets one.
        if (!profile) continue;
        profiles.push_back(*profile);
        kept.push_back(conversation);
    }
    // Replaced together: the two lists stay aligned.
    userInfos_ = std::move(profiles);
    conversations_ = std::move(kept);
    hideWaiting();
    if (auto table = tableView()) table->reloadData();
}

// --- rows -----------------------------------------------------------------------------------

std::shared_ptr<ui::TableViewCell> MessageRecordViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<MessageRecordCell>(
        table.dequeueReusableCell(MessageRecordCell::reuseIdentifier(), path));
    // When the dequeued cell is not a MessageRecordCell, a blank plain cell stands in.
    if (!cell) return ui::TableViewCell::make();
    // A row index that the lists no longer hold leaves the cell unfilled.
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
    // Returning from the chat reloads the whole list, so that conversation's latest line and badge
    // are fresh.
    chat->backActionBlock = weakly(&MessageRecordViewController::loadNewDatas);
    if (auto nav = navigationController()) nav->pushViewController(chat, true);
}

std::vector<std::shared_ptr<ui::TableViewRowAction>> MessageRecordViewController::editActionsForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    auto self = weakSelf<MessageRecordViewController>();
    return {ui::TableViewRowAction::make(ui::TableViewRowAction::Style::Default, kDeleteTitle,
                                         [self](ui::TableViewRowAction&, const ui::IndexPath& path) {
                                             // The row is read from the path given when the action
                                             // fires; deleteRow checks it against the list at that
                                             // point.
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
    // Notifications whose object is not a C2CMessageObject, or that carry no conversation, are
    // ignored.
    const auto object = notification.objectAs<shell::C2CMessageObject>();
    if (!object || !object->conversation) return;
    auto conversation = object->conversation;
    // A message can arrive before the first load has created the profile cache.
    if (!profiles_) profiles_ = MessageRecordProfiles::make();
    // A known peer is handled now, without a request. An unknown peer is handled once its request
    // ends, and that request may be one a load already sent.
    if (const shell::UserBaseInfo* known = profiles_->find(conversation->getReceiver())) {
        onPeerProfile(conversation, *known);
        return;
    }
    profiles_->request(conversation->getReceiver(),
                       weakly(&MessageRecordViewController::onPeerProfile, conversation));
}

void MessageRecordViewController::onPeerProfile(const std::shared_ptr<im::Conversation>& conversation,
                                                 const std::optional<shell::UserBaseInfo>& profile) {
    if (!profile) return;
    auto table = tableView();
    // Rows are matched by the profile's userId, not by the conversation's receiver.
    const auto known = std::find_if(userInfos_.begin(), userInfos_.end(), [&profile](const shell::UserBaseInfo& info) {
        return info.userId == profile->userId;
    });
    if (known != userInfos_.end()) {
        // The row reads the live conversation: its latest line, time and badge are current.
        if (table) table->reloadRows({ui::IndexPath::forRow(known - userInfos_.begin(), 0)});
        return;
    }
    // Its conversation deleted while the profile was on its way (and no message came since):
    // it stays out.
    if (!im::ImClient::shared().isListed(im::ConversationType::C2C, conversation->getReceiver())) return;
    userInfos_.insert(userInfos_.begin(), *profile);
    conversations_.insert(conversations_.begin(), conversation);
    // Recorded so that a load still out keeps this row at the top when its answer lands.
    if (loading_) addedDuringLoad_.push_back(conversation->getReceiver());
    if (table) table->insertRows({ui::IndexPath::forRow(0, 0)}, ui::TableView::RowAnimation::Fade);
}

}  // namespace profile
