/*
 * Runs the screen that waits for a host match on a sent order. next() is a pure table of State ×
 * Event. advanceState applies it, logs and refuses what the table rejects, and calls leave() on
 * the step into Left, which stops the circle, closes the dialogs and removes the two notice
 * observers added in initUIView. Notices, the circle's finish, the "取消" button, the tip dialog and
 * the replies are all turned into events, and each handler acts only when its event is accepted.
 * orderIds_ collects the first order id and every re-created one, so notices for those orders
 * count. Publishing to the hall reuses model_, with one publish at a time.
 */
#include "tasks/MateHostViewController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "api/NotificationNames.h"
#include "api/WebClient.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "models/shell/SystemNotiModel.h"
#include "models/tasks/CreateTaskOutroomRequest.h"
#include "models/tasks/GeneralContent.h"
#include "tasks/OrderSend.h"
#include "ui/BarButtonItem.h"
#include "ui/BlockAlertView.h"
#include "ui/Label.h"
#include "ui/ModalAlertView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "widgets/RLKCircleCountDown.h"

namespace tasks {

namespace {

using State = MateHostViewController::State;
using Event = MateHostViewController::Event;

// Absent or empty both count as no id.
bool isBlankId(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

// --- the state machine ----------------------------------------------------------------------------

std::optional<State> MateHostViewController::next(State state, Event event) {
    // Left is final: every event after it is refused.
    if (state == State::Left) return std::nullopt;
    // Either way out that does not depend on the state.
    if (event == Event::Leave || event == Event::Matched) return State::Left;
    switch (state) {
        case State::Counting:
            switch (event) {
                case Event::TimeOut: return State::Stopped;
                case Event::Cancel: return State::TipDialog;
                // A tip reply while counting keeps the state, and tipAnswered restarts the circle.
                case Event::TipAdded: return State::Counting;
                case Event::NoMatch: return State::NoMatch;
                default: return std::nullopt;
            }
        case State::TipDialog:
            switch (event) {
                case Event::TimeOut: return State::Stopped;
                case Event::AddTip: return State::Counting;
                case Event::NoTip: return State::Left;
                case Event::TipAdded: return State::TipDialog;
                case Event::NoMatch: return State::NoMatch;
                default: return std::nullopt;
            }
        case State::Stopped:
            switch (event) {
                case Event::Cancel: return State::Cancelling;
                // A tip reply that arrives after the time-out takes the wait back to counting.
                case Event::TipAdded: return State::Counting;
                case Event::NoMatch: return State::NoMatch;
                default: return std::nullopt;
            }
        case State::NoMatch:
            switch (event) {
                case Event::Cancel: return State::Cancelling;
                case Event::Publish: return State::Publishing;
                case Event::BackHome: return State::Left;
                default: return std::nullopt;
            }
        case State::Publishing:
            switch (event) {
                case Event::Publish: return State::Publishing;
                case Event::Published: return State::Left;
                // The no-result reply keeps Publishing, so the retry's Publish event is accepted
                // again.
                case Event::NotPublished: return State::Publishing;
                // A failed publish returns to NoMatch, where Publish, Cancel and BackHome are
                // accepted again.
                case Event::PublishFailed: return State::NoMatch;
                default: return std::nullopt;
            }
        case State::Cancelling:
            // Cancelling waits only for the answer to the cancel.
            return event == Event::Cancelled ? std::optional<State>(State::Left) : std::nullopt;
        case State::Left:
            break;
    }
    // Reached from the Left case.
    return std::nullopt;
}

const char* MateHostViewController::stateName(State state) {
    switch (state) {
        case State::Counting: return "Counting";
        case State::TipDialog: return "TipDialog";
        case State::Stopped: return "Stopped";
        case State::NoMatch: return "NoMatch";
        case State::Publishing: return "Publishing";
        case State::Cancelling: return "Cancelling";
        case State::Left: return "Left";
    }
    // Returned for a value outside the enum.
    return "?";
}

bool MateHostViewController::advanceState(Event event) {
    const auto to = next(state_, event);
    if (!to) {
        // Refused events change nothing. Callers use the false return to skip their own work.
        QV_LOGF("matching %@: event %@ ignored in %@", taskId_, static_cast<int>(event), stateName(state_));
        return false;
    }
    // next() refuses every event in Left, so leave() runs at most once through this path.
    const bool leaving = *to == State::Left && state_ != State::Left;
    state_ = *to;
    if (leaving) leave();
    return true;
}

std::vector<std::string> MateHostViewController::tipAmounts(const GeneralContent& content) {
    std::vector<std::string> amounts;
    // A list that is not an array gives no amounts. The dialog then has no segments, and the tip
    // stays unset.
    const auto& list = content.rewardAmtList.json();
    if (!list.is_array()) return amounts;
    for (const auto& element : list) {
        // Elements that coerceText cannot turn into text are skipped, so indices follow only the
        // amounts kept.
        if (auto text = foundation::coerceText(element)) amounts.push_back(std::move(*text));
    }
    return amounts;
}

// --- set-up and leaving ---------------------------------------------------------------------------

MateHostViewController::MateHostViewController() = default;

MateHostViewController::~MateHostViewController() = default;

void MateHostViewController::didCreate() {
    shell::BaseViewController::didCreate();
    // The circle's finish reaches countDownFinished through a weak binding, so a finish after the
    // screen is gone calls nothing.
    countDownSuccess = weakly(&MateHostViewController::countDownFinished);
}

void MateHostViewController::initUIView() {
    shell::BaseViewController::initUIView();
    // The first order id. Ids of re-created orders are added in tipAnswered, and an empty id is
    // never added.
    if (!taskId_.empty()) orderIds_.push_back(taskId_);
    // Together with the hidden back button and the blank left item, this leaves "取消" on the right
    // as the only way out.
    navigationControllerShouldReceiveGestural = false;
    navigationItem()->setTitle(std::string(kTitle));
    auto weak = weakSelf<MateHostViewController>();
    // "取消" is the only way back.
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(""));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(kCancelTitle, ui::BarButtonItem::Style::Plain, [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->backAction();
        }));

