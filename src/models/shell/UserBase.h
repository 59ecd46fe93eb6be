#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of the tags set by one user: {"ownerId": ...}.
struct UserBase : api::BaseRequest {
    std::optional<std::string> ownerId;

    static void describe(foundation::ModelMapper::Fields<UserBase>& f) {
        f.field("ownerId", &UserBase::ownerId);
    }
};

}  // namespace shell
