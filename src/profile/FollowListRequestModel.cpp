/*
 * Builds the follow-list request for the signed-in user, and lists the request's optional keys
 * that ModelMapper maps by name.
 */
#include "profile/FollowListRequestModel.h"

#include <utility>

#include "shell/QVAPPSingleton.h"

namespace profile {

FollowListRequestModel FollowListRequestModel::ofSignedInUser(std::string type) {
    const auto& session = shell::QVAPPSingleton::instance();
    FollowListRequestModel model;
    model.type = std::move(type);
    const auto& record = session.currentLoginUserInfo();
    // Falls back to the session's user id when there is no stored record or the record has no
    // userId.
    model.personId = record && record->userId ? record->userId : session.currentLoginUserId();
    return model;
}

void FollowListRequestModel::describe(foundation::ModelMapper::Fields<FollowListRequestModel>& f) {
    f.field("type", &FollowListRequestModel::type);
    f.field("live", &FollowListRequestModel::live);
    f.field("personId", &FollowListRequestModel::personId);
}

}  // namespace profile
