#pragma once

#include <optional>
#include <string>

#include "api/BaseRequest.h"
#include "foundation/ModelMapper.h"

namespace profile {

// Request of "/confined/feedback": the chosen category and the user's text.
struct SubmitFeedbackRequestModel : api::BaseRequest {
    std::optional<std::string> optionId;
    std::optional<std::string> content;

    static void describe(foundation::ModelMapper::Fields<SubmitFeedbackRequestModel>& f);
};

}  // namespace profile
