/*
 * Maps a want-order record, with its sender, reward, status and time, to JSON keys for the model
 * mapper.
 */
#include "models/tasks/HroomTaskOutroom.h"

namespace tasks {

void HroomTaskOutroom::describe(foundation::ModelMapper::Fields<HroomTaskOutroom>& f) {
    f.field("sendUserId", &HroomTaskOutroom::sendUserId);
    // The sender keys are all lower-case, "sname" and "savatar", unlike "sName" and "sAvatar" in
    // system notices, so key strings cannot be copied between the two models.
    f.field("sname", &HroomTaskOutroom::sname);
    f.field("savatar", &HroomTaskOutroom::savatar);
    f.field("taskId", &HroomTaskOutroom::taskId);
    f.field("title", &HroomTaskOutroom::title);
    f.field("content", &HroomTaskOutroom::content);
    f.field("rewardAmt", &HroomTaskOutroom::rewardAmt);
    f.field("ticketAmt", &HroomTaskOutroom::ticketAmt);
    f.field("channelName", &HroomTaskOutroom::channelName);
    f.field("tags", &HroomTaskOutroom::tags);
    f.field("gender", &HroomTaskOutroom::gender);
    f.field("isTrysee", &HroomTaskOutroom::isTrysee);
    // oStatus and rStatus are two separate status keys; their values are not read here.
    f.field("oStatus", &HroomTaskOutroom::oStatus);
    f.field("rStatus", &HroomTaskOutroom::rStatus);
    f.field("time", &HroomTaskOutroom::time);
    f.field("rewardSource", &HroomTaskOutroom::rewardSource);
}

}  // namespace tasks
