#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace profile {

// A banner of the invitation page ("/confined/getInviteBanner").
struct InviteBannerModel {
    std::optional<std::string> bannerImageUrl;
    std::optional<std::string> redirectUrl;

    static void describe(foundation::ModelMapper::Fields<InviteBannerModel>& f);
};

}  // namespace profile
