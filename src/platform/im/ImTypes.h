#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "im/ImError.h"

namespace im {

// Kinds of conversation. Only one-to-one and group conversations carry user lines; a system
// conversation may appear in the list and is left to the caller to skip.
enum class ConversationType : int { Invalid = 0, C2C = 1, Group = 2, System = 3 };

using SuccessBlock = std::function<void()>;
using FailBlock = std::function<void(int code, const std::string& msg)>;

struct LoginParam {
    int64_t sdkAppId = 0;
    std::string accountType;
    std::string appidAt3rd;
    std::string identifier;
    std::string userSig;
};

struct GroupMemberInfo {
    std::string member;
    uint32_t silentUntil = 0;  // seconds since epoch; 0 = not silenced
};

}  // namespace im
