/*
 * Drives the room's task pop-ups for both sides. The host's task list and server-raised notices
 * both end in acceptTask. The viewer's task button loads the room's tasks and shows either the
 * card of the first task (cancel, or confirm the reward and then evaluate) or the request form.
 * Each request captures the overlay weakly along with a SlotMark taken when it goes out; the reply
 * blocks from closeThenToast and closeThenToastFailure finish its PendingRequest, close the slot's
 * dialog only if it is still the marked one, and toast. One PendingRequest shared by a pop-up's
 * taps makes start() refuse a further request until finish() runs.
 */
#include "live/RoomTaskFlows.h"

#include <functional>
#include <utility>
#include <vector>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "live/TovuLiveAnchorView.h"
#include "models/tasks/TaskInfo.h"
#include "shell/BaseViewController.h"
#include "shell/RoomTaskCardPopup.h"
#include "shell/RoomTaskFormPopup.h"
#include "shell/RoomTaskListPopup.h"
#include "ui/AlertPresenter.h"
#include "ui/Screen.h"
#include "ui/ToastView.h"
#include "ui/ViewController.h"
#include "widgets/HintAlertView.h"

namespace live {

namespace {

constexpr auto kCentred = ui::AlertPresenter::Style::Alert;
constexpr auto kBottomSheet = ui::AlertPresenter::Style::ActionSheet;

using WeakOverlay = std::weak_ptr<TovuLiveAnchorView>;

// The dialog in the slot as a request goes out. Its reply closes the slot only while the slot
// still holds that dialog, so a dialog that took the slot meanwhile (a new notice) stays up.
class SlotMark {
public:
    // The mark is taken at construction, before the request is sent. It is held weakly, so the
    // mark does not keep a closed dialog alive.
    explicit SlotMark(const TovuLiveAnchorView& overlay) : sent_(overlay.notiAlertController()) {}

    void closeIfStillHeld(TovuLiveAnchorView& overlay) const {
        // A false return means the marked dialog is no longer the slot's current one, and whatever
        // holds the slot now is left open.
        if (!overlay.hiddenAlertIfCurrent(sent_)) {
            QV_LOG("task reply: the room dialog it belonged to was replaced; left open");
        }
    }

private:
    std::weak_ptr<ui::AlertPresenter> sent_;
};

// A toast on the overlay itself; nothing for a missing or empty text.
void toastOnOverlay(TovuLiveAnchorView& overlay, const std::optional<std::string>& text) {
    // A missing text and an empty one both skip the toast, so a failure that carries no message
    // ends silently.
    if (!text || text->empty()) return;
    ui::ToastView::makeToast(overlay.sharedSelf<TovuLiveAnchorView>(), *text);
}

void hideWaiting(const std::weak_ptr<shell::BaseViewController>& screen) {
    if (auto s = screen.lock()) s->hideWaiting();
}

// The slot's dialog closed, for callbacks of dialogs shown in it.
HintAlertView::Block closeSlot(const WeakOverlay& weak) {
    // Captures the overlay weakly, so a dialog callback that runs after the room has gone does
    // nothing.
    return [weak] {
        if (auto overlay = weak.lock()) overlay->hiddenAllAlert();
    };
}

// The reply blocks of a request whose every outcome ends its dialog: the request no longer
// out, the slot closed (while it still holds that dialog), then the failure's own text or the
// success text on the overlay.
std::function<void(const std::optional<std::string>&)> closeThenToastFailure(const WeakOverlay& weak,
                                                                             const SlotMark& mark,
                                                                             const PendingRequest& pending = {}) {
    return [weak, mark, pending](const std::optional<std::string>& msg) {
        // Finished before the overlay is checked, so the PendingRequest is released on every
        // outcome, even when the overlay has already gone.
        pending.finish();
        auto overlay = weak.lock();
        if (!overlay) return;
        // The dialog is closed before the toast, so the toast is shown after the marked dialog is
        // gone.
        mark.closeIfStillHeld(*overlay);
        toastOnOverlay(*overlay, msg);
    };
}
std::function<void()> closeThenToast(const WeakOverlay& weak, const SlotMark& mark, std::string text,
                                     const PendingRequest& pending = {}) {
    // Success reuses the failure path with a fixed text. For example, an accepted task ends with
    // pending finished, the slot closed if still marked, and kAcceptedText toasted.
    return [end = closeThenToastFailure(weak, mark, pending), text = std::move(text)] { end(text); };
}

// The want order a hint dialog shows for an in-room task.
tasks::TaskInfo taskInfoOf(const tasks::RoomTaskInfo& task) {
    // Only the title, content and reward amount are copied; the sender fields a notice fills stay
    // unset here.
    tasks::TaskInfo info;
    info.taskTitle = task.title;
    info.taskContent = task.content;
    info.quenvoxAmt = task.rewardAmt;
    return info;
}

}  // namespace

void RoomTaskFlows::registerHooks() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.showTaskList = [](TovuLiveAnchorView& overlay) { showTaskList(overlay); };
    hooks.showTaskView = [](TovuLiveAnchorView& overlay) { showTaskView(overlay); };
    hooks.showTaskNoti = [](TovuLiveAnchorView& overlay, const shell::SystemContent& content) {
        showTaskNoti(overlay, content);
    };
}

