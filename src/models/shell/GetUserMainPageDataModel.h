#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of one user's main page: {"targetUserId": ...}.
struct GetUserMainPageDataModel : api::BaseRequest {
    std::optional<std::string> targetUserId;

    static void describe(foundation::ModelMapper::Fields<GetUserMainPageDataModel>& f) {
        f.field("targetUserId", &GetUserMainPageDataModel::targetUserId);
    }
};

}  // namespace shell
