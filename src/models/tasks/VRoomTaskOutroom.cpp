/*
 * Pairs each of the sixteen keys of a viewer's order with the member of the same name. tags is
 * bound to a JsonValue and isTrysee to a 64-bit integer; the three status keys, status, eStatus
 * and oStatus, and the date sDate are bound to optional strings.
 */
#include "models/tasks/VRoomTaskOutroom.h"

namespace tasks {

void VRoomTaskOutroom::describe(foundation::ModelMapper::Fields<VRoomTaskOutroom>& f) {
    f.field("taskId", &VRoomTaskOutroom::taskId);
    f.field("title", &VRoomTaskOutroom::title);
    f.field("content", &VRoomTaskOutroom::content);
    f.field("rewardAmt", &VRoomTaskOutroom::rewardAmt);
    f.field("ticketAmt", &VRoomTaskOutroom::ticketAmt);
    f.field("channelName", &VRoomTaskOutroom::channelName);
    f.field("personId", &VRoomTaskOutroom::personId);
    f.field("pname", &VRoomTaskOutroom::pname);
    f.field("pavatar", &VRoomTaskOutroom::pavatar);
    f.field("tags", &VRoomTaskOutroom::tags);
    f.field("gender", &VRoomTaskOutroom::gender);
    f.field("isTrysee", &VRoomTaskOutroom::isTrysee);
    f.field("status", &VRoomTaskOutroom::status);
    f.field("eStatus", &VRoomTaskOutroom::eStatus);
    f.field("oStatus", &VRoomTaskOutroom::oStatus);
    f.field("sDate", &VRoomTaskOutroom::sDate);
}

}  // namespace tasks
