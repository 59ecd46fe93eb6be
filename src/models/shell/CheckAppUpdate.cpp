/*
 * Binds the update-check reply's five keys to their members. hasNewVersion and isForceUpdate are
 * bools that start false, and the rest are optional text.
 */
#include "models/shell/CheckAppUpdate.h"

namespace shell {

void CheckAppUpdate::describe(foundation::ModelMapper::Fields<CheckAppUpdate>& f) {
    f.field("hasNewVersion", &CheckAppUpdate::hasNewVersion);
    f.field("versionName", &CheckAppUpdate::versionName);
    f.field("versionDes", &CheckAppUpdate::versionDes);
    f.field("isForceUpdate", &CheckAppUpdate::isForceUpdate);
    f.field("apkUrl", &CheckAppUpdate::apkUrl);
}

}  // namespace shell
