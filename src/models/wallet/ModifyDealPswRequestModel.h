#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace wallet {

// Request of the first setting and of the change of the trade password ("/confined/resetDealPsw").
struct ModifyDealPswRequestModel : api::BaseRequest {
    std::optional<std::string> passPwd;
    std::optional<std::string> psw;

    static void describe(foundation::ModelMapper::Fields<ModifyDealPswRequestModel>& f);
};

}  // namespace wallet
