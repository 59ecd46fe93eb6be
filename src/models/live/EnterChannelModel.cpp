/*
 * Builds and maps the request a viewer enters a room with; its keys go out in the order describe
 * lists them.
 */
#include "models/live/EnterChannelModel.h"

#include "models/live/LiveInfo.h"

namespace live {

// Only roomId and taskId are copied; secretNumber stays unset and isBuyTicket false until the
// caller sets them.
EnterChannelModel EnterChannelModel::forRoom(const LiveInfo& room) {
    EnterChannelModel model;
    model.roomId = room.roomId;
    model.taskId = room.taskId;
    return model;
}

void EnterChannelModel::describe(foundation::ModelMapper::Fields<EnterChannelModel>& f) {
    f.field("roomId", &EnterChannelModel::roomId);
    f.field("taskId", &EnterChannelModel::taskId);
    f.field("secretNumber", &EnterChannelModel::secretNumber);
    f.field("isBuyTicket", &EnterChannelModel::isBuyTicket);
}

}  // namespace live
