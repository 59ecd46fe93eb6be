#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ModelMapper.h"
#include "models/shell/TagModel.h"

namespace profile {

// One category of the system tag catalogue ("/confined/getSystemTags"): its title and its tags in
// server order.
struct SystemTagResponseModel {
    std::optional<std::string> tagCategoryName;
    std::vector<shell::TagModel> tagList;

    static void describe(foundation::ModelMapper::Fields<SystemTagResponseModel>& f);
};

}  // namespace profile
