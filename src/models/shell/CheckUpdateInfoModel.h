/*
 * Declares the update-info reply: the version's name and description as optional text, and a
 * mandatory-update flag that starts false.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace shell {

// The `data` of "/open/checkUpdate".
struct CheckUpdateInfoModel {
    std::optional<std::string> versionName;
    std::optional<std::string> versionDes;
    bool isForceUpdate = false;

    static void describe(foundation::ModelMapper::Fields<CheckUpdateInfoModel>& f);
};

}  // namespace shell
