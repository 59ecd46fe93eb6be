/*
 * Pairs each key of a room task with the member of the same name; hostReward is the one entry
 * bound to a number, the other eight to optional strings.
 */
#include "models/tasks/RoomTaskInfo.h"

namespace tasks {

void RoomTaskInfo::describe(foundation::ModelMapper::Fields<RoomTaskInfo>& f) {
    f.field("taskId", &RoomTaskInfo::taskId);
    f.field("title", &RoomTaskInfo::title);
    f.field("content", &RoomTaskInfo::content);
    f.field("rewardAmt", &RoomTaskInfo::rewardAmt);
    f.field("avatar", &RoomTaskInfo::avatar);
    f.field("userId", &RoomTaskInfo::userId);
    f.field("name", &RoomTaskInfo::name);
    f.field("hostReward", &RoomTaskInfo::hostReward);
    f.field("status", &RoomTaskInfo::status);
}

}  // namespace tasks
