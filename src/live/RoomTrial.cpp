/*
 * Runs a timed trial view of a ticketed room for one overlay, then asks for the ticket. The
 * overlay keeps its trial as an associated value, found or made by of() and existing().
 * countDownBegin starts a one-shot clock and the shared countdown label; when the clock fires,
 * endIfDue waits until no purchase is out and the room shows. It then reads the room settings for
 * the price and shows the ticket dialog. takeTheTicket's answer either marks the trial Paid or
 * leaves the room. The phase, endDue_ and buying_ flags let late timer fires, settings replies and
 * purchase answers arrive in any order.
 */
#include "live/RoomTrial.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "live/TovuLiveAnchorView.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "widgets/HintAlertView.h"
#include "widgets/RLKCountdownLabel.h"

namespace live {

namespace {

constexpr const char* kTrialKey = "live.roomTrial";
constexpr double kButtonCornerRadius = 5;

// The trial whose countdown runs now: one countdown at a time on the shared label.
std::weak_ptr<RoomTrial>& countdownOwner() {
    // A function-local static, so every trial shares one owner slot. It is weak, so a finished
    // trial is not kept alive by it.
    static std::weak_ptr<RoomTrial> owner;
    return owner;
}

}  // namespace

std::shared_ptr<RoomTrial> RoomTrial::existing(const TovuLiveAnchorView& overlay) {
    // associated gives a pointer to the stored shared_ptr, or null when the overlay never had a
    // trial.
    const auto* trial = overlay.associated<std::shared_ptr<RoomTrial>>(kTrialKey);
    return trial ? *trial : nullptr;
}

std::shared_ptr<RoomTrial> RoomTrial::of(TovuLiveAnchorView& overlay) {
    if (auto trial = existing(overlay)) return trial;
    // The trial keeps only a weak pointer to the overlay while the overlay keeps the trial, so the
    // two do not keep each other alive.
    auto trial = std::make_shared<RoomTrial>(overlay.sharedSelf<TovuLiveAnchorView>());
    overlay.setAssociatedValue(kTrialKey, trial);
    return trial;
}

void RoomTrial::roomTornDown(const TovuLiveAnchorView& overlay) {
    auto trial = existing(overlay);
    if (!trial) return;
    // The clock goes first so no fire can reach endIfDue for a room being torn down. The shared
    // label is hidden only when its running countdown is this trial's.
    trial->stopClock();
    if (trial->ownsCountdown()) trial->endCountdown();
}

void RoomTrial::roomShown(const TovuLiveAnchorView& overlay) {
    if (auto trial = existing(overlay)) trial->onShown();
}

RoomTrial::RoomTrial(std::weak_ptr<TovuLiveAnchorView> overlay) : overlay_(std::move(overlay)) {}

RoomTrial::~RoomTrial() { stopClock(); }

std::string RoomTrial::priceText(double price) {
    // An exact comparison: 0 and -0 give the free text, and 0.001 gives "0.00".
    if (price == 0) return kFreeText;
    return foundation::Format::format("%.2f", price);
}

// An expired or empty owner locks to null, which never equals this.
bool RoomTrial::ownsCountdown() const { return countdownOwner().lock().get() == this; }

void RoomTrial::endCountdown() {
    countdownOwner().reset();
    widgets::RLKCountdownLabel::hidden();
}

const std::shared_ptr<ui::Button>& RoomTrial::takeTicketButton() {
    // Built once. While the overlay is gone the empty member is returned, and the next call tries
    // again.
    if (takeTicketButton_) return takeTicketButton_;
    auto overlay = overlay_.lock();
    if (!overlay) return takeTicketButton_;
    const ui::Rect bounds = overlay->bounds();
    // Spans the overlay's width less the insets, just above the bottom edge: bounds 375 x 667 give
    // {15, 610, 345, 42}.
    takeTicketButton_ = ui::Button::make(
        ui::Button::Type::Custom, {kButtonInset, bounds.size.height - kButtonInset - kButtonHeight,
                                   bounds.size.width - 2 * kButtonInset, kButtonHeight});
    takeTicketButton_->setTitle(std::string(kPayTitle));
    takeTicketButton_->setTitleColor(ui::Color::white());
    takeTicketButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    takeTicketButton_->setBackgroundColor(shell::BaseViewController::themeColor());
    takeTicketButton_->layer()->setCornerRadius(kButtonCornerRadius);
    takeTicketButton_->setClipsToBounds(true);
    takeTicketButton_->setHidden(true);
    takeTicketButton_->setAccessibilityIdentifier("takeTicketButton");
    std::weak_ptr<RoomTrial> weak = weak_from_this();
    takeTicketButton_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->takeTheTicket();
        },
        ui::ControlEvent::TouchUpInside);
    overlay->addSubview(takeTicketButton_);
    return takeTicketButton_;
}

