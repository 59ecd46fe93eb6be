#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace shell {

// The summary of any user (lists, cards, profiles, private-chat peers). Its JSON text is also
// the payload of every live-room line: `text` and `type` are only filled there.
//
// As JSON: absent texts are left out; integers and booleans are always written (0 / false when
// never filled), so a room line without "type" reads back as a like.
struct UserBaseInfo {
    std::optional<std::string> userId;
    std::optional<std::string> sigLine;
    std::int64_t gender = 0;  // 1 male, 0 female
    std::optional<std::string> name;
    std::optional<std::string> avatar;
    std::int64_t level = 0;
    std::optional<std::string> location;
    std::optional<std::string> uno;           // public number
    std::optional<std::string> txIdentifier;  // IM identifier; one-to-one chats address it
    std::int64_t followingCount = 0;
    std::int64_t followerCount = 0;
    bool isFollowed = false;  // the signed-in user follows this one
    std::optional<std::string> text;  // room lines: the line's text
    std::int64_t type = 0;            // room lines: kRoomLineLike / Chat / Enter

    static constexpr std::int64_t kRoomLineLike = 0;
    static constexpr std::int64_t kRoomLineChat = 2;
    static constexpr std::int64_t kRoomLineEnter = 3;

    static void describe(foundation::ModelMapper::Fields<UserBaseInfo>& f);
};

}  // namespace shell
