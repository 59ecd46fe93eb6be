#pragma once

#include <cstdint>
#include <string>

namespace profile {

// One shown message of the private chat.
struct FriendMessageModel {
    static constexpr std::int64_t kOwn = 0;
    static constexpr std::int64_t kPeer = 1;

    std::string text;
    // The message's short time text (shell::DateExtensions::shortTimeTextOfDate).
    std::string time;
    // The peer's avatar address.
    std::string avatar;
    // kOwn or kPeer.
    std::int64_t type = kOwn;
    // No time line above this row.
    bool hiddenTime = false;

    bool isOwn() const { return type == kOwn; }
};

}  // namespace profile