void RoomTrial::countDownBegin() {
    // Only the first call starts a trial; later calls, or calls after it ended or was paid, do
    // nothing.
    if (phase_ != Phase::NotStarted) return;
    phase_ = Phase::Running;
    // One step per image, so the clock and the full countdown have the same length.
    const double length = static_cast<double>(kCountdownImages.size()) * widgets::RLKCountdownLabel::kStepDuration;
    // The end is kept as a point in time so onShown can work out the seconds left after the label
    // was cut short.
    endsAt_ = foundation::RunLoop::main().now() + length;
    std::weak_ptr<RoomTrial> weak = weak_from_this();
    // Common modes: a drag on the chat list does not lengthen the trial.
    clock_ = foundation::Timer::scheduled(
        length, false,
        [weak](foundation::Timer&) {
            if (auto self = weak.lock()) self->timeIsUp();
        },
        foundation::RunLoopMode::Common);
    playCountdown(length);
}

void RoomTrial::playCountdown(double secondsLeft) {
    // The images of the seconds left: the last ones of the list.
    const auto total = static_cast<std::ptrdiff_t>(kCountdownImages.size());
    // Images needed, clamped to 1..10. The small epsilon keeps a value a hair above a whole number
    // from adding an image: 3.4 gives 4 images ("number4".."number1"), and 3.0 gives 3. Zero or a
    // negative value still plays the last image.
    const auto left = std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(std::ceil(secondsLeft - 1e-9)), 1, total);
    const std::vector<std::string> names(kCountdownImages.end() - left, kCountdownImages.end());
    std::weak_ptr<RoomTrial> weak = weak_from_this();
    // Claims the shared label, so any other trial's ownsCountdown turns false.
    countdownOwner() = weak;
    // The countdown only shows the time: the trial's clock ends it.
    widgets::RLKCountdownLabel::playWithImages(
        names,
        [weak](widgets::RLKCountdownLabel&) {
            // When the label finishes, the pay button shows, built on first use if needed.
            if (auto self = weak.lock(); self && self->takeTicketButton()) self->takeTicketButton()->setHidden(false);
        },
        {});
}

void RoomTrial::stopClock() {
    if (clock_) clock_->invalidate();
    clock_.reset();
}

void RoomTrial::timeIsUp() {
    // The one-shot timer has fired. Dropping it lets endIfDue schedule its retry timer, which
    // needs an empty clock_.
    clock_.reset();
    // A fire after payment or after the trial already ended is ignored.
    if (phase_ != Phase::Running) return;
    endDue_ = true;
    endIfDue();
}

bool RoomTrial::roomShows() const {
    auto overlay = overlay_.lock();
    // The room shows only while it is in a window, not torn down, and its screen is not
    // disappearing.
    if (!overlay || !overlay->window() || overlay->isTornDown()) return false;
    auto screen = overlay->owningScreen();
    return screen && screen->appearanceState() != ui::ViewController::AppearanceState::Disappearing;
}

void RoomTrial::endIfDue() {
    if (phase_ != Phase::Running || !endDue_) return;
    // endDue_ stays set. The purchase answer moves the phase to Paid or Over, and either one ends
    // the trial.
    if (buying_) {
        QV_LOG("trial over while a purchase is out: its answer decides");
        return;
    }
    if (!roomShows()) {
        // Covered by another screen, or taken off screen for good (the live ended under the end
        // card): the end runs when the room shows again, if ever.
        QV_LOG("trial over while the room is not shown: no ticket asked yet");
        auto overlay = overlay_.lock();
        // The !clock_ check keeps a single retry timer pending, however often endIfDue runs
        // meanwhile.
        if (overlay && overlay->window() && !overlay->isTornDown() && !clock_) {
            // Still in the window while its screen leaves: once the transition has ended the
            // room is either out of the window (and its return ends the trial) or shown again
            // (a swipe back that was given up).
            std::weak_ptr<RoomTrial> weak = weak_from_this();
            clock_ = foundation::Timer::scheduled(
                ui::ViewController::kTransitionDuration, false,
                [weak](foundation::Timer&) {
                    auto self = weak.lock();
                    if (!self) return;
                    // The retry timer clears its own slot first, so the endIfDue call below can
                    // schedule a new one.
                    self->clock_.reset();
                    self->endIfDue();
                },
                foundation::RunLoopMode::Common);
        }
        return;
    }
    // Over is set before the asynchronous settings read, so onShown and a late clock fire do not
    // end the trial twice.
    phase_ = Phase::Over;
    endDue_ = false;
    if (ownsCountdown()) endCountdown();
    showTicketWithTitle(kTrialOverTitle);
    if (takeTicketButton_) takeTicketButton_->setHidden(true);
}

void RoomTrial::onShown() {
    if (phase_ != Phase::Running) return;
    if (endDue_) {
        endIfDue();
        return;
    }
    // A countdown cut short while the room was covered shows the seconds left.
    if (ownsCountdown() && !widgets::RLKCountdownLabel::isRunning()) {
        // For example, endsAt_ 100 and now 96.3 leave 3.7 seconds, so 4 images play.
        playCountdown(endsAt_ - foundation::RunLoop::main().now());
    }
}

