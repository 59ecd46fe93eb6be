#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of the phone sign-in ("/open/phoneLogin"). Values travel as typed.
struct LoginRequestModel : api::BaseRequest {
    std::optional<std::string> phone;
    std::optional<std::string> psw;

    static LoginRequestModel modelWithPhone(std::optional<std::string> phone,
                                            std::optional<std::string> password);

    static void describe(foundation::ModelMapper::Fields<LoginRequestModel>& f);
};

}  // namespace shell
