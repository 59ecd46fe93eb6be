#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "models/live/RoomSetInfo.h"

namespace foundation {
class Timer;
}

namespace ui {
class Button;
}

namespace live {

class TovuLiveAnchorView;

// Trial viewing of a room that sells tickets, for one room overlay: a ten-second countdown on
// the shared countdown (widgets::RLKCountdownLabel) with a pay button ("立即支付门票") over the
// overlay's bottom edge, then the ticket dialog.
//
// The trial ends at a point in time on the run loop's clock, ten seconds after it began; the
// countdown only shows it. A countdown cut short (a screen pushed over the room takes the label
// out of the window) is shown again with the seconds left when the room comes back; a trial
// whose end passed while the room was covered ends as soon as the room shows again. A room that
// never shows again (left, or its live ended under the end card) sells no ticket.
//
// Roads:
// - paid ("/confined/tryseeConfirm" accepted), whenever the answer comes: the trial is over for
//   good. The countdown ends at once, the button hides, the dialog slot closes and the screen
//   plays again; a settings reply still to come shows no dialog;
// - the trial's end: the room settings are read ("/confined/getRoomSet") for the price,
//   playback stops and the ticket dialog (hint type 2, "试看结束", "取消" / "确定") shows;
//   "确定" pays as above, "取消" reports "/confined/tryseeCancel" (not awaited) and leaves the
//   room. A purchase still out when the end comes decides instead: it either pays or leaves;
// - a refused or failed purchase toasts "门票扣除失败" and leaves the room; settings that
//   cannot be read (or a reply without them) toast the failure text and leave the room.
// The toasts of the leave roads go to the window, so they stay seen as the screen goes. While a
// purchase is on its way, or after one succeeded, a tap sends nothing. The overlay's teardown
// ends the countdown when the running one is still this overlay's, and the trial's clock.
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
    // The overlay goes: its countdown, when the running one, ends, and so does its clock.
    static void roomTornDown(const TovuLiveAnchorView& overlay);
    // The overlay shows again: a trial whose end passed meanwhile ends now, a running one shows
    // its countdown again.
    static void roomShown(const TovuLiveAnchorView& overlay);

    explicit RoomTrial(std::weak_ptr<TovuLiveAnchorView> overlay);
    ~RoomTrial();
    RoomTrial(const RoomTrial&) = delete;
    RoomTrial& operator=(const RoomTrial&) = delete;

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
    // Over: the ticket was asked (or the room is being left); Paid: for good.
    enum class Phase { NotStarted, Running, Over, Paid };

    void playCountdown(double secondsLeft);
    void endCountdown();
    void stopClock();
    void timeIsUp();
    // Ends the trial when its end has come, the room shows and no purchase is out.
    void endIfDue();
    void onShown();
    bool roomShows() const;
    void onRoomSet(const std::string& title, const std::optional<RoomSetInfo>& settings);
    void leaveRoom(const std::optional<std::string>& toast);

    std::weak_ptr<TovuLiveAnchorView> overlay_;
    std::shared_ptr<ui::Button> takeTicketButton_;
    std::optional<RoomSetInfo> roomSetInfo_;
    std::shared_ptr<foundation::Timer> clock_;
    Phase phase_ = Phase::NotStarted;
    // When the trial ends, on the run loop's clock.
    double endsAt_ = 0;
    bool endDue_ = false;
    bool buying_ = false;
};

}  // namespace live
