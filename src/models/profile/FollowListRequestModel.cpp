/*
 * Builds and describes the follow-list request. ofUser fills in the list type and the list's
 * owner, and describe binds those and the live filter to their keys.
 */
#include "models/profile/FollowListRequestModel.h"

#include <utility>

namespace profile {

// live is left unset. Callers that need it assign it on the returned model.
FollowListRequestModel FollowListRequestModel::ofUser(std::string type, std::optional<std::string> personId) {
    FollowListRequestModel model;
    model.type = std::move(type);
    model.personId = std::move(personId);
    return model;
}

void FollowListRequestModel::describe(foundation::ModelMapper::Fields<FollowListRequestModel>& f) {
    f.field("type", &FollowListRequestModel::type);
    f.field("live", &FollowListRequestModel::live);
    f.field("personId", &FollowListRequestModel::personId);
}

}  // namespace profile
