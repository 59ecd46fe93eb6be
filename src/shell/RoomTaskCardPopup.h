#pragma once

#include <cstdint>
#include <functional>

#include "models/tasks/RoomTaskInfo.h"
#include "shell/TaskPopupSeam.h"
#include "ui/View.h"

namespace live {

// The viewer's task card as the room opens it: filled with one in-room task, its button reports
// the task's status as a number (1 waiting: cancel it; any other: confirm the reward). It
// never closes itself; the room closes its dialog slot.
class RoomTaskCardPopup : public ui::View {
    QV_VIEW_CLASS(RoomTaskCardPopup, ui::View)

public:
    static constexpr const char* kPopupName = "MyTaskAlert";
    using EnterAction = std::function<void(std::int64_t status)>;

    explicit RoomTaskCardPopup(const ui::Rect& frame = {}) : ui::View(frame) {}

    virtual void setTaskInfo(const tasks::RoomTaskInfo& task) = 0;
    void setEnterAction(EnterAction action) { enterAction_ = std::move(action); }
    const EnterAction& enterAction() const { return enterAction_; }

private:
    EnterAction enterAction_;
};

using MyTaskAlertSeam = TaskPopupSeam<RoomTaskCardPopup>;

}  // namespace live
