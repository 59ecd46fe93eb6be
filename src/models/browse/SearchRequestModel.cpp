/*
 * Writes keyWord and sortWay, then the page keys last as PagedRequest asks; size always sends 20.
 */
#include "models/browse/SearchRequestModel.h"

namespace browse {

void SearchRequestModel::describe(foundation::ModelMapper::Fields<SearchRequestModel>& f) {
    f.field("keyWord", &SearchRequestModel::keyWord);
    f.field("sortWay", &SearchRequestModel::sortWay);
    f.field("p", &SearchRequestModel::p);
    f.field("size", &SearchRequestModel::size_);
}

}  // namespace browse
