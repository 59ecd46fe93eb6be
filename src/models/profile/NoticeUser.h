#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace profile {

// A live-start reminder ("/confined/getMyLiveStartNotice"): the host it is set for.
struct NoticeUser {
    std::optional<std::string> userId;
    std::optional<std::string> name;
    std::optional<std::string> avatar;

    static void describe(foundation::ModelMapper::Fields<NoticeUser>& f);
};

}  // namespace profile
