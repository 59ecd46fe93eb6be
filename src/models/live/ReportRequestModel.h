#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace live {

// A report of a user.
struct ReportRequestModel : api::BaseRequest {
    std::optional<std::string> personId;  // the reported user
    std::optional<std::string> reason;

    static void describe(foundation::ModelMapper::Fields<ReportRequestModel>& f);
};

}  // namespace live
