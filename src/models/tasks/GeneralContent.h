#pragma once

#include <optional>
#include <string>

#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"

namespace tasks {

// General content asked by content type ("/open/generalContent"), e.g. the texts of host
// matching. The reward amounts are kept as received.
struct GeneralContent {
    std::optional<std::string> msg;
    std::optional<std::string> link;
    std::optional<std::string> img;
    std::optional<std::string> content;
    foundation::JsonValue rewardAmtList;

    static void describe(foundation::ModelMapper::Fields<GeneralContent>& f);
};

}  // namespace tasks
