#pragma once

#include <optional>
#include <string>

#include "api/BaseRequest.h"
#include "foundation/ModelMapper.h"

namespace profile {

// Request of the follow lists ("/confined/getFollowList"); its keys tell which list is meant
// and the paging keys are added to it.
struct FollowListRequestModel : api::BaseRequest {
    std::optional<std::string> type;
    std::optional<std::string> live;
    std::optional<std::string> personId;

    // A request of the signed-in user's list of `type` ("0" followed users, "1" fans): personId
    // is the stored user record's id (the session's user id while there is no record).
    static FollowListRequestModel ofSignedInUser(std::string type);

    static void describe(foundation::ModelMapper::Fields<FollowListRequestModel>& f);
};

}  // namespace profile
