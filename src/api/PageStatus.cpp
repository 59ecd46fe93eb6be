/*
 * Turns a page number and size into the paging keys of a request, serialised by the model mapper
 * from the two fields that describe lists.
 */
#include "api/PageStatus.h"

#include <nlohmann/json.hpp>

namespace api {

// Only 0 is replaced: (0, 20) gives p 1 and size 20, while negative numbers pass through
// unchanged.
PageStatus::PageStatus(std::int64_t pageNo, std::int64_t pageSize)
    : p(pageNo == 0 ? 1 : pageNo), size(pageSize) {}

PageStatus PageStatus::statusWithPageNo(std::int64_t pageNo, std::int64_t pageSize) {
    return PageStatus(pageNo, pageSize);
}

foundation::OrderedJson PageStatus::getParameterDictionary() const {
    return foundation::ModelMapper::parameters(*this);
}

void PageStatus::getParameterDictionary(foundation::OrderedJson& out) const {
    foundation::ModelMapper::toJson(*this, out);
}

void PageStatus::describe(foundation::ModelMapper::Fields<PageStatus>& f) {
    f.field("p", &PageStatus::p);
    f.field("size", &PageStatus::size);
}

}  // namespace api
