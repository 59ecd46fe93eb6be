#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of an SMS verification code ("/open/verifyCode").
struct GetVerfyCodeRequestModel : api::BaseRequest {
    std::optional<std::string> phone;
    std::int64_t type = 0;  // kTypeRegister, kTypeResetPassword or kTypeTradePassword

    static constexpr std::int64_t kTypeRegister = 1;       // registration and phone binding
    static constexpr std::int64_t kTypeResetPassword = 2;  // login password reset
    static constexpr std::int64_t kTypeTradePassword = 4;  // trade password recovery

    static GetVerfyCodeRequestModel modelWithPhone(std::optional<std::string> phone,
                                                   std::int64_t type);

    static void describe(foundation::ModelMapper::Fields<GetVerfyCodeRequestModel>& f);
};

}  // namespace shell
