#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace shell {

// The `data` of the new-version check ("/open/checkAppUpdate").
struct CheckAppUpdate {
    bool hasNewVersion = false;  // a newer version exists
    std::optional<std::string> versionName;
    std::optional<std::string> versionDes;
    bool isForceUpdate = false;         // the update is mandatory
    std::optional<std::string> apkUrl;  // where the new version is fetched

    static void describe(foundation::ModelMapper::Fields<CheckAppUpdate>& f);
};

}  // namespace shell
