/*
 * Declares the code-check request: phone and code as optional texts plus an integer type, with a
 * factory and the mapper hook.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of the verification-code check ("/open/verifyCode" with "verifyCode").
struct ValiVerfyCodeRequestModel : api::BaseRequest {
    std::optional<std::string> phone;
    std::optional<std::string> verifyCode;
    // Set through the factory's codeType or directly; it stays 0 when left unset.
    std::int64_t type = 0;

    static ValiVerfyCodeRequestModel modelWithPhone(std::optional<std::string> phone,
                                                    std::optional<std::string> verfyCode,
                                                    std::int64_t codeType);

    static void describe(foundation::ModelMapper::Fields<ValiVerfyCodeRequestModel>& f);
};

}  // namespace shell
