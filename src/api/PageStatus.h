#pragma once

// A page request: page number `p` (from 1) and page size `size`, sent as the paging keys of a
// list operation.

#include <cstdint>

#include "foundation/Json.h"
#include "foundation/ModelMapper.h"

namespace api {

class PageStatus {
public:
    PageStatus() = default;
    // Page 0 means the first page (1); the size is kept as given.
    PageStatus(std::int64_t pageNo, std::int64_t pageSize);
    static PageStatus statusWithPageNo(std::int64_t pageNo, std::int64_t pageSize);

    std::int64_t p = 0;
    std::int64_t size = 0;

    // {"p": p, "size": size}, both numbers, both always present.
    foundation::OrderedJson getParameterDictionary() const;
    void getParameterDictionary(foundation::OrderedJson& out) const;

    static void describe(foundation::ModelMapper::Fields<PageStatus>& f);
};

}  // namespace api
