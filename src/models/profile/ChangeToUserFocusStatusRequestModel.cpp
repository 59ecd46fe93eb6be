/*
 * Binds the follow change's target user and action to their keys. The action is an integer that is
 * zero unless set.
 */
#include "models/profile/ChangeToUserFocusStatusRequestModel.h"

namespace profile {

void ChangeToUserFocusStatusRequestModel::describe(
    foundation::ModelMapper::Fields<ChangeToUserFocusStatusRequestModel>& f) {
    f.field("targetId", &ChangeToUserFocusStatusRequestModel::targetId);
    f.field("action", &ChangeToUserFocusStatusRequestModel::action);
}

}  // namespace profile
