#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/BaseRequest.h"
#include "foundation/ModelMapper.h"
#include "shell/TagModel.h"

namespace profile {

// Request of "/confined/setMyTags": the user's tags, each written as an object with its own keys.
// Left unset, the key is not sent at all.
struct CurrentTagsRequestModel : api::BaseRequest {
    std::optional<std::vector<shell::TagModel>> tagArray;

    static void describe(foundation::ModelMapper::Fields<CurrentTagsRequestModel>& f);
};

}  // namespace profile
