/*
 * Drives the one-to-one chat screen. initUIView builds the table and the input bar, shows the
 * latest message, then starts the pull header, whose loads go through loadMoreDatas and onPage.
 * Every message enters through append or onPage, which keep historyMessages_ (oldest first) and
 * heldIds_ in step, so an id is held at most once. rows_ is then updated, and showRows tells the
 * table only what changed. Sends, peer notifications and page loads all end in that same path.
 * keyboardChange moves the bar or the whole view, and the appearance callbacks switch the app-wide
 * keyboard handling and the read mark.
 */
#include "profile/ChatViewController.h"

#include <algorithm>
#include <utility>

#include "api/NotificationNames.h"
#include "api/QVAPPSingleton.h"
#include "foundation/Log.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "im/Conversation.h"
#include "im/ImTypes.h"
#include "im/Message.h"
#include "im/TextElem.h"
#include "profile/ChatToolBarView.h"
#include "profile/FriendMessageCell.h"
#include "shell/C2CMessageObject.h"
#include "shell/DateExtensions.h"
#include "ui/AffineTransform.h"
#include "ui/Color.h"
#include "ui/KeyboardAvoider.h"
#include "ui/KeyboardNotification.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/TextInputNotifications.h"
#include "ui/ViewAnimation.h"

namespace profile {

namespace {

// Read on every call, not cached, so the keyboard animation block sees the screen size at the time
// it runs.
double screenWidth() { return ui::Screen::main().size().width; }
double screenHeight() { return ui::Screen::main().size().height; }

}  // namespace

std::shared_ptr<ChatViewController> ChatViewController::initWithConversation(
    std::shared_ptr<im::Conversation> conversation, const shell::UserBaseInfo& baseInfo) {
    return foundation::Object::create<ChatViewController>(std::move(conversation), baseInfo);
}

// The rows get the peer's avatar (empty text when there is none) and the screen width.
ChatViewController::ChatViewController(std::shared_ptr<im::Conversation> conversation, shell::UserBaseInfo baseInfo)
    : conversation_(std::move(conversation)),
      userInfo_(std::move(baseInfo)),
      rows_(userInfo_.avatar.value_or(""), screenWidth()) {
    navigationItem()->setTitle(userInfo_.name.value_or(""));
}

// Looks up the message id only; two message objects with the same id count as the same message.
bool ChatViewController::holds(const im::Message& message) const { return heldIds_.contains(message.msgId()); }

bool ChatViewController::append(const std::shared_ptr<im::Message>& message) {
    // A null message or an id already in heldIds_ changes nothing: insert reports false for a
    // known id, so the history never gains a duplicate.
    if (!message || !heldIds_.insert(message->msgId()).second) return false;
    historyMessages_.push_back(message);
    return true;
}

// --- building ---------------------------------------------------------------------------------

void ChatViewController::initUIView() {
    view()->setBackgroundColor(ui::Color::white());
    const double w = screenWidth();
    // For example, a screen 800 high gives a table 696 high, and the bar sits below it at y 696,
    // 40 high.
    const double tableHeight = screenHeight() - kTableHeightInset;

    tableView_ = ui::TableView::make({0, 0, w, tableHeight});
    tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::rgb(224 / 255.0, 224 / 255.0, 224 / 255.0));
    tableView_->setTableFooterView(ui::View::make(ui::Rect{}));
    tableView_->setAllowsSelection(false);
    tableView_->setAccessibilityIdentifier("chatTable");
    // Weak references: the table and the bar never own the screen that feeds them.
    auto self = weakSelf<ChatViewController>();
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    view()->addSubview(tableView_);

    toolBar_ = ChatToolBarView::make({0, tableHeight, view()->bounds().size.width, ChatToolBarView::kHeight});
    toolBar_->setDelegate(self);
    view()->addSubview(toolBar_);

    // The latest message shows at once and counts as read.
    if (conversation_) {
        // The latest message becomes lastMessages_, so the first page is asked before it and does
        // not bring it again.
        const auto latest = conversation_->getLastMessages(1);
        if (!latest.empty() && latest.front()) {
            lastMessages_ = {latest.front()};
            append(latest.front());
            // The rows are rebuilt from the one-message history here, and the table is reloaded
            // whole, before any page has come in.
            markHeldRead();
            turnMessage();
            tableView_->reloadData();
            scrollToBottom();
        }
    }

    auto tap = ui::TapGestureRecognizer::make([self](ui::GestureRecognizer&) {
        if (auto screen = self.lock()) screen->hideKeyboard();
    });
    // The tap only hides the keyboard; the table still receives the touch.
    tap->setCancelsTouchesInView(false);
    tableView_->addGestureRecognizer(tap);

