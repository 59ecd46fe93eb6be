/*
 * Holds a viewer's own order outside a room, with the other party given as personId, pname and
 * pavatar. isTrysee is an integer starting at 0 here, whereas HroomTaskOutroom, the host's view,
 * declares its isTrysee as a bool; tags stays an untyped JsonValue in both.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"

namespace tasks {

// A viewer's own want order outside any room ("/confined/viewerList"). Its tags are kept as
// received.
struct VRoomTaskOutroom {
    std::optional<std::string> taskId;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> rewardAmt;
    std::optional<std::string> ticketAmt;
    std::optional<std::string> channelName;
    std::optional<std::string> personId;
    std::optional<std::string> pname;
    std::optional<std::string> pavatar;
    foundation::JsonValue tags;
    std::optional<std::string> gender;
    std::int64_t isTrysee = 0;
    std::optional<std::string> status;
    std::optional<std::string> eStatus;
    std::optional<std::string> oStatus;
    std::optional<std::string> sDate;

    static void describe(foundation::ModelMapper::Fields<VRoomTaskOutroom>& f);
};

}  // namespace tasks
