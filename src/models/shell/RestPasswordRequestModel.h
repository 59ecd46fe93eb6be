/*
 * Declares the password-reset request: phone, new password and verification code as optional
 * texts, a factory that fills them, and the mapper hook.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of the login password reset ("/open/resetPsw").
struct RestPasswordRequestModel : api::BaseRequest {
    std::optional<std::string> phone;
    std::optional<std::string> psw;  // the new password
    std::optional<std::string> code;

    // Parameters are phone, password, code; the registration factory takes the code before the
    // password, so check the argument order when moving calls between the two.
    static RestPasswordRequestModel modelWithPhone(std::optional<std::string> phone,
                                                   std::optional<std::string> password,
                                                   std::optional<std::string> verfyCode);

    static void describe(foundation::ModelMapper::Fields<RestPasswordRequestModel>& f);
};

}  // namespace shell
