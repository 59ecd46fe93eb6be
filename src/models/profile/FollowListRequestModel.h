#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace profile {

// Request of the follow lists ("/confined/getFollowList"); its keys tell which list is meant
// and the paging keys are added to it.
struct FollowListRequestModel : api::BaseRequest {
    std::optional<std::string> type;
    std::optional<std::string> live;
    std::optional<std::string> personId;

    // A request of the list of `type` ("0" followed users, "1" fans) of the user `personId`.
    static FollowListRequestModel ofUser(std::string type, std::optional<std::string> personId);

    static void describe(foundation::ModelMapper::Fields<FollowListRequestModel>& f);
};

}  // namespace profile
