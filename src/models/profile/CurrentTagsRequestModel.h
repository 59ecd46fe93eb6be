#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"
#include "models/shell/TagModel.h"

namespace profile {

// Request of "/confined/setMyTags": the user's tags, each written as an object with its own keys.
// Left unset, the key is not sent at all.
struct CurrentTagsRequestModel : api::BaseRequest {
    std::optional<std::vector<shell::TagModel>> tagArray;

    static void describe(foundation::ModelMapper::Fields<CurrentTagsRequestModel>& f);
};

}  // namespace profile
