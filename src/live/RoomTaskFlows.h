#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "live/PendingRequest.h"
#include "models/shell/SystemContent.h"
#include "models/tasks/RoomTaskInfo.h"
#include "models/tasks/SendTaskInRoom.h"

namespace ui {
class AlertPresenter;
}

namespace live {

class TovuLiveAnchorView;

// What the room does around its task pop-ups. A viewer asks the host for a show (the request
// form), cancels it while it waits, confirms the reward once it is played and evaluates the
// show; a host answers task notices and works from the task list. The pop-ups come from the
// task screens through their seams (TaskListAlertSeam, MyTaskAlertSeam, SendTaskAlertSeam);
// the dialogs are hint dialogs; everything shows through the overlay's dialog slot, and the
// flows keep no state of their own beyond it.
//
// A reply closes the slot's dialog only while the slot still holds the dialog that was
// current when its request went out: a notice that took the slot meanwhile stays on screen.
// Replies hold the overlay weakly; one that comes back after the room has gone does nothing.
//
// A pop-up that stays up until its request answers (the cancel question, the task card's
// reward confirmation, the host's task list) sends one request at a time: a further tap while
// it is out sends nothing, and the reply then closes the pop-up as usual. The notice and the
// evaluation close as their request goes out, so they take no second tap anyway.
//
// Main thread only.
class RoomTaskFlows {
public:
    // Values of `which` in the answer to an in-room task.
    static constexpr const char* kWhichAccept = "1";
    static constexpr const char* kWhichRefuse = "2";
    static constexpr const char* kWhichConfirmReward = "3";
    // Values of `rewardSource`: answers from the task list (and notices without one), and the
    // viewer's own reward confirmation.
    static constexpr const char* kRewardSourceRoom = "1";
    static constexpr const char* kRewardSourceViewer = "2";
    // An evaluation made in the room.
    static constexpr const char* kEvaluationSource = "1";
    // The task card's status that asks to cancel a waiting task.
    static constexpr std::int64_t kWaitingStatus = 1;

    // The host's task notice.
    static constexpr const char* kNoticeLaterTitle = "考虑一下";
    static constexpr const char* kNoticeAcceptTitle = "确定接受";
    static constexpr const char* kNoticeRefuseTitle = "拒绝";
    static constexpr const char* kAcceptedText = "接受成功，开始表演吧";
    static constexpr const char* kRefusedText = "已经拒绝了此订单";

    // The viewer's task card and its dialogs.
    static constexpr const char* kCancelWaitTitle = "再等等";
    static constexpr const char* kCancelConfirmTitle = "确定";
    static constexpr const char* kCancelledText = "取消成功";
    static constexpr const char* kRewardConfirmedText = "确认奖励成功";
    static constexpr const char* kEvaluateTitle = "发表评价";
    static constexpr const char* kEvaluatedText = "评价成功";
    // The viewer's request form.
    static constexpr const char* kTaskSentText = "发单成功，等待主播接受";

    // Sizes of the pop-ups (the card is screen-wide, the form kFormInset narrower).
    static constexpr double kCardHeight = 161;
    static constexpr double kFormInset = 30;
    static constexpr double kFormHeight = 230;

    // Fills the overlay's task hooks (task view, task list, task notice).
    static void registerHooks();

    // The host's task list, as a bottom sheet closed by a background tap.
    static void showTaskList(TovuLiveAnchorView& overlay);
    // The task list's row button: RoomTaskListPopup::kAccept or kRefuse for the task `taskId`;
    // nothing while the answer `pending` stands for is still out.
    static void operationTask(TovuLiveAnchorView& overlay, int operation, const std::optional<std::string>& taskId,
                              const PendingRequest& pending = {});
    // A task notice for the host: the current dialog closes and the notice shows, centred,
    // closed only by its buttons.
    static void showTaskNoti(TovuLiveAnchorView& overlay, const shell::SystemContent& content);
    // The host's answer `which` to the task; no reward source answers "1". Nothing is sent while
    // `pending` is out; it is out until the reply.
    static void acceptTask(TovuLiveAnchorView& overlay, const std::string& which,
                           const std::optional<std::string>& taskId, const std::optional<std::string>& rewardSource,
                           const PendingRequest& pending = {});
    // The viewer's task button: the room's tasks are loaded under the waiting overlay, then the
    // card of the first one or, without any, the request form.
    static void showTaskView(TovuLiveAnchorView& overlay);

private:
    static void showTaskCard(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task);
    static void cardAction(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task, std::int64_t status,
                           const PendingRequest& confirming);
    static void askToCancel(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task);
    static void confirmReward(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task,
                              const PendingRequest& confirming);
    static void offerEvaluation(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task);
    static void showRequestForm(TovuLiveAnchorView& overlay);
};

}  // namespace live
