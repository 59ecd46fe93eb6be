#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "live/LiveMessage.h"
#include "live/RoomFeatureHooks.h"
#include "live/TovuLiveAnchorViewDelegate.h"
#include "models/live/LiveInfo.h"
#include "models/live/RoomSetInfo.h"
#include "models/shell/UserBaseInfo.h"
#include "ui/AlertPresenter.h"
#include "ui/LayoutObject.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextFieldDelegate.h"
#include "ui/View.h"
#include "widgets/HintAlertView.h"

namespace foundation {
class Notification;
}

namespace shell {
class BaseViewController;
struct SystemNotiModel;
}

namespace ui {
class AlertPresenter;
class Button;
class Control;
class GradientLayer;
class ImageView;
class Label;
class LayoutConstraint;
class TableView;
class TextField;
class ViewController;
}  // namespace ui

namespace live {

class AnimOperationManager;
class LiveHostHeader;
class PersonalAlertDelegate;
class PurseBalance;
class LiveToolBar;
class RoomUserCard;
struct GiftModel;

// The room overlay laid over the stream in a room screen, and the hub of the room: the host
// header, the chat list with its input, the toolbar's dispatch, the room's one dialog slot, the
// close flow and the user card all hang from it. It lies on the right page of the room pager
// (LiveScrollView), which sets its role and its room and runs its teardown.
//
// Built from the interface layout "TovuLiveAnchorView" (registered on first load): the header's
// views are outlets of the layout; the chat list, the chat input and the observers of the room's
// notices and lines are made when it loads. Room features built beside it plug in through
// RoomFeatureHooks (setHooks); the settings dialog, the user card and the charm rank through
// RoomDialogSeam.
//
// What reaches the room: a group line only when its IM group is this room's, and not when its
// claimed user id is known here under another IM identifier than its sender's; a notice that
// names another room (roomId or groupId) is ignored. The chat keeps the newest kMaxRows rows
// and reloads at most once per screen frame (kChatReloadInterval): lines that come faster share
// a reload, the first line after a quiet spell reloads on the next turn.
//
// Main thread only.
class TovuLiveAnchorView : public ui::View,
                           public ui::LayoutObject,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::TextFieldDelegate {
    QV_VIEW_CLASS(TovuLiveAnchorView, ui::View)

public:
    static constexpr const char* kLayoutName = "TovuLiveAnchorView";
    // Roles.
    static constexpr std::int64_t kHostRole = 0;
    static constexpr std::int64_t kViewerRole = 1;

    // Toolbar buttons.
    static constexpr unsigned kMessageButton = 0;
    static constexpr unsigned kTaskButton = 1;
    static constexpr unsigned kFriendButton = 2;
    static constexpr unsigned kShareButton = 3;
    static constexpr unsigned kLikeOrCameraButton = 4;
    static constexpr unsigned kGiftButton = 5;

    // Room lines.
    static constexpr const char* kEnterText = "进入直播间";
    static constexpr const char* kLikeText = "为主播点赞";
    static constexpr const char* kSystemRowName = "系统消息";
    static constexpr const char* kGiftRowText = "送了一个";
    static constexpr std::size_t kMaxRows = 500;
    static constexpr double kChatReloadInterval = 1.0 / 60;
    // A received chat text longer than this (UTF-16 units) is cut to it, as a sender's is.
    static constexpr std::size_t kMaxChatUnits = LiveMessage::kMaxChatUnits;

    // The chat input.
    static constexpr const char* kInputPlaceholder = "输入您想说的";
    static constexpr double kInputHeight = 44;
    // The chat list: a band of kListHeightShare of the screen's height ending kListBottomGap
    // above the bottom.
    static constexpr double kListHeightShare = 160.0 / 667.0;
    static constexpr double kListBottomGap = 50;
    static constexpr double kRowHeight = 20;
    // The fading mask's stop locations.
    static constexpr double kMaskFadeEnd = 0.4;

    // The close flow.
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kViewerLeaveQuestion = "确定结束观看吗?";
    static constexpr const char* kHostLeaveQuestion = "确定结束直播吗?";
    static constexpr const char* kViewerLeaveWithTask =
        "目前您在点播中，提前结束奖励将会直接进入主播账户，您确定要退出吗？";
    static constexpr const char* kHostLeaveWithTask =
        "目前您在点播中，还有点播人没有确认奖励，提前结束可能会引起纠纷哦，您确定要结束直播吗？";

    // Task answers.
    static constexpr const char* kTaskAlertTitle = "提示";
    static constexpr const char* kTaskAgreedMessage = "主播已经接受您的点播，请尽情欣赏吧";
    static constexpr const char* kTaskAgreedButton = "好的";
    static constexpr const char* kTaskRefusedMessage = "很抱歉，主播拒绝了您的点播";
    static constexpr const char* kTaskRefusedButton = "知道了";

    // The user card.
    static constexpr double kCardWidth = 280;
    static constexpr double kCardHeight = 380;

    // A new overlay from its interface layout (registered first when the registry lacks it).
    static std::shared_ptr<TovuLiveAnchorView> load();
    static void registerLayout();

    // The room features' hooks, shared by every overlay; resetHooks empties them (tests).
    static void setHooks(RoomFeatureHooks hooks);
    // The hooks in place: a feature fills only its own fields at registration
    // (`hooks().showHeart = ...`), leaving the others' as they are.
    static RoomFeatureHooks& hooks();
    static void resetHooks();
    // Tests: every hook call is recorded (name and arguments) while this is on.
    static void setRecordsHooks(bool on);

    explicit TovuLiveAnchorView(const ui::Rect& frame = {});
    ~TovuLiveAnchorView() override;

    // --- fields set by the owner

    // The room. Setting it runs the per-room set-up: the owning screen (the first screen up the
    // view tree) becomes the delegate when it is one; the strip reloads; the header is filled and
    // its refresh starts; a viewer sees their own banner and checks whether they follow the host.
    const std::shared_ptr<LiveInfo>& liveInfo() const { return liveInfo_; }
    void setLiveInfo(std::shared_ptr<LiveInfo> info);
    // A viewer's enter line to the room. The room's group refuses lines from non-members, so the
    // viewer screen calls this once its join of the group has succeeded. Sent once per overlay,
    // by a viewer with a room; otherwise nothing.
    void sendEnterLine();

    // Role: kHostRole or kViewerRole; it titles the header button.
    std::int64_t toolBarType() const { return toolBarType_; }
    void setToolBarType(std::int64_t type);

    std::shared_ptr<TovuLiveAnchorViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TovuLiveAnchorViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // --- toolbar

    // A tap on toolbar button `index` (the toolbar sends its taps here).
    void toolBarClick(unsigned index);
    // The bottom toolbar, made by the first setToolBarType with that role; null before.
    const std::shared_ptr<LiveToolBar>& toolbar() const { return toolbar_; }
    bool liked() const { return liked_; }

    // --- dialog slot

    // Closes the dialog in the slot, then opens a hint dialog of `type` with the callbacks, in
    // alert style (a background tap does not close it), presented on the owning screen.
    std::shared_ptr<HintAlertView> showNotiAlertType(const HintAlertInfo& info, int type, HintAlertView::Block cancel,
                                                     HintAlertView::Block enter);
    // The same whose cancel closes the slot and whose confirm closes it and tells the delegate
    // closeAction(isShut).
    std::shared_ptr<HintAlertView> showNotiAlertType(const HintAlertInfo& info, int type, bool isShut = false);
    // Closes the dialog in the slot, animated.
    void hiddenAllAlert();
    // Closes the slot's dialog only while it is still `dialog` (what the slot held when a request
    // went out): a dialog that took the slot meanwhile stays open. Returns whether it closed.
    bool hiddenAlertIfCurrent(const std::weak_ptr<ui::AlertPresenter>& dialog);
    // The room dialog opened last; null when none was opened.
    const std::shared_ptr<ui::AlertPresenter>& notiAlertController() const { return notiAlertController_; }
    // A room dialog built elsewhere takes the slot (the caller closes what showed first when it
    // should) and is presented, animated, on the owning screen, centred and closed only by its
    // own buttons. While something else is presented over the room (the share panel) it waits
    // and shows once that has gone: the dialogs raised by the room itself (the ticket at the end
    // of a trial, a task notice) are never lost. Closing the slot drops a dialog still waiting.
    // Returns the dialog's presenter.
    std::shared_ptr<ui::AlertPresenter> presentInSlot(const std::shared_ptr<ui::View>& dialog);
    // Presents `view` as a room dialog from the owning screen, animated, centred (Alert) or as a
    // bottom sheet (ActionSheet), over `backdrop`; `closeOnBackgroundTap` says whether a tap on
    // the background closes it. For what the user opens: the current dialog is not closed first,
    // and while another dialog is still up (and not on its way out) or one waits to show, the
    // presentation is refused and the slot keeps what it held; returns whether the view was
    // presented.
    bool showView(const std::shared_ptr<ui::View>& view, ui::AlertPresenter::Style style, bool closeOnBackgroundTap,
                  ui::AlertPresenter::Backdrop backdrop = ui::AlertPresenter::Backdrop::Dimmed);

    // --- close flow

    // Asks the server whether an in-room task is unfinished, then asks the user whether to leave
    // (through the slot); confirmed, the delegate's closeAction with that answer. A failed check
    // toasts on the window and closes nothing. `sender` may be null.
    void closeButtonAction(ui::Control* sender);

    // --- user card

    // Opens the card of `userId` (nothing for none or for the signed-in user's own id). With a
    // row's IM sender, the card shows only when the fetched record names that same identifier.
    void showPersonDetail(const std::optional<std::string>& userId,
                          const std::optional<std::string>& senderIdentifier = std::nullopt);
    const std::shared_ptr<RoomUserCard>& personAlert() const { return personAlert_; }

    // --- chat list

    const std::deque<LiveMessage>& messages() const { return messages_; }
    void appendMessage(LiveMessage message);
    // Reloads and, with rows, scrolls (animated) so the last row sits at the bottom.
    void scrollToBottom();
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::GradientLayer>& tableMask() const { return tableMask_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }

    // --- intake (the observers' handlers)

    void groupMessagesNotification(const foundation::Notification& notification);
    void roomSystemMessage(const foundation::Notification& notification);
    void textOnlyMessagesNotification(const foundation::Notification& notification);
    void keyboardChange(const foundation::Notification& notification);

    // The IM identifier known for a user id (the signed-in user, the host once the follow
    // check answered, each card record fetched); none when unknown.
    std::optional<std::string> knownIdentifier(const std::string& userId) const;
    void rememberIdentifier(const shell::UserBaseInfo& record);

    // --- header (kept by its own class)

    const std::shared_ptr<LiveHostHeader>& header() const { return header_; }
    std::shared_ptr<ui::View> anchorView() const;
    std::shared_ptr<ui::ImageView> headImageView() const;
    std::shared_ptr<ui::Label> nameLabel() const;
    std::shared_ptr<ui::Label> peopleLabel() const;
    std::shared_ptr<ui::Button> careBtn() const;
    std::shared_ptr<ui::Button> chramView() const;
    std::shared_ptr<ui::LayoutConstraint> hostDetailViewWidth() const;
    std::shared_ptr<ui::LayoutConstraint> careWidth() const;

    // The screen whose view holds the overlay; null when off screen.
    std::shared_ptr<ui::ViewController> owningScreen() const;
    // The owning screen as the app's base screen (waiting, toasts, going back); null when off
    // screen or the screen is another kind.
    std::shared_ptr<shell::BaseViewController> owningBaseScreen() const;
    // A toast on the owning screen's view (on the overlay when off screen).
    void toastOnScreen(const std::optional<std::string>& text);

    // --- hooks (what the toolbar and the intake reach)

    void sendIMMessage(const std::string& text, std::int64_t type);
    void showHeart();
    void showBarrageView(const std::string& level, const std::string& name,
                         const std::optional<std::string>& userId = std::nullopt);
    void sendGift(const shell::SystemContent& content);
    void showTaskNoti(const shell::SystemContent& content);
    // The calls recorded since the last clear (while recording is on).
    const std::vector<std::string>& hookCalls() const { return hookCalls_; }
    void clearHookCalls() { hookCalls_.clear(); }

    // --- gift banners

    // Banner key (sender's user id + gift id) -> the model its banner counts; a key is in it
    // from its first notice until the end of the banner that counted it.
    std::unordered_map<std::string, std::shared_ptr<GiftModel>>& giftDictionary() { return giftDictionary_; }
    std::shared_ptr<GiftModel> getGiftModelByUserId(const std::string& key) const;
    // The overlay's banner lanes, made on first use and dropped at teardown (which stops them).
    AnimOperationManager& manager();
    const std::shared_ptr<AnimOperationManager>& existingManager() const { return manager_; }
    // The gift panel's balance source: made on first use by the gift feature, kept for the
    // overlay's life.
    std::shared_ptr<PurseBalance>& purseModel() { return purseModel_; }

    // Starts the trial countdown (the trial's own flow hangs here).
    void countDownBegin();
    int countDownBeginCount() const { return countDownBegins_; }

    // Teardown: the header's timer stopped and the observers removed. Safe to run more than
    // once; the pager runs it when it goes, and the overlay again on its own destruction.
    void destructionNoti();
    bool isTornDown() const { return tornDown_; }

    // --- table
    long numberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    // --- chat input
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    void awakeFromNib() override;
    // Back in a window (the room shows again after a screen covered it): the roomShown hook.
    void didMoveToWindow() override;

protected:
    void teardown() override;

private:
    void record(std::string call);
    void buildChatList();
    void setUpTableViewMask();
    void updateMask();
    void scheduleScrollToBottom();
    // Brings the chat list up to messages_ (see rowsGiven_).
    void updateChatList();
    void observe();
    void appendSystemRow(const std::string& text);
    void showGifts(const std::vector<ProductGift>& gifts);
    void onTaskCheck(bool has);
    void onTaskCheckFailed(const std::optional<std::string>& msg);
    void onCardRecord(const std::optional<std::string>& senderIdentifier, const std::optional<shell::UserBaseInfo>& record);
    bool isForThisRoom(const shell::SystemContent& content) const;

    std::shared_ptr<LiveInfo> liveInfo_;
    std::int64_t toolBarType_ = kViewerRole;
    std::weak_ptr<TovuLiveAnchorViewDelegate> delegate_;
    std::shared_ptr<ui::AlertPresenter> notiAlertController_;
    std::shared_ptr<LiveHostHeader> header_;
    std::shared_ptr<LiveToolBar> toolbar_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::GradientLayer> tableMask_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<RoomUserCard> personAlert_;
    // Answers the card's actions for this room (UserCardActions).
    std::shared_ptr<PersonalAlertDelegate> cardActions_;
    std::shared_ptr<PurseBalance> purseModel_;
    std::deque<LiveMessage> messages_;
    std::unordered_map<std::string, std::string> imIdentifiers_;
    std::vector<std::string> hookCalls_;
    bool scrollPending_ = false;
    // What the chat list was last given: the row count (none before its first reload) and how
    // many rows have left the front of messages_ since (the cap), so the next update asks only
    // the new rows and drops the gone ones.
    std::optional<std::size_t> rowsGiven_;
    std::size_t droppedSinceGiven_ = 0;
    // Run-loop clock time of the chat's last reload; none yet.
    std::optional<double> lastScrollTime_;
    bool liked_ = false;
    bool enterLineSent_ = false;
    bool built_ = false;
    int countDownBegins_ = 0;
    bool tornDown_ = false;
    std::unordered_map<std::string, std::shared_ptr<GiftModel>> giftDictionary_;
    std::shared_ptr<AnimOperationManager> manager_;
};

}  // namespace live
