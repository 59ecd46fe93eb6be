#include "live/RoomGifts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "foundation/Uuid.h"
#include "live/GiftAlertView.h"
#include "live/GiftBottomView.h"
#include "live/ReceivedGiftsAlert.h"
#include "live/TovuLiveAnchorView.h"
#include "models/live/SendGiftRequest.h"
#include "shell/BaseViewController.h"
#include "shell/RechargeSeam.h"
#include "shell/ViewFrameChange.h"
#include "ui/AlertPresenter.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace live {

namespace {

// The purchases of one pop-up: the room is locked from the first begin until every begin has had
// its outcome. Each outcome toasts; one more than there were begins (a second outcome for the same
// begin) changes nothing.
struct Purchases {
    std::weak_ptr<TovuLiveAnchorView> overlay;
    int pending = 0;

    void begin() {
        auto room = overlay.lock();
        if (!room) return;
        if (pending++ > 0) return;
        if (auto screen = room->owningBaseScreen()) screen->showWaitingOnFullView();
        room->setUserInteractionEnabled(false);
    }

    void end(bool succeeded) {
        if (pending == 0) return;
        --pending;
        auto room = overlay.lock();
        if (!room) return;
        auto screen = room->owningBaseScreen();
        if (pending == 0) {
            room->setUserInteractionEnabled(true);
            if (screen) screen->hideWaiting();
        }
        if (!screen) return;
        if (succeeded) {
            screen->showSuccess(RoomGifts::kPaySucceeded);
        } else {
            screen->showFailure(RoomGifts::kPayFailed);
        }
    }
};

// The balance requests made for one label, numbered in the order they were asked. Two sends'
// wallet replies may cross; an answer older than the one shown would put back an amount from
// before the newer send.
struct BalanceRequests {
    std::uint64_t asked = 0;
    std::uint64_t shown = 0;
};
constexpr const char* kBalanceRequestsKey = "RoomGifts.balanceRequests";

std::shared_ptr<BalanceRequests> balanceRequestsOf(ui::Label& label) {
    if (const auto* kept = label.associated<std::shared_ptr<BalanceRequests>>(kBalanceRequestsKey)) return *kept;
    auto made = std::make_shared<BalanceRequests>();
    label.setAssociatedValue(kBalanceRequestsKey, made);
    return made;
}

// Shows `sheet` as a bottom sheet over a clear backdrop; false when the room's slot refused it.
bool showSheet(TovuLiveAnchorView& overlay, const std::shared_ptr<ui::View>& sheet) {
    return overlay.showView(sheet, ui::AlertPresenter::Style::ActionSheet, true, ui::AlertPresenter::Backdrop::Clear);
}

void sendOne(const std::weak_ptr<TovuLiveAnchorView>& weakOverlay, const std::weak_ptr<GiftAlertView>& weakPanel,
             const std::shared_ptr<SendGiftRequest>& request, const std::optional<ProductGift>& gift) {
    request->giftId = gift ? gift->giftId : std::nullopt;
    api::WebClient::sharedClient().sendGift(
        *request,
        [weakOverlay, weakPanel, room = request->roomId.value_or("")](bool) {
            QV_LOGF("gift sent in room %@", room);
            auto overlay = weakOverlay.lock();
            auto panel = weakPanel.lock();
            if (!overlay || !panel || !RoomGifts::isShownDialog(*panel) || !panel->bottomView()) return;
            RoomGifts::refreshBalance(*overlay, panel->bottomView()->balanceLabel());
        },
        [weakOverlay](const std::optional<std::string>& message) {
            if (auto overlay = weakOverlay.lock()) overlay->toastOnScreen(message);
        });
}

}  // namespace

void RoomGifts::fillHooks() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.showGiftView = [](TovuLiveAnchorView& overlay, const std::vector<ProductGift>& gifts) {
        showGiftView(overlay, gifts);
    };
    hooks.showReceivedGiftsAlert = [](TovuLiveAnchorView& overlay) { showReceivedGiftsAlert(overlay); };
}

void RoomGifts::clearHooks() {
    auto& hooks = TovuLiveAnchorView::hooks();
    hooks.showGiftView = nullptr;
    hooks.showReceivedGiftsAlert = nullptr;
}

