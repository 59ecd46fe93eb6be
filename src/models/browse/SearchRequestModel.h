#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/api/PagedRequest.h"

namespace browse {

// The request of one page of a host or room search (page and size from api::PagedRequest).
struct SearchRequestModel : api::PagedRequest {
    std::optional<std::string> keyWord;  // as typed, blanks kept; left out when unset
    std::int64_t sortWay = 0;            // 1 or 2

    static void describe(foundation::ModelMapper::Fields<SearchRequestModel>& f);
};

}  // namespace browse