    const double width = ui::Screen::main().size().width;
    // The circle starts counting when it is made. It reports to this screen through a weak
    // delegate.
    countDownView_ = widgets::RLKCircleCountDown::playWithFrame(
        {(width - kCircleSide) / 2, kCircleTop, kCircleSide, kCircleSide},
        std::weak_ptr<widgets::RLKCircleCountDownDelegate>(sharedSelf<MateHostViewController>()));
    countDownView_->setAccessibilityIdentifier("countDownView");
    // The circle goes on the visible screen, which this is once pushed; made off screen it
    // still belongs here.
    if (countDownView_->superview() != view()) view()->addSubview(countDownView_);

    waitLabel_ = ui::Label::make({0, kLabelTop, width, kLabelHeight});
    waitLabel_->setTextColor(ui::Color::gray());
    waitLabel_->setTextAlignment(ui::TextAlignment::Center);
    waitLabel_->setNumberOfLines(2);
    waitLabel_->setText(std::string(kWaitText));
    view()->addSubview(waitLabel_);

    // The amounts are asked once. A refusal or an absent reply leaves priceArray_ empty, and the
    // tip is then sent unset.
    api::WebClient::sharedClient().generalContent(
        kTipContentType,
        [weak](const std::optional<GeneralContent>& content) {
            auto self = weak.lock();
            if (!self || !content) return;
            self->priceArray_ = tipAmounts(*content);
            self->tipAmt_ = self->priceArray_.empty() ? std::nullopt : std::optional(self->priceArray_.front());
        },
        [](const std::optional<std::string>&) {});

