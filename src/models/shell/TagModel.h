#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/BaseRequest.h"

namespace shell {

// A tag as the server sends it. Also usable as a request model (its three fields as
// parameters, absent texts left out). Records carry no notion of equality: lists of chosen
// tags tell records apart by identity, not by id or name.
struct TagModel : api::BaseRequest {
    std::optional<std::string> tagId;
    std::optional<std::string> tagName;
    std::int64_t tagIndex = 0;  // server ordering value, carried unchanged

    static void describe(foundation::ModelMapper::Fields<TagModel>& f) {
        f.field("tagId", &TagModel::tagId);
        f.field("tagName", &TagModel::tagName);
        f.field("tagIndex", &TagModel::tagIndex);
    }
};

}  // namespace shell