    // Each pull calls loadMoreDatas, and beginRefreshing at the end of the build starts the first
    // load without a pull.
    refreshHeader_ = addPullRefresh(tableView_, &ChatViewController::loadMoreDatas);
    refreshHeader_->setTitle(kIdleTitle, ui::RefreshControl::State::Idle);
    refreshHeader_->setTitle(kPullingTitle, ui::RefreshControl::State::Pulling);
    refreshHeader_->setTitle(kLoadingTitle, ui::RefreshControl::State::Refreshing);
    refreshHeader_->setArrowHidden(true);
    refreshHeader_->setLastUpdatedTimeHidden(true);

    auto& center = foundation::NotificationCenter::defaultCenter();
    // Both observers are bound weakly, so a notification after the screen has gone reaches
    // nothing.
    center.addObserver(self, ui::kKeyboardWillChangeFrameNotification,
                       weakly(&ChatViewController::keyboardChange));
    center.addObserver(self, shell::C2CMessagesNotification,
                       weakly(&ChatViewController::receivedNewMessage));
    refreshHeader_->beginRefreshing();
}

void ChatViewController::teardown() {
    if (tableView_) {
        // Cleared before the base teardown, so the table cannot call back into a screen that is
        // being taken apart.
        tableView_->setDataSource({});
        tableView_->setTableDelegate({});
    }
    shell::BaseViewController::teardown();
}

// --- history ------------------------------------------------------------------------------------

void ChatViewController::loadMoreDatas() {
    // Without a conversation there is nothing to load, but the header must still stop spinning.
    if (!conversation_) {
        if (refreshHeader_) refreshHeader_->endRefreshing();
        return;
    }
    // The last element of a newest-first page is its oldest message. The anchor is null only when
    // nothing has been loaded.
    std::shared_ptr<im::Message> anchor = lastMessages_.empty() ? nullptr : lastMessages_.back();
    auto self = weakSelf<ChatViewController>();
    // The failure block logs even when the screen has gone; only the header update needs the
    // screen.
    conversation_->getMessages(
        kPageSize, std::move(anchor),
        weakly(&ChatViewController::onPage),
        [self](int code, const std::string& msg) {
            QV_LOGF("chat history page failed: %@ %@", std::to_string(code), msg);
            if (auto screen = self.lock()) screen->onPageFailed(code);
        });
}

void ChatViewController::onPage(const std::vector<std::shared_ptr<im::Message>>& page) {
    if (!page.empty()) {
        // The whole page is kept, including messages skipped as held, so the next anchor is still
        // this page's oldest message.
        lastMessages_ = page;
        // The page is newest first: each message goes in front of the ones before it, so the
        // history stays oldest first.
        std::vector<std::shared_ptr<im::Message>> older;
        // Counts only messages that make a row (their first element is a text). For example, a
        // page of 20 with 3 ids already held and 2 non-text messages puts 17 messages in front and
        // counts 15 rows.
        long inserted = 0;
        for (const auto& message : page) {
            if (!message || !heldIds_.insert(message->msgId()).second) continue;
            older.push_back(message);
            if (ChatRows::textOf(*message)) ++inserted;
        }
        std::reverse(older.begin(), older.end());
        historyMessages_.insert(historyMessages_.begin(), older.begin(), older.end());
        ChatRows::Change change;
        rows_.prepend(older, ownIdentifier(), change);
        showRows(change);
        // The row that was first before the load goes back to the top.
        if (inserted > 1 && inserted < static_cast<long>(rows_.size())) {
            tableView_->scrollToRow(ui::IndexPath::forRow(inserted, 0), ui::TableView::ScrollPosition::Top, false);
        }
    } else {
        // reachedStart_ is never cleared, so once the start is reached the header stays hidden for
        // the life of the screen.
        reachedStart_ = true;
    }
    refreshHeader_->setHidden(reachedStart_);
    refreshHeader_->endRefreshing();
}

void ChatViewController::onPageFailed(int code) {
    // An anchor the open store does not know (the store was replaced after damage) fails
    // every later pull too: nothing older can be reached, as after an empty page.
    if (code == im::ImError::kInvalidParam) {
        reachedStart_ = true;
        refreshHeader_->setHidden(true);
    }
    // Every failure stops the spinner; only kInvalidParam also hides the header.
    refreshHeader_->endRefreshing();
}

// --- rows ---------------------------------------------------------------------------------------

std::string ChatViewController::ownIdentifier() {
    // An empty string when nobody is signed in or the record has no IM identifier.
    const auto& record = shell::QVAPPSingleton::instance().currentLoginUserInfo();
    return record ? record->txIdentifier.value_or("") : std::string();
}

void ChatViewController::turnMessage() { rows_.rebuild(historyMessages_, ownIdentifier()); }

