#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace shell {

// The data of a system notice. Which fields a notice fills depends on its type; the server
// decides. Texts stay absent when the notice does not carry them.
struct SystemContent {
    std::optional<std::string> giftId;        // gift notices
    std::optional<std::string> roomId;
    std::optional<std::string> count;         // carried, not read
    std::optional<std::string> groupId;       // the room's IM group
    std::optional<std::string> conHit;        // carried, not read
    std::optional<std::string> name;          // the acting user (gift sender)
    std::optional<std::string> avatar;
    std::optional<std::string> giftUrl;
    std::optional<std::string> userId;
    std::optional<std::string> giftName;
    std::int64_t level = 0;                   // the acting user's level
    std::optional<std::string> gifUrl;        // carried, not read
    std::optional<std::string> rewardSource;  // "1": a bounty from the task hall; else an order
    std::optional<std::string> taskId;
    std::optional<std::string> title;
    std::optional<std::string> content;       // task or notice text
    std::optional<std::string> rewardAmt;
    bool userWantTrysee = false;              // carried, not read
    std::optional<std::string> sUserId;       // the sender (viewer)
    std::optional<std::string> sName;
    std::optional<std::string> sAvatar;
    std::optional<std::string> rUserId;       // the receiver (host)
    std::optional<std::string> rName;
    std::optional<std::string> rAvatar;
    std::optional<std::string> sourceAddress;  // carried, not read
    std::int64_t roomPersonCnt = 0;           // viewers of an ended live

    static void describe(foundation::ModelMapper::Fields<SystemContent>& f);
};

}  // namespace shell
