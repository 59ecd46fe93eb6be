/*
 * Binds the three keys of the update-info reply. It shares CheckAppUpdate's key names but has no
 * new-version flag and no download address.
 */
#include "models/shell/CheckUpdateInfoModel.h"

namespace shell {

void CheckUpdateInfoModel::describe(foundation::ModelMapper::Fields<CheckUpdateInfoModel>& f) {
    f.field("versionName", &CheckUpdateInfoModel::versionName);
    f.field("versionDes", &CheckUpdateInfoModel::versionDes);
    f.field("isForceUpdate", &CheckUpdateInfoModel::isForceUpdate);
}

}  // namespace shell
