#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace shell {

// The `data` of an accepted sign-in, platform sign-in or registration: the session's two values.
// The sign-in operations store it in the session store and hand it to nobody.
struct LoginInfoModel {
    std::optional<std::string> userId;
    std::optional<std::string> ticket;

    static void describe(foundation::ModelMapper::Fields<LoginInfoModel>& f);
};

}  // namespace shell
