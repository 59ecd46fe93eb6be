#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace wallet {

// Request of the trade password recovery by SMS code ("/confined/findDealPsw").
struct FindDealPswRequestModel : api::BaseRequest {
    std::optional<std::string> phone;
    std::optional<std::string> code;
    std::optional<std::string> psw;

    static void describe(foundation::ModelMapper::Fields<FindDealPswRequestModel>& f);
};

}  // namespace wallet
