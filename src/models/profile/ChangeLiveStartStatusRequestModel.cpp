/*
 * Binds the reminder switch's target host and status to their keys. status is an integer that
 * starts at zero.
 */
#include "models/profile/ChangeLiveStartStatusRequestModel.h"

namespace profile {

void ChangeLiveStartStatusRequestModel::describe(
    foundation::ModelMapper::Fields<ChangeLiveStartStatusRequestModel>& f) {
    f.field("targetUserId", &ChangeLiveStartStatusRequestModel::targetUserId);
    f.field("status", &ChangeLiveStartStatusRequestModel::status);
}

}  // namespace profile
