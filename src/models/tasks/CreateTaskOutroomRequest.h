#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"
#include "models/shell/TagModel.h"

namespace tasks {

// Request of a new want order ("/confined/createTaskOutroom"). The chosen tags travel as objects
// keyed by their own fields; unset, the key is not sent. The trial flag is spelled "isTrysee".
struct CreateTaskOutroomRequest : api::BaseRequest {
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> rewardAmt;
    std::optional<std::string> ticketAmt;
    std::optional<std::string> channelId;
    std::optional<std::string> personId;
    std::optional<std::vector<shell::TagModel>> tags;
    std::optional<std::string> gender;
    std::optional<std::string> which;
    bool isTrysee = false;

    static void describe(foundation::ModelMapper::Fields<CreateTaskOutroomRequest>& f);
};

}  // namespace tasks
