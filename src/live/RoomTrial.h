#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "live/RoomSetInfo.h"

namespace ui {
class Button;
}

namespace live {

class TovuLiveAnchorView;

// Trial viewing of a room that sells tickets, for one room overlay: a ten-second countdown on
// the shared countdown (widgets::RLKCountdownLabel) with a pay button ("立即支付门票") over the
// overlay's bottom edge, then the ticket dialog.
//
// Roads:
// - paid during the countdown ("/confined/tryseeConfirm" accepted): the countdown ends at
//   once, the button hides, the dialog slot closes and the screen plays again;
// - the countdown runs out: the room settings are read ("/confined/getRoomSet") for the
//   price, playback stops and the ticket dialog (hint type 2, "试看结束", "取消" / "确定")
//   shows; "确定" pays as above, "取消" reports "/confined/tryseeCancel" (not awaited) and
//   leaves the room;
// - a refused or failed purchase toasts "门票扣除失败" and leaves the room; settings that
//   cannot be read (or a reply without them) toast the failure text and leave the room.
// The toasts of the leave roads go to the window, so they stay seen as the screen goes. While a
// purchase is on its way a second tap sends nothing. The overlay's teardown ends the
// countdown when the running one is still this overlay's.
//
// One instance per overlay, kept by the overlay (of()). Main thread only.
class RoomTrial : public std::enable_shared_from_this<RoomTrial> {
public:
    static constexpr std::array<const char*, 10> kCountdownImages{
        "number10", "number9", "number8", "number7", "number6",
        "number5",  "number4", "number3", "number2", "number1"};
    static constexpr const char* kTrialOverTitle = "试看结束";
    static constexpr const char* kPayTitle = "立即支付门票";
    static constexpr const char* kFreeText = "免费";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kPurchaseFailedText = "门票扣除失败";
    // A settings reply without settings leaves as a refused one does.
    static constexpr const char* kSettingsFailedText = "获取失败";
    static constexpr double kButtonInset = 15;
    static constexpr double kButtonHeight = 42;

    // The overlay's trial, made on first use.
    static std::shared_ptr<RoomTrial> of(TovuLiveAnchorView& overlay);
    // The overlay's trial when it has one.
    static std::shared_ptr<RoomTrial> existing(const TovuLiveAnchorView& overlay);
    // The overlay goes: its countdown, when the running one, ends.
    static void roomTornDown(const TovuLiveAnchorView& overlay);

    explicit RoomTrial(std::weak_ptr<TovuLiveAnchorView> overlay);

    // The price text of the ticket dialog: two decimals, or "免费" for nothing.
    static std::string priceText(double price);

    void countDownBegin();
    void showTicketWithTitle(const std::string& title);
    void takeTheTicket();

    // The pay button, made (hidden) on first use on the overlay.
    const std::shared_ptr<ui::Button>& takeTicketButton();
    const std::optional<RoomSetInfo>& roomSetInfo() const { return roomSetInfo_; }
    // Whether the running shared countdown is this trial's.
    bool ownsCountdown() const;

private:
    void endCountdown();
    void onRoomSet(const std::string& title, const std::optional<RoomSetInfo>& settings);
    void leaveRoom(const std::optional<std::string>& toast);

    std::weak_ptr<TovuLiveAnchorView> overlay_;
    std::shared_ptr<ui::Button> takeTicketButton_;
    std::optional<RoomSetInfo> roomSetInfo_;
    bool buying_ = false;
};

}  // namespace live
