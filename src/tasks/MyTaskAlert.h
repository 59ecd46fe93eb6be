#pragma once

// MyTaskAlert: the viewer's card for the one in-room task of the room that concerns him, as the
// room shows it (a bottom sheet the room sizes, through live::MyTaskAlertSeam): the task's
// title, "<reward>Q码", its content, and by its status read as a number (statusNumber) the
// state and the button: 1 "等待中" / "取消订单", 2 "直播中" / "确认奖励", anything else "已结束" /
// "确认奖励". The button hands that number to enterAction (when set) and does nothing else; the
// room decides (1 cancels, any other confirms the reward).
//
// Built from the interface layout "MyTaskAlert" (registerLayout; load() registers it when the
// registration function has not); the outlets carry their names as accessibility ids; its
// parts follow whatever frame the room gives it. Main thread only.

#include <memory>
#include <optional>

#include "models/tasks/RoomTaskInfo.h"
#include "shell/RoomTaskCardPopup.h"
#include "ui/LayoutObject.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace tasks {

class MyTaskAlert : public live::RoomTaskCardPopup, public ui::LayoutObject {
    QV_VIEW_CLASS(MyTaskAlert, live::RoomTaskCardPopup)

public:
    static constexpr const char* kLayoutName = "MyTaskAlert";
    static constexpr const char* kCancelTitle = "取消订单";
    static constexpr const char* kRewardTitle = "确认奖励";
    static constexpr const char* kBorderColor = "282828";
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 1;

    static void registerLayout();
    static void unregisterLayout();
    static std::shared_ptr<MyTaskAlert> load();

    explicit MyTaskAlert(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> titleLabel() const;
    std::shared_ptr<ui::Label> rewardLabel() const;
    std::shared_ptr<ui::Label> stateLabel() const;
    std::shared_ptr<ui::Label> contentLabel() const;
    std::shared_ptr<ui::Button> enterButton() const;

    const std::optional<RoomTaskInfo>& taskInfo() const { return taskInfo_; }
    void setTaskInfo(const RoomTaskInfo& task) override;
    // The button's action.
    void enterButtonClick();

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    std::optional<RoomTaskInfo> taskInfo_;
};

}  // namespace tasks
