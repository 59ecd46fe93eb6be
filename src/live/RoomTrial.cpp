#include "live/RoomTrial.h"

#include <vector>

#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "live/HintAlertView.h"
#include "live/TovuLiveAnchorView.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "widgets/RLKCountdownLabel.h"

namespace live {

namespace {

constexpr const char* kTrialKey = "live.roomTrial";
constexpr double kButtonCornerRadius = 5;

// The trial whose countdown runs now: one countdown at a time on the shared label.
std::weak_ptr<RoomTrial>& countdownOwner() {
    static std::weak_ptr<RoomTrial> owner;
    return owner;
}

}  // namespace

std::shared_ptr<RoomTrial> RoomTrial::existing(const TovuLiveAnchorView& overlay) {
    const auto* trial = overlay.associated<std::shared_ptr<RoomTrial>>(kTrialKey);
    return trial ? *trial : nullptr;
}

std::shared_ptr<RoomTrial> RoomTrial::of(TovuLiveAnchorView& overlay) {
    if (auto trial = existing(overlay)) return trial;
    auto trial = std::make_shared<RoomTrial>(overlay.sharedSelf<TovuLiveAnchorView>());
    overlay.setAssociatedValue(kTrialKey, trial);
    return trial;
}

void RoomTrial::roomTornDown(const TovuLiveAnchorView& overlay) {
    if (auto trial = existing(overlay); trial && trial->ownsCountdown()) trial->endCountdown();
}

RoomTrial::RoomTrial(std::weak_ptr<TovuLiveAnchorView> overlay) : overlay_(std::move(overlay)) {}

std::string RoomTrial::priceText(double price) {
    if (price == 0) return kFreeText;
    return foundation::Format::format("%.2f", price);
}

bool RoomTrial::ownsCountdown() const { return countdownOwner().lock().get() == this; }

void RoomTrial::endCountdown() {
    countdownOwner().reset();
    widgets::RLKCountdownLabel::hidden();
}

const std::shared_ptr<ui::Button>& RoomTrial::takeTicketButton() {
    if (takeTicketButton_) return takeTicketButton_;
    auto overlay = overlay_.lock();
    if (!overlay) return takeTicketButton_;
    const ui::Rect bounds = overlay->bounds();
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
    std::weak_ptr<RoomTrial> weak = weak_from_this();
    countdownOwner() = weak;
    const std::vector<std::string> names(kCountdownImages.begin(), kCountdownImages.end());
    widgets::RLKCountdownLabel::playWithImages(
        names,
        [weak](widgets::RLKCountdownLabel&) {
            if (auto self = weak.lock(); self && self->takeTicketButton()) self->takeTicketButton()->setHidden(false);
        },
        [weak](widgets::RLKCountdownLabel&) {
            auto self = weak.lock();
            if (!self) return;
            if (self->ownsCountdown()) countdownOwner().reset();
            // A room taken off screen (its live ended under the end card) sells no ticket.
            auto overlay = self->overlay_.lock();
            if (overlay && overlay->window()) {
                self->showTicketWithTitle(kTrialOverTitle);
            } else {
                QV_LOG("trial over for a room no longer shown: no ticket asked");
            }
            if (self->takeTicketButton()) self->takeTicketButton()->setHidden(true);
        });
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
    if (!settings) {
        // Without the settings there is no price to ask: a ticket shown as free would be wrong.
        leaveRoom(kSettingsFailedText);
        return;
    }
    roomSetInfo_ = settings;
    const auto& room = overlay->liveInfo();
    const std::string price = priceText(roomSetInfo_->ticketPrice);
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
    if (!overlay || buying_) return;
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
            overlay->hiddenAllAlert();
            self->leaveRoom(kPurchaseFailedText);
        });
}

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
