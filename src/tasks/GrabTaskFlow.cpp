/*
 * Grabs one order through a small state machine. grab shows a cancel/confirm alert on the screen
 * and moves from Idle to Asking, cancel returns to Idle, and confirm moves to Grabbing and sends
 * nowGrabTaskOutroom through OrderSend. Every end of a grab (answer, refusal or no answer) passes
 * through Grab::done, which restores Idle and hides the waiting overlay. A successful answer then
 * pushes the live screen for the grabbed order on the navigation container captured at confirm.
 */
#include "tasks/GrabTaskFlow.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "shell/BaseViewController.h"
#include "shell/GrabbedOrderLiveSeam.h"
#include "tasks/OrderSend.h"
#include "ui/AlertPresenter.h"
#include "ui/NavigationController.h"
#include "widgets/HintAlertView.h"

namespace tasks {

std::shared_ptr<GrabTaskFlow> GrabTaskFlow::make(const std::shared_ptr<shell::BaseViewController>& screen) {
    return foundation::Object::create<GrabTaskFlow>(screen);
}

// The screen is held weakly, so the flow never keeps it alive.
GrabTaskFlow::GrabTaskFlow(std::weak_ptr<shell::BaseViewController> screen) : screen_(std::move(screen)) {}

GrabTaskFlow::~GrabTaskFlow() = default;

// Returns false while a question is up or a grab runs, or when the screen has gone; returns true
// once the alert is presented.
bool GrabTaskFlow::grab(const TaskInfo& order) {
    // A question whose presentation was refused (the screen presented something else) is none.
    if (state_ == State::Asking && alertController_ && !alertController_->presentingViewController()) {
        state_ = State::Idle;
    }
    if (state_ != State::Idle) {
        QV_LOG("grab not asked: a question is up or a grab runs");
        return false;
    }
    auto screen = screen_.lock();
    if (!screen) return false;

    live::HintAlertInfo info;
    info.titles = {kCancelTitle, kConfirmTitle};
    info.content = kQuestion;
    hintView_ = live::HintAlertView::hintAlertWithInfo(
        info, live::HintAlertView::kMessage,
        weakly(&GrabTaskFlow::cancel),
        weakly(&GrabTaskFlow::confirm));
    hintView_->setUpContent(kQuestion);
    // Stored before presenting, so confirm can read it.
    order_ = order;
    state_ = State::Asking;
    alertController_ = ui::AlertPresenter::make(hintView_, ui::AlertPresenter::Style::Alert, false);
    alertController_->present(screen, true);
    return true;
}

void GrabTaskFlow::cancel() {
    // A cancel outside Asking, such as a repeated tap, is ignored.
    if (state_ != State::Asking) return;
    state_ = State::Idle;
    alertController_->dismiss(true);
}

void GrabTaskFlow::confirm() {
    // Only the first "确定" of a question sends.
    if (state_ != State::Asking || !order_) return;
    // Set before dismissing, so a second tap on confirm stops at the guard above.
    state_ = State::Grabbing;
    auto screen = screen_.lock();
    if (screen) screen->showWaiting();
    alertController_->dismiss(true);

    // What the reply needs, held weakly: the host goes live on the container that held the
    // screen, also when the screen has gone meanwhile.
    struct Grab {
        std::weak_ptr<GrabTaskFlow> flow;
        std::weak_ptr<shell::BaseViewController> screen;
        std::weak_ptr<ui::NavigationController> navigation;
        TaskInfo order;

        std::shared_ptr<shell::BaseViewController> done() const {
            if (auto self = flow.lock()) self->state_ = State::Idle;
            auto shown = screen.lock();
            if (shown) shown->hideWaiting();
            return shown;
        }
    };
    // The container is captured now; it is null when the screen has already gone, and then a
    // success only logs.
    const Grab grab{weakSelf<GrabTaskFlow>(), screen_, screen ? screen->navigationController() : nullptr, *order_};
    const auto taskId = order_->taskId;
    OrderSend::send(
        [&taskId, grab](api::FailureBlock failed) {
            return api::WebClient::sharedClient().nowGrabTaskOutroom(
                taskId,
                [grab](const api::Task&, const std::optional<std::string>& sourceAddress,
                       const std::optional<std::string>& roomId, const std::optional<std::string>& channelId,
                       const std::optional<std::string>& groupId) {
                    // Runs first, so the state returns to Idle even when there is no container to
                    // push on.
                    grab.done();
                    auto navigation = grab.navigation.lock();
                    if (!navigation) {
                        QV_LOG("grabbed order " + grab.order.taskId.value_or("-") + " has no screen to go live on");
                        return;
                    }
                    navigation->pushViewController(
                        shell::GrabbedOrderLiveSeam::make(grab.order, sourceAddress, roomId, channelId, groupId),
                        true);
                },
                std::move(failed));
        },
        [grab](const std::optional<std::string>& msg) {
            if (auto screen = grab.done()) screen->showFailure(msg);
        },
        [grab] {
            // The room may have been made for this host: the order list tells, not a second grab.
            QV_LOG("grab of order " + grab.order.taskId.value_or("-") + " ended without an answer");
            // With no answer the flow only reports kUnknownText and returns to Idle; it does not
            // grab again.
            if (auto screen = grab.done()) screen->showFailure(OrderSend::kUnknownText);
        });
}

}  // namespace tasks
