#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "live/RoomDialogSeam.h"
#include "models/live/RoomSetInfo.h"
#include "ui/LayoutObject.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui

namespace widgets {
class RLKSwitch;
}

namespace live {

// The host's room settings dialog, 280 x 385, centred by the alert presenter: ticket price,
// trial, in-room tasks, the dialog setting, the room password and the reward threshold.
//
// The threshold is chosen from a list menu under its button ("10", "100", "500"); "其他" swaps
// the button for a free-entry field for the rest of the dialog's life. A threshold is shown
// with at most two decimals and no trailing zeros, so a stored 12.5 reads and saves as 12.5.
//
// Confirm checks the form in a fixed order (getErrorInfo) and shows the first fault as a toast
// on the room screen's view; a valid form goes to the enter callback as a new record with no
// roomId (the caller adds it). The password is sent as typed also with the switch off. The
// dialog never closes itself: whoever presented it closes it from the callbacks.
//
// Built from the interface layout "SettingAlertView" (registered on first load); outlets are
// weak and carry their names as accessibility ids. Main thread only.
class SettingAlertView : public RoomSettingsDialog, public ui::LayoutObject {
    QV_VIEW_CLASS(SettingAlertView, RoomSettingsDialog)

public:
    static constexpr const char* kLayoutName = "SettingAlertView";
    static constexpr double kWidth = 280;
    static constexpr double kHeight = 385;

    static constexpr const char* kTicketError = "请输入正确的门票价格";
    static constexpr const char* kPasswordError = "房间密码为4位";
    static constexpr const char* kChosenThresholdError = "请选择正确的奖励门槛";
    static constexpr const char* kTypedThresholdError = "请输入正确的奖励门槛";
    static constexpr std::size_t kPasswordLength = 4;

    static constexpr const char* kDefaultThreshold = "100";
    static constexpr const char* kOtherThreshold = "其他";
    static constexpr double kMenuHeight = 100;

    static constexpr const char* kSwitchOnTint = "EA4335";
    static constexpr const char* kSwitchOffTint = "ffffff";
    static constexpr const char* kSwitchOnBackground = "F4A19A";
    static constexpr const char* kSwitchOffBackground = "D6D6D6";
    static constexpr const char* kSwitchTint = "D6D6D6";
    static constexpr const char* kDarkColor = "282828";
    static constexpr const char* kGreyColor = "9c9c9c";
    static constexpr double kRewardLabelWidth = 35;
    static constexpr double kRewardImageWidth = 9;
    static constexpr double kRewardImageHeight = 7;

    static std::shared_ptr<SettingAlertView> load();
    static void registerLayout();
    // The menu's titles, in order.
    static const std::vector<std::string>& thresholdTitles();
    // A threshold as the dialog shows it: at most two decimals, no trailing zeros.
    static std::string thresholdText(double amount);

    explicit SettingAlertView(const ui::Rect& frame = {});

    std::shared_ptr<ui::TextField> ticketTextField() const;
    std::shared_ptr<widgets::RLKSwitch> trySeeSwitch() const;
    std::shared_ptr<widgets::RLKSwitch> catchSwitch() const;
    std::shared_ptr<widgets::RLKSwitch> notiSwitch() const;
    std::shared_ptr<widgets::RLKSwitch> secretSwitch() const;
    std::shared_ptr<ui::TextField> roomPswTextField() const;
    std::shared_ptr<ui::Button> rewardButton() const;
    std::shared_ptr<ui::TextField> rewardTextField() const;
    std::shared_ptr<ui::Button> cancelButton() const;
    std::shared_ptr<ui::Button> enterButton() const;
    const std::shared_ptr<ui::Label>& rewardLabel() const { return rewardLabel_; }
    const std::shared_ptr<ui::ImageView>& rewardImage() const { return rewardImage_; }

    // The record shown (last given to setSetInfo).
    const std::optional<RoomSetInfo>& setInfo() const { return setInfo_; }
    void setSetInfo(const RoomSetInfo& info);
    void setInfo(const RoomSetInfo& info) override { setSetInfo(info); }

    // The first fault of the form, or none when it is valid.
    std::optional<std::string> getErrorInfo() const;

    void cancelAction();
    void enterAction();
    void rewardButtonAction();
    // Whether "其他" was chosen (the free entry shows).
    bool isFreeEntry() const;

    void awakeFromNib() override;

private:
    void chooseThreshold(long index, const std::string& title);
    void toastOnRoomScreen(const std::string& text);

    std::optional<RoomSetInfo> setInfo_;
    std::shared_ptr<ui::Label> rewardLabel_;
    std::shared_ptr<ui::ImageView> rewardImage_;
};

}  // namespace live