void ChatViewController::showRows(const ChatRows::Change& change) {
    // Without a table nothing is told; rows_ has already been updated by the caller.
    if (!tableView_) return;
    const auto paths = [](const std::vector<long>& rows) {
        std::vector<ui::IndexPath> out;
        out.reserve(rows.size());
        for (const long row : rows) out.push_back(ui::IndexPath::forRow(row, 0));
        return out;
    };
    // When the insert is refused, the full reload also covers the reloaded rows, so they are not
    // reloaded again.
    if (!change.inserted.empty() && !tableView_->insertRows(paths(change.inserted), ui::TableView::RowAnimation::None)) {
        // The table refused the update (it had not caught up with the rows): it asks them all.
        tableView_->reloadData();
        return;
    }
    if (!change.reloaded.empty()) tableView_->reloadRows(paths(change.reloaded));
}

std::shared_ptr<ui::TableViewCell> ChatViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    // Cells are reused from the table. A row outside rows_ gets a cell with no frame set.
    auto cell = FriendMessageCell::cellWithTableView(table);
    if (path.row >= 0 && path.row < static_cast<long>(rows_.size())) {
        cell->setMessageFrame(rows_.rows()[static_cast<std::size_t>(path.row)]);
    }
    return cell;
}

std::optional<double> ChatViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // A row outside rows_ is given height 0 rather than reading past the end.
    if (path.row < 0 || path.row >= static_cast<long>(rows_.size())) return 0.0;
    return rows_.rows()[static_cast<std::size_t>(path.row)].cellHeight();
}

void ChatViewController::scrollToBottom(bool animated) {
    // With no rows there is no last row to scroll to.
    if (!tableView_ || rows_.empty()) return;
    tableView_->scrollToRow(ui::IndexPath::forRow(static_cast<long>(rows_.size()) - 1, 0),
                            ui::TableView::ScrollPosition::Bottom, animated);
}

// --- sending and receiving ----------------------------------------------------------------------

void ChatViewController::sendText(const std::string& text) {
    // The bar has already cleared its field, so a text dropped here is not restored.
    if (text.empty() || !conversation_) return;
    auto message = im::Message::make();
    message->addElem(im::TextElem::make(text));
    auto self = weakSelf<ChatViewController>();
    // The message is bound into onSent, and the text is captured by the failure block so
    // onSendFailed can put it back.
    conversation_->sendMessage(
        message,
        weakly(&ChatViewController::onSent, message),
        [self, text](int code, const std::string& msg) {
            QV_LOGF("private message not sent: %@ %@", std::to_string(code), msg);
            if (auto screen = self.lock()) screen->onSendFailed(text, code);
        });
}

void ChatViewController::onSent(const std::shared_ptr<im::Message>& message) {
    // A message already held by id adds no second row.
    if (!append(message)) return;
    ChatRows::Change change;
    // The row is timed with the current time. When appendSent reports false, the table is neither
    // told nor scrolled.
    if (!rows_.appendSent(*message, shell::DateExtensions::now(), ownIdentifier(), change)) return;
    showRows(change);
    scrollToBottom(true);
}

const char* ChatViewController::sendFailureText(int code) {
    switch (code) {
    case im::ImError::kPeerBlocked: return kSendBlockedText;
    // Both codes show the same signed-out text.
    case im::ImError::kNotLoggedIn:
    case im::ImError::kDetached: return kSendSignedOutText;
    case im::ImError::kStoreFailure: return kSendNotStoredText;
    default: return kSendFailedText;
    }
}

void ChatViewController::onSendFailed(const std::string& text, int code) {
    // The toast is shown for every code, before deciding whether to restore the text.
    showFailure(std::string(sendFailureText(code)));
    // The line went out; only keeping it here failed. Giving it back would invite a second one.
    if (code == im::ImError::kStoreFailure) return;
    // The bar cleared its field when it handed the text over; give it back unless the user
    // has started another line.
    if (toolBar_ && toolBar_->textField()->text().empty()) toolBar_->textField()->setText(text);
}

void ChatViewController::receivedNewMessage(const foundation::Notification& notification) {
    // A notification carrying another kind of object, or no message, is ignored.
    const auto object = notification.objectAs<shell::C2CMessageObject>();
    if (!object || !object->msg || !conversation_) return;
    const auto& message = object->msg;
    // Only the peer's own messages count; the user's sent lines arrive through onSent instead.
    if (message->sender() != conversation_->getReceiver()) return;
    if (!append(message)) return;
    // Seen as it arrives: it leaves the unread counts.
    if (isVisibleTop()) markHeldRead();
    ChatRows::Change change;
    rows_.append(*message, ownIdentifier(), change);
    showRows(change);
    scrollToBottom(true);
}

