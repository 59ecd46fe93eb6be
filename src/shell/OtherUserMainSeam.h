#pragma once

#include <string>

#include "shell/ScreenSeam.h"

namespace shell {

// Another user's home page, made with the user's id; the profile screens fill it.
struct OtherUserMainSeam : ScreenSeam<OtherUserMainSeam, const std::string&> {
    static constexpr const char* kScreen = "OtherUserMainController";
};

}  // namespace shell
