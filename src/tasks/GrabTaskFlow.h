#pragma once

// GrabTaskFlow: a host takes a want order and goes live for it at once. The screens that offer
// the grab (the task detail, the task hall) each keep one flow, made for the screen, and call
// grab(order) once their own checks have passed (the login gate; the detail also refuses the
// user's own order, the hall leaves that to the server):
//
//   grabFlow_ = tasks::GrabTaskFlow::make(sharedSelf<shell::BaseViewController>());
//   ...
//   showLoginViewController([weak = weakSelf<MyScreen>(), order] {
//       if (auto self = weak.lock()) self->grabFlow_->grab(order);
//   });
//
// 1. The question: a hint dialog of the message type ("取消" / "确定", kQuestion) presented
//    centred from the screen; the flow keeps its presenter (alertController()).
// 2. "取消" closes it. "确定" shows the screen's waiting overlay, closes the dialog and sends
//    "/confined/nowGrabTaskOutroom" {taskId}.
// 3. Success: the overlay goes and the host screen for the order
//    (live::HostLiveViewController::initWithTaskInfo with the reply's push address, room,
//    channel and group) is pushed; it starts broadcasting at once, with no form.
//    Refusal: the overlay goes and the message is the screen's failure toast. No answer (a
//    transport error): the room may have been made, so the toast says the outcome is unknown
//    and points to the order list (OrderSend::kUnknownText); the flow is idle again and only a
//    fresh tap and question grab again.
//
// One question or one grab at a time: grab() does nothing while a question is up or a grab
// runs, and a second "确定" (a tap on a dialog on its way out) sends nothing more. The grab
// request is not cancelled when the screen goes: once the server has made the room the host is
// taken live in it, on the navigation container that held the screen, even when the user left
// the screen meanwhile (only a container that is gone, after a sign-out, shows nothing).
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "api/ApiTypes.h"
#include "foundation/Object.h"
#include "models/tasks/TaskInfo.h"

namespace shell {
class BaseViewController;
}

namespace ui {
class AlertPresenter;
}

namespace live {
class HintAlertView;
}

namespace tasks {

class GrabTaskFlow : public foundation::Object {
public:
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kQuestion = "确认接单吗？请做好准备，即将为TA开始直播";

    enum class State { Idle, Asking, Grabbing };

    // A flow for `screen`, which it holds weakly.
    static std::shared_ptr<GrabTaskFlow> make(const std::shared_ptr<shell::BaseViewController>& screen);
    explicit GrabTaskFlow(std::weak_ptr<shell::BaseViewController> screen);
    ~GrabTaskFlow() override;

    // Asks whether to grab `order`; false (and a debug line) when a question is up or a grab
    // runs, or the screen is gone.
    bool grab(const TaskInfo& order);

    State state() const { return state_; }
    // The question while it is asked (and after, until the next one).
    const std::shared_ptr<ui::AlertPresenter>& alertController() const { return alertController_; }
    const std::shared_ptr<live::HintAlertView>& hintView() const { return hintView_; }

    // The question's buttons.
    void cancel();
    void confirm();

private:
    std::weak_ptr<shell::BaseViewController> screen_;
    State state_ = State::Idle;
    std::optional<TaskInfo> order_;
    std::shared_ptr<ui::AlertPresenter> alertController_;
    std::shared_ptr<live::HintAlertView> hintView_;
};

}  // namespace tasks
