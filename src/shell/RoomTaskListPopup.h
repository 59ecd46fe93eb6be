#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/live/LiveInfo.h"
#include "shell/TaskPopupSeam.h"
#include "ui/View.h"

namespace live {

// The host's task list as the room opens it: given the room, it lists the room's orders and the
// hall and reports a row's button with the row's task id. It sends no task operation and never
// closes itself; the room answers the server and closes its dialog slot.
class RoomTaskListPopup : public ui::View {
    QV_VIEW_CLASS(RoomTaskListPopup, ui::View)

public:
    static constexpr const char* kPopupName = "TaskListAlertView";
    // What a row's button reports.
    static constexpr int kAccept = 1;  // "接受" on a waiting order, "抢单" on a hall order
    static constexpr int kRefuse = 2;  // "拒绝"
    using Operation = std::function<void(int operation, const std::optional<std::string>& taskId)>;

    explicit RoomTaskListPopup(const ui::Rect& frame = {}) : ui::View(frame) {}

    virtual void setLiveInfo(std::shared_ptr<LiveInfo> room) = 0;
    // The room's answer to a row's button (the list's delegate).
    void setOperation(Operation operation) { operation_ = std::move(operation); }
    const Operation& operation() const { return operation_; }

private:
    Operation operation_;
};

using TaskListAlertSeam = TaskPopupSeam<RoomTaskListPopup>;

}  // namespace live
