#pragma once

// ChatViewController: the private chat with one peer over one IM one-to-one conversation,
// text only: own messages right, the peer's left, a time line above a row whenever the time
// text changes. Made with initWithConversation (the conversation and the peer's profile: name
// as the title, avatar as the peer's icon) and pushed.
//
// - Opening shows the conversation's latest message and marks the conversation read up to it,
//   then the pull header (#chatTable) loads the history in pages of 20 before the oldest
//   message of the last page. Messages already held are skipped by id; the row that was first
//   stays at the top. An empty page hides the header for good, and so does a page the client
//   refuses for its anchor (the store was replaced meanwhile), else every pull would fail.
// - Rows (ChatRows): messages whose first element is a text, own by the sender being the
//   signed-in user's IM identifier. A message or a page adds only its own rows (and brings the
//   time lines up to date) and the table inserts them, reloading only rows whose look changed;
//   turnMessage builds every row again from the whole history.
// - The input bar (ChatToolBarView, #chatTextField) sends its text over the conversation as
//   typed (an empty text sends nothing). A sent message adds its row; a failed send toasts a
//   text chosen by the IM client's code (sendFailureText) and puts the text back into the field
//   while it is still empty (not when the line went out and only its storing failed).
// - A message of the peer ("C2CMessagesNotification") is added unless held already (a
//   message of several text elements is posted once per element); while the chat is the
//   visible top screen it is marked read up to it. Other senders are ignored. Each time the
//   chat appears, the conversation is marked read up to the last message it holds, so lines
//   that came while it was covered do not stay unread.
// - The keyboard moves the whole view up when the rows fill more than half the screen, else
//   only the bar, shortening the table.
// - While shown, the app-wide KeyboardAvoider and its toolbar are off and swipe-back is off;
//   every will-disappear turns the avoider back on, so a screen pushed over the chat has it.
// - goBack runs backActionBlock first.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "models/shell/UserBaseInfo.h"
#include "profile/ChatRows.h"
#include "profile/ChatToolBarViewDelegate.h"
#include "profile/FriendMessageFrameModel.h"
#include "shell/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace foundation {
class Notification;
}

namespace im {
class Conversation;
class Message;
}  // namespace im

namespace ui {
class RefreshControl;
class TableView;
}  // namespace ui

namespace profile {

class ChatToolBarView;

class ChatViewController : public shell::BaseViewController,
                           public ChatToolBarViewDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
    QV_VIEW_CLASS(ChatViewController, shell::BaseViewController)

public:
    static constexpr int kPageSize = 20;
    // The table leaves this much of the screen's height to the bars and the input bar.
    static constexpr double kTableHeightInset = 104;
    static constexpr const char* kIdleTitle = "下拉加载更多聊天记录";
    static constexpr const char* kPullingTitle = "松开加载更多聊天记录";
    static constexpr const char* kLoadingTitle = "加载中";
    // The keyboard animation's curve option (the keyboard's curve 7, shifted as an option).
    static constexpr unsigned kKeyboardCurveOption = 7u << 16;
    // What a failed send shows, by the IM client's code.
    static constexpr const char* kSendBlockedText = "对方已被你拉黑，无法发送";
    static constexpr const char* kSendSignedOutText = "登录已失效，请重新登录后再试";
    static constexpr const char* kSendNotStoredText = "消息已发出，但未能保存到本机";
    static constexpr const char* kSendFailedText = "发送失败，请检查网络";

    static std::shared_ptr<ChatViewController> initWithConversation(std::shared_ptr<im::Conversation> conversation,
                                                                     const shell::UserBaseInfo& baseInfo);
    ChatViewController(std::shared_ptr<im::Conversation> conversation, shell::UserBaseInfo baseInfo);

    // Run when the user goes back, before the screen leaves.
    std::function<void()> backActionBlock;

    const std::shared_ptr<im::Conversation>& conversation() const { return conversation_; }
    const shell::UserBaseInfo& userInfo() const { return userInfo_; }
    // Every message held, oldest first.
    const std::deque<std::shared_ptr<im::Message>>& historyMessages() const { return historyMessages_; }
    // The last page as the client gave it (newest first); its last element anchors the next.
    const std::vector<std::shared_ptr<im::Message>>& lastMessages() const { return lastMessages_; }
    const std::deque<FriendMessageFrameModel>& dataSource() const { return rows_.rows(); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ChatToolBarView>& toolBar() const { return toolBar_; }
    const std::shared_ptr<ui::RefreshControl>& refreshHeader() const { return refreshHeader_; }

    // Rebuilds the rows from the whole history (the table is not told).
    void turnMessage();
    // The text a send that failed with the IM client's code shows.
    static const char* sendFailureText(int code);
    // Asks the page before the anchor.
    void loadMoreDatas();
    // ChatToolBarViewDelegate.
    void sendText(const std::string& text) override;
    void receivedNewMessage(const foundation::Notification& notification);
    void keyboardChange(const foundation::Notification& notification);
    // Scrolls the last row, when there is one, to the bottom of the table.
    void scrollToBottom(bool animated = true);
    // Whether the message is held (by id).
    bool holds(const im::Message& message) const;

    void goBack() override;
    void initUIView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, long) override { return 0.0; }
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

protected:
    void teardown() override;

private:
    void onPage(const std::vector<std::shared_ptr<im::Message>>& page);
    void onPageFailed(int code);
    void onSent(const std::shared_ptr<im::Message>& message);
    void onSendFailed(const std::string& text, int code);
    // Appends to the history; false when the message is held already.
    bool append(const std::shared_ptr<im::Message>& message);
    // The signed-in user's IM identifier: the sender of own messages.
    static std::string ownIdentifier();
    // Tells the table of the rows an update added or changed.
    void showRows(const ChatRows::Change& change);
    // Marks the conversation read up to the last message held, unless it already is.
    void markHeldRead();
    bool isVisibleTop() const;
    void hideKeyboard();

    std::shared_ptr<im::Conversation> conversation_;
    shell::UserBaseInfo userInfo_;
    std::deque<std::shared_ptr<im::Message>> historyMessages_;
    std::unordered_set<std::string> heldIds_;
    std::vector<std::shared_ptr<im::Message>> lastMessages_;
    ChatRows rows_;
    // The message the conversation was last marked read up to by this screen.
    std::shared_ptr<im::Message> markedRead_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ChatToolBarView> toolBar_;
    std::shared_ptr<ui::RefreshControl> refreshHeader_;
    // The header hides for good once the start of the conversation has been reached.
    bool reachedStart_ = false;
};

}  // namespace profile
