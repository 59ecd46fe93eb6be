/*
 * Binds a room viewer's avatar and user id to keys of the same names.
 */
#include "models/live/UserAvatarModel.h"

namespace live {

void UserAvatarModel::describe(foundation::ModelMapper::Fields<UserAvatarModel>& f) {
    f.field("avatar", &UserAvatarModel::avatar);
    f.field("userId", &UserAvatarModel::userId);
}

}  // namespace live
