#include "profile/FollowListRequestModel.h"

namespace profile {

void FollowListRequestModel::describe(foundation::ModelMapper::Fields<FollowListRequestModel>& f) {
    f.field("type", &FollowListRequestModel::type);
    f.field("live", &FollowListRequestModel::live);
    f.field("personId", &FollowListRequestModel::personId);
}

}  // namespace profile
