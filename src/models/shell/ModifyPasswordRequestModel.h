/*
 * Declares the password-change request: three optional texts, a factory that fills them in order,
 * and the describe hook through which the model mapper reads and writes them.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of the password change "/confined/modifyPassword".
struct ModifyPasswordRequestModel : api::BaseRequest {
    std::optional<std::string> password;
    std::optional<std::string> rePassword;
    std::optional<std::string> rePassword2;

    // Parameters land in password, rePassword and rePassword2 in that order, unchecked.
    static ModifyPasswordRequestModel modelWithPassword(std::optional<std::string> password,
                                                        std::optional<std::string> rePassword,
                                                        std::optional<std::string> rePassword2);

    static void describe(foundation::ModelMapper::Fields<ModifyPasswordRequestModel>& f);
};

}  // namespace shell
