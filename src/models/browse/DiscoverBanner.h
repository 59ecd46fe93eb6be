#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace browse {

// A banner of the discovery screen.
struct DiscoverBanner {
    std::optional<std::string> bannerImageUrl;
    std::optional<std::string> bannerVideoUrl;
    std::optional<std::string> redirectUrl;

    static void describe(foundation::ModelMapper::Fields<DiscoverBanner>& f);
};

}  // namespace browse
