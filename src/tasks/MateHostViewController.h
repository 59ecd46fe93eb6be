#pragma once

// MateHostViewController ("主播匹配中"): the wait while the server looks for a host for a want
// order the form sent to matching. A 60-second circle counts down; the server answers with a
// notice: "ComeInRoomNotification" (a host took the order: back to the tab's root, the app
// takes the viewer into the room) or "NoMateResultNotification" (nobody: the viewer may move
// the order to the hall). A notice counts only when its content names no order or one of this
// order's ids (the form's, or one a tip returned); one about another order is ignored.
//
// The screen is an explicit state machine (next() is the whole table; an event a state does
// not list is ignored with a debug line):
//
//   state       event                       effect                                  next
//   Counting    time-out                    alert "匹配超时"                         Stopped
//   Counting    "取消"                      the tip dialog                          TipDialog
//   TipDialog   time-out                    dialog closed unrun, "匹配超时"          Stopped
//   TipDialog   "加小费"                    reCreateTaskOutroom {taskId, tipAmt}    Counting
//   TipDialog   "不加了"                    pop to root, wantAndCancelTask {taskId}  Left
//   Counting, TipDialog, Stopped
//               a tip answered with an id   "匹配超时" closed, toast, the circle     Counting (TipDialog stays)
//                                           restarts at 60
//   any but Left
//               matched                     pop to root                             Left
//   Counting, TipDialog, Stopped
//               no match                    alert "匹配结果"                         NoMatch
//   Stopped, NoMatch
//               "取消"                      cancelTask {taskId}                     Cancelling
//   Cancelling  cancelTask answered         pop to root (a failure: window toast)   Left
//   NoMatch     publish (either alert)      createTaskOutroom, `which` "2"          Publishing
//   NoMatch     "返回首页"                  pop to root                             Left
//   Publishing  published with an id        alert "发布结果", "返回首页" pops         Left
//   Publishing  published without an id    alert "发布结果", "重试" publishes        Publishing
//   Publishing  refused                     centre toast of the refusal             NoMatch
//   Publishing  no answer                   centre toast "下单结果未知，请查看我的订单"  NoMatch
//   any         the screen leaves its stack                                         Left
//
// The time-out alert belongs to the wait: a time-out while another screen covers it (pushed over
// it, or the tab left) keeps its alert until the wait appears again, and only while the count
// still stands stopped. A tip answered after the time-out (its request went before) restarts the
// count and closes the alert, which no longer says what is going on.
//
// "取消" is decided by this state, not by the circle (which reads "not counting" during its
// first second). A repeated no-match while its alert is up, or while the order goes to the hall,
// is ignored, so the order is never published twice from one notice. Entering Left stops the
// circle and clears its delegate, removes both observers and closes the tip dialog (its buttons
// not run) and the alerts this screen left open, whatever made the screen go.
//
// The tip amounts are "/open/generalContent" {gcType 4}'s rewardAmtList, numbers shown and sent
// as text; the first is the tip until the viewer picks another in the dialog, and each opening
// of the dialog starts again at the first, as it shows. Without amounts no tip is sent.
//
// "不加了" and "取消" leave through requests that need no screen: their answers are window
// toasts, which stay after the pop. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "shell/BaseViewController.h"
#include "ui/ModalAlertViewDelegate.h"
#include "widgets/RLKCircleCountDownDelegate.h"

namespace foundation {
class Notification;
}

namespace ui {
class BlockAlertView;
class Label;
class ModalAlertView;
class SegmentedControl;
}  // namespace ui

namespace widgets {
class RLKCircleCountDown;
}

