#pragma once

#include <cstdint>

#include "models/api/BaseRequest.h"

namespace api {

// The base of a request model that carries its page itself ("p", set by the caller, from 1)
// and always sends the page size 20. A derived model declares both keys in its own `describe`,
// after its other fields:
//
//     f.field("p", &Model::p);
//     f.field("size", &Model::size_);
struct PagedRequest : BaseRequest {
    static constexpr std::int64_t kPageSize = 20;

    std::int64_t p = 0;  // the page, from 1

    // The page size; always 20.
    std::int64_t size() const { return kPageSize; }

protected:
    // What the request sends as "size"; nothing changes it.
    std::int64_t size_ = kPageSize;
};

}  // namespace api
