/*
 * Pairs the four request keys, room, content, reward amount and title, with the members of the
 * same name.
 */
#include "models/tasks/SendTaskInRoom.h"

namespace tasks {

void SendTaskInRoom::describe(foundation::ModelMapper::Fields<SendTaskInRoom>& f) {
    f.field("roomId", &SendTaskInRoom::roomId);
    f.field("content", &SendTaskInRoom::content);
    f.field("rewardAmt", &SendTaskInRoom::rewardAmt);
    f.field("title", &SendTaskInRoom::title);
}

}  // namespace tasks
