/*
 * Holds one room task as eight optional strings, the reward amount among them as text, plus
 * hostReward, a plain double that has no empty state and starts at 0.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace tasks {

// A task asked in a room ("/confined/taskListInroom", "/confined/getRoomTaskList").
struct RoomTaskInfo {
    std::optional<std::string> taskId;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> rewardAmt;
    std::optional<std::string> avatar;
    std::optional<std::string> userId;
    std::optional<std::string> name;
    double hostReward = 0;
    std::optional<std::string> status;

    static void describe(foundation::ModelMapper::Fields<RoomTaskInfo>& f);
};

}  // namespace tasks
