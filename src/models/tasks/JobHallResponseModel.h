#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"

namespace tasks {

// An entry of the job hall ("/confined/getJobHall").
struct JobHallResponseModel {
    std::optional<std::string> jobTitle;
    std::optional<std::string> jobDescription;
    std::optional<std::string> jobImageUrl;
    std::optional<std::string> jobDetailUrl;

    static void describe(foundation::ModelMapper::Fields<JobHallResponseModel>& f);
};

}  // namespace tasks
