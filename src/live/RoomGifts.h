#pragma once

#include <memory>
#include <vector>

#include "models/live/ProductGift.h"

namespace ui {
class Label;
class View;
}  // namespace ui

namespace live {

class GiftAlertView;
class ReceivedGiftsAlert;
class TovuLiveAnchorView;

// The room's gift operations, with the overlay as their context: the viewer's gift panel
// (sending, the balance, the hand-over to the recharge pop-up) and the host's sheet of received
// gifts. fillHooks() plugs them into the overlay's toolbar (the registration function calls it).
//
// Replies and the pop-up's outcomes hold the overlay and the panel weakly. Main thread only.
class RoomGifts {
public:
    static constexpr double kPanelHeight = 206;
    static constexpr double kRechargeHeight = 170;
    static constexpr double kReceivedHeight = 165;
    static constexpr const char* kPaySucceeded = "支付成功";
    static constexpr const char* kPayFailed = "支付失败";

    RoomGifts() = delete;

    // The overlay's showGiftView and showReceivedGiftsAlert hooks.
    static void fillHooks();
    // Empties those two hooks again (the registrations' reset).
    static void clearHooks();

    // Opens the panel for `gifts` as a bottom sheet closed by a background tap, with a new send
    // request (its own group id) and the balance asked for. Null when the panel could not be
    // shown (no screen, or another dialog up).
    static std::shared_ptr<GiftAlertView> showGiftView(TovuLiveAnchorView& overlay, const std::vector<ProductGift>& gifts);
    // Asks the overlay's balance source for the balance; on success `label` shows it, unless
    // the label already shows the answer to a request asked after this one.
    static void refreshBalance(TovuLiveAnchorView& overlay, const std::shared_ptr<ui::Label>& label);
    // The panel's recharge button: closes the panel, opens the recharge pop-up and locks the room
    // from a purchase's begin until its outcome (while any begin still waits for one).
    static void recharge(TovuLiveAnchorView& overlay);
    // Whether `dialog` is on screen and not on its way out: a reply for a dialog closed meanwhile
    // (still held by the dialog slot, or by a running timer) changes nothing.
    static bool isShownDialog(const ui::View& dialog);
    // Closes the dialog shown and opens the received-gifts sheet of the overlay's room.
    static std::shared_ptr<ReceivedGiftsAlert> showReceivedGiftsAlert(TovuLiveAnchorView& overlay);
};

}  // namespace live
