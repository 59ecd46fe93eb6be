#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace profile {

// A feedback category offered by "/confined/getOpinion".
struct FeedBackOptionModel {
    std::optional<std::string> optionId;
    std::optional<std::string> optionDescription;

    static void describe(foundation::ModelMapper::Fields<FeedBackOptionModel>& f);
};

}  // namespace profile
