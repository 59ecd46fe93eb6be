#pragma once

#include <optional>
#include <string>

#include "api/BaseRequest.h"
#include "foundation/ModelMapper.h"

namespace live {

// A report of a user.
struct ReportRequestModel : api::BaseRequest {
    std::optional<std::string> personId;  // the reported user
    std::optional<std::string> reason;

    static void describe(foundation::ModelMapper::Fields<ReportRequestModel>& f);
};

}  // namespace live
