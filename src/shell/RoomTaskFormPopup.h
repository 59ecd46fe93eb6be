#pragma once

#include <functional>
#include <optional>
#include <string>

#include "models/tasks/SendTaskInRoom.h"
#include "shell/TaskPopupSeam.h"
#include "ui/View.h"

namespace live {

// The viewer's request form as the room opens it: title, content and reward, checked by the
// form itself; its send hands over the request (without the room, which the room fills in) and
// its cancel only reports. It never closes itself; the room closes its dialog slot.
class RoomTaskFormPopup : public ui::View {
    QV_VIEW_CLASS(RoomTaskFormPopup, ui::View)

public:
    static constexpr const char* kPopupName = "SendTaskAlert";
    using CancelAction = std::function<void()>;
    using EnterAction = std::function<void(const tasks::SendTaskInRoom& request)>;

    explicit RoomTaskFormPopup(const ui::Rect& frame = {}) : ui::View(frame) {}

    // The reward field's placeholder; none leaves it without one.
    virtual void setAmtCount(const std::optional<std::string>& amount) = 0;
    void setCancelAction(CancelAction action) { cancelAction_ = std::move(action); }
    void setEnterAction(EnterAction action) { enterAction_ = std::move(action); }
    const CancelAction& cancelAction() const { return cancelAction_; }
    const EnterAction& enterAction() const { return enterAction_; }

private:
    CancelAction cancelAction_;
    EnterAction enterAction_;
};

using SendTaskAlertSeam = TaskPopupSeam<RoomTaskFormPopup>;

}  // namespace live