// --- host --------------------------------------------------------------------------------------

void RoomTaskFlows::showTaskList(TovuLiveAnchorView& overlay) {
    auto list = TaskListAlertSeam::make();
    if (!list) return;
    list->setLiveInfo(overlay.liveInfo());
    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    // The list stays up until an answer's reply closes it: one answer at a time from it.
    const PendingRequest answering;
    list->setOperation([weak, answering](int operation, const std::optional<std::string>& taskId) {
        if (auto self = weak.lock()) operationTask(*self, operation, taskId, answering);
    });
    overlay.showView(list, kBottomSheet, true);
}

void RoomTaskFlows::operationTask(TovuLiveAnchorView& overlay, int operation,
                                  const std::optional<std::string>& taskId, const PendingRequest& pending) {
    // Only accept and refuse are answered. Any other operation value is logged and dropped without
    // touching pending.
    if (operation != RoomTaskListPopup::kAccept && operation != RoomTaskListPopup::kRefuse) {
        QV_LOGF("task list: unknown operation %d ignored", operation);
        return;
    }
    // Row answers always use kRewardSourceRoom, whereas a notice passes on the source it arrived
    // with.
    acceptTask(overlay, operation == RoomTaskListPopup::kAccept ? kWhichAccept : kWhichRefuse, taskId,
               std::string(kRewardSourceRoom), pending);
}

void RoomTaskFlows::showTaskNoti(TovuLiveAnchorView& overlay, const shell::SystemContent& content) {
    // Any dialog in the slot is closed first, so the notice starts from an empty slot.
    overlay.hiddenAllAlert();

    tasks::TaskInfo task;
    task.quenvoxAmt = content.rewardAmt;
    task.sname = content.sName;
    task.savatar = content.sAvatar;
    task.taskContent = content.content;
    HintAlertInfo info;
    info.titles = {kNoticeLaterTitle, kNoticeAcceptTitle, kNoticeRefuseTitle};
    info.taskInfo = std::move(task);

    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    // Builds one button block per answer. Each block closes the slot before calling acceptTask, so
    // acceptTask's SlotMark reflects the slot after the notice has closed. acceptTask gets the
    // default PendingRequest, which is fresh on every call, so notice answers are not gated.
    auto answer = [weak, taskId = content.taskId, source = content.rewardSource](const char* which) {
        return [weak, taskId, source, which] {
            auto self = weak.lock();
            if (!self) return;
            self->hiddenAllAlert();
            acceptTask(*self, which, taskId, source);
        };
    };
    // The later button only closes the slot. The main block answers kWhichAccept, and the notice's
    // extra block answers kWhichRefuse.
    auto notice = HintAlertView::hintAlertWithInfo(info, HintAlertView::kTaskNotice, closeSlot(weak),
                                                   answer(kWhichAccept));
    notice->setLiveTaskNotiBlock(answer(kWhichRefuse));
    // Raised by the server, not by the user: with something else over the room (the share
    // panel) the notice waits for it to go rather than being lost.
    overlay.presentInSlot(notice);
}

