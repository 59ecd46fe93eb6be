#pragma once

#include <functional>

#include "shell/ScreenSeam.h"

namespace wallet {

// The screen that sets the first trade password, made with the block it runs once the password
// has been set (may be empty); the trade-password screens fill it.
struct SetDealPSWSeam : shell::ScreenSeam<SetDealPSWSeam, std::function<void()>> {
    static constexpr const char* kScreen = "QVSetDealPSWViewController";
};

}  // namespace wallet