    auto& center = foundation::NotificationCenter::defaultCenter();
    // Both observers hold the screen weakly. leave() removes them.
    center.addObserver(weak, shell::NoMateResultNotification,
                       weakly(&MateHostViewController::mateError));
    center.addObserver(weak, shell::ComeInRoomNotification,
                       weakly(&MateHostViewController::mateSuccess));
}

void MateHostViewController::cleanSelf() {
    shell::BaseViewController::cleanSelf();
    // Leaving the stack goes through the state machine, so leave() runs here unless the state is
    // already Left.
    if (state_ != State::Left) advanceState(Event::Leave);
}

void MateHostViewController::teardown() {
    // Gone without leaving its stack first (the whole window replaced): the circle's timer would
    // count on for a screen that no longer exists.
    if (state_ != State::Left) {
        state_ = State::Left;
        leave();
    }
    shell::BaseViewController::teardown();
}

void MateHostViewController::stopCircle() {
    if (!countDownView_) return;
    countDownView_->stop();
    // Clearing the delegate keeps a stopped circle from calling countDownFinished.
    countDownView_->setDelegate({});
}

void MateHostViewController::leave() {
    stopCircle();
    if (cardAlertView_) {
        // Cleared before dismissing, so the dialog no longer calls back into a screen that has
        // left.
        cardAlertView_->setDelegate({});
        if (cardAlertView_->isVisible()) cardAlertView_->dismiss();
    }
    // alerts_ holds the alerts weakly. Ones already gone are skipped.
    for (const auto& weak : alerts_) {
        if (auto alert = weak.lock(); alert && alert->isVisible()) alert->dismiss();
    }
    alerts_.clear();
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserver(weak_from_this(), shell::NoMateResultNotification);
    center.removeObserver(weak_from_this(), shell::ComeInRoomNotification);
}

void MateHostViewController::popToRoot() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

// --- notices and the circle -----------------------------------------------------------------------

bool MateHostViewController::isOwnOrder(const foundation::Notification& notice) const {
    const auto model = notice.objectAs<shell::SystemNotiModel>();
    // A notice without a model or without an order id counts as this wait's.
    if (!model || isBlankId(model->content.taskId)) return true;
    // A match on the first order or on any re-created one counts.
    return std::ranges::find(orderIds_, *model->content.taskId) != orderIds_.end();
}

void MateHostViewController::mateSuccess(const foundation::Notification& notice) {
    if (!isOwnOrder(notice)) {
        QV_LOG("matched notice for another order ignored");
        return;
    }
    // Matched is accepted in every state but Left. leave() has run before the pop.
    if (!advanceState(Event::Matched)) return;
    popToRoot();
}

void MateHostViewController::mateError(const foundation::Notification& notice) {
    if (!isOwnOrder(notice)) {
        QV_LOG("no-match notice for another order ignored");
        return;
    }
    // Read before advancing, since advanceState changes state_.
    const bool dialogOpen = state_ == State::TipDialog;
    if (!advanceState(Event::NoMatch)) return;
    // NoMatch is not Left, so leave() has not stopped the circle. It is stopped here.
    stopCircle();
    if (dialogOpen && cardAlertView_ && cardAlertView_->isVisible()) cardAlertView_->dismiss();
    showNoMatchAlert();
}

void MateHostViewController::countDownFinished(widgets::RLKCircleCountDown& /*circle*/) {
    const bool dialogOpen = state_ == State::TipDialog;
    // TimeOut is accepted only while counting or with the tip dialog open, and both lead to
    // Stopped.
    if (!advanceState(Event::TimeOut)) return;
    if (dialogOpen && cardAlertView_ && cardAlertView_->isVisible()) cardAlertView_->dismiss();
    // If the screen is covered, viewDidAppear shows the alert later, provided the state is still
    // Stopped.
    if (appearanceState() == AppearanceState::Appeared) {
        showTimeOutAlert();
    } else {
        // Another screen covers the wait: the alert belongs to the wait, not to that screen.
        QV_LOGF("matching %@: time-out while covered, its alert waits", taskId_);
        timeOutDue_ = true;
    }
}

void MateHostViewController::showTimeOutAlert() {
    timeOutDue_ = false;
    // Kept so that a tip reply that restarts the count can close it.
    timeOutAlert_ = showAlert(kTimeOutTitle, std::nullopt, {kTimeOutButton}, {});
}

void MateHostViewController::viewDidAppear(bool animated) {
    shell::BaseViewController::viewDidAppear(animated);
    // Only while the time-out still stands: a tip, a notice or leaving has overtaken it otherwise.
    if (timeOutDue_ && state_ == State::Stopped) showTimeOutAlert();
}

// --- "取消" and the tip dialog -----------------------------------------------------------------------

void MateHostViewController::backAction() {
    const State from = state_;
    if (!advanceState(Event::Cancel)) return;
    // "取消" while counting opens the tip dialog. From Stopped or NoMatch it cancels the order. In
    // the other states, Cancel is refused above.
    if (from == State::Counting) {
        showTipDialog();
    } else {
        cancelTask();
    }
}

void MateHostViewController::showTipDialog() {
    // The old dialog's delegate is cleared, so only the new dialog reports buttons.
    if (cardAlertView_) cardAlertView_->setDelegate({});
    cardAlertView_ = ui::ModalAlertView::make({0, 0, kTipWidth, kTipHeight}, kTipTitle, "", {kNoTipTitle, kAddTipTitle},
                                              std::weak_ptr<ui::ModalAlertViewDelegate>(
                                                  sharedSelf<MateHostViewController>()));
    // The dialog shows the first amount chosen, and so is the tip.
    tipAmt_ = priceArray_.empty() ? std::nullopt : std::optional(priceArray_.front());
    // The width is the per-amount width times the number of amounts, at least one, capped at the
    // maximum. For example, with no amounts it is one amount's width.
    const double width =
        std::min(kSegmentMaxWidth, kSegmentWidthPerAmount * static_cast<double>(std::max<std::size_t>(1, priceArray_.size())));
    segmentedControl_ = ui::SegmentedControl::make(priceArray_, {(kTipWidth - width) / 2, kSegmentTop, width, kSegmentHeight});
    segmentedControl_->setTintColor(themeColor());
    segmentedControl_->setAccessibilityIdentifier("tipAmounts");
    if (!priceArray_.empty()) segmentedControl_->setSelectedSegmentIndex(0);
    segmentedControl_->addTarget(
        [weak = weakSelf<MateHostViewController>()](ui::Control& sender) {
            auto self = weak.lock();
            auto control = dynamic_cast<ui::SegmentedControl*>(&sender);
            if (!self || !control) return;
            const int index = control->selectedSegmentIndex();
            // A cleared selection (-1) or an index past the amounts leaves the tip as it was.
            if (index >= 0 && static_cast<std::size_t>(index) < self->priceArray_.size()) {
                self->tipAmt_ = self->priceArray_[static_cast<std::size_t>(index)];
            }
        },
        ui::ControlEvent::ValueChanged);
    cardAlertView_->contentView()->addSubview(segmentedControl_);
    cardAlertView_->show();
}

void MateHostViewController::alertViewClickedButtonAtIndex(ui::ModalAlertView& alert, long buttonIndex) {
    // Buttons from a replaced dialog are ignored.
    if (&alert != cardAlertView_.get()) return;
    if (buttonIndex == kAddTipButton) {
        // AddTip is accepted only with the dialog open. The state returns to Counting before the
        // reply arrives.
        if (advanceState(Event::AddTip)) addTip();
    } else if (buttonIndex == kNoTipButton) {
        giveUp();
    }
}

void MateHostViewController::addTip() {
    // tipAmt_ is unset when no amounts were loaded.
    api::WebClient::sharedClient().reCreateTaskOutroom(taskId_, tipAmt_,
                                                       weakly(&MateHostViewController::tipAnswered),
                                                       weakly(&MateHostViewController::tipFailed));
}

void MateHostViewController::tipAnswered(const std::optional<std::string>& taskId) {
    // A blank id changes nothing: the circle is not restarted.
    if (isBlankId(taskId)) return;
    // Notices about the re-created order count as this order's from now on, whatever the state.
    if (std::ranges::find(orderIds_, *taskId) == orderIds_.end()) orderIds_.push_back(*taskId);
    // The id is kept even when TipAdded is refused (in NoMatch, Publishing, Cancelling or Left).
    if (!advanceState(Event::TipAdded)) return;
    // The count starts again: a time-out it overtook no longer stands.
    timeOutDue_ = false;
    if (auto alert = timeOutAlert_.lock(); alert && alert->isVisible()) alert->dismiss();
    showSuccess(std::string(kTipAddedText));
    if (countDownView_) {
        // stopCircle or leave() may have cleared the delegate. It is set again before the count
        // restarts.
        countDownView_->setDelegate(std::weak_ptr<widgets::RLKCircleCountDownDelegate>(
            sharedSelf<MateHostViewController>()));
        countDownView_->play();
        if (countDownView_->superview() != view()) view()->addSubview(countDownView_);
    }
}

void MateHostViewController::tipFailed(const std::optional<std::string>& msg) {
    // Failures after leaving are not shown.
    if (state_ != State::Left) showFailure(msg);
}

void MateHostViewController::giveUp() {
    // NoTip leads from the dialog to Left, so leave() runs before the pop and the cancel request.
    if (!advanceState(Event::NoTip)) return;
    popToRoot();
    showWaiting();
    // The answer needs no screen: the one that asked has gone.
    api::WebClient::sharedClient().cancelMyTask(
        taskId_,
        [weak = weakSelf<MateHostViewController>()] {
            if (auto self = weak.lock()) self->hideWaiting();
            // Toasts on the window, since the screen has been popped by now.
            shell::BaseViewController::toastOnWindow(std::string(kCancelledText));
        },
        [weak = weakSelf<MateHostViewController>()](const std::optional<std::string>& msg) {
            if (auto self = weak.lock()) self->hideWaiting();
            shell::BaseViewController::toastOnWindow(msg);
        });
}

// --- "取消" once the count has stopped ----------------------------------------------------------------

void MateHostViewController::cancelTask() {
    auto weak = weakSelf<MateHostViewController>();
    api::WebClient::sharedClient().cancelTask(
        taskId_, weakly(&MateHostViewController::cancelAnswered, std::nullopt),
        [weak](const std::optional<std::string>& msg) {
            // The screen goes either way; the refusal stays readable after it.
            shell::BaseViewController::toastOnWindow(msg);
            if (auto self = weak.lock()) self->cancelAnswered(msg);
        });
}

void MateHostViewController::cancelAnswered(const std::optional<std::string>& /*failure*/) {
    // Cancelled is accepted only in Cancelling. Any other state stays and is not popped.
    if (advanceState(Event::Cancelled)) popToRoot();
}

// --- no match and the hall ------------------------------------------------------------------------

std::shared_ptr<ui::BlockAlertView> MateHostViewController::showAlert(const std::string& title,
                                                                      const std::optional<std::string>& message,
                                                                      std::vector<std::string> buttons,
                                                                      std::function<void(long)> handler) {
    auto alert = ui::BlockAlertView::make(title, message, std::nullopt, std::move(buttons), std::move(handler));
    alert->show();
    // Expired entries are pruned, so alerts_ does not grow with closed alerts.
    std::erase_if(alerts_, [](const std::weak_ptr<ui::BlockAlertView>& weak) { return weak.expired(); });
    alerts_.push_back(alert);
    return alert;
}

void MateHostViewController::showNoMatchAlert() {
    showAlert(kNoMatchTitle, std::string(kNoMatchMessage), {kPublishButton, kCancelOrderButton},
              [weak = weakSelf<MateHostViewController>()](long index) {
                  auto self = weak.lock();
                  if (!self) return;
                  // Button 0 publishes to the hall. Any other button shows the cancelled alert.
                  if (index == 0) {
                      self->releaseShareHall();
                  } else {
                      // Nothing is sent: the order is left to the server.
                      self->showCancelledAlert();
                  }
              });
}

void MateHostViewController::showCancelledAlert() {
    showAlert(kCancelledTitle, std::string(kCancelledMessage), {kBackHomeButton, kRepublishButton},
              [weak = weakSelf<MateHostViewController>()](long index) {
                  auto self = weak.lock();
                  if (!self) return;
                  if (index == 0) {
                      // BackHome is accepted only in NoMatch. It goes to Left, then pops.
                      if (self->advanceState(Event::BackHome)) self->popToRoot();
                  } else {
                      self->releaseShareHall();
                  }
              });
}

void MateHostViewController::releaseShareHall() {
    // One publish at a time, whatever the state.
    if (publishRunning_) {
        QV_LOG("hall publish not sent: one runs");
        return;
    }
    if (!model_) {
        QV_LOG("hall publish not sent: no order to publish");
        return;
    }
    // Publish is accepted in NoMatch and in Publishing (the retry). In any other state nothing is
    // sent and the flag stays clear.
    if (!advanceState(Event::Publish)) return;
    publishRunning_ = true;
    showWaiting();
    // The form's order as it was sent, for the hall: a host chosen for matching stays named.
    model_->which = kToHall;
    const auto model = model_;
    // send is given the request maker, the failure handler and the unknown-outcome handler. An
    // unknown outcome goes through publishFailed with OrderSend's text.
    OrderSend::send(
        [this, &model](api::FailureBlock failed) {
            return api::WebClient::sharedClient().createTaskOutroom(
                *model, weakly(&MateHostViewController::publishAnswered), std::move(failed));
        },
        weakly(&MateHostViewController::publishFailed),
        [weak = weakSelf<MateHostViewController>()] {
            // The hall's order may exist: the order list tells, not a second publish.
            if (auto self = weak.lock()) self->publishFailed(std::string(OrderSend::kUnknownText));
        });
}

void MateHostViewController::publishAnswered(const std::optional<std::string>& taskId) {
    // Each reply clears the flag, so a retry can send again.
    publishRunning_ = false;
    hideWaiting();
    if (!isBlankId(taskId)) {
        // Published goes to Left, whose leave() closes the alerts in alerts_. This alert is not
        // added to alerts_, so it stays up.
        if (!advanceState(Event::Published)) return;
        // Shown after leaving, which closes what this screen had open.
        auto alert = ui::BlockAlertView::make(kPublishResultTitle, std::string(kPublishedMessage), std::nullopt,
                                              {kBackHomeButton},
                                              [weak = weakSelf<MateHostViewController>()](long) {
                                                  if (auto self = weak.lock()) self->popToRoot();
                                              });
        alert->show();
        return;
    }
    // NotPublished keeps Publishing, and the retry button calls releaseShareHall again.
    if (!advanceState(Event::NotPublished)) return;
    showAlert(kPublishResultTitle, std::string(kNotPublishedMessage), {kRetryButton},
              [weak = weakSelf<MateHostViewController>()](long) {
                  if (auto self = weak.lock()) self->releaseShareHall();
              });
}

void MateHostViewController::publishFailed(const std::optional<std::string>& msg) {
    publishRunning_ = false;
    hideWaiting();
    // Back to NoMatch. The failure is shown only when the step is accepted.
    if (advanceState(Event::PublishFailed)) showFailure(msg);
}

}  // namespace tasks