void RoomTaskFlows::acceptTask(TovuLiveAnchorView& overlay, const std::string& which,
                               const std::optional<std::string>& taskId,
                               const std::optional<std::string>& rewardSource, const PendingRequest& pending) {
    // A false start means an answer sharing this pending is still out, so nothing is sent and no
    // dialog changes.
    if (!pending.start()) return;
    // For example, a notice whose rewardSource is missing or empty answers with kRewardSourceRoom
    // ("1"), while a notice carrying "2" keeps "2".
    const std::string source = rewardSource && !rewardSource->empty() ? *rewardSource : kRewardSourceRoom;
    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    const SlotMark mark(overlay);
    api::WebClient::sharedClient().inroomOpr(
        taskId, which, source,
        closeThenToast(weak, mark, which == kWhichAccept ? kAcceptedText : kRefusedText, pending),
        closeThenToastFailure(weak, mark, pending));
}

// --- viewer ------------------------------------------------------------------------------------

void RoomTaskFlows::showTaskView(TovuLiveAnchorView& overlay) {
    std::weak_ptr<shell::BaseViewController> screen = overlay.owningBaseScreen();
    // The waiting overlay goes up only when the owning screen is a shell::BaseViewController. Both
    // replies hide it before checking the overlay, so it comes down even if the room has gone.
    if (auto s = screen.lock()) s->showWaitingOnFullView();
    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    const auto& room = overlay.liveInfo();
    // A room without live info sends std::nullopt as the room id.
    api::WebClient::sharedClient().taskListInroom(
        1, room ? room->roomId : std::nullopt,
        [weak, screen](const std::vector<tasks::RoomTaskInfo>& tasks) {
            hideWaiting(screen);
            auto self = weak.lock();
            if (!self) return;
            // Only the first task of the reply is offered.
            if (tasks.empty()) {
                showRequestForm(*self);
            } else {
                showTaskCard(*self, tasks.front());
            }
        },
        [weak, screen](const std::optional<std::string>& msg) {
            hideWaiting(screen);
            if (auto self = weak.lock()) toastOnOverlay(*self, msg);
        });
}

void RoomTaskFlows::showTaskCard(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task) {
    auto card = MyTaskAlertSeam::make();
    if (!card) return;
    // The card is screen-wide and kCardHeight tall; for example, a 390-wide screen gives a 390 by
    // 161 card.
    card->setFrame({0, 0, ui::Screen::main().size().width, kCardHeight});
    card->setTaskInfo(task);
    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    // The card stays up until the reward confirmation answers.
    const PendingRequest confirming;
    // Every tap on the card passes the task's status. The shared confirming gates only the reward
    // confirmation; the cancel question gets its own PendingRequest.
    card->setEnterAction([weak, task, confirming](std::int64_t status) {
        if (auto self = weak.lock()) cardAction(*self, task, status, confirming);
    });
    overlay.showView(card, kBottomSheet, true);
}

void RoomTaskFlows::cardAction(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task, std::int64_t status,
                               const PendingRequest& confirming) {
    // Status kWaitingStatus (1) asks to cancel; every other status goes straight to confirming the
    // reward.
    if (status == kWaitingStatus) {
        askToCancel(overlay, task);
    } else {
        confirmReward(overlay, task, confirming);
    }
}

void RoomTaskFlows::askToCancel(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task) {
    HintAlertInfo info;
    info.titles = {kCancelWaitTitle, kCancelConfirmTitle};
    info.taskInfo = taskInfoOf(task);
    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    // The question stays up until the cancel answers.
    const PendingRequest cancelling;
    // The mark is taken at tap time, while the question shown below holds the slot, so the reply
    // closes that question. A second tap while the cancel is out returns at start().
    auto cancel = [weak, taskId = task.taskId, cancelling] {
        auto self = weak.lock();
        if (!self || !cancelling.start()) return;
        const SlotMark mark(*self);
        api::WebClient::sharedClient().cancelTask(taskId, closeThenToast(weak, mark, kCancelledText, cancelling),
                                                  closeThenToastFailure(weak, mark, cancelling));
    };
    // The wait button closes the slot, and the confirm button runs cancel.
    overlay.showNotiAlertType(info, HintAlertView::kTaskCancel, closeSlot(weak), cancel);
}