void ChatViewController::markHeldRead() {
    // Compared by pointer: the same last message is not marked twice.
    if (!conversation_ || historyMessages_.empty() || historyMessages_.back() == markedRead_) return;
    markedRead_ = historyMessages_.back();
    conversation_->setReadMessage(markedRead_);
}

bool ChatViewController::isVisibleTop() const {
    auto v = viewIfLoaded();
    // A screen not loaded, or not in a window, is not visible. Without a navigation controller, a
    // shown screen counts as top.
    if (!v || !v->window()) return false;
    auto nav = navigationController();
    return !nav || nav->topViewController().get() == this;
}

// --- keyboard -----------------------------------------------------------------------------------

void ChatViewController::keyboardChange(const foundation::Notification& notification) {
    const auto keyboard = ui::KeyboardNotification::from(notification);
    // Negative while the keyboard covers the screen: a keyboard top at 500 on a screen 800 high
    // gives -300. A keyboard ending at the bottom gives 0.
    const double offset = keyboard.endFrame.origin.y - screenHeight();
    double rowsHeight = 0;
    // Each row counts its cell height plus kRowBottom. fillsHalf is true, for example, when the
    // rows sum to 420 on a screen 800 high.
    for (const auto& row : rows_.rows()) rowsHeight += row.cellHeight() + FriendMessageFrameModel::kRowBottom;
    const bool fillsHalf = rowsHeight > screenHeight() / 2;
    // Weakly: the animation may keep its block after the screen has gone.
    std::weak_ptr<ui::View> weakRoot = view();
    std::weak_ptr<ui::View> weakBar = toolBar_;
    std::weak_ptr<ui::TableView> weakTable = tableView_;
    ui::ViewAnimation::animate(keyboard.duration, 0, kKeyboardCurveOption, [weakRoot, weakBar, weakTable, offset,
                                                                            fillsHalf] {
        auto root = weakRoot.lock();
        auto bar = weakBar.lock();
        auto table = weakTable.lock();
        if (!root || !bar || !table) return;
        // Computed when the block runs, from the screen size at that time.
        const double fullHeight = screenHeight() - kTableHeightInset;
        ui::Rect frame = table->frame();
        if (offset < 0 && fillsHalf) {
            // The root moves up as a whole, table and bar together, and the table keeps its
            // height.
            root->setTransform(ui::AffineTransform::makeTranslation(0, offset));
        } else if (offset < 0) {
            // Only the bar moves. With offset -300 and full height 696, the table becomes 396
            // high, ending where the moved bar now starts.
            bar->setTransform(ui::AffineTransform::makeTranslation(0, offset));
            frame.size.height = fullHeight + offset;
            table->setFrame(frame);
        } else {
            // Both transforms are reset, whichever branch moved them last, and the table gets its
            // full height again.
            bar->setTransform(ui::AffineTransform::identity());
            root->setTransform(ui::AffineTransform::identity());
            frame.size.height = fullHeight;
            table->setFrame(frame);
        }
    });
}

void ChatViewController::hideKeyboard() {
    // Forced, so the text field gives up the keyboard even if it would rather keep it.
    if (toolBar_) toolBar_->endEditing(true);
}

// Starting to drag the table hides the keyboard.
void ChatViewController::scrollViewWillBeginDragging(ui::ScrollView&) { hideKeyboard(); }

// --- appearance -------------------------------------------------------------------------------

void ChatViewController::viewWillAppear(bool animated) {
    shell::BaseViewController::viewWillAppear(animated);
    // Lines that came while another screen covered the chat are seen now.
    markHeldRead();
    // The app-wide avoider is off so it does not move views as well; keyboardChange does the
    // moving here.
    ui::KeyboardAvoider::shared().setEnable(false);
    ui::KeyboardAvoider::shared().setEnableAutoToolbar(false);
    navigationControllerShouldReceiveGestural = false;
}

void ChatViewController::viewWillDisappear(bool animated) {
    shell::BaseViewController::viewWillDisappear(animated);
    navigationControllerShouldReceiveGestural = true;
    // The keyboard is dropped only when the screen is leaving for good, not when it is merely
    // covered.
    if (isMovingFromParentViewController() && toolBar_) toolBar_->endEditing(true);
    // Also when only covered: the screen on top gets the app's usual keyboard handling.
    ui::KeyboardAvoider::shared().setEnable(true);
    ui::KeyboardAvoider::shared().setEnableAutoToolbar(true);
}

void ChatViewController::goBack() {
    if (backActionBlock) {
        // A copy: the block may release this screen's last other owner.
        auto block = backActionBlock;
        block();
    }
    // The base goBack always runs, with or without a block.
    shell::BaseViewController::goBack();
}

}  // namespace profile
