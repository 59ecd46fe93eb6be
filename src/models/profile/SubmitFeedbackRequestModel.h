#pragma once

#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace profile {

// Request of "/confined/feedback": the chosen category and the user's text.
struct SubmitFeedbackRequestModel : api::BaseRequest {
    std::optional<std::string> optionId;
    std::optional<std::string> content;

    static void describe(foundation::ModelMapper::Fields<SubmitFeedbackRequestModel>& f);
};

}  // namespace profile