void RoomTrial::showTicketWithTitle(const std::string& title) {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    const auto& room = overlay->liveInfo();
    std::weak_ptr<RoomTrial> weak = weak_from_this();
    api::WebClient::sharedClient().getRoomSet(
        room ? room->roomId : std::nullopt,
        [weak, title](const std::optional<RoomSetInfo>& settings) {
            if (auto self = weak.lock()) self->onRoomSet(title, settings);
        },
        [weak](const std::optional<std::string>& msg) {
            if (auto self = weak.lock()) self->leaveRoom(msg);
        });
}

void RoomTrial::onRoomSet(const std::string& title, const std::optional<RoomSetInfo>& settings) {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    // A purchase tapped from the pay button can finish while the settings are read. Once paid, no
    // dialog is shown.
    if (phase_ == Phase::Paid) {
        QV_LOG("ticket paid while the settings were read: no ticket asked");
        return;
    }
    if (!settings) {
        // Without the settings there is no price to ask: a ticket shown as free would be wrong.
        leaveRoom(kSettingsFailedText);
        return;
    }
    roomSetInfo_ = settings;
    const auto& room = overlay->liveInfo();
    const std::string price = priceText(roomSetInfo_->ticketPrice);
    // The price text is written into the room's info before playback pauses and the dialog shows.
    if (room) room->ticketPrice = price;
    if (auto delegate = overlay->delegate()) delegate->pauseLive();

    HintAlertInfo info;
    info.title = title;
    info.ticket = price;
    info.titles = {kCancelTitle, kConfirmTitle};
    std::weak_ptr<RoomTrial> weak = weak_from_this();
    overlay->showNotiAlertType(
        info, HintAlertView::kTicket,
        [weak] {
            auto self = weak.lock();
            auto overlay = self ? self->overlay_.lock() : nullptr;
            if (!overlay) return;
            // The dialog closes before the cancel is reported and the room is left with no toast.
            overlay->hiddenAllAlert();
            const auto& room = overlay->liveInfo();
            // Only reported: the viewer leaves whatever the server says.
            api::WebClient::sharedClient().tryseeCancel(room ? room->roomId : std::nullopt,
                                                        room ? room->taskId : std::nullopt, [] {},
                                                        [](const std::optional<std::string>&) {});
            self->leaveRoom(std::nullopt);
        },
        [weak] {
            if (auto self = weak.lock()) self->takeTheTicket();
        });
}

void RoomTrial::takeTheTicket() {
    auto overlay = overlay_.lock();
    // Over still allows a purchase, since the dialog's confirm arrives in that phase. A second tap
    // while one is out sends nothing.
    if (!overlay || buying_ || phase_ == Phase::Paid) return;
    buying_ = true;
    const auto& room = overlay->liveInfo();
    std::weak_ptr<RoomTrial> weak = weak_from_this();
    api::WebClient::sharedClient().tryseeConfirm(
        room ? room->roomId : std::nullopt, room ? room->taskId : std::nullopt,
        [weak] {
            auto self = weak.lock();
            auto overlay = self ? self->overlay_.lock() : nullptr;
            if (!overlay) return;
            self->buying_ = false;
            // Paid for good: neither the clock nor a settings reply still to come asks again.
            self->phase_ = Phase::Paid;
            // Clearing endDue_ together with Paid makes any endIfDue still pending return at once.
            self->endDue_ = false;
            self->stopClock();
            if (auto delegate = overlay->delegate()) delegate->resumeLive();
            overlay->hiddenAllAlert();
            if (self->ownsCountdown()) self->endCountdown();
            if (self->takeTicketButton_) self->takeTicketButton_->setHidden(true);
        },
        [weak](const std::optional<std::string>&) {
            auto self = weak.lock();
            auto overlay = self ? self->overlay_.lock() : nullptr;
            if (!overlay) return;
            self->buying_ = false;
            // Over (not Running) keeps the clock and a pending retry from asking for the ticket
            // again while the room is left.
            self->phase_ = Phase::Over;
            self->stopClock();
            if (self->ownsCountdown()) self->endCountdown();
            overlay->hiddenAllAlert();
            self->leaveRoom(kPurchaseFailedText);
        });
}

// Without an overlay, or a screen to go back from, nothing happens except a log line. Otherwise
// the toast goes on the window first, then the screen goes back.
void RoomTrial::leaveRoom(const std::optional<std::string>& toast) {
    auto overlay = overlay_.lock();
    if (!overlay) return;
    auto screen = overlay->owningBaseScreen();
    if (!screen) {
        QV_LOG("trial: the room is on no screen to leave");
        return;
    }
    screen->showToastOnWindow(toast);
    screen->goBack();
}

}  // namespace live
