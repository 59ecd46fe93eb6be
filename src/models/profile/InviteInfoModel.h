#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace profile {

// The invitation page's own data ("/confined/getInviteInfo"): the invitation QR code
// image and the user's promotion code.
struct InviteInfoModel {
    std::optional<std::string> barcodeImageUrl;
    std::optional<std::string> extendCode;

    static void describe(foundation::ModelMapper::Fields<InviteInfoModel>& f);
};

}  // namespace profile
