/*
 * Declares a password-change request of phone, code, old and new password, all optional texts,
 * with no factory, so callers fill the members themselves.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of the password change "/confined/modifyPsw".
struct ModifyPswRequestModel : api::BaseRequest {
    std::optional<std::string> phone;
    std::optional<std::string> code;
    std::optional<std::string> oldPsw;
    std::optional<std::string> psw;

    static void describe(foundation::ModelMapper::Fields<ModifyPswRequestModel>& f);
};

}  // namespace shell
