#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace live {

// A reason a user can give for a report.
struct ReportReasonModel {
    std::optional<std::string> reportId;
    std::optional<std::string> reportDes;

    static void describe(foundation::ModelMapper::Fields<ReportReasonModel>& f);
};

}  // namespace live
