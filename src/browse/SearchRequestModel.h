#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/BaseRequest.h"
#include "foundation/ModelMapper.h"

namespace browse {

// The request of one page of a host or room search. It carries its page itself ("p", set by
// the caller, from 1) and always sends the page size 20.
struct SearchRequestModel : api::BaseRequest {
    static constexpr std::int64_t kPageSize = 20;

    std::optional<std::string> keyWord;  // as typed, blanks kept; left out when unset
    std::int64_t sortWay = 0;            // 1 or 2
    std::int64_t p = 0;                  // the page, from 1

    // The page size; always 20.
    std::int64_t size() const { return kPageSize; }

    static void describe(foundation::ModelMapper::Fields<SearchRequestModel>& f);

private:
    // What the request sends as "size"; nothing changes it.
    std::int64_t size_ = kPageSize;
};

}  // namespace browse