namespace tasks {

struct CreateTaskOutroomRequest;
struct GeneralContent;

class MateHostViewController : public shell::BaseViewController,
                               public widgets::RLKCircleCountDownDelegate,
                               public ui::ModalAlertViewDelegate {
    QV_VIEW_CLASS(MateHostViewController, shell::BaseViewController)

public:
    enum class State { Counting, TipDialog, Stopped, NoMatch, Publishing, Cancelling, Left };
    enum class Event {
        TimeOut,        // the circle reached 0
        Cancel,         // "取消"
        AddTip,         // "加小费"
        NoTip,          // "不加了"
        TipAdded,       // a tip answered with an order id
        Matched,        // "ComeInRoomNotification" for this order
        NoMatch,        // "NoMateResultNotification" for this order
        Publish,        // "发布到Quenvox大厅", "重新发起订单" or "重试"
        Published,      // the hall answered with an order id
        NotPublished,   // the hall answered without one
        PublishFailed,  // the hall refused or the request failed
        BackHome,       // "返回首页" of the cancelled-order alert
        Cancelled,      // "/confined/cancelTask" answered
        Leave,          // the screen left its stack
    };
    // The state after `event` in `state`; none when the state ignores the event.
    static std::optional<State> next(State state, Event event);
    static const char* stateName(State state);

    static constexpr const char* kTitle = "主播匹配中";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kWaitText = "正在为您寻找您心目中的主播\n并等待主播接单，不要急，请耐心等待";
    static constexpr double kCircleSide = 105;
    static constexpr double kCircleTop = 30;
    static constexpr double kLabelTop = 155;
    static constexpr double kLabelHeight = 100;
    static constexpr std::int64_t kTipContentType = 4;
    // The tip dialog.
    static constexpr double kTipWidth = 270;
    static constexpr double kTipHeight = 167;
    static constexpr const char* kTipTitle = "真的不想看了?再加点小费说不定主播就有了。";
    static constexpr const char* kNoTipTitle = "不加了";
    static constexpr const char* kAddTipTitle = "加小费";
    static constexpr long kNoTipButton = 0;
    static constexpr long kAddTipButton = 1;
    static constexpr double kSegmentTop = 80;
    static constexpr double kSegmentHeight = 30;
    static constexpr double kSegmentWidthPerAmount = 50;
    static constexpr double kSegmentMaxWidth = 240;
    static constexpr const char* kTipAddedText = "增加小费成功，正在重新匹配";
    static constexpr const char* kCancelledText = "取消成功";
    // The alerts.
    static constexpr const char* kTimeOutTitle = "匹配超时";
    static constexpr const char* kTimeOutButton = "确定";
    static constexpr const char* kNoMatchTitle = "匹配结果";
    static constexpr const char* kNoMatchMessage =
        "很遗憾，没有匹配到适合您的主播，没关系，您是否愿意您的点播进入Quenvox大厅，几千个主播会来抢您的点播订单啊";
    static constexpr const char* kPublishButton = "发布到Quenvox大厅";
    static constexpr const char* kCancelOrderButton = "取消订单";
    static constexpr const char* kCancelledTitle = "提示";
    static constexpr const char* kCancelledMessage = "您的点播已取消，不要担心哦，可以试试看其他内容";
    static constexpr const char* kBackHomeButton = "返回首页";
    static constexpr const char* kRepublishButton = "重新发起订单";
    static constexpr const char* kPublishResultTitle = "发布结果";
    static constexpr const char* kPublishedMessage = "您的点播已进入Quenvox大厅，请耐心等待";
    static constexpr const char* kNotPublishedMessage = "您的点播发布失败,请重试";
    static constexpr const char* kRetryButton = "重试";
    static constexpr const char* kToHall = "2";

    // The amounts of the tip content, as texts (numbers written as text; other values left out).
    static std::vector<std::string> tipAmounts(const GeneralContent& content);

    static std::shared_ptr<MateHostViewController> make() {
        return foundation::Object::create<MateHostViewController>();
    }
    MateHostViewController();
    ~MateHostViewController() override;

    // --- set by the form before the push
    const std::string& taskId() const { return taskId_; }
    void setTaskId(std::string taskId) { taskId_ = std::move(taskId); }
    const std::shared_ptr<CreateTaskOutroomRequest>& model() const { return model_; }
    void setModel(std::shared_ptr<CreateTaskOutroomRequest> model) { model_ = std::move(model); }

    // --- what the screen holds
    State state() const { return state_; }
    // The ids notices may name: the form's first, then those tips returned.
    const std::vector<std::string>& orderIds() const { return orderIds_; }
    const std::vector<std::string>& priceArray() const { return priceArray_; }
    const std::optional<std::string>& tipAmt() const { return tipAmt_; }
    const std::shared_ptr<widgets::RLKCircleCountDown>& countDownView() const { return countDownView_; }
    const std::shared_ptr<ui::Label>& waitLabel() const { return waitLabel_; }
    // The tip dialog shown last and its choice (null before the first).
    const std::shared_ptr<ui::ModalAlertView>& cardAlertView() const { return cardAlertView_; }
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return segmentedControl_; }

    // --- events
    // The right bar item "取消".
    void backAction();
    void mateError(const foundation::Notification& notice);
    void mateSuccess(const foundation::Notification& notice);
    // The circle reached 0.
    void countDownFinished(widgets::RLKCircleCountDown& circle);
    // The tip dialog's buttons.
    void alertViewClickedButtonAtIndex(ui::ModalAlertView& alert, long buttonIndex) override;
    // Sends the form's request to the hall.
    void releaseShareHall();

    void initUIView() override;
    void cleanSelf() override;
    void viewDidAppear(bool animated) override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    // Moves to next(state, event); false (with a debug line) when the state ignores it.
    bool advanceState(Event event);
    bool isOwnOrder(const foundation::Notification& notice) const;
    void showTipDialog();
    void addTip();
    void giveUp();
    void tipAnswered(const std::optional<std::string>& taskId);
    void tipFailed(const std::optional<std::string>& msg);
    void cancelTask();
    void cancelAnswered(const std::optional<std::string>& failure);
    void publishAnswered(const std::optional<std::string>& taskId);
    void publishFailed(const std::optional<std::string>& msg);
    void showTimeOutAlert();
    void showNoMatchAlert();
    void showCancelledAlert();
    std::shared_ptr<ui::BlockAlertView> showAlert(const std::string& title, const std::optional<std::string>& message,
                                                  std::vector<std::string> buttons,
                                                  std::function<void(long)> handler);
    void stopCircle();
    // What entering Left does (see the header comment).
    void leave();
    void popToRoot();

    std::string taskId_;
    std::shared_ptr<CreateTaskOutroomRequest> model_;
    State state_ = State::Counting;
    std::vector<std::string> orderIds_;
    std::vector<std::string> priceArray_;
    std::optional<std::string> tipAmt_;
    bool publishRunning_ = false;
    // A time-out came while another screen covered the wait: its alert shows when the wait does.
    bool timeOutDue_ = false;
    std::weak_ptr<ui::BlockAlertView> timeOutAlert_;

    std::shared_ptr<widgets::RLKCircleCountDown> countDownView_;
    std::shared_ptr<ui::Label> waitLabel_;
    std::shared_ptr<ui::ModalAlertView> cardAlertView_;
    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::vector<std::weak_ptr<ui::BlockAlertView>> alerts_;
};

}  // namespace tasks