void RoomTaskFlows::confirmReward(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task,
                                  const PendingRequest& confirming) {
    if (!confirming.start()) return;
    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    const SlotMark mark(overlay);
    api::WebClient::sharedClient().inroomOpr(
        task.taskId, std::string(kWhichConfirmReward), std::string(kRewardSourceViewer),
        [weak, mark, task, confirming] {
            confirming.finish();
            auto self = weak.lock();
            if (!self) return;
            toastOnOverlay(*self, std::string(kRewardConfirmedText));
            mark.closeIfStillHeld(*self);
            offerEvaluation(*self, task);
        },
        closeThenToastFailure(weak, mark, confirming));
}

void RoomTaskFlows::offerEvaluation(TovuLiveAnchorView& overlay, const tasks::RoomTaskInfo& task) {
    HintAlertInfo info;
    info.titles = {kEvaluateTitle};
    // Only the reward amount is filled in for the evaluation dialog.
    tasks::TaskInfo reward;
    reward.quenvoxAmt = task.rewardAmt;
    info.taskInfo = std::move(reward);
    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    // No confirm block is given; the dialog's answer arrives through setAssessAction instead.
    auto dialog = HintAlertView::hintAlertWithInfo(info, HintAlertView::kEvaluation, closeSlot(weak), {});
    dialog->setAssessAction([weak, taskId = task.taskId](const std::string& score,
                                                         const std::optional<std::string>& text) {
        auto self = weak.lock();
        if (!self) return;
        // Each submission takes its own SlotMark and uses the default PendingRequest, so repeated
        // submissions are not gated here.
        const SlotMark mark(*self);
        api::WebClient::sharedClient().evaluate(taskId, score, text, std::string(kEvaluationSource),
                                                closeThenToast(weak, mark, kEvaluatedText),
                                                closeThenToastFailure(weak, mark));
    });
    // When showView refuses the dialog, the refusal is only logged and the task flow ends there.
    if (!overlay.showView(dialog, kCentred, true)) {
        QV_LOG("evaluation not offered: another room dialog holds the slot");
    }
}

void RoomTaskFlows::showRequestForm(TovuLiveAnchorView& overlay) {
    auto form = SendTaskAlertSeam::make();
    if (!form) return;
    // The form is the screen's width less kFormInset; for example, a 390-wide screen gives a 360
    // by 230 form.
    form->setFrame({0, 0, ui::Screen::main().size().width - kFormInset, kFormHeight});
    form->setAmtCount(std::nullopt);
    WeakOverlay weak = overlay.weakSelf<TovuLiveAnchorView>();
    form->setCancelAction(closeSlot(weak));
    // One request at a time: a second tap on send while the first is out would post the task
    // (and its reward) twice.
    const PendingRequest sending;
    form->setEnterAction([weak, sending](const tasks::SendTaskInRoom& filled) {
        auto self = weak.lock();
        if (!self || !sending.start()) return;
        // The filled form is copied so the room id can be set from the overlay's current live
        // info. That replaces any value the form held, with std::nullopt when there is no live
        // info.
        tasks::SendTaskInRoom request = filled;
        const auto& room = self->liveInfo();
        request.roomId = room ? room->roomId : std::nullopt;
        std::weak_ptr<shell::BaseViewController> screen = self->owningBaseScreen();
        // The waiting overlay is shown only on a shell::BaseViewController screen.
        if (auto s = screen.lock()) s->showWaiting();
        const SlotMark mark(*self);
        api::WebClient::sharedClient().createTaskInroom(
            request,
            [weak, screen, mark, sending](const api::Task&, const std::optional<std::string>&) {
                // Both outcomes finish sending and hide the waiting overlay before the overlay is
                // checked. Success toasts on the screen and then closes the form if it is still
                // the slot's dialog.
                sending.finish();
                hideWaiting(screen);
                auto overlay = weak.lock();
                if (!overlay) return;
                overlay->toastOnScreen(std::string(kTaskSentText));
                mark.closeIfStillHeld(*overlay);
            },
            [weak, screen, sending](const std::optional<std::string>& msg) {
                // A failure leaves the form open with its entries; because sending is finished,
                // the user can tap send again.
                sending.finish();
                hideWaiting(screen);
                if (auto overlay = weak.lock()) overlay->toastOnScreen(msg);
            });
    });
    overlay.showView(form, kBottomSheet, true);
}

}  // namespace live
