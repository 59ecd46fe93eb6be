#pragma once

#include <optional>
#include <string>

#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"

namespace tasks {

// A want order outside any room as its host sees it ("/confined/hosterList"). Its tags are kept
// as received.
struct HroomTaskOutroom {
    std::optional<std::string> sendUserId;
    std::optional<std::string> sname;
    std::optional<std::string> savatar;
    std::optional<std::string> taskId;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> rewardAmt;
    std::optional<std::string> ticketAmt;
    std::optional<std::string> channelName;
    foundation::JsonValue tags;
    std::optional<std::string> gender;
    bool isTrysee = false;
    std::optional<std::string> oStatus;
    std::optional<std::string> rStatus;
    std::optional<std::string> time;
    std::optional<std::string> rewardSource;

    static void describe(foundation::ModelMapper::Fields<HroomTaskOutroom>& f);
};

}  // namespace tasks