std::shared_ptr<GiftAlertView> RoomGifts::showGiftView(TovuLiveAnchorView& overlay,
                                                       const std::vector<ProductGift>& gifts) {
    auto panel = GiftAlertView::initWithGifts(gifts);

    // One request per opening: every send from this panel carries the same group id.
    auto request = std::make_shared<SendGiftRequest>();
    if (const auto& room = overlay.liveInfo()) request->roomId = room->roomId;
    request->count = 1;
    request->conHit = 0;
    request->groupId = foundation::Uuid::v4();

    std::weak_ptr<TovuLiveAnchorView> weakOverlay = overlay.weakSelf<TovuLiveAnchorView>();
    std::weak_ptr<GiftAlertView> weakPanel = panel;
    panel->setSendGiftBlcok([weakOverlay, weakPanel, request](const std::optional<ProductGift>& gift) {
        sendOne(weakOverlay, weakPanel, request, gift);
    });
    panel->bottomView()->setRechargeBlock([weakOverlay] {
        if (auto room = weakOverlay.lock()) recharge(*room);
    });
    refreshBalance(overlay, panel->bottomView()->balanceLabel());

    const double width = ui::Screen::main().size().width;
    panel->setFrame({panel->frame().origin.x, panel->frame().origin.y, width, kPanelHeight});
    if (!showSheet(overlay, panel)) return nullptr;
    return panel;
}

void RoomGifts::refreshBalance(TovuLiveAnchorView& overlay, const std::shared_ptr<ui::Label>& label) {
    auto& purse = overlay.purseModel();
    if (!purse) purse = RechargeSeam::makePurse();
    std::weak_ptr<ui::Label> weakLabel = label;
    const auto requests = label ? balanceRequestsOf(*label) : std::make_shared<BalanceRequests>();
    const std::uint64_t ticket = ++requests->asked;
    purse->getMyWalletInfo(
        [weakLabel, requests, ticket](const std::optional<std::string>& amount) {
            // The wallet's operation answers even a refusal as a success without a summary:
            // that keeps the balance shown rather than blanking it.
            if (!amount) return;
            if (ticket < requests->shown) return;  // older than the amount on the label
            requests->shown = ticket;
            if (auto shown = weakLabel.lock()) {
                shown->setText(amount.value_or(""));
                if (auto bar = shown->superview()) bar->setNeedsLayout();
            }
        },
        [](const std::optional<std::string>&) {});
}

bool RoomGifts::isShownDialog(const ui::View& dialog) {
    if (!dialog.window()) return false;
    auto presenter = shell::ViewFrameChange::belongViewController(dialog);
    return !presenter || !presenter->isBeingDismissed();
}

void RoomGifts::recharge(TovuLiveAnchorView& overlay) {
    const double width = ui::Screen::main().size().width;
    auto popUp = RechargeSeam::makePopUp({0, 0, width, kRechargeHeight});
    if (!popUp) return;  // the seam wrote its line; the panel stays and nothing is locked
    overlay.hiddenAllAlert();
    overlay.showView(popUp, ui::AlertPresenter::Style::ActionSheet, true);
    auto purchases = std::make_shared<Purchases>();
    purchases->overlay = overlay.weakSelf<TovuLiveAnchorView>();
    popUp->beginBuy([purchases] { purchases->begin(); }, [purchases] { purchases->end(true); },
                    [purchases] { purchases->end(false); });
}

std::shared_ptr<ReceivedGiftsAlert> RoomGifts::showReceivedGiftsAlert(TovuLiveAnchorView& overlay) {
    overlay.hiddenAllAlert();
    const ui::Size screen = ui::Screen::main().size();
    auto sheet = foundation::Object::create<ReceivedGiftsAlert>(
        ui::Rect{0, screen.height - kReceivedHeight, screen.width, kReceivedHeight});
    if (!showSheet(overlay, sheet)) return nullptr;
    // Loaded once on screen, so the reply can tell a closed sheet from an open one.
    const auto& room = overlay.liveInfo();
    sheet->setRoomId(room && room->roomId ? *room->roomId : std::string());
    return sheet;
}

}  // namespace live
