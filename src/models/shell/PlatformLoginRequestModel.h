#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// Request of the sign-in with a social platform account ("/open/platformLogin").
struct PlatformLoginRequestModel : api::BaseRequest {
    std::optional<std::string> type;        // kTypeQQ, kTypeWeibo or kTypeWeChat
    std::optional<std::string> platformId;  // the user's id on that platform

    static constexpr const char* kTypeQQ = "1";
    static constexpr const char* kTypeWeibo = "2";
    static constexpr const char* kTypeWeChat = "3";

    static PlatformLoginRequestModel modelWithType(std::optional<std::string> type,
                                                   std::optional<std::string> platformId);

    static void describe(foundation::ModelMapper::Fields<PlatformLoginRequestModel>& f);
};

}  // namespace shell
